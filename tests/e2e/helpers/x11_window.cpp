// Looks at a top-level X window by its title, for the window test:
//   x11_window wait TITLE SECONDS   waits until the window is mapped
//   x11_window lit TITLE            prints how many of its pixels are not black
//   x11_window box TITLE            prints "W H X Y BW BH RUNS": the window's
//                                   size, the box of its lit pixels and how
//                                   many separate lit runs cross the middle
//                                   row of that box (lit: a channel >= 0x40)
//   x11_window close TITLE          asks it to close (WM_DELETE_WINDOW), as a
//                                   window manager's close button does
//   x11_window pnglit FILE          prints how many pixels of a picture (a
//                                   snapshot of the window) are not black
// Exit status 0 on success, 1 when the window is not there.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/helpers/x11_find.h"

namespace {

long lit_pixels(Display* d, Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a))
        return -1;
    XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    long lit = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if ((XGetPixel(image, x, y) & 0xFFFFFF) != 0)
                ++lit;
    XDestroyImage(image);
    return lit;
}

bool lit_box(Display* d, Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a))
        return false;
    XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const auto lit = [&](int x, int y) {
        const unsigned long p = XGetPixel(image, x, y);
        return (p & 0xFF) >= 0x40 || (p >> 8 & 0xFF) >= 0x40 || (p >> 16 & 0xFF) >= 0x40;
    };
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (lit(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    int runs = 0;
    if (x1 >= 0) {
        const int y = (y0 + y1) / 2;
        for (int x = 0; x < a.width; ++x)
            runs += lit(x, y) && (x == 0 || !lit(x - 1, y));
    } else {
        x0 = y0 = 0;
        x1 = y1 = -1;
    }
    XDestroyImage(image);
    std::printf(
        "%d %d %d %d %d %d %d\n", a.width, a.height, x0, y0, x1 - x0 + 1, y1 - y0 + 1, runs);
    return true;
}

void close_window(Display* d, Window w)
{
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11_window wait|lit|box|close TITLE [SECONDS]\n");
        return 2;
    }
    const std::string cmd = argv[1];
    if (cmd == "pnglit") {
        // Any PNG (the window's snapshots are RGB): its pixels that are not black.
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        std::vector<uint8_t> rgb;
        if (png_image_begin_read_from_file(&image, argv[2])) {
            image.format = PNG_FORMAT_RGB;
            rgb.resize(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
        }
        if (image.warning_or_error & PNG_IMAGE_ERROR) {
            std::fprintf(stderr, "x11_window: %s: %s\n", argv[2], image.message);
            return 1;
        }
        long lit = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
        std::printf("%ld\n", lit);
        return 0;
    }
    Display* d = XOpenDisplay(nullptr);
    ignore_x_errors();
    if (!d) {
        std::fprintf(stderr, "x11_window: no display\n");
        return 2;
    }
    const char* title = argv[2];
    Window w = 0;
    if (cmd == "wait") {
        const double seconds = argc > 3 ? std::atof(argv[3]) : 10;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!(w = find_window(d, DefaultRootWindow(d), title))
            && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } else {
        w = find_window(d, DefaultRootWindow(d), title);
    }
    if (!w) {
        std::fprintf(stderr, "x11_window: no window \"%s\"\n", title);
        XCloseDisplay(d);
        return 1;
    }
    int status = 0;
    if (cmd == "lit") {
        const long lit = lit_pixels(d, w);
        std::printf("%ld\n", lit);
        status = lit < 0 ? 1 : 0;
    } else if (cmd == "box") {
        status = lit_box(d, w) ? 0 : 1;
    } else if (cmd == "close") {
        close_window(d, w);
    } else if (cmd != "wait") {
        std::fprintf(stderr, "x11_window: unknown command %s\n", cmd.c_str());
        status = 2;
    }
    XCloseDisplay(d);
    return status;
}

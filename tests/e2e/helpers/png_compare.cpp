// Compares screen pictures for the window tests:
//   png_compare FILE_A FILE_B
//       the two pictures have the same size, the same palette and the same
//       palette index in every pixel
//   png_compare --snapshot SNAPSHOT FILE
//       SNAPSHOT (an RGB picture, the window's PrintScreen) is FILE in the
//       window's 4:3 shape: snapshot_size wide and high, scaled sharply,
//       colour for colour
//   png_compare --window TITLE FILE SECONDS
//       within SECONDS, the X window of that title shows the picture: every
//       pixel of FILE, sampled at the centre of the cell it is scaled to,
//       has its palette colour in the window
// Exit status 0 when they match; 1 when they do not, with the first
// differing pixels on standard error and (for two files) the actual and the
// difference picture written beside FILE_A; 2 on bad use or an unreadable file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <png.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/png_writer.h"
#include "platform/window_layout.h"
#include "tests/e2e/helpers/x11_find.h"
#include "tests/support/picture_compare.h"

namespace {

bool load(const char* path, IndexedImage& image)
{
    std::string error;
    if (read_indexed_png(path, image, &error))
        return true;
    std::fprintf(stderr, "png_compare: %s\n", error.c_str());
    return false;
}

uint32_t rgb(const PngRgb& c)
{
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// The palette colour of a pixel; 0 (black) for an index the palette lacks.
uint32_t colour_of(const IndexedImage& image, int x, int y)
{
    const uint8_t i = image.at(x, y);
    return i < image.palette.size() ? rgb(image.palette[i]) : 0;
}

int compare_files(const char* path_a, const char* path_b)
{
    IndexedImage a, b;
    if (!load(path_a, a) || !load(path_b, b))
        return 2;
    if (a.width != b.width || a.height != b.height) {
        std::fprintf(
            stderr, "sizes differ: %d x %d and %d x %d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    // On a mismatch the actual and the difference picture go beside FILE_A.
    const std::filesystem::path a_path(path_a);
    const testing_support::PictureComparison c = testing_support::compare_pictures(
        a, b, a_path.parent_path().string(), a_path.stem().string());
    if (c.differing > 0) {
        std::fprintf(stderr, "%s\n  actual picture: %s\n  difference picture: %s\n",
            c.summary.c_str(), c.actual_path.c_str(), c.diff_path.c_str());
        return 1;
    }
    // The same indices in other colours (a monochrome palette against a
    // colour one) are not the same picture either.
    if (a.palette.size() != b.palette.size()) {
        std::fprintf(
            stderr, "palettes of %zu and %zu colours\n", a.palette.size(), b.palette.size());
        return 1;
    }
    for (size_t i = 0; i < a.palette.size(); ++i)
        if (rgb(a.palette[i]) != rgb(b.palette[i])) {
            std::fprintf(stderr, "palette colour %zu: %06X, then %06X\n", i, rgb(a.palette[i]),
                rgb(b.palette[i]));
            return 1;
        }
    return 0;
}

int compare_snapshot(const char* snapshot_path, const char* path)
{
    IndexedImage screen;
    if (!load(path, screen))
        return 2;
    png_image shot {};
    shot.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&shot, snapshot_path)) {
        std::fprintf(stderr, "png_compare: %s: %s\n", snapshot_path, shot.message);
        return 2;
    }
    shot.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(shot));
    if (!png_image_finish_read(&shot, nullptr, bytes.data(), 0, nullptr)) {
        std::fprintf(stderr, "png_compare: %s: %s\n", snapshot_path, shot.message);
        return 2;
    }
    const PictureSize size = snapshot_size(screen.width);
    if (static_cast<int>(shot.width) != size.w || static_cast<int>(shot.height) != size.h) {
        std::fprintf(stderr, "the snapshot is %u x %u, not %d x %d\n", shot.width, shot.height,
            size.w, size.h);
        return 1;
    }
    std::vector<uint32_t> argb(screen.pixels.size());
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            argb[static_cast<size_t>(y) * screen.width + x] = 0xFF000000u | colour_of(screen, x, y);
    const std::vector<uint32_t> want
        = sharp_picture(argb.data(), screen.width, screen.height, size.w, size.h);
    long differing = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        const uint32_t got
            = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
        if (got != (want[i] & 0xFFFFFF) && differing++ == 0)
            std::fprintf(stderr, "the first difference at (%zu, %zu): %06X instead of %06X\n",
                i % size.w, i / size.w, got, want[i] & 0xFFFFFF);
    }
    if (differing > 0)
        std::fprintf(stderr, "%ld pixels of the snapshot differ\n", differing);
    return differing > 0 ? 1 : 0;
}

// Whether the window shows the picture; `report` gets the first difference.
bool window_shows(Display* d, const char* title, const IndexedImage& image, std::string& report)
{
    const Window w = find_window(d, DefaultRootWindow(d), title);
    XWindowAttributes a;
    if (!w || !XGetWindowAttributes(d, w, &a)) {
        report = std::string("no window \"") + title + "\"";
        return false;
    }
    const PictureRect r = fit_picture(a.width, a.height);
    if (r.w < image.width || r.h < image.height) {
        report = "the window of " + std::to_string(a.width) + " x " + std::to_string(a.height)
            + " is too small to show every pixel";
        return false;
    }
    XImage* shot = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!shot) {
        report = "cannot read the window's pixels";
        return false;
    }
    long differing = 0;
    char first[160] = "";
    for (int y = 0; y < image.height; ++y) {
        // The centre of the cell a picture row or column is scaled to lies
        // well inside it whatever way the scaler rounds the cell's edges.
        const int wy = r.y + static_cast<int>((2LL * y + 1) * r.h / (2LL * image.height));
        for (int x = 0; x < image.width; ++x) {
            const int wx = r.x + static_cast<int>((2LL * x + 1) * r.w / (2LL * image.width));
            const uint32_t shown = XGetPixel(shot, wx, wy) & 0xFFFFFF;
            const uint32_t want = colour_of(image, x, y);
            if (shown != want && differing++ == 0)
                std::snprintf(first, sizeof first,
                    "the first at picture (%d, %d), window (%d, %d): %06X instead of %06X", x, y,
                    wx, wy, shown, want);
        }
    }
    XDestroyImage(shot);
    if (differing == 0)
        return true;
    report = std::to_string(differing) + " pixels differ; " + first;
    return false;
}

int compare_window(const char* title, const char* path, double seconds)
{
    IndexedImage image;
    if (!load(path, image))
        return 2;
    Display* d = XOpenDisplay(nullptr);
    ignore_x_errors();
    if (!d) {
        std::fprintf(stderr, "png_compare: no display\n");
        return 2;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string report;
    bool shown = false;
    while (
        !(shown = window_shows(d, title, image, report)) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XCloseDisplay(d);
    if (!shown)
        std::fprintf(stderr, "the window does not show %s: %s\n", path, report.c_str());
    return shown ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3)
        return compare_files(argv[1], argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--snapshot") == 0)
        return compare_snapshot(argv[2], argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "--window") == 0)
        return compare_window(argv[2], argv[3], std::atof(argv[4]));
    std::fprintf(stderr,
        "usage: png_compare FILE_A FILE_B\n"
        "       png_compare --snapshot SNAPSHOT FILE\n"
        "       png_compare --window TITLE FILE SECONDS\n");
    return 2;
}

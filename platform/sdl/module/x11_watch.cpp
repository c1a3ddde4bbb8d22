#include "platform/sdl/module/x11_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Xlib's core error codes for a request about a window or drawable that is
// not there (X.h's BadWindow and BadDrawable).
constexpr int bad_window = 3, bad_drawable = 9;
// GLX's errors of the same (glxproto.h), after the extension's first error
// code: GLXBadDrawable, GLXBadCurrentWindow, GLXBadCurrentDrawable and
// GLXBadWindow.
constexpr int glx_bad_drawables[] = { 2, 5, 11, 12 };

// The started watch that Xlib's handlers report to; null when none is.
X11Watch* g_active = nullptr;

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using QueryExtension = Bool (*)(Display*, const char*, int*, int*, int*);

// A function of the Xlib that SDL has loaded, or null.
void* xlib_function(const char* name)
{
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr)
        return nullptr;
    void* f = dlsym(x11, name);
    // SDL keeps the library loaded: this drops only the reference taken here.
    dlclose(x11);
    return f;
}

// Ends the program at once, past its exit handlers and destructors (SDL's
// among them): what it wrote to standard output goes out first, then the
// line, if any.
[[noreturn]] void end_now(int status, const char* line)
{
    std::fflush(stdout);
    if (line)
        std::fputs(line, stderr);
    _exit(status);
}

} // namespace

struct X11Handlers {
    // Whether error `code` is one of a request about a window that is gone.
    static bool window_missing(const X11Watch& watch, int code)
    {
        if (code == bad_window || code == bad_drawable)
            return true;
        for (int glx : glx_bad_drawables)
            if (watch.m_glx_first_error >= 0 && code == watch.m_glx_first_error + glx)
                return true;
        return false;
    }

    static int on_error(Display* display, XErrorEvent* e)
    {
        X11Watch* watch = g_active;
        if (watch && window_missing(*watch, e->error_code)) {
            // Xlib may not be called from here: whatever SDL waits for of
            // a window that is still being made will never come.
            if (watch->m_making)
                end_now(0, nullptr);
            watch->m_window_gone = true;
            return 0;
        }
        const auto previous = watch ? reinterpret_cast<XErrorHandler>(watch->m_previous) : nullptr;
        return previous ? previous(display, e) : 0;
    }

    // Never returns: Xlib would end the program itself after it.
    static int on_connection_lost(Display*)
    {
        char line[256];
        const char* name = std::getenv("DISPLAY");
        std::snprintf(line, sizeof line, "odelab: the connection to the X display%s%s is lost\n",
            name ? " " : "", name ? name : "");
        end_now(1, line);
    }
};

X11Watch::~X11Watch()
{
    if (g_active == this)
        g_active = nullptr;
}

void X11Watch::start()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return;
    const auto set_error = reinterpret_cast<SetErrorHandler>(xlib_function("XSetErrorHandler"));
    const auto set_io_error
        = reinterpret_cast<SetIOErrorHandler>(xlib_function("XSetIOErrorHandler"));
    if (!set_error || !set_io_error)
        return;
    g_active = this;
    m_previous = reinterpret_cast<void (*)()>(set_error(X11Handlers::on_error));
    set_io_error(X11Handlers::on_connection_lost);
}

void X11Watch::learn_errors(SDL_Window* window)
{
    if (g_active != this)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    const auto query = reinterpret_cast<QueryExtension>(xlib_function("XQueryExtension"));
    int opcode = 0, first_event = 0, first_error = 0;
    if (query && query(info.info.x11.display, "GLX", &opcode, &first_event, &first_error))
        m_glx_first_error = first_error;
}

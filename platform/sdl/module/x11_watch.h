// How the window ends when its X display goes away, seen through Xlib's
// error handlers in the copy of Xlib that SDL's x11 video driver has loaded
// (the module never links Xlib itself; on another video driver nothing is
// installed).
// - The connection lost (the server ended, the program's client killed by
//   xkill or xdotool windowkill): Xlib's own handler would print and call
//   exit, whose destructors take SDL down on the dead connection, where it
//   can wait for ever. The program ends at once instead, with one line and
//   status 1, and nothing of SDL or of the program's exit runs (_exit).
// - The window destroyed from outside (xdotool windowclose): each later
//   request about it fails with BadWindow or BadDrawable (or GLX's own
//   errors of a drawable that is not there), which Xlib's default handler
//   prints over five lines and ends the program on with status 1. They are the window's close
//   instead: window_gone() turns true and the window ends the program quietly with status 0. While
//   SDL is still making the window it may wait for ever for the window to map: a window destroyed
//   then ends the program at once, with status 0.
// Xlib's handlers are the process's, not a display's: one watch is active
// at a time, the last one started.
#pragma once

struct SDL_Window;

class X11Watch {
public:
    X11Watch() = default;
    ~X11Watch();
    X11Watch(const X11Watch&) = delete;
    X11Watch& operator=(const X11Watch&) = delete;

    // Installs the handlers when SDL's video runs on x11, right after
    // SDL_Init: every error from then on is seen. Until made(), the window
    // is being made.
    void start();
    // SDL's window exists: the codes of GLX's errors on its display are
    // learned, as its renderer draws through GLX, whose requests about a
    // window that is gone fail with GLX's own errors.
    void learn_errors(SDL_Window* window);
    // The window is made: a window destroyed from now on shows in
    // window_gone().
    void made() { m_making = false; }
    bool window_gone() const { return m_window_gone; }

private:
    // Xlib's handlers (x11_watch.cpp), which call the active watch.
    friend struct X11Handlers;

    // Xlib's handler before the watch's: SDL's, which the errors that are
    // not the window's go on to.
    void (*m_previous)() = nullptr;
    int m_glx_first_error = -1; // GLX's first error code; -1 unknown
    bool m_making = true;
    bool m_window_gone = false;
};

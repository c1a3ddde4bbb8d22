// Finding a top-level X window by its title, for the window tests.
#pragma once

#include <X11/Xlib.h>
#include <cstring>

// Windows come and go while the tree is walked (SDL makes short-lived ones
// as it starts): an error about a window that is gone is no reason to end.
inline void ignore_x_errors()
{
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

// The viewable window titled `title` below `w`, or 0.
inline Window find_window(Display* d, Window w, const char* title)
{
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        const bool match = std::strcmp(name, title) == 0;
        XFree(name);
        XWindowAttributes a;
        if (match && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && !found; ++i)
            found = find_window(d, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

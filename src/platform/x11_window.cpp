/*
 * Finds the X11 display and window beneath SDL's current window, asks the running window manager
 * what it supports, and can stretch the window over the screen directly. find() has to succeed
 * first, since it fills the fields the other methods use without checking. The two static helpers
 * read properties from the X server and free the memory Xlib hands back.
 */
#include "platform/x11_window.h"

#include <X11/Xatom.h>

#include "platform/x_errors.h"

bool X11Window::find()
{
    // SDL_GetWMInfo compares this version with its own and fails if it is not filled in.
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    window = info.info.x11.wmwindow ? info.info.x11.wmwindow : info.info.x11.window;
    return display && window;
}

void X11Window::lock()
{
    if (info.info.x11.lock_func) info.info.x11.lock_func();
}

void X11Window::unlock()
{
    if (info.info.x11.unlock_func) info.info.x11.unlock_func();
}

// The window a window property names, or 0.
static Window windowProperty(Display* display, Window w, Atom property)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Window found = 0;
    // Xlib hands back format 32 items as longs, so the cast to Window fits. A missing property, or
    // one of another type, leaves count at 0 and the result 0.
    if (XGetWindowProperty(display, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32)
        found = *(Window*)data;
    if (data) XFree(data);
    return found;
}

static bool supportsAtom(Display* display, Window root, Atom supported, Atom wanted)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        const Atom* atoms = (const Atom*)data;
        for (unsigned long i = 0; i < count && !found; i++) found = atoms[i] == wanted;
    }
    if (data) XFree(data);
    return found;
}

// A running window manager of today's kind marks itself with a window that
// names itself, and lists what it supports on the root window. What a
// window manager that has gone left behind names a window that is no more.
bool X11Window::windowManagerDoesFullScreen()
{
    Window root = DefaultRootWindow(display);
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);

    // The manager's window may no longer exist, and Xlib's default handler would end the program
    // on the resulting BadWindow error.
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    Window manager = windowProperty(display, root, check);
    bool alive = manager != 0 && windowProperty(display, manager, check) == manager;
    // Errors still on their way arrive before the previous handler returns.
    XSync(display, False);
    XSetErrorHandler(previous);
    return alive && supportsAtom(display, root, supported, fullScreen);
}

void X11Window::coverScreen()
{
    int screen = DefaultScreen(display);
    XMoveResizeWindow(display, window, 0, 0, (unsigned)DisplayWidth(display, screen),
                      (unsigned)DisplayHeight(display, screen));
    XRaiseWindow(display, window);
    XSync(display, False);
}

#include "platform/linux/x11_window.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <cstring>

#include "platform/linux/x11_errors.h"
#include "platform/linux/x11_monitors.h"

bool X11Window::find()
{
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

void X11Window::name(const char* title, const char* iconTitle)
{
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const char* names[][2] = {{"WM_NAME", "_NET_WM_NAME"}, {"WM_ICON_NAME", "_NET_WM_ICON_NAME"}};
    const char* texts[] = {title, iconTitle};
    for (int i = 0; i < 2; i++) {
        const unsigned char* text = (const unsigned char*)texts[i];
        int length = (int)strlen(texts[i]);
        XChangeProperty(display, window, XInternAtom(display, names[i][0], False), XA_STRING, 8,
                        PropModeReplace, text, length);
        XChangeProperty(display, window, XInternAtom(display, names[i][1], False), utf8, 8,
                        PropModeReplace, text, length);
    }
    XFlush(display);
}

void nameX11Window(const char* title, const char* iconTitle)
{
    X11Window x11;
    if (!x11.find()) return;
    x11.lock();
    x11.name(title, iconTitle);
    x11.unlock();
}

// Without a window manager nobody gives a new window the keyboard, so a
// start-up window takes it itself once it can be seen. A window manager
// may refuse or move the focus; that is its right, and any X error it
// causes here is ignored.
void takeX11Focus()
{
    X11Window x11;
    if (!x11.find()) return;
    Display* display = x11.display;
    Window window = x11.window;

    x11.lock();
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    for (int attempt = 0; attempt < 200; attempt++) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable)
            break;
        SDL_Delay(10);
    }
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    XSetErrorHandler(previous);
    x11.unlock();
}

// The window's outermost ancestor below the root: the window manager's
// frame, or the window itself on a bare server.
static Window topLevelOf(Display* display, Window window)
{
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return window;
        if (children) XFree(children);
        if (parent == root || parent == 0) return window;
        window = parent;
    }
}

void centreX11Window()
{
    X11Window x11;
    if (!x11.find()) return;
    Display* display = x11.display;
    x11.lock();
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    XWindowAttributes a;
    if (XGetWindowAttributes(display, x11.window, &a)) {
        Window child, frame = topLevelOf(display, x11.window);
        int x = 0, y = 0, frameX = 0, frameY = 0;
        XTranslateCoordinates(display, x11.window, a.root, 0, 0, &x, &y, &child);
        XTranslateCoordinates(display, frame, a.root, 0, 0, &frameX, &frameY, &child);
        ScreenArea monitor = x11Monitors(display)[(size_t)chosenX11Monitor(display)];
        int wantX = monitor.x + (monitor.width - a.width) / 2;
        int wantY = monitor.y + (monitor.height - a.height) / 2;
        // A window manager takes a move of the window as one of its frame,
        // which holds the window that much further in.
        if (x != wantX || y != wantY)
            XMoveWindow(display, x11.window, wantX - (x - frameX), wantY - (y - frameY));
        XSync(display, False);
    }
    XSetErrorHandler(previous);
    x11.unlock();
}

// The game's keys by the X key symbols that SDL reads them from.
static KeySym x11KeySym(SDLKey key)
{
    switch (key) {
    case SDLK_RETURN: return XK_Return;
    case SDLK_ESCAPE: return XK_Escape;
    case SDLK_SPACE: return XK_space;
    case SDLK_r: return XK_r;
    case SDLK_UP: return XK_Up;
    case SDLK_RIGHT: return XK_Right;
    case SDLK_LEFT: return XK_Left;
    default: return NoSymbol;
    }
}

bool keysDown(const SDLKey* keys, int count, bool* down)
{
    X11Window x11;
    if (!x11.find()) return false;
    x11.lock();
    char map[32];
    XQueryKeymap(x11.display, map);
    for (int i = 0; i < count; i++) {
        KeySym sym = x11KeySym(keys[i]);
        KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x11.display, sym);
        down[i] = code != 0 && (map[code / 8] >> (code % 8)) & 1;
    }
    x11.unlock();
    return true;
}


#include "platform/linux/x11_screen_keeper.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <cstdlib>
#include <unistd.h>

#include <chrono>

#include "platform/linux/x11_errors.h"

// The window a window property names, or 0.
static Window windowProperty(Display* display, Window w, Atom property)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Window found = 0;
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
// window manager that has gone left behind names a window that is no more:
// the check window then, or 0.
static Window liveWindowManager(Display* display)
{
    Window root = DefaultRootWindow(display);
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Window manager = windowProperty(display, root, check);
    return manager != 0 && windowProperty(display, manager, check) == manager ? manager : 0;
}

static bool hasAtom(Display* display, Window w, const char* list, const char* wanted)
{
    return supportsAtom(display, w, XInternAtom(display, list, False),
                        XInternAtom(display, wanted, False));
}

// A window manager has taken the window in once it has given it a WM_STATE.
static bool isManaged(Display* display, Window w)
{
    Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(display, w, wmState, 0, 1, False, wmState, &type, &format,
                                    &count, &after, &data) == Success &&
                 type == wmState;
    if (data) XFree(data);
    return found;
}

static bool coversArea(Display* display, Window w, const ScreenArea& area)
{
    Window root, child;
    int x, y;
    unsigned width, height, border, depth;
    if (!XGetGeometry(display, w, &root, &x, &y, &width, &height, &border, &depth)) return false;
    if (!XTranslateCoordinates(display, w, root, 0, 0, &x, &y, &child)) return false;
    return x == area.x && y == area.y && (int)width == area.width && (int)height == area.height;
}

// Gives the window the whole monitor and raises it, as a window manager
// does for a full-screen window.
static void coverArea(Display* display, Window w, const ScreenArea& area)
{
    XMoveResizeWindow(display, w, area.x, area.y, (unsigned)area.width, (unsigned)area.height);
    XRaiseWindow(display, w);
}

// Held in a window manager's frame, rather than straight below the root.
static bool isFramed(Display* display, Window w)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    return parent != root;
}

// The request a window sends to the root window to be made full screen by
// the window manager.
static void askForFullScreen(Display* display, Window w)
{
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;   // add
    e.xclient.data.l[1] = (long)XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    e.xclient.data.l[3] = 1;   // from an application
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

// The monitor SDL was pointed at (see pointSdlAtChosenMonitor), or else
// the chosen one.
static ScreenArea sdlMonitor(Display* display)
{
    const char* named = getenv("SDL_VIDEO_FULLSCREEN_DISPLAY");
    if (!named || !*named) named = getenv("SDL_VIDEO_FULLSCREEN_HEAD");
    std::vector<SdlDisplay> displays = sdlDisplays(display);
    int index = named && *named ? atoi(named) : -1;
    if (index >= 0 && index < (int)displays.size() &&
        displays[(size_t)index].screen == DefaultScreen(display))
        return displays[(size_t)index].area;
    return x11Monitors(display)[(size_t)chosenX11Monitor(display)];
}

bool X11ScreenKeeper::start(const X11Window& game)
{
    display = XOpenDisplay(DisplayString(game.display));
    if (!display) return false;
    window = game.window;
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    area = sdlMonitor(display);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    XSelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
    if (hasRandr(display, &randrEvents))
        XRRSelectInput(display, DefaultRootWindow(display),
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask |
                           RROutputChangeNotifyMask);
    else
        randrEvents = -1;
    Window root;
    int x, y;
    unsigned w = 0, h = 0, border, depth;
    if (XGetGeometry(display, window, &root, &x, &y, &w, &h, &border, &depth)) {
        width = (int)w;
        height = (int)h;
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    settle();
    return true;
}

void X11ScreenKeeper::stop()
{
    if (display) XCloseDisplay(display);
    display = nullptr;
}

// The window's own properties change often (SDL stamps it at every key
// press); only the window manager's marks on it and on the root window
// concern the keeper.
static bool concernsKeeper(Display* display, const XEvent& e)
{
    if (e.type != PropertyNotify) return true;
    Atom a = e.xproperty.atom;
    return a == XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False) ||
           a == XInternAtom(display, "_NET_SUPPORTED", False) ||
           a == XInternAtom(display, "_NET_WM_STATE", False) ||
           a == XInternAtom(display, "WM_STATE", False);
}

static long long steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A window manager that refuses what the keeper asks for answers each
// request with a change of its own; after a few in a row the keeper leaves
// the window where it is until the next window manager.
const int kMostSettleAttempts = 3;
// A window manager that is still starting may leave a request unread until
// something else reaches it (openbox does, with a window that asks to be
// shown at that moment). A settle that has not taken effect after this long
// is made again, which is something else.
const long long kSettleRetryMs = 1000;

void X11ScreenKeeper::keep()
{
    if (!display) return;
    bool changed = false, screenChanged = false;
    while (XPending(display)) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == ConfigureNotify && e.xconfigure.window == window) {
            width = e.xconfigure.width;
            height = e.xconfigure.height;
        }
        if (randrEvents >= 0 &&
            (e.type == randrEvents + RRScreenChangeNotify || e.type == randrEvents + RRNotify)) {
            XRRUpdateConfiguration(&e);
            screenChanged = true;
        }
        if (concernsKeeper(display, e)) changed = true;
    }
    if (screenChanged) followScreen();
    if (changed || (unsettled && steadyMs() - lastAttemptMs >= kSettleRetryMs)) settle();
}

void X11ScreenKeeper::followScreen()
{
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    std::vector<ScreenArea> monitors = x11Monitors(display);
    int middleX = area.x + area.width / 2, middleY = area.y + area.height / 2;
    int found = -1;
    for (size_t i = 0; i < monitors.size() && found < 0; i++)
        if (monitors[i].contains(middleX, middleY)) found = (int)i;
    area = monitors[(size_t)(found >= 0 ? found : chosenX11Monitor(display))];
    // A new screen gives the window manager new chances.
    attempts = 0;
    XSetErrorHandler(previous);
}

// A window manager hands a window that is withdrawn back to the root
// window; mapped again with override-redirect, it is out of every window
// manager's reach, and then covers its monitor as on a bare server. The
// keyboard goes with it, as no window manager gives it to such a window.
const int kHandBackMs = 1000;

void X11ScreenKeeper::takeOutOfReach()
{
    Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
    XUnmapWindow(display, window);
    XEvent e = {};
    e.xunmap.type = UnmapNotify;
    e.xunmap.event = root;
    e.xunmap.window = window;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(display, False);
    long long until = steadyMs() + kHandBackMs;
    while (isFramed(display, window) && steadyMs() < until) usleep(10000);
    if (isFramed(display, window)) XReparentWindow(display, window, root, area.x, area.y);
    coverArea(display, window, area);
    XMapRaised(display, window);
    XSync(display, False);
    until = steadyMs() + kHandBackMs;
    for (;;) {
        XWindowAttributes a;
        if ((XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable) ||
            steadyMs() >= until)
            break;
        usleep(10000);
    }
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    outOfReach = true;
}

// Under a window manager that does full screen, the window is asked for
// once the manager has taken it in (a request before that goes unheard).
// Without one, the window takes the whole screen itself. A window that is
// already where it belongs is left alone, so the keeper's own moves do not
// set it off again.
void X11ScreenKeeper::settle()
{
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    Window manager = liveWindowManager(display);
    bool managerDoesFullScreen =
        manager != 0 && hasAtom(display, DefaultRootWindow(display), "_NET_SUPPORTED",
                                "_NET_WM_STATE_FULLSCREEN");
    if (manager != lastManager) attempts = 0;
    lastManager = manager;

    bool placed = coversArea(display, window, area) &&
                  (outOfReach || !managerDoesFullScreen ||
                   hasAtom(display, window, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"));
    bool acted = false;
    if (placed) {
        attempts = 0;
    } else if (attempts < kMostSettleAttempts) {
        if (!managerDoesFullScreen || outOfReach) {
            coverArea(display, window, area);
            acted = true;
        } else if (isManaged(display, window)) {
            askForFullScreen(display, window);
            acted = true;
        }
    } else if (!managerDoesFullScreen && !outOfReach &&
               (isFramed(display, window) || isManaged(display, window))) {
        // A window manager without full screen holds the window where it
        // will, framed: it is taken out of its reach.
        takeOutOfReach();
        acted = true;
    }
    if (acted) {
        attempts++;
        lastAttemptMs = steadyMs();
    }
    unsettled = acted;
    XSync(display, False);
    XSetErrorHandler(previous);
}


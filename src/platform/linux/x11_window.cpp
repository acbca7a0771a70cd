#include "platform/linux/x11_window.h"

#include "platform/linux/display_check.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include <chrono>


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

// RandR 1.3 names the primary monitor and reads the monitors without
// probing them. Its first event number goes into eventBase.
static bool hasRandr(Display* display, int* eventBase)
{
    int events = 0, errors = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &events, &errors) || !XRRQueryVersion(display, &major, &minor))
        return false;
    if (major < 1 || (major == 1 && minor < 3)) return false;
    if (eventBase) *eventBase = events;
    return true;
}

// A monitor: an output lit by a CRTC, on one of the display's screens. SDL
// counts only those that also say a monitor is connected; the server's
// word on that may lag behind an output just lit, which shows all the same.
class SdlDisplay {
public:
    int screen = 0;
    bool connected = false;
    ScreenArea area;
};

// Each lit output of the screen, in RandR's order; with primaryOnly only
// the primary, with skipPrimary all but it.
static void addLitOutputs(Display* display, int screen, bool primaryOnly, bool skipPrimary,
                          std::vector<SdlDisplay>& out)
{
    Window root = RootWindow(display, screen);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources && resources->noutput == 0) {
        XRRFreeScreenResources(resources);
        resources = XRRGetScreenResources(display, root);
    }
    if (!resources) return;
    RROutput primary = XRRGetOutputPrimary(display, RootWindow(display, DefaultScreen(display)));
    for (int i = 0; i < resources->noutput; i++) {
        bool isPrimary = screen == DefaultScreen(display) && resources->outputs[i] == primary;
        if ((primaryOnly && !isPrimary) || (skipPrimary && isPrimary)) continue;
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (output && output->crtc) {
            XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, output->crtc);
            if (crtc && crtc->width > 0 && crtc->height > 0) {
                SdlDisplay d;
                d.screen = screen;
                d.connected = output->connection == RR_Connected;
                d.area.x = crtc->x;
                d.area.y = crtc->y;
                d.area.width = (int)crtc->width;
                d.area.height = (int)crtc->height;
                out.push_back(d);
            }
            if (crtc) XRRFreeCrtcInfo(crtc);
        }
        if (output) XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
}

// The lit monitors, numbered as SDL numbers its displays on X11: the
// primary monitor of the display's own screen, then every other, screen by
// screen.
static std::vector<SdlDisplay> litMonitors(Display* display)
{
    std::vector<SdlDisplay> found;
    if (!hasRandr(display, nullptr)) return found;
    int own = DefaultScreen(display);
    addLitOutputs(display, own, true, false, found);
    for (int screen = 0; screen < ScreenCount(display); screen++)
        addLitOutputs(display, screen, false, true, found);
    return found;
}

static std::vector<SdlDisplay> sdlDisplays(Display* display)
{
    std::vector<SdlDisplay> connected;
    for (const SdlDisplay& d : litMonitors(display))
        if (d.connected) connected.push_back(d);
    return connected;
}

static bool sameArea(const ScreenArea& a, const ScreenArea& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

static ScreenArea wholeScreen(Display* display)
{
    ScreenArea whole;
    whole.width = DisplayWidth(display, DefaultScreen(display));
    whole.height = DisplayHeight(display, DefaultScreen(display));
    return whole;
}

// Two CRTCs that show the same part of the screen are one monitor.
std::vector<ScreenArea> x11Monitors(Display* display)
{
    std::vector<ScreenArea> monitors;
    for (const SdlDisplay& d : litMonitors(display)) {
        bool seen = false;
        for (const ScreenArea& m : monitors) seen = seen || sameArea(m, d.area);
        if (d.screen == DefaultScreen(display) && !seen) monitors.push_back(d.area);
    }
    if (monitors.empty()) monitors.push_back(wholeScreen(display));
    return monitors;
}

// The monitor chosen when the question was put, for the game after it:
// SDL may since have held the pointer inside a window of its own.
static ScreenArea gChosenMonitor;
static bool gMonitorChosen = false;

// The first monitor in SDL's order is the primary, where one is named.
int chosenX11Monitor(Display* display)
{
    std::vector<ScreenArea> monitors = x11Monitors(display);
    if (gMonitorChosen)
        for (size_t i = 0; i < monitors.size(); i++)
            if (sameArea(monitors[i], gChosenMonitor)) return (int)i;
    Window root, child;
    int x = 0, y = 0, windowX, windowY;
    unsigned mask;
    int chosen = 0;
    if (XQueryPointer(display, RootWindow(display, DefaultScreen(display)), &root, &child, &x, &y,
                      &windowX, &windowY, &mask))
        for (size_t i = 0; i < monitors.size(); i++)
            if (monitors[i].contains(x, y)) {
                chosen = (int)i;
                break;
            }
    gChosenMonitor = monitors[(size_t)chosen];
    gMonitorChosen = true;
    return chosen;
}

// SDL reads the variables once, as video starts. On a display of several
// X screens SDL counts the monitors of them all, and puts a window on the
// screen of the first monitor that holds the window's middle: the monitors
// of another screen, lying at the same places, would take the game's
// windows there. Told to leave RandR alone, SDL knows only the screen that
// DISPLAY names.
void pointSdlAtChosenMonitor()
{
    const char* x11 = getenv("DISPLAY");
    if (!x11 || !*x11) return;
    // A display that would refuse the game has Xlib complain on its own;
    // SDL's start says why in the game's words.
    if (!explainUnusableDisplay().empty()) return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const char* randr = getenv("SDL_VIDEO_X11_XRANDR");
    const char* named = getenv("SDL_VIDEO_FULLSCREEN_DISPLAY");
    const char* head = getenv("SDL_VIDEO_FULLSCREEN_HEAD");
    if (ScreenCount(display) > 1) {
        if (!randr || !*randr) setenv("SDL_VIDEO_X11_XRANDR", "0", 1);
    } else if (!(named && *named) && !(head && *head)) {
        std::vector<SdlDisplay> displays = sdlDisplays(display);
        std::vector<ScreenArea> monitors = x11Monitors(display);
        const ScreenArea& chosen = monitors[(size_t)chosenX11Monitor(display)];
        for (size_t i = 0; i < displays.size(); i++) {
            if (sameArea(displays[i].area, chosen)) {
                setenv("SDL_VIDEO_FULLSCREEN_DISPLAY", std::to_string(i).c_str(), 1);
                break;
            }
        }
    }
    XCloseDisplay(display);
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

void nameX11Window(const char* title, const char* iconTitle)
{
    X11Window x11;
    if (!x11.find()) return;
    x11.lock();
    x11.name(title, iconTitle);
    x11.unlock();
}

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

int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// When the display goes away under the game, Xlib ends the process, and
// SDL's shutdown at exit would then wait forever for an answer from the
// dead display. There is nothing left to shut down: end at once.
static int lostDisplay(Display*)
{
    printf("Lost the connection to the display\n");
    fflush(stdout);
    _exit(1);
}

void endOnLostDisplay()
{
    XSetIOErrorHandler(lostDisplay);
}

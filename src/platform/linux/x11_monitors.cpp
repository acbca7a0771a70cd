#include "platform/linux/x11_monitors.h"

#include <X11/extensions/Xrandr.h>
#include <cstdlib>
#include <string>

#include "platform/linux/display_check.h"

bool hasRandr(Display* display, int* eventBase)
{
    int events = 0, errors = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &events, &errors) || !XRRQueryVersion(display, &major, &minor))
        return false;
    if (major < 1 || (major == 1 && minor < 3)) return false;
    if (eventBase) *eventBase = events;
    return true;
}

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

std::vector<SdlDisplay> sdlDisplays(Display* display)
{
    std::vector<SdlDisplay> connected;
    for (const SdlDisplay& d : litMonitors(display))
        if (d.connected) connected.push_back(d);
    return connected;
}

bool sameArea(const ScreenArea& a, const ScreenArea& b)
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


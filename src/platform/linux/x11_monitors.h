#pragma once

#include <X11/Xlib.h>

#include <vector>

// One monitor's part of the X screen, on the root window.
class ScreenArea {
public:
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(int px, int py) const
    {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// The monitors of the display's own screen (the one DISPLAY names) in the
// order SDL numbers its displays: the primary first, then the others as
// RandR lists them. Without RandR, or with no monitor lit, the whole
// screen counts as one monitor.
std::vector<ScreenArea> x11Monitors(Display* display);

// The monitor the game shows on: the one holding the pointer, or else the
// primary, chosen once (for the question) and kept for the game while it
// stays lit. Its index in x11Monitors.
int chosenX11Monitor(Display* display);

// Points SDL at the chosen monitor, for the window and for full screen,
// before SDL starts, unless the player has named a monitor to SDL
// already; where the display cannot be reached, SDL is left to choose.
void pointSdlAtChosenMonitor();

// RandR 1.3 names the primary monitor and reads the monitors without
// probing them. Its first event number goes into eventBase.
bool hasRandr(Display* display, int* eventBase);

// A monitor: an output lit by a CRTC, on one of the display's screens. SDL
// counts only those that also say a monitor is connected; the server's
// word on that may lag behind an output just lit, which shows all the same.
class SdlDisplay {
public:
    int screen = 0;
    bool connected = false;
    ScreenArea area;
};

// The monitors SDL counts as its displays, in its order.
std::vector<SdlDisplay> sdlDisplays(Display* display);

bool sameArea(const ScreenArea& a, const ScreenArea& b);

#pragma once

#include <SDL_syswm.h>

// The X11 window behind SDL's current window, for the few things SDL does
// not pass on to the desktop. Work on it between lock() and unlock(), which
// keep SDL's own use of the display connection out of the way.
class X11Window {
public:
    SDL_SysWMinfo info;
    Display* display = nullptr;
    Window window = 0;

    // False when SDL does not run on X11 (on Wayland, say) or has no window.
    bool find();
    void lock();
    void unlock();

    // Whether a window manager runs that makes windows full screen when
    // asked (it names _NET_WM_STATE_FULLSCREEN among what it supports).
    bool windowManagerDoesFullScreen();
    // Gives the window the whole screen and raises it, as a window manager
    // does for a full-screen window.
    void coverScreen();
};

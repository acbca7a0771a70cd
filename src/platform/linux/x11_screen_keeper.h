#pragma once

#include <X11/Xlib.h>

#include "platform/linux/x11_monitors.h"
#include "platform/linux/x11_window.h"

// Keeps a full-screen window covering its monitor while window managers
// come and go and the screen changes. A window manager that ends hands the
// window back where it stood before it was made full screen, and one that
// starts frames it with a title bar: neither tells the game. This keeper
// hears of both on a display connection of its own (SDL's keeps its own
// choice of events): a change of window manager on the root window, the
// window being taken in, let go, moved or resized, and RandR's word that
// the screen's size or its monitors changed. It then asks the window
// manager for full screen or, where none does full screen, gives the window
// the monitor itself. A window manager that frames the window and will not
// make it full screen is left out: the window is taken back from it, out
// of any window manager's reach, and covers the monitor on its own.
class X11ScreenKeeper {
public:
    Display* display = nullptr;   // the keeper's own connection
    Window window = 0;
    ScreenArea area;              // the monitor the window covers
    int randrEvents = -1;         // RandR's first event number; -1: no RandR
    bool outOfReach = false;      // taken from the window managers (override-redirect)
    int attempts = 0;             // settles in a row that left the window off the screen
    Window lastManager = 0;       // the window manager's check window at the last settle
    bool unsettled = false;       // the last settle acted and is to be looked at again
    long long lastAttemptMs = 0;  // when it acted, on a steady clock
    int width = 0;                // the window's size as the server last told it
    int height = 0;

    // False when the display cannot be opened once more; the window is
    // then kept as SDL left it.
    bool start(const X11Window& game);
    void stop();
    // Cheap when nothing happened: reads what the display has sent and
    // settles the window after a change that concerns it, or a while after
    // a settle that has not yet taken effect.
    void keep();
    void settle();
    // The monitor that holds the middle of the one covered so far, or the
    // chosen one, after the screen has changed.
    void followScreen();
    void takeOutOfReach();
};

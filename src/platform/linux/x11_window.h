#pragma once

#include <SDL_keysym.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <vector>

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

    // The window's title and icon title (the game's are ASCII), as Latin-1
    // and as UTF-8, set on the window itself. SDL converts a title through
    // the locale's character sets, which needs files of its own: a process
    // that may not open any more files got a window without a title.
    void name(const char* title, const char* iconTitle);
};

// Names SDL's current window directly, where SDL runs on X11 (see
// X11Window::name); nothing elsewhere.
void nameX11Window(const char* title, const char* iconTitle);

// Raises SDL's current window and gives it the keyboard once it can be
// seen, where SDL runs on X11; a window manager may refuse.
void takeX11Focus();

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

// Puts SDL's current window in the middle of the chosen monitor once it can
// be seen, where SDL runs on X11. SDL asks for the middle, but a window
// manager puts its frame where the window asked to be, so the window
// itself sits a title bar's height too low; it is moved by what it is
// off.
void centreX11Window();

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

// Which of the keys the display holds down right now, whichever window
// has the keyboard: down[i] for keys[i]. False, with nothing filled in,
// when SDL does not run on X11.
bool keysDown(const SDLKey* keys, int count, bool* down);

// The game's own answers to X errors, for the few places that talk to the X
// server behind SDL's back.

// An error handler that lets the error pass: for requests that a window
// manager or a window that has gone may refuse, where the refusal changes
// nothing for the game.
int ignoreXError(Display*, XErrorEvent*);

// Makes a display that goes away under the game end the process at once,
// with a message, instead of leaving it waiting for the dead display.
void endOnLostDisplay();

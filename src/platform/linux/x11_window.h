#pragma once

#include <SDL_keysym.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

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

// Puts SDL's current window in the middle of the screen once it can be
// seen, where SDL runs on X11. SDL asks for the middle, but a window
// manager puts its frame where the window asked to be, so the window
// itself sits a title bar's height too low; it is moved by what it is
// off.
void centreX11Window();

// Keeps a full-screen window covering the whole screen while window
// managers come and go. A window manager that ends hands the window back
// where it stood before it was made full screen, and one that starts frames
// it with a title bar: neither tells the game. This keeper hears of both on
// a display connection of its own (SDL's keeps its own choice of events):
// a change of window manager on the root window, and the window being taken
// in, let go, moved or resized. It then asks the window manager for full
// screen or, where none does full screen, gives the window the whole screen
// itself.
class X11ScreenKeeper {
public:
    Display* display = nullptr;   // the keeper's own connection
    Window window = 0;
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

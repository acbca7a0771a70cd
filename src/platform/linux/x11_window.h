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

// Puts SDL's current window in the middle of the chosen monitor once it can
// be seen, where SDL runs on X11. SDL asks for the middle, but a window
// manager puts its frame where the window asked to be, so the window
// itself sits a title bar's height too low; it is moved by what it is
// off.
void centreX11Window();

// Which of the keys the display holds down right now, whichever window
// has the keyboard: down[i] for keys[i]. False, with nothing filled in,
// when SDL does not run on X11.
bool keysDown(const SDLKey* keys, int count, bool* down);

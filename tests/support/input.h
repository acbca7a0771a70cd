#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "x_session.h"

// Real key and mouse events on the test's display, typed with xdotool as a
// player's keyboard and mouse would send them.

// Runs xdotool with the arguments, under a time limit; true when it
// succeeded.
bool xdotool(const std::vector<std::string>& args, int timeoutMs = 15000);
// A key held long enough for the game's frame loop to see it, sent to the
// window with the keyboard focus.
void pressKey(const std::string& keysym, int holdMs = 120);
// Hold times for the first, second and third try of a press whose effect
// did not show: on a loaded machine one frame can outlast a short press.
const int kHoldMs[3] = {120, 400, 1000};
// Pointer moved to window coordinates, then a button held and released.
void clickAt(Window w, int x, int y, int button = 1);
// The keyboard focus given to w: no window manager runs on the display.
bool focus(XSession& x, Window w);

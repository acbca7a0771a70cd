#pragma once

#include <X11/Xlib.h>

#include "x_session.h"

// Watching a program's window from outside, as a player meets it.

// The steady clock and sleeps to a fraction of a millisecond, fine enough
// for start-up times.
double clockMs();
void waitMs(double ms);

// True when the middle row of the window holds a pixel that is not black:
// the root window is black, and so is a window that has not drawn yet.
bool showsPicture(XSession& x, Window window);

// A press and release straight through the XTest extension, with no
// program started in between, to the window given the focus. The game
// reads a key that is down when its frame drains the input, so a key for
// the game is held for a few frames.
void pressKey(Display* display, Window window, KeySym key, double holdMs = 0.0);

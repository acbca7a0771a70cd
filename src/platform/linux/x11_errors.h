#pragma once

#include <X11/Xlib.h>

// The game's own answers to X errors, for the few places that talk to the X
// server behind SDL's back.

// An error handler that lets the error pass: for requests that a window
// manager or a window that has gone may refuse, where the refusal changes
// nothing for the game.
int ignoreXError(Display*, XErrorEvent*);

// Makes a display that goes away under the game end the process at once,
// with a message, instead of leaving it waiting for the dead display.
void endOnLostDisplay();

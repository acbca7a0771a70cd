#pragma once

#include "xvfb.h"

// The game's own 800 x 600 window on a private display, opened by the
// game's start-up as a player's game opens it (the fixed GL state, the 2D
// overlay, the fonts, the stage table and a world), the sounds silent on
// SDL's dummy driver: what the tests that draw with the game's code and
// read the pixels back draw into. A drawing test program opens one for the
// whole process (draw_main.cpp); a fixture may open its own for each case.
class DrawingWindow {
public:
    XvfbDisplay display;
    bool started = false;   // the game is up on the display

    // False, with the reason on stderr, when the display cannot be started;
    // the game is then not started.
    bool open();
    // Brings the game down as a player's game ends, then the display; a
    // window that did not open has only nothing to close.
    void close();
};

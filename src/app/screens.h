#pragma once

#include "services/clock.h"
#include "services/screen_mode.h"

// The screens of the program: the per-mode update and drawing of Title,
// Menu, Game and Exiting, and the end-of-frame screen switch. Only here
// are screens switched; the game and the menu ask for a screen through
// requestScreenMode. The two also call each other where the game's flow
// joins them (leaving a level records its result in the menu's stage
// table, a new level is laid out for the stage the menu selected), each
// call with its reason beside its include.
const int kTitleFadeMs = 700;
const int kExitFadeMs = 500;

void updateScreen(int deltaMs);

// The current screen's picture, then the buffer swap.
void drawScreen();

// The two halves of drawScreen, apart so that a benchmark can time the
// drawing and the swap separately.
void drawScreenPicture();
void presentScreen();

void applyPendingScreenMode();

// Tells the platform what a finger on the picture stands for on the
// current screen; every switch of screens tells it too.
void showCurrentScreen();

// Fade values of the Title and Exiting screens for a given screen time.
// The exit value is deliberately not clamped at zero.
float titleFadeValue(int screenTime);
float exitFadeValue(int screenTime);

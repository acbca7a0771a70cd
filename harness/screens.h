#pragma once

#include "snapshot.h"

// What the game's windows are called and what its screens look like,
// judged from a snapshot of the 800 x 600 game window. Positions the game
// names (the random-level button, the bars of remaining pieces) come from
// its own headers.

// The game's window names, exactly as the player sees them.
extern const char* const kDialogTitle;
extern const char* const kGameCaption;

bool looksLikeMenu(const Snapshot& s);
// The menu judged from what needs no font: the frame of the random-level
// button at the bottom right on the menu's white fill.
bool looksLikeMenuFrame(const Snapshot& s);
bool looksLikeIntro(const Snapshot& s);
bool looksLikeBuild(const Snapshot& s);
bool looksLikeDriving(const Snapshot& s);
// One small outlined pentagon of the selected stage's triangle row, which
// runs along y = 400 below the stage number.
bool rowPentagonAt(const Snapshot& s, int cx);
// The fill of the menu screen away from its stages, texts and button.
int menuBackgroundLuminance(const Snapshot& s);
// Bars along the top edge that count the pieces of track still to place.
int countBudgetBars(const Snapshot& s);

// The game's 32 x 32 icon as a window offers it: the glidonaut's dark body
// in the upper middle, the red-pink track below it, white in the corners.
bool looksLikeGameIcon(const std::vector<Rgb>& icon, int width, int height);

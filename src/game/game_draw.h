#pragma once

// One frame of the game screen: grid, world objects in phase order, the
// heads-up display, the bar of remaining track pieces, the introduction
// page and the control hints. Reads the world, changes nothing.
void drawGame();
void drawTrackBudget();
void drawHud();

#pragma once

// One frame of the game screen: grid, world objects in phase order, the
// heads-up display, the bar of remaining track pieces, the introduction
// page and the control hints. Reads the world, changes nothing.
void drawGame();
void drawTrackBudget();
// The bars of remaining pieces along the top edge: 1 px wide, from x = 1.
const float kBudgetBarPitch = 3.2307692f;   // px from one bar to the next
void drawHud();

// A filled quad over the whole 800 x 600 screen in the current colour: the
// introduction veil and the fades of the title and exit screens.
void drawScreenQuad();

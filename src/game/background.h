#pragma once

// The background grid behind the game and the menu, tied to the camera:
// the game passes no offset, the menu its slow drift. The look follows the
// screen and the phase: the menu's lattice, the build's pale grid, or the
// drive's grid that lies farther away and darkens after a bounce.
void drawBackgroundGrid(float offsetX, float offsetY, bool menuStyle, float alpha);

#pragma once

// The squared-paper background behind the game and the menu: a square grid
// tied to the camera on the game screen (with parallax and a bounce flash
// while driving), a slanted grey lattice on the menu.
void drawBackgroundGrid(float offsetX, float offsetY, bool menuStyle, float alpha);

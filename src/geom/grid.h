#pragma once

// The squared-paper background: two families of translucent lines 30 px
// apart over the whole screen. How it looks on a given screen is a value
// its caller picks: the pale square grid of the build, the grey grid of the
// drive that darkens after a bounce, or the slanted lattice of the menu.
class GridLook {
public:
    float scrollX = 0.0f;    // px; the lines' phase is taken from the scroll
    float scrollY = 0.0f;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    float slantA = 0.0f;     // cells the first family leans over its height
    float slantB = 0.0f;     // cells the second family rises over its width
};

const int kGridCell = 30;    // px between neighbouring lines

// The pale blue-grey square grid, faded with the screen's alpha.
GridLook buildGridLook(float scrollX, float scrollY, float alpha);

// The grey square grid of the drive; cooldownMs is the vehicle's bounce
// cooldown, 150 right after a bounce, and darkens the lines.
GridLook driveGridLook(float scrollX, float scrollY, float cooldownMs);

// The slanted lattice of the menu, which fades towards black with alpha.
GridLook menuGridLook(float scrollX, float scrollY, float alpha);

// Draws the grid with blending on; the line width is the frame's.
void drawGrid(const GridLook& look);

#pragma once

// The fixed GL state that every drawing routine relies on: source-alpha
// blending, smoothed lines and points, and an 800 x 600 pixel projection
// with the origin at the top left.
void initGlState(int width, int height);
void beginOverlay2D(float width, float height);
void endOverlay2D();

// Line width and point size in the picture's pixels.
void setLineWidth(float pixels);
void setPointSize(float pixels);

// Starts a frame: the picture opaque white, the bars around it (if any)
// opaque black, and alpha kept at 1 by everything drawn after it, so that
// every frame shown is opaque. finishFrame ends it, before the swap.
void clearFrame();
void finishFrame();

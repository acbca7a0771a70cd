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

// A stretch of the picture across, from x and width wide, moved onto whole
// pixels of the framebuffer: its left edge onto the edge of the pixel that
// it covers the centre of first, its width to the nearest whole number of
// pixels, at least one. Thin shapes snapped so come out alike wherever they
// lie, whatever the picture's scale; at the picture's own size they cover
// the pixels they covered before.
void snapAcross(float x, float width, float& left, float& right);

// Starts a frame: the picture opaque white, the bars around it (if any)
// opaque black, and alpha kept at 1 by everything drawn after it, so that
// every frame shown is opaque. finishFrame ends it, before the swap.
void clearFrame();
void finishFrame();

#pragma once

// The fixed GL state that every drawing routine relies on: source-alpha
// blending, smoothed lines and points, and an 800 x 600 pixel projection
// with the origin at the top left.
void initGlState(int width, int height);
void beginOverlay2D(float width, float height);
void endOverlay2D();

// Starts a frame: the whole window opaque white, and alpha kept at 1 by
// everything drawn after it, so that every frame shown is opaque.
void clearFrame();

#pragma once

// SDL start-up, the OpenGL window and the fixed GL state that every drawing
// routine relies on: source-alpha blending, smoothed lines and points, and
// an 800 x 600 pixel projection with the origin at the top left.
const char* const kWindowCaption = "Glidonaut | 48 hour game for KX#9";

// The window size handed to the window and GL set-up.
extern int gScreenWidth;
extern int gScreenHeight;

struct SDL_Surface;

// The window icon from data/icon.bmp, shrunk when it is larger than window
// systems take; null when the file does not load. The caller frees it.
SDL_Surface* loadIcon();

void initSdl(const char* caption, int width, int height, int bpp, bool fullScreen);
void openWindow(const char* caption, int width, int height, int bpp, bool fullScreen);
void initGlState(int width, int height);
// False while the window is minimised (or SDL otherwise reports the game
// as not shown), as of the last events drained.
bool windowIsVisible();
void beginOverlay2D(float width, float height);
void endOverlay2D();

// Makes the frame just drawn opaque and shows it.
void swapWindowBuffers();

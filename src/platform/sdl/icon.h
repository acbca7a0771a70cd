#pragma once

// The window icon, read from data/icon.bmp for the game window and the
// full-screen question alike.
struct SDL_Surface;

// The X server refuses an icon property as large as a photograph, and SDL
// then never returns from its shutdown. An icon is a small picture: a
// larger image is shrunk to fit this size, its proportions kept.
const int kLargestIconSide = 256;   // px

// The icon, shrunk when it is larger than window systems take; null when
// the file does not load. The caller frees it.
SDL_Surface* loadIcon();

// The icon given to the window about to open (SDL takes it only before the
// window exists), or "  Failed to load icon.bmp" said where it does not load.
void setWindowIcon();

// A copy of the image that fits kLargestIconSide on its longer side, in
// 32-bit RGB, each pixel the mean of the block of the image it covers; null
// when there is no memory for it. The caller frees both.
SDL_Surface* shrinkIcon(SDL_Surface* image);

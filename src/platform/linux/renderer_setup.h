#pragma once

#include "platform/sdl/desktop.h"

// What the game asks of the renderer before its window opens, each only
// where the player has not set it already: no picture copy by SDL's
// compatibility layer, and no shader cache where its folder cannot take a
// write, before SDL starts; then, once the size of the
// framebuffer it will draw into is known, the rasteriser threads. They
// change the environment, so they run while no other thread of the program
// does. The second, suitRendererToFrame, and compatCopiesPicture (whether
// SDL's compatibility layer draws the game into a framebuffer of its own
// and copies it to the window at every swap, by its variable) are what the
// shared SDL window asks of the desktop (sdl/desktop.h).
void suitRendererToWindow();
extern const char* const kCompatScalingVariable;

// The rasteriser threads asked of a software renderer that would otherwise
// start one per core, for a framebuffer of that size: one for each
// kPixelsPerRasteriserThread pixels or part of them, at most one per core
// the game may run on, and no more than the address space left to the game
// (its limit, ulimit -v) holds. The game's own window takes two.
const long kPixelsPerRasteriserThread = 800L * 600L / 2;
int rasteriserThreadsFor(int width, int height);

// What the software renderer takes of the address space: a start of its
// own for the driver, its compiler and the framebuffer's buffers, and a
// share for every rasteriser thread (its stack and its heap). Under a
// limit, the threads are the part that can give: with too few bytes for
// one the renderer draws on the game's own thread (0 threads). bytesLeft
// below 0 means no limit.
const long long kRendererStartBytes = 480LL << 20;
const long long kRendererBytesPerPixel = 8;
const long long kBytesPerRasteriserThread = 150LL << 20;
int rasteriserThreadsWithin(long long bytesLeft, int width, int height, int threads);
long long addressSpaceLeft();

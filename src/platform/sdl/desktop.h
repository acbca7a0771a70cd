#pragma once

// What the SDL window shared by both desktops asks of the desktop it runs
// on. Each desktop platform (linux/, windows/) gives these in its own
// desktop.cpp.

// The renderer suited to a framebuffer of that size, before the window
// opens.
void suitRendererToFrame(int width, int height);

// Whether SDL itself draws the game into a framebuffer of its own and
// copies it, scaled, to a full screen at every swap (SDL 1.2's layer over
// SDL 2 can). Where it does not, the game draws at the screen's size.
bool compatCopiesPicture();
// Full screen where the screen's size is unknown, the picture cannot be
// drawn at it: SDL is asked to copy it there instead.
void letSdlScalePicture();

// The flags the full-screen window is asked of SDL with, and whatever else
// the desktop needs set first, so that the window covers the whole screen
// at the desktop's own resolution.
unsigned fullScreenVideoFlags();

// The window keeps covering the screen after it opens: started once the
// full-screen window exists, then asked every frame, each time giving the
// window's size as the desktop last told it (false while unknown), and
// stopped before the window goes.
void startCoveringScreen();
bool keepCoveringScreen(int& width, int& height);
void stopCoveringScreen();

// The window's caption and icon title given to the desktop's own window
// too, where SDL's would go missing.
void nameDesktopWindow(const char* caption, const char* iconTitle);

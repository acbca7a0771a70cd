#pragma once

// The game's one window: its caption, its size, opening it in a window or
// full screen, and whether it can be seen.
const char* const kWindowCaption = "Glidonaut | 48 hour game for KX#9";

// The window size handed to the window and GL set-up.
extern int gScreenWidth;
extern int gScreenHeight;

void openWindow(const char* caption, int width, int height, int bpp, bool fullScreen);
// A full-screen window comes back to covering the whole screen after a
// window manager has ended or started under it. Called once a frame; costs
// next to nothing while the desktop stays as it is.
void keepFullScreen();
void stopKeepingFullScreen();
// False while the window is minimised (or SDL otherwise reports the game
// as not shown), as of the last events drained.
bool windowIsVisible();

#pragma once

// Bringing the whole game up and down again, in the one order every
// program of the game uses: the game itself, its benchmarks and the tests
// that draw in a real window. The full-screen question comes before this,
// since its answer decides how the window opens.
void startUp(bool fullScreen);
void shutDown();

// The game's picture size, 800 x 600, handed to the window and GL set-up:
// the window's size, or in full screen the picture the screen's size is
// fitted to.
extern int gScreenWidth;
extern int gScreenHeight;

// The whole game for the player: up, the frames until the player quits,
// and down again.
void playGame(bool fullScreen);

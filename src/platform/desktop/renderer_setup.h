#pragma once

// What the game asks of the renderer before its window opens, each only
// where the player has not set it already. It changes the environment, so
// it runs while no other thread of the program does.
void suitRendererToWindow(bool fullScreen);

// The rasteriser threads asked of a software renderer that would otherwise
// start one per core.
const int kRasteriserThreads = 1;

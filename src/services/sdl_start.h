#pragma once

// Starting SDL for the game: video, then audio where the machine has it,
// the window icon, then the window itself. A start that cannot show the
// game to anybody ends the process with status 1 and says why.
void initSdl(const char* caption, int width, int height, int bpp, bool fullScreen);

// Stopping SDL at the end of the run: the window goes first, at once, then
// the sound. A sound device that does not let go in time ends the process
// there, with status 0.
void quitSdl();

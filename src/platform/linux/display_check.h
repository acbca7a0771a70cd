#pragma once

#include <string>

// When SDL finds no display it can use, it says only that no video driver
// would do, and falls back on one that shows nothing. The player needs the
// cause: the X server refused the game (no key, or the wrong one, for its
// authorisation), no X server answers at that display, or the process may
// not open enough files to talk to one. This goes to the display named in
// DISPLAY the way Xlib does and tells which step fails, naming the display.
// Empty when DISPLAY is not set, or when nothing is found wrong.
std::string explainUnusableDisplay();

// The display the game would have shown itself on, for a message: the X
// display or the Wayland display named in the environment, or a note that
// none is named.
std::string displayTried();

// When no display can be reached, SDL quietly falls back on a video driver
// that draws into memory. Anything shown there waits for a player nobody
// can see. Empty while SDL's video shows windows; otherwise why nothing
// would be seen: what is wrong with the display where that is found, else
// the driver SDL fell back on and the display it tried.
std::string whyNothingShows();

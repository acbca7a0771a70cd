#pragma once

// Everything a real-window test needs to run the built game the way a
// player meets it: the game as a child process in a directory of its own,
// its window found by name on a private X display, real key and mouse
// events typed with xdotool, and the window's pixels, the process's output
// and exit status and its sound (SDL's disk audio) read back. The parts
// live in the test kit, one file for each job.
#include "fixture.h"

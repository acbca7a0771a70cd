#pragma once

// The game's messages go to the console it was started from, or to the
// files beside the program (see console.cpp). Called before anything is
// printed.
void initConsole();

#pragma once

// The game's messages go to standard output, which the launcher chose:
// made safe to write to before anything else is opened (see console.cpp).
void initConsole();

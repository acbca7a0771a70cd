#pragma once

#include <string>

// A line that holds only once the game can be shown: printed as soon as
// SDL's video has started for the game window, and never when the start
// fails (the failure then says all there is to say).
void tellOnceVideoStarts(const std::string& line);

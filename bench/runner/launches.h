#pragma once

#include <string>
#include <vector>

#include "x_session.h"

// One start of a program with a window, watched from outside as a player
// meets it: when its start-up question appeared, when its window first
// showed a picture, its peak memory over a short session, and the CPU it
// used while its window was minimised.
class Launch {
public:
    bool ok = false;
    double questionShownMs;   // NaN for a program that asks nothing
    double firstFrameMs;
    double peakRssMiB;
    double minimisedCores;    // CPU seconds per second while minimised
};

class LaunchWatch {
public:
    XSession& x;
    std::string logPath;

    // The program's first frame is its window, named caption, showing
    // anything but black; a question window named questionTitle (empty for
    // none) is answered No with Escape.
    Launch watch(const std::vector<std::string>& args, const char* caption,
                 const char* questionTitle);
};

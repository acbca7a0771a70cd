#pragma once

#include <map>
#include <string>
#include <vector>

// What frame_bench wrote: each screen's frame times, and its CPU time per
// wall second at the game's pacing. The bare loop's rows are bare-SCREEN.
class ScreenFrames {
public:
    std::vector<double> total, update, draw, swap;   // ms, one per frame
    double cpuSeconds = 0.0;
    double wallSeconds = 0.0;
    double cpuPerWallSecond() const;
};

bool readFrameResults(const std::string& path, std::map<std::string, ScreenFrames>& screens);

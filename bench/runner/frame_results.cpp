/*
 * Reads whitespace-separated lines, each a kind and a screen followed by numbers, into one record
 * per screen. A malformed row stops the reading with false, though rows before it stay in the map.
 */
#include "frame_results.h"

#include <cmath>
#include <fstream>
#include <sstream>

double ScreenFrames::cpuPerWallSecond() const
{
    return wallSeconds > 0.0 ? cpuSeconds / wallSeconds : NAN;
}

bool readFrameResults(const std::string& path, std::map<std::string, ScreenFrames>& screens)
{
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, screen;
        if (!(fields >> kind >> screen)) continue;
        ScreenFrames& s = screens[screen];
        if (kind == "frame") {
            double update, draw, swap;
            if (!(fields >> update >> draw >> swap)) return false;
            s.update.push_back(update);
            s.draw.push_back(draw);
            s.swap.push_back(swap);
            // Pushed together with its three parts, so an index means the same frame in all four
            // vectors.
            s.total.push_back(update + draw + swap);
            any = true;
        } else if (kind == "cpu") {
            if (!(fields >> s.cpuSeconds >> s.wallSeconds)) return false;
        }
    }
    // Rows of CPU time alone do not count as a result.
    return any;
}

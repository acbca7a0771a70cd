#pragma once

#include <map>
#include <string>

#include "processes.h"
#include "x_session.h"

// The CPU a program keeps busy at the game's pace, all its threads, read
// from /proc from outside, against the bare loop's: the two run side by
// side on the same display and take turns, the one not being measured held
// stopped, so that both meet the machine at the same moments.
// The screens frame_bench times, by its names for them.
const char* const kBenchScreens[] = {"menu", "build", "drive", "dense"};

class PacedCpu {
public:
    bool ok = false;
    double cores = 0.0;       // CPU seconds per wall second
    double bareCores = 0.0;   // the bare loop's, over its turns beside them
};

class PacedCpuWatch {
public:
    XSession& x;
    std::string logPath;
    std::string benchDir;   // where bare_loop and frame_bench are
    std::string game;       // the game program
    CpuSet cpus;            // all of them when empty
    bool fullScreen = false;   // both full screen; then the benchmark's frames only

    // The benchmark's game frames of each screen (frame_bench --paced:
    // menu, build, drive and the dense track), and the real game, its menu,
    // build and drive each reached by the keys a player presses; all
    // against one bare loop.
    bool measure(std::map<std::string, PacedCpu>& benchFrames,
                 std::map<std::string, PacedCpu>& realGame);
};

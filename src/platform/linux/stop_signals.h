#pragma once

#include <csignal>

// SDL turns SIGINT and SIGTERM into the same quit event as a window
// manager's close button, and the two mean different things while a
// start-up window (the question, a failure's message) is up: a closed
// window is unanswered, a stop signal ends the program. While one of these
// lives, the signals are caught here instead (SDL leaves a handler that is
// already there alone), and the old handlers come back when it goes. A
// signal the launcher told the game to ignore, as a shell does for a job
// in the background, stays ignored, as SDL leaves it in the game. They
// nest: an inner one hands the signals back to the outer one.
class StopSignals {
public:
    struct sigaction oldInterrupt, oldTerminate;

    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // A stop signal came since this one was made.
    bool caught() const;
};

#pragma once

#include <functional>

// One frame of the game, its steps in the one order every loop keeps:
// pace, update the current screen by the frame delta, draw it and swap,
// drain the input, then switch screens if one was asked for. Input
// gathered in one frame is acted on by the next one's update, and a
// requested screen becomes current for the next frame.
//
// The native loop and the browser's run the frame as the player sees it.
// The tests and benchmarks run the same frame with a clock of their own
// and, where there is no window, nothing to draw or drain.
class FrameSteps {
public:
    std::function<void()> pace;   // sets gNowTicks and gFrameDelta
    std::function<void()> draw;   // the picture and the swap; may be empty
    std::function<bool()> poll;   // drains the input; true when the player closed the window; may be empty
};

// The clock held to the frame floor, the picture drawn unless the window
// is minimised, the player's own events.
extern const FrameSteps kPlayerFrame;

void runFrame(const FrameSteps& steps = kPlayerFrame);

#pragma once

#include <cstdint>

// The frame clock every animation is timed from: the tick count taken at
// the start of each frame and the delta handed to the updates. Frame
// starts are kept at least kFrameFloorMs apart by sleeping.
extern uint32_t gNowTicks;        // tick count at the start of this frame, ms
extern uint32_t gLastTicks;       // tick count at the start of the previous frame, ms
extern int gFrameDelta;           // ms between the two

const int kFrameFloorMs = 6;      // frame starts are at least this far apart

void paceFrame();
void resetFrameClock();

// For a loop that may not sleep (the browser's, which waits for its next
// animation frame instead): true once the floor has passed since the last
// frame start, so that paceFrame never has to wait. A long time away (a
// hidden tab gets no animation frames for a minute) is forgotten beyond
// one long frame, the longest at which the game's rules are sure to hold.
const uint32_t kLongestAwayMs = 33;
bool frameDueWithoutSleeping();

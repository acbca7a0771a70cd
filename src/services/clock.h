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

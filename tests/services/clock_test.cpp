#include <gtest/gtest.h>

#include <SDL.h>

#include "services/clock.h"

namespace {

// Frame starts are held at least 6 ms apart: a frame that begins sooner
// sleeps until the 6 ms are up, however much of them the frame before had
// already used. Only lower bounds are checked, which hold on any machine.
TEST(ClockTest, FramesStartAtLeastSixMsApart)
{
    for (int spentMs : {0, 1, 3, 5}) {
        SCOPED_TRACE(spentMs);
        gLastTicks = SDL_GetTicks() - (uint32_t)spentMs;
        uint32_t before = gLastTicks;
        paceFrame();
        EXPECT_GE(gFrameDelta, 6);
        EXPECT_EQ(gNowTicks, gLastTicks);
        EXPECT_EQ(gNowTicks - before, (uint32_t)gFrameDelta);
    }
}

// The first frame's delta is measured from the reset, and the delta is the
// time that really went by, not the floor.
TEST(ClockTest, DeltaIsMeasuredFromTheReset)
{
    resetFrameClock();
    uint32_t reset = gLastTicks;
    paceFrame();
    EXPECT_GE(gFrameDelta, 6);
    EXPECT_EQ(gNowTicks - reset, (uint32_t)gFrameDelta);

    gLastTicks = SDL_GetTicks() - 20;
    paceFrame();
    EXPECT_GE(gFrameDelta, 20);
}

}  // namespace

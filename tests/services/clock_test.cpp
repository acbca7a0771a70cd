#include <gtest/gtest.h>

#include "services/clock.h"

namespace {

TEST(FrameClock, FramesStartAtLeastTheFloorApart)
{
    resetFrameClock();
    for (int i = 0; i < 3; i++) {
        paceFrame();
        EXPECT_GE(gFrameDelta, kFrameFloorMs);
        EXPECT_EQ(gNowTicks, gLastTicks);
    }
}

}  // namespace

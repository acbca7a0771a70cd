#include <gtest/gtest.h>

#include <chrono>

#include "app/frame.h"
#include "app/screens.h"
#include "fresh_game.h"

namespace {

// The player's frame, paced as the game loop paces it, on the title screen
// with nothing drawn and no events: fifty frames take at least fifty times
// 6 ms, by a clock of the test's own (less the one millisecond that the
// tick counter may lag behind at the first start).
TEST(FrameTest, KeepsFrameStartsSixMsApart)
{
    FrameSteps steps = kPlayerFrame;
    steps.draw = nullptr;
    steps.poll = nullptr;
    freshGame();

    const int frames = 50;
    runFrame(steps);
    auto first = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; i++) {
        runFrame(steps);
        EXPECT_GE(gFrameDelta, 6);
    }
    auto ms = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now() - first).count() / 1000.0;
    EXPECT_GE(ms, frames * 6 - 1);
}

}  // namespace

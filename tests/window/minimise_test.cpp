// The game minimised and brought back: its time runs on while nobody can
// see it, and the picture is there again as soon as the window is.
#include "harness.h"

#include <cstdlib>

namespace {

int loudestSince(const GameProcess& game, size_t fromByte)
{
    int loudest = 0;
    for (int16_t s : game.audioSamples(fromByte)) loudest = std::max(loudest, std::abs(int(s)));
    return loudest;
}

// What a window manager does to a window it minimises; none runs on the
// test's display, so the test does it.
void setMapped(XSession& x, Window w, bool mapped)
{
    if (mapped)
        XMapWindow(x.display, w);
    else
        XUnmapWindow(x.display, w);
    XSync(x.display, False);
}

}  // namespace

TEST_F(GameWindowTest, MinimisedDriveRunsOnAndShowsAgainWhenRestored)
{
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro)) << "Space on the menu did not start a level";
    ASSERT_TRUE(pressUntil(w, "space", looksLikeBuild)) << "Space did not leave the introduction";

    // The drive starts, and the window goes before the vehicle has landed:
    // its first bounce, which sounds from the game's update, comes while
    // the window is minimised.
    size_t beforeDrive = game.audioBytes();
    ASSERT_TRUE(pressUntil(w, "Return", looksLikeDriving)) << "Enter did not start the drive";
    setMapped(x, w, false);
    ASSERT_TRUE(pollUntil([&] { return !x.isViewable(w); }, kSettleMs));
    EXPECT_TRUE(pollUntil([&] { return loudestSince(game, beforeDrive) > 1000; }, kSettleMs))
        << "no bounce was heard while minimised; the game's time stood still";
    EXPECT_FALSE(game.hasExited());

    setMapped(x, w, true);
    Snapshot back = waitForPicture(w, looksLikeDriving, kSettleMs);
    EXPECT_TRUE(looksLikeDriving(back)) << "the drive did not show again after the restore";
}

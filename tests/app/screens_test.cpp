#include <gtest/gtest.h>

#include "services/input.h"
#include "app/frame.h"
#include "app/screens.h"
#include "game/controller.h"
#include "menu/stages.h"
#include "fresh_game.h"

namespace {

// The screen machine on its own: every case starts from the game as
// start-up leaves it, on the given screen with nothing requested and no
// input held. The pointer rests on a spot that no stage square and no
// button covers.
class ScreensTest : public ::testing::Test {
protected:
    void TearDown() override { destroyWorld(); }

    void start(ScreenMode mode)
    {
        freshGame();
        gScreenMode = mode;
        gMouseX = 5.0f;
        gMouseY = 5.0f;
    }

    // One frame as the loop runs it, on a clock that moves by the given
    // delta, without the drawing and the events.
    void frame(int delta)
    {
        FrameSteps steps;
        steps.pace = [delta] {
            gLastTicks = gNowTicks;
            gNowTicks += (uint32_t)delta;
            gFrameDelta = delta;
        };
        runFrame(steps);
    }
};

TEST_F(ScreensTest, TitleFadeRisesInAStraightLineAndHoldsAtOne)
{
    const struct {
        int time;
        float value;
    } cases[] = {{0, 0.0f}, {350, 0.5f}, {699, 699.0f / 700.0f}, {700, 1.0f}, {701, 1.0f},
                 {100000, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_FLOAT_EQ(titleFadeValue(c.time), c.value);
    }
}

TEST_F(ScreensTest, ExitFadeFallsBelowZeroUntilTheScreenEndsThenIsExactlyZero)
{
    EXPECT_FLOAT_EQ(exitFadeValue(0), 1.0f);
    EXPECT_FLOAT_EQ(exitFadeValue(150), 0.75f);
    EXPECT_NEAR(exitFadeValue(300), 0.0f, 1e-6f);
    for (int time = 301; time <= 500; time += 19) {
        SCOPED_TRACE(time);
        EXPECT_LT(exitFadeValue(time), 0.0f);
    }
    EXPECT_NEAR(exitFadeValue(500), 1.0f - 25.0f / 9.0f, 1e-5f);
    EXPECT_EQ(exitFadeValue(501), 0.0f);
    EXPECT_EQ(exitFadeValue(100000), 0.0f);
}

TEST_F(ScreensTest, TitleLeadsToMenuOnlyAfterMoreThan700Ms)
{
    start(Title);
    frame(350);
    frame(350);
    EXPECT_EQ(gScreenMode, Title);
    EXPECT_EQ(gScreenTime, 700);

    // The frame that carries the time past 700 still belongs to the title
    // and is drawn at full opacity; the menu starts with the next one.
    updateScreen(6);
    EXPECT_EQ(gScreenMode, Title);
    EXPECT_EQ(titleFadeValue(gScreenTime), 1.0f);
    EXPECT_EQ(gPendingScreenMode, Menu);
    applyPendingScreenMode();
    EXPECT_EQ(gScreenMode, Menu);
    EXPECT_EQ(gScreenTime, 0);
    EXPECT_EQ(gPendingScreenMode, -1);

    frame(1000);
    EXPECT_EQ(gScreenMode, Menu);
    EXPECT_EQ(gScreenTime, 0);
}

TEST_F(ScreensTest, ExitingEndsTheLoopAfterMoreThan500MsWithoutARequest)
{
    start(Exiting);
    frame(250);
    frame(250);
    EXPECT_FALSE(gQuit);
    EXPECT_EQ(gScreenTime, 500);
    frame(1);
    EXPECT_TRUE(gQuit);
    EXPECT_EQ(gScreenMode, Exiting);
    EXPECT_EQ(gPendingScreenMode, -1);
}

TEST_F(ScreensTest, MenuKeysChooseTheNextScreen)
{
    const struct {
        const char* name;
        bool escape, space, enter;
        ScreenMode next;
    } cases[] = {
        {"Escape", true, false, false, Exiting},
        {"Space", false, true, false, Game},
        {"Enter", false, false, true, Game},
        {"Escape with Enter", true, false, true, Game},
        {"Escape with Space", true, true, false, Game},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(Menu);
        gPhase = Drive;
        gKeyEscape = c.escape;
        gKeySpace = c.space;
        gKeyEnter = c.enter;
        frame(10);
        EXPECT_EQ(gScreenMode, c.next);
        EXPECT_EQ(gScreenTime, 0);
        // Starting a game uses up Space and Enter; Escape stays held.
        EXPECT_FALSE(gKeySpace);
        EXPECT_FALSE(gKeyEnter);
        EXPECT_EQ(gKeyEscape, c.escape);
        if (c.next == Game) {
            EXPECT_EQ(gPhase, Intro);
        }
    }
}

TEST_F(ScreensTest, MenuWithoutInputStays)
{
    start(Menu);
    frame(10);
    EXPECT_EQ(gScreenMode, Menu);
    EXPECT_EQ(gPendingScreenMode, -1);
}

TEST_F(ScreensTest, KeyHeldThroughTheTitleActsInTheMenusFirstFrame)
{
    start(Title);
    gKeySpace = true;
    frame(701);
    EXPECT_EQ(gScreenMode, Menu);
    EXPECT_TRUE(gKeySpace);
    frame(6);
    EXPECT_EQ(gScreenMode, Game);
}

TEST_F(ScreensTest, ALaterRequestReplacesAnEarlierOne)
{
    start(Menu);
    requestScreenMode(Exiting);
    requestScreenMode(Game);
    requestScreenMode(Menu);
    EXPECT_EQ(gPendingScreenMode, Menu);

    // The menu logic runs after the Escape check, so its request for a
    // random level wins over the way out.
    start(Menu);
    gKeyEscape = true;
    gKeyR = true;
    updateScreen(10);
    EXPECT_EQ(gPendingScreenMode, Game);
    EXPECT_TRUE(gRandomLevelRequested);
}

TEST_F(ScreensTest, SwitchingToTheCurrentScreenStartsItAgain)
{
    start(Title);
    frame(400);
    requestScreenMode(Title);
    applyPendingScreenMode();
    EXPECT_EQ(gScreenMode, Title);
    EXPECT_EQ(gScreenTime, 0);

    start(Game);
    gPhase = Drive;
    requestScreenMode(Game);
    applyPendingScreenMode();
    EXPECT_EQ(gPhase, Intro);
}

TEST_F(ScreensTest, NothingRequestedChangesNothing)
{
    start(Exiting);
    gScreenTime = 123;
    applyPendingScreenMode();
    EXPECT_EQ(gScreenMode, Exiting);
    EXPECT_EQ(gScreenTime, 123);
}

}  // namespace

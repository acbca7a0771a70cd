/*
 * Checks the menu's behaviour without drawing: which stage is selected, how the timers run, which
 * screen is asked for and what result is stored. The tests set key, mouse or game globals, call
 * updateMenu() or updateMenuPointer(), and read the outcome from other globals. A change of screen
 * is only requested through gPendingScreenMode, where -1 means no request.
 */
#include <gtest/gtest.h>

#include "services/input.h"
#include "app/screens.h"
#include "fresh_game.h"
#include "game/controller.h"
#include "game/triangles.h"
#include "menu/stages.h"

namespace {

class StagesTest : public ::testing::Test {
protected:
    // The state under test is global and outlives a test, so each one starts from a fresh game.
    void SetUp() override { freshGame(); }
    void TearDown() override { destroyWorld(); }
};

// x and y are the top left corner of a 40 px square, so stage 0 at (80, 329) has its centre at
// (100, 349). The timers start negative, meaning idle.
TEST_F(StagesTest, StageTable)
{
    const struct {
        int x, y, count;
    } table[kStageCount] = {
        {80, 329, 1}, {137, 212, 2}, {287, 139, 3}, {472, 139, 4}, {622, 212, 5},
        {679, 329, 6}, {623, 447, 7}, {473, 520, 8}, {288, 520, 9}, {137, 448, 20},
    };
    int sum = 0;
    for (int i = 0; i < kStageCount; i++) {
        SCOPED_TRACE(i);
        const StageRecord& s = gStages[i];
        EXPECT_EQ(s.x, table[i].x);
        EXPECT_EQ(s.y, table[i].y);
        EXPECT_EQ(s.w, 40);
        EXPECT_EQ(s.h, 40);
        EXPECT_EQ(s.triangleCount, table[i].count);
        EXPECT_EQ(s.bestCollected, 0);
        EXPECT_EQ(s.highlightTimer, -1);
        sum += s.triangleCount;
    }
    // The total that the menu's progress percentage is measured against.
    EXPECT_EQ(sum, 65);
    EXPECT_EQ(gSelectedStage, 0);
    EXPECT_EQ(gStageFlashTimer, -10);
}

// With both keys down the steps cancel out, at the ends of the row too.
TEST_F(StagesTest, ArrowKeysWrapAround)
{
    const struct {
        int from;
        bool left, right;
        int to;
    } cases[] = {
        {0, true, false, 9}, {9, false, true, 0}, {5, true, false, 4}, {5, false, true, 6},
        {0, true, true, 0},  {9, true, true, 9},  {4, false, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.left ? " left" : "") << (c.right ? " right" : ""));
        gSelectedStage = c.from;
        gKeyLeft = c.left;
        gKeyRight = c.right;
        updateMenu(10);
        EXPECT_EQ(gSelectedStage, c.to);
        // The update consumes the arrow keys, so one press moves one stage.
        EXPECT_FALSE(gKeyLeft || gKeyRight);
        // Unlike the pointer, the keys start neither the highlight nor the flash, and idle timers
        // are not counted down further.
        EXPECT_EQ(gStages[c.to].highlightTimer, -1);
        EXPECT_EQ(gStageFlashTimer, -10);
        EXPECT_EQ(gPendingScreenMode, -1);
    }
}

TEST_F(StagesTest, RestartKeyAsksForARandomLevel)
{
    gSelectedStage = 6;
    gKeyR = true;
    updateMenu(10);
    EXPECT_TRUE(gRandomLevelRequested);
    EXPECT_EQ(gPendingScreenMode, Game);
    // The arrow keys are cleared by the update, but this key stays set.
    EXPECT_TRUE(gKeyR);
}

// The pointer flashes the stage it selects; its highlight stands while it
// stays selected and runs down once another stage is chosen.
TEST_F(StagesTest, PointerSelectsAndTimersRunDown)
{
    const StageRecord& s = gStages[4];
    updateMenuPointer(s.x + 20, s.y + 20);
    EXPECT_EQ(gSelectedStage, 4);
    EXPECT_EQ(gStages[4].highlightTimer, 350);
    EXPECT_EQ(gStageFlashTimer, 250);
    EXPECT_EQ(gPendingScreenMode, -1);

    // Five updates of 10 take the flash from 250 to 200. Pointing at the same stage again does not
    // restart it, and the highlight holds at 350 while the stage is selected.
    for (int frame = 0; frame < 5; frame++) {
        updateMenu(10);
        updateMenuPointer(s.x + 20, s.y + 20);
    }
    EXPECT_EQ(gStages[4].highlightTimer, 350);
    EXPECT_EQ(gStageFlashTimer, 200);

    gKeyRight = true;
    // Forty steps are more than either timer needs. The highlight passes 350 to 0 and stops one
    // step later at -10, as does the flash from 200. The key is consumed by the first update, so
    // the selection moves only once.
    for (int frame = 0; frame < 40; frame++) updateMenu(10);
    EXPECT_EQ(gSelectedStage, 5);
    EXPECT_EQ(gStages[4].highlightTimer, -10);
    EXPECT_EQ(gStageFlashTimer, -10);
    // Losing the selection alone starts no highlight: stage 0 was selected at the start, not by
    // the pointer.
    EXPECT_EQ(gStages[0].highlightTimer, -1);
}

// Both edges belong to the square, so offsets 0 to 40 hit and -1 and 41 miss. A hit with the
// button down selects the stage and asks for the game at once.
TEST_F(StagesTest, PointerSquareEdges)
{
    const int stage = 7;
    const StageRecord s = gStages[stage];
    const struct {
        int dx, dy;
        bool inside;
    } cases[] = {
        {0, 0, true}, {40, 40, true}, {41, 40, false}, {40, 41, false}, {-1, 0, false}, {0, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        freshGame();
        gMouseLeft = true;
        updateMenuPointer(s.x + c.dx, s.y + c.dy);
        EXPECT_EQ(gSelectedStage, c.inside ? stage : 0);
        EXPECT_EQ(gPendingScreenMode, c.inside ? (int)Game : -1);
        EXPECT_FALSE(gRandomLevelRequested);
    }
}

// Only a change of selection sets the timers. The right button starts the game just as the left
// one does.
TEST_F(StagesTest, PointingAtTheSelectedStageKeepsTheTimers)
{
    gStages[0].highlightTimer = 120;
    gMouseRight = true;
    updateMenuPointer(gStages[0].x + 5, gStages[0].y + 5);
    EXPECT_EQ(gStages[0].highlightTimer, 120);
    EXPECT_EQ(gStageFlashTimer, -10);
    EXPECT_EQ(gPendingScreenMode, Game);
}

// The button covers x 642 to 795 and y 575 to 595, edges included.
TEST_F(StagesTest, RandomLevelButtonBounds)
{
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {642, 575, true}, {795, 595, true}, {700, 585, true},
        {641, 585, false}, {796, 585, false}, {700, 574, false}, {700, 596, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        freshGame();
        gMouseLeft = true;
        updateMenuPointer(c.x, c.y);
        EXPECT_EQ(gRandomLevelRequested, c.inside);
        EXPECT_EQ(gPendingScreenMode, c.inside ? (int)Game : -1);

        // Clears the requests of the click, so that the second call shows what hovering alone
        // does: nothing.
        gRandomLevelRequested = false;
        gPendingScreenMode = -1;
        gMouseLeft = false;
        updateMenuPointer(c.x, c.y);
        EXPECT_FALSE(gRandomLevelRequested);
        EXPECT_EQ(gPendingScreenMode, -1);
    }
}

TEST_F(StagesTest, HeldButtonOutsideEverythingDoesNothing)
{
    // A selection other than the default 0 shows that a miss keeps the stage instead of resetting
    // it.
    gSelectedStage = 2;
    gMouseLeft = gMouseRight = true;
    for (int y : {0, 300, 599}) {
        updateMenuPointer(400, y);
        updateMenuPointer(5, y);
    }
    EXPECT_EQ(gSelectedStage, 2);
    EXPECT_EQ(gPendingScreenMode, -1);
    EXPECT_FALSE(gRandomLevelRequested);
    EXPECT_EQ(gStageFlashTimer, -10);
}

// The recorded result of an attempt is the triangles it collected; a best
// result never goes down.
TEST_F(StagesTest, BestResultNeverGoesDown)
{
    gSelectedStage = 4;
    resetGame(NewLevel);
    ASSERT_EQ(gTriangles->total, 5);
    const struct {
        int remaining, stored, best;
    } cases[] = {{3, 3, 3}, {1, 3, 4}, {5, 3, 3}, {0, 0, 5}};
    // The result is total minus remaining: with 3 of 5 left it is 2, which does not replace a
    // stored 3, while 1 left gives 4 and does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remaining);
        gTriangles->remaining = c.remaining;
        gStages[4].bestCollected = c.stored;
        recordStageScore();
        EXPECT_EQ(gStages[4].bestCollected, c.best);
    }

    // Leaving for the menu records the attempt as well: 5 - 1 = 4.
    gTriangles->remaining = 1;
    gStages[4].bestCollected = 0;
    leaveToMenu();
    EXPECT_EQ(gStages[4].bestCollected, 4);
    EXPECT_EQ(gPendingScreenMode, Menu);
}

// With nothing remaining the attempt would count as complete, yet no stage may receive it, not
// even the one still selected.
TEST_F(StagesTest, RandomLevelRecordsNothing)
{
    gRandomLevelRequested = true;
    resetGame(NewLevel);
    ASSERT_TRUE(gPlayingRandomLevel);
    gTriangles->remaining = 0;
    leaveToMenu();
    for (int i = 0; i < kStageCount; i++) EXPECT_EQ(gStages[i].bestCollected, 0);
    EXPECT_EQ(gPendingScreenMode, Menu);
}

}  // namespace

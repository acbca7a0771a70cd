/*
 * Checks the life of the triangles a level is made of: how a TriangleSet is generated, filled,
 * touched, emptied and rearmed. Constructing a set builds a level from the globals gSelectedStage
 * and gRandomLevelRequested, so the layout tests set those first and then read the slots. The
 * other tests use a fixture whose set has been emptied, add triangles by hand, place gVehicle and
 * call update. An update both runs the timers and recounts remaining, which makes the number of
 * updates part of what is expected.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "fresh_game.h"
#include "game/controller.h"
#include "game/sparks.h"
#include "game/triangles.h"
#include "game/vehicle.h"
#include "menu/stages.h"

namespace {

// A set emptied of its generated level, and a vehicle to touch with.
class TrianglesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The world has to exist before the set is built and the vehicle is placed. The
        // constructor fills the set with a level, so the slots and both counts are cleared by hand
        // to let add start at slot 0.
        freshGame();
        set = new TriangleSet;
        for (int i = 0; i < kTriangleSlots; i++) set->slots[i] = Triangle();
        set->remaining = set->total = 0;
    }
    void TearDown() override
    {
        delete set;
        destroyWorld();
    }

    TriangleSet* set = nullptr;
};

TEST_F(TrianglesTest, TouchBoxReachesFurtherLeftAndUp)
{
    const float x = 1000, y = 500;
    // The offsets are the vehicle's position minus the triangle's. On both axes the touching range
    // is -70 to 55 with both ends included, so each limit is paired with the value one pixel
    // beyond it.
    const struct {
        float dx, dy;
        bool touches;
    } cases[] = {
        {55, 55, true}, {56, 0, false}, {0, 56, false}, {-70, 0, true},
        {-71, 0, false}, {0, -70, true}, {0, -71, false}, {-70, 55, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        gVehicle->position = Vec2(x + c.dx, y + c.dy);
        EXPECT_EQ(vehicleTouches(makeTriangle(x, y)), c.touches);
    }

    Triangle vanishing = makeTriangle(x, y);
    // One below the threshold is already vanishing, and such a triangle can't be touched even with
    // the vehicle right on it.
    vanishing.timer = kWaitingThreshold - 1;
    gVehicle->position = Vec2(x, y);
    EXPECT_FALSE(vehicleTouches(vanishing));
}

TEST_F(TrianglesTest, AddFillsTheFirstEmptySlotAndCounts)
{
    ASSERT_TRUE(set->add(makeTriangle(1, 1)));
    ASSERT_TRUE(set->add(makeTriangle(2, 2)));
    EXPECT_EQ(set->slots[1].x, 2.0f);
    EXPECT_EQ(set->total, 2);
    EXPECT_EQ(set->remaining, 2);

    // add sets remaining to the new total instead of raising it by one: from 0 it goes to 3 here,
    // not to 1.
    set->remaining = 0;
    ASSERT_TRUE(set->add(makeTriangle(3, 3)));
    EXPECT_EQ(set->total, 3);
    EXPECT_EQ(set->remaining, 3);
}

TEST_F(TrianglesTest, FullSetRefusesAndStaysUnchanged)
{
    for (int i = 0; i < kTriangleSlots; i++) ASSERT_TRUE(set->add(makeTriangle((float)i, 0)));
    // A value different from the total shows whether a refused add touches the count.
    set->remaining = 7;

    EXPECT_FALSE(set->add(makeTriangle(-1, -1)));
    EXPECT_EQ(set->total, kTriangleSlots);
    EXPECT_EQ(set->remaining, 7);
    for (int i = 0; i < kTriangleSlots; i++) EXPECT_EQ(set->slots[i].x, (float)i);
}

// Touched in one update of 10 ms frames, a triangle counts in that update
// and the next 32, and vanishes without being collected a second time.
TEST_F(TrianglesTest, VanishingTriangleCountsUntilItIsGone)
{
    set->add(makeTriangle(0, 0));
    set->add(makeTriangle(5000, 0));
    gVehicle->position = Vec2(0, 0);

    set->update(10);
    EXPECT_EQ(set->slots[0].timer, kVanishTime);
    EXPECT_EQ(set->remaining, 2);

    int lastTimer = set->slots[0].timer;
    // The vehicle stays on the triangle throughout, so a repeated touch would show as a restarted
    // timer. Update 32 empties the slot but still reports 2 remaining; the drop to 1 comes one
    // update later.
    for (int update = 1; update <= 40; update++) {
        SCOPED_TRACE(update);
        set->update(10);
        EXPECT_EQ(set->remaining, update <= 32 ? 2 : 1);
        EXPECT_EQ(set->slots[0].kind, update < 32 ? 1 : 0);
        if (update <= 32) {
            EXPECT_EQ(set->slots[0].timer, lastTimer - 10);
            lastTimer = set->slots[0].timer;
        }
    }
    EXPECT_EQ(set->slots[1].timer, kWaitingTimer);
}

TEST_F(TrianglesTest, RearmBringsEveryTriangleBackAtTheNextUpdate)
{
    set->add(makeTriangle(0, 0));
    set->add(makeTriangle(5000, 0));
    gVehicle->position = Vec2(0, 0);
    // Forty updates are more than the 33 it takes after the touch for the triangle to leave both
    // its slot and the count.
    for (int update = 0; update < 40; update++) set->update(10);
    ASSERT_EQ(set->remaining, 1);
    ASSERT_EQ(set->slots[0].kind, 0);

    set->rearm();
    // rearm restores the slots but leaves remaining stale; the next update recounts it.
    EXPECT_EQ(set->remaining, 1);
    EXPECT_EQ(set->total, 2);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(set->slots[i].kind, 1);
        EXPECT_EQ(set->slots[i].timer, kRearmedTimer);
    }
    EXPECT_EQ(set->slots[2].kind, 0);

    // Away from both triangles, so the recount isn't mixed with a new touch.
    gVehicle->position = Vec2(-3000, 0);
    set->update(10);
    EXPECT_EQ(set->remaining, 2);
}

// A delta of weeks ends the vanishing without wrapping the timer round to
// a waiting value; a negative delta is no time at all.
TEST_F(TrianglesTest, HugeDeltasDoNotWrapTheTimer)
{
    const struct {
        // The timer expected after INT_MAX is the lowest int, where any further subtraction would
        // overflow. INT_MIN has no positive counterpart in an int, so it can't be handled by
        // flipping its sign.
        int dt;
        int timer, kind, remaining;
    } cases[] = {{INT_MAX, INT_MIN, 0, 0}, {INT_MIN, kVanishTime, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        set->slots[0] = Triangle();
        set->total = set->remaining = 0;
        set->add(makeTriangle(0, 0));
        gVehicle->position = Vec2(0, 0);
        set->update(10);
        // More than one update is needed, because the one that empties the slot still counts the
        // triangle.
        for (int k = 0; k < 3; k++) set->update(c.dt);
        EXPECT_EQ(set->slots[0].timer, c.timer);
        EXPECT_EQ(set->slots[0].kind, c.kind);
        EXPECT_EQ(set->remaining, c.remaining);
    }
}

// Copies the first total slots, which relies on a generated level being packed from slot 0 without
// gaps.
std::vector<Triangle> layoutOf(const TriangleSet& s)
{
    return std::vector<Triangle>(s.slots, s.slots + s.total);
}

// Each stage seeds the generator itself, so the draws in between (sparks,
// other levels) do not move its triangles.
TEST_F(TrianglesTest, StageLayoutsAreReproducible)
{
    for (int stage = 0; stage < kStageCount; stage++) {
        SCOPED_TRACE(stage);
        gSelectedStage = stage;
        TriangleSet first;
        EXPECT_FALSE(gPlayingRandomLevel);
        EXPECT_FALSE(gRandomLevelRequested);

        // Everything from here to the second set disturbs the generator: loose draws, a spawn,
        // another stage and a random level. Building the random level uses up the request, so the
        // second set is a stage again.
        for (int k = 0; k < 17; k++) rand();
        SparkBurst sparks;
        sparks.spawn(Vec2(), Vec2(1, 0));
        gSelectedStage = (stage + 3) % kStageCount;
        TriangleSet other;
        gRandomLevelRequested = true;
        TriangleSet random;

        gSelectedStage = stage;
        TriangleSet second;
        // The totals are asserted, not just expected, because the loop below indexes both layouts
        // by the length of the first.
        ASSERT_EQ(first.total, gStages[stage].triangleCount);
        ASSERT_EQ(second.total, first.total);
        EXPECT_EQ(first.remaining, first.total);
        std::vector<Triangle> a = layoutOf(first), b = layoutOf(second);
        for (size_t i = 0; i < a.size(); i++) {
            EXPECT_EQ(a[i].x, b[i].x);
            EXPECT_EQ(a[i].y, b[i].y);
        }
    }
}

// A stage's layout comes from the C library's generator seeded with the
// stage's index plus 44, two draws per triangle, x first: stage 1 is seeded
// with 44, stage 10 with 53. The positions were worked out by replaying
// those draws on their own.
TEST_F(TrianglesTest, StageLayoutsFollowTheirSeeds)
{
    gSelectedStage = 0;
    TriangleSet first;
    ASSERT_EQ(first.total, 1);
    EXPECT_EQ(first.slots[0].x, 399.0f);
    EXPECT_EQ(first.slots[0].y, 1048.0f);

    gSelectedStage = 9;
    TriangleSet last;
    ASSERT_EQ(last.total, 20);
    // These values hold only for the C library whose rand() produced them. The second x, 792, is 2
    // * 396, and its y, 681, is 70 + 611.
    const Vec2 expected[] = {Vec2(428, 556), Vec2(792, 681), Vec2(1326, 559)};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(last.slots[i].x, expected[i].x);
        EXPECT_EQ(last.slots[i].y, expected[i].y);
    }
}

// Triangle i lies (i + 1) spacings of 350..549 px to the right and 70 px
// per triangle lower, within a band of 1200 px.
TEST_F(TrianglesTest, StageTrianglesLieInTheirBands)
{
    for (int stage = 0; stage < kStageCount; stage++) {
        SCOPED_TRACE(stage);
        gSelectedStage = stage;
        TriangleSet level;
        for (int i = 0; i < level.total; i++) {
            const Triangle& t = level.slots[i];
            // The spacing is recovered by division, and the zero remainder proves that x is an
            // exact multiple. For x = 1326 at i = 2 it is 1326 / 3 = 442.
            int spacing = (int)t.x / (i + 1);
            EXPECT_EQ((int)t.x % (i + 1), 0);
            EXPECT_GE(spacing, 350);
            EXPECT_LE(spacing, 549);
            EXPECT_GE(t.y - 70 * i, -100);
            EXPECT_LE(t.y - 70 * i, 1099);
            EXPECT_EQ(t.w, 55.0f);
            EXPECT_EQ(t.h, 55.0f);
            EXPECT_EQ(t.timer, 99999999);
            EXPECT_EQ(t.savedKind, 1);
        }
        // Reads the slot after the last triangle, so a stage must hold fewer than kTriangleSlots.
        EXPECT_EQ(level.slots[level.total].kind, 0);
    }
}

TEST_F(TrianglesTest, RandomLevelHoldsFiveToFourteen)
{
    // Stage index 0 holds a single triangle, so a total of five or more shows that the request
    // overrode the selected stage.
    gSelectedStage = 0;
    gRandomLevelRequested = true;
    TriangleSet level;
    EXPECT_GE(level.total, 5);
    EXPECT_LE(level.total, 14);
    EXPECT_FALSE(gRandomLevelRequested);
    EXPECT_TRUE(gPlayingRandomLevel);
    for (int i = 0; i < level.total; i++) {
        const Triangle& t = level.slots[i];
        EXPECT_GE(t.x / (i + 1), 350.0f);
        EXPECT_LE(t.x / (i + 1), 549.0f);
        // Random levels descend by 20 px per triangle where stages use 70: at i = 9, y lies
        // between 80 and 1279.
        EXPECT_GE(t.y - 20 * i, -100.0f);
        EXPECT_LE(t.y - 20 * i, 1099.0f);
    }
}

}  // namespace

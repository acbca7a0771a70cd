// The track and its collision query: the ground the player builds and the
// vehicle bounces off.

#include <gtest/gtest.h>

#include "app/screens.h"
#include "fresh_game.h"
#include "game/controller.h"
#include "game/track.h"
#include "world_checks.h"

namespace {

class TrackTest : public ::testing::Test {
protected:
    void SetUp() override { freshGame(); }
    void TearDown() override { destroyWorld(); }
    Track track;
};

TEST_F(TrackTest, StartsWithWallAndFloor)
{
    EXPECT_EQ(track.lastIndex, 2);
    expectNear(track.points[0], Vec2(-40, -700), 0);
    expectNear(track.points[1], Vec2(-40, 0), 0);
    expectNear(track.points[2], Vec2(100, 40), 0);
    expectNear(track.lastPoint(), Vec2(100, 40), 0);
    for (int i = 3; i < kTrackCapacity; i++) expectNear(track.points[i], Vec2(), 0);
    EXPECT_EQ(track.heading, 1.57079f);
    expectNear(track.contactNormal, Vec2(), 0);
}

TEST_F(TrackTest, HoldsTwoHundredFiftyPointsAndRefusesMore)
{
    for (int k = 1; k <= 247; k++) {
        ASSERT_TRUE(track.addPoint(Vec2((float)k, 1.0f))) << "point " << k;
        ASSERT_EQ(track.lastIndex, 2 + k);
    }
    EXPECT_EQ(track.lastIndex, 249);

    EXPECT_FALSE(track.addPoint(Vec2(-5, -5)));
    EXPECT_EQ(track.lastIndex, 249);
    expectNear(track.lastPoint(), Vec2(247, 1), 0);
}

TEST_F(TrackTest, EmptyTrackEndsAtOrigin)
{
    layTrack(track, {});
    EXPECT_EQ(track.lastIndex, -1);
    expectNear(track.lastPoint(), Vec2(), 0);
}

TEST_F(TrackTest, CursorAtTickZeroPointsRight)
{
    expectNear(track.cursorPoint(false), Vec2(175, 40), 0.001f);
    expectNear(track.cursorPoint(true), Vec2(175, 40), 0.001f);
    EXPECT_EQ(track.heading, 1.57079f);
}

// The cursor swings 0.75 rad either way around the heading with a period
// of 2 pi / 0.0075 ms (about 838 ms), phased by the global tick count: at
// a quarter period it is turned fully up, at three quarters fully down, at
// half a period it is back to the right. A look leaves the heading alone,
// a commit stores the swung angle. The expected points are worked out by
// hand from the new track's end (100, 40) and heading 1.57079.
class CursorCase {
public:
    uint32_t ticks;
    Vec2 end;
    float heading;        // after a commit
};

TEST_F(TrackTest, CursorSwingsAroundHeading)
{
    const CursorCase cases[] = {
        {209, Vec2(154.877f, -11.122f), 2.32079f},     // a quarter period: turned up
        {419, Vec2(175.0f, 40.052f), 1.57011f},        // half a period: right again
        {628, Vec2(154.876f, 91.123f), 0.82079f},      // three quarters: turned down
        {4000000000u, Vec2(156.232f, -9.628f), 2.29389f},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.ticks);
        Track t;
        gNowTicks = c.ticks;

        Vec2 looked = t.cursorPoint(false);
        EXPECT_EQ(t.heading, 1.57079f);
        expectNear(looked, c.end, 0.002f);
        EXPECT_NEAR((looked - t.lastPoint()).length(), 75.0f, 0.001f);

        Vec2 committed = t.cursorPoint(true);
        expectNear(committed, looked, 0);
        EXPECT_NEAR(t.heading, c.heading, 1e-5);
    }
}

// Committing keeps the swing's offset: the next piece swings around the
// direction of the one just placed. Two pieces placed at full swing up
// turn the heading by 1.5 rad, so the next straight piece points almost
// straight up the screen.
TEST_F(TrackTest, HeadingsAddUp)
{
    gNowTicks = 209;
    track.addPoint(track.cursorPoint(true));
    track.addPoint(track.cursorPoint(true));
    EXPECT_NEAR(track.heading, 3.07079, 1e-4);

    gNowTicks = 0;
    Vec2 straight = track.cursorPoint(false) - track.lastPoint();
    expectNear(straight, Vec2(5.306f, -74.812f), 0.005f);
}

class CollisionCase {
public:
    const char* name;
    Vec2 centre;
    bool hit;
    Vec2 normal;
};

TEST(TrackCollision, NewTrackCases)
{
    Vec2 floorNormal = Vec2(40, -140) / Vec2(40, -140).length();
    Vec2 underFloor = Vec2(30, 20) - floorNormal * 10.0f;
    const CollisionCase cases[] = {
        {"floor interior, wall out of the broad phase", Vec2(0, 20), true, floorNormal},
        {"wall interior, stored top to bottom", Vec2(-30, -300), true, Vec2(1, 0)},
        {"exactly one radius from the wall", Vec2(-25, -300), false, Vec2()},
        {"floor's free end", Vec2(110, 40), true, Vec2(1, 0)},
        {"vehicle start", Vec2(0, -100), false, Vec2()},
        {"under the floor gets the upper side's normal", underFloor, true, floorNormal},
        {"wall and floor at once: the wall decides", Vec2(-30, -5), true, Vec2(1, 0)},
        {"on the joint", Vec2(-40, 0), true, Vec2()},
        {"top end of the wall", Vec2(-40, -710), true, Vec2(0, -1)},
    };
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Track track;
        track.contactNormal = Vec2(9, 9);
        EXPECT_EQ(track.collide(c.centre, 15.0f), c.hit);
        expectNear(track.contactNormal, c.normal, 1e-5f);
    }
}

TEST(TrackCollision, FloorDistanceIsPerpendicular)
{
    NearestFeature feature;
    float dist = segmentDistance(Vec2(-40, 0), Vec2(100, 40), Vec2(0, 20), feature);
    EXPECT_EQ(feature, Interior);
    EXPECT_NEAR(dist, 8.24f, 0.01f);
}

TEST(TrackCollision, WallStoredBottomToTopFacesLeft)
{
    Track track;
    layTrack(track, {Vec2(0, 0), Vec2(0, -100)});
    EXPECT_TRUE(track.collide(Vec2(-5, -50), 15.0f));
    expectNear(track.contactNormal, Vec2(-1, 0), 0);
}

TEST(TrackCollision, FewerThanTwoPointsNeverHit)
{
    Track track;
    layTrack(track, {Vec2(0, 0)});
    EXPECT_FALSE(track.collide(Vec2(0, 0), 15.0f));
    layTrack(track, {});
    EXPECT_FALSE(track.collide(Vec2(0, 0), 15.0f));
}

class SegmentCase {
public:
    const char* name;
    Vec2 a, b, p;
    NearestFeature feature;
    float distance;
};

TEST(TrackSegmentDistance, NearestFeatures)
{
    const SegmentCase cases[] = {
        {"perpendicular through the first end", Vec2(0, 0), Vec2(10, 0), Vec2(0, 5), FirstEnd, 5},
        {"perpendicular through the second end", Vec2(0, 0), Vec2(10, 0), Vec2(10, 5), SecondEnd, 5},
        {"interior", Vec2(0, 0), Vec2(10, 0), Vec2(4, -3), Interior, 3},
        {"before the first end", Vec2(0, 0), Vec2(10, 0), Vec2(-3, 4), FirstEnd, 5},
        {"beyond the second end", Vec2(0, 0), Vec2(10, 0), Vec2(13, -4), SecondEnd, 5},
        {"slanted, perpendicular through the first end", Vec2(0, 0), Vec2(3, 4), Vec2(4, -3), FirstEnd, 5},
        {"slanted interior", Vec2(0, 0), Vec2(3, 4), Vec2(3.5f, 0.5f), Interior, 2.5f},
        {"zero length counts as its first end", Vec2(2, 2), Vec2(2, 2), Vec2(5, 6), FirstEnd, 5},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        NearestFeature feature = Interior;
        if (c.feature == Interior) feature = FirstEnd;
        EXPECT_FLOAT_EQ(segmentDistance(c.a, c.b, c.p, feature), c.distance);
        EXPECT_EQ(feature, c.feature);
    }
}

}  // namespace

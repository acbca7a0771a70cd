/*
 * Checks how a SparkBurst starts, moves and runs out. Its randomness comes from the C library's
 * shared rand(), so a test seeds the generator, records the jitter it will yield, seeds it again
 * with the same number and only then spawns. The expected positions and velocities are computed
 * from that recorded table, with spark i using entry i % 10.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/sparks.h"

namespace {

// The jitter table a spawn draws right after srand(seed).
void jitterAfterSeed(unsigned seed, Vec2 (&jitter)[10])
{
    // Each component runs from -1.0 to 0.8 in steps of 0.2: a draw of 37 gives (7 - 5) * 0.2 =
    // 0.4. x must be drawn before y, as in the spawn, or the two swap.
    srand(seed);
    for (Vec2& j : jitter) {
        j.x = (float)(rand() % 10 - 5) * 0.2f;
        j.y = (float)(rand() % 10 - 5) * 0.2f;
    }
}

TEST(SparksTest, NewBurstIsInactive)
{
    SparkBurst burst;
    EXPECT_LT(burst.life, 0.0f);
    burst.advance(10);
    EXPECT_LT(burst.life, 0.0f);
    for (int i = 0; i < kSparkCount; i++) {
        EXPECT_EQ(burst.positions[i].x, 0.0f);
        EXPECT_EQ(burst.velocities[i].y, 0.0f);
    }
}

TEST(SparksTest, SpawnDrawsExactlyTwentyNumbers)
{
    const struct {
        Vec2 point, direction;
    } cases[] = {
        {Vec2(0, 0), Vec2(1, 0)},
        {Vec2(-300, 12), Vec2(0, 0)},
        {Vec2(5, 5), Vec2(-1e6f, 3e5f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction.x);
        srand(1234);
        // Passing over twenty draws makes expected the 21st. A spawn that drew more or fewer, even
        // for a zero direction, would leave the generator at another number.
        for (int k = 0; k < 20; k++) rand();
        int expected = rand();

        srand(1234);
        SparkBurst burst;
        burst.spawn(c.point, c.direction);
        EXPECT_EQ(rand(), expected);
    }
}

TEST(SparksTest, OneAdvanceAlongTheDirection)
{
    Vec2 jitter[10];
    jitterAfterSeed(99, jitter);
    srand(99);
    SparkBurst burst;
    burst.spawn(Vec2(0, 0), Vec2(1, 0));
    EXPECT_EQ(burst.life, 300.0f);
    for (int i = 0; i < kSparkCount; i++) {
        EXPECT_EQ(burst.positions[i].x, 0.0f);
        EXPECT_EQ(burst.positions[i].y, 0.0f);
    }

    burst.advance(10);
    EXPECT_EQ(burst.life, 290.0f);
    // Sparks 0 and 10 share both speed and jitter; 4 and 29 share the top speed, 7 * 0.0172 =
    // 0.1204, but not the jitter.
    for (int i : {0, 4, 10, 13, 29}) {
        SCOPED_TRACE(i);
        float speed = (float)(i % 5 + 3) * 0.0172f;
        EXPECT_NEAR(burst.positions[i].x, 10 * (speed + 0.0304f * jitter[i % 10].x), 1e-5f);
        EXPECT_NEAR(burst.positions[i].y, 10 * 0.0304f * jitter[i % 10].y, 1e-5f);
    }
}

// Any direction is normalised; a zero one leaves the jitter alone.
TEST(SparksTest, DirectionIsNormalised)
{
    Vec2 jitter[10];
    for (Vec2 direction : {Vec2(0, 0), Vec2(0, -250)}) {
        SCOPED_TRACE(direction.y);
        jitterAfterSeed(7, jitter);
        srand(7);
        SparkBurst burst;
        burst.spawn(Vec2(3, 4), direction);
        // (0, -250) has the unit vector (0, -1), so its length must not show in the speed.
        float along = direction.y == 0 ? 0.0f : -1.0f;
        for (int i = 0; i < kSparkCount; i++) {
            float speed = (float)(i % 5 + 3) * 0.0172f;
            EXPECT_NEAR(burst.velocities[i].x, 0.0304f * jitter[i % 10].x, 1e-6f);
            EXPECT_NEAR(burst.velocities[i].y, along * speed + 0.0304f * jitter[i % 10].y, 1e-6f);
        }
    }
}

// With 10 ms frames the burst shows the lives 290 down to 0 and ends with
// the advance after that; a new spawn restarts it.
TEST(SparksTest, LifeRunsOutAndRestarts)
{
    SparkBurst burst;
    burst.spawn(Vec2(), Vec2(0, 1));
    // Thirty steps of 10 take 300 to exactly 0, which still counts as alive: the next advance
    // subtracts once more, and from -10 on nothing changes.
    for (int frame = 0; frame < 30; frame++) burst.advance(10);
    EXPECT_EQ(burst.life, 0.0f);
    burst.advance(10);
    EXPECT_EQ(burst.life, -10.0f);
    burst.advance(10);
    EXPECT_EQ(burst.life, -10.0f);

    burst.spawn(Vec2(8, 9), Vec2(0, 1));
    EXPECT_EQ(burst.life, 300.0f);
    EXPECT_EQ(burst.positions[17].x, 8.0f);
    EXPECT_EQ(burst.positions[17].y, 9.0f);
}

}  // namespace

#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "game/track.h"
#include "geom/vec2.h"

// Checks and small grounds shared by the tests of the world objects.

inline void expectNear(Vec2 actual, Vec2 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Replaces the ground of a track by the given points, leaving the free
// slots at (0, 0) as a track keeps them.
inline void layTrack(Track& track, std::initializer_list<Vec2> points)
{
    for (int i = 0; i < kTrackCapacity; i++) track.points[i] = Vec2();
    track.lastIndex = -1;
    for (const Vec2& p : points) track.addPoint(p);
}

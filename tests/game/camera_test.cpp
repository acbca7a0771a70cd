#include <gtest/gtest.h>

#include <cmath>

#include "game/camera.h"
#include "world_checks.h"

namespace {

float eased(float progress)
{
    float s = std::sin(progress * 1.57f);
    return s * s;
}

const Vec2 kStart(-400, -300);
const Vec2 kGoal(600, 700);

TEST(Camera, NewCameraCentresTheOrigin)
{
    Camera camera;
    EXPECT_EQ(camera.mode, Follow);
    expectNear(camera.position, kStart, 0);
    camera.update(10);
    expectNear(camera.position, Vec2(), 0);
}

// A glide of 350 ms in frames of 10 ms: slow at first, fastest in the
// middle, a hair short of the goal at its end; the next update lands.
TEST(Camera, GlideEasesToTheTarget)
{
    Camera camera;
    camera.glideTo(kGoal, 350);
    EXPECT_EQ(camera.mode, Glide);
    expectNear(camera.position, kStart, 0);
    expectNear(camera.glideStart, kStart, 0);

    Vec2 distance = kGoal - kStart;
    for (int frame = 1; frame <= 35; frame++) {
        SCOPED_TRACE(frame);
        camera.update(10);
        expectNear(camera.position, kStart + distance * eased(frame * 10 / 350.0f), 0.01f);
        EXPECT_EQ(camera.mode, frame < 35 ? Glide : Follow);
    }
    EXPECT_LT((camera.position - kGoal).length(), 0.01f);
    EXPECT_GT((camera.position - kGoal).length(), 0.0f);
    camera.update(10);
    expectNear(camera.position, kGoal, 0);
}

TEST(Camera, FirstFrameCoversAboutOneFiveHundredth)
{
    Camera camera;
    camera.glideTo(kGoal, 350);
    camera.update(10);
    float covered = (camera.position - kStart).length() / (kGoal - kStart).length();
    EXPECT_NEAR(covered, eased(10 / 350.0f), 1e-6f);
    EXPECT_NEAR(covered, 1.0f / 500, 0.0001f);
}

TEST(Camera, LongFrameEndsTheGlide)
{
    Camera camera;
    camera.glideTo(kGoal, 350);
    camera.update(1000);
    EXPECT_EQ(camera.mode, Follow);
    EXPECT_EQ(camera.glideRemaining, 0.0f);
    expectNear(camera.position, kStart + (kGoal - kStart) * eased(1.0f), 0.001f);
    camera.update(10);
    expectNear(camera.position, kGoal, 0);
}

TEST(Camera, GlideInPlaceStaysPut)
{
    Camera camera;
    camera.glideTo(kStart, 350);
    for (int frame = 0; frame < 40; frame++) {
        camera.update(10);
        expectNear(camera.position, kStart, 0);
    }
}

TEST(Camera, FollowHasNoLag)
{
    Camera camera;
    camera.glideTo(kGoal, 350);
    camera.update(10);
    for (int frame = 0; frame < 10; frame++) {
        Vec2 target(frame * 37.0f, -frame * 11.0f);
        camera.follow(target);
        camera.update(10);
        expectNear(camera.position, target, 0);
    }
}

// A glide interrupted by another starts from wherever the camera is.
TEST(Camera, NewGlideStartsWhereTheCameraIs)
{
    Camera camera;
    camera.glideTo(kGoal, 350);
    for (int frame = 0; frame < 10; frame++) camera.update(10);
    Vec2 here = camera.position;
    camera.glideTo(Vec2(-900, 100), 350);
    expectNear(camera.glideStart, here, 0);
    expectNear(camera.position, here, 0);
    EXPECT_EQ(camera.glideRemaining, 350.0f);
    camera.update(1);
    EXPECT_LT((camera.position - here).length(), 0.05f);
}

// A glide given no time cannot divide by it: it ends at once.
TEST(Camera, GlideWithoutDurationEndsAtOnce)
{
    for (float duration : {0.0f, -0.0f, -20.0f}) {
        SCOPED_TRACE(duration);
        Camera camera;
        camera.glideTo(kGoal, duration);
        camera.update(10);
        EXPECT_TRUE(std::isfinite(camera.position.x) && std::isfinite(camera.position.y));
        EXPECT_EQ(camera.mode, Follow);
        camera.update(10);
        expectNear(camera.position, kGoal, 0);
    }
}

}  // namespace

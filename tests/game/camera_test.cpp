#include <gtest/gtest.h>

#include <algorithm>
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

TEST(CameraTest, NewCameraCentresTheOrigin)
{
    Camera camera;
    EXPECT_EQ(camera.mode, Follow);
    expectNear(camera.position, kStart, 0);
    camera.update(10);
    expectNear(camera.position, Vec2(), 0);
}

// A glide of 350 ms in frames of one length: slow at first, fastest in the
// middle, at every frame the eased share of the way for the time gone; the
// frame that uses up the time ends it a hair short of the goal, and the
// next update lands. A frame longer than the glide ends it at once.
class GlideCase {
public:
    const char* name;
    int frameMs;
    int frames;            // updates until the glide has ended
};

TEST(CameraTest, GlideEasesToTheTarget)
{
    const GlideCase cases[] = {
        {"frames of 10 ms", 10, 35},
        {"frames of 7 ms", 7, 50},
        {"frames of 60 ms, the last one past the end", 60, 6},
        {"one frame longer than the glide", 1000, 1},
    };
    const Vec2 distance = kGoal - kStart;
    for (const GlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera;
        camera.glideTo(kGoal, 350);
        EXPECT_EQ(camera.mode, Glide);
        expectNear(camera.position, kStart, 0);
        expectNear(camera.glideStart, kStart, 0);

        for (int frame = 1; frame <= c.frames; frame++) {
            SCOPED_TRACE(frame);
            camera.update(c.frameMs);
            float progress = std::min(frame * c.frameMs / 350.0f, 1.0f);
            expectNear(camera.position, kStart + distance * eased(progress), 0.01f);
            EXPECT_EQ(camera.mode, frame < c.frames ? Glide : Follow);
        }
        EXPECT_EQ(camera.glideRemaining, 0.0f);
        expectNear(camera.position, kStart + distance * eased(1.0f), 0.001f);
        EXPECT_LT((camera.position - kGoal).length(), 0.01f);
        EXPECT_GT((camera.position - kGoal).length(), 0.0f);
        camera.update(10);
        expectNear(camera.position, kGoal, 0);
    }
}

TEST(CameraTest, FirstFrameCoversAboutOneFiveHundredth)
{
    Camera camera;
    camera.glideTo(kGoal, 350);
    camera.update(10);
    float covered = (camera.position - kStart).length() / (kGoal - kStart).length();
    EXPECT_NEAR(covered, eased(10 / 350.0f), 1e-6f);
    EXPECT_NEAR(covered, 1.0f / 500, 0.0001f);
}

TEST(CameraTest, GlideInPlaceStaysPut)
{
    Camera camera;
    camera.glideTo(kStart, 350);
    for (int frame = 0; frame < 40; frame++) {
        camera.update(10);
        expectNear(camera.position, kStart, 0);
    }
}

TEST(CameraTest, FollowHasNoLag)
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
TEST(CameraTest, NewGlideStartsWhereTheCameraIs)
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
TEST(CameraTest, GlideWithoutDurationEndsAtOnce)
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

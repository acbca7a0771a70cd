#include <gtest/gtest.h>

#include <cmath>

#include "services/input.h"
#include "app/screens.h"
#include "fresh_game.h"
#include "game/camera.h"
#include "game/controller.h"
#include "game/sparks.h"
#include "game/track.h"
#include "game/triangles.h"
#include "game/vehicle.h"
#include "menu/stages.h"
#include "world_checks.h"

namespace {

const Vec2 kCentre(400, 300);
const Vec2 kInitialEnd(100, 40);

// The world as the game starts it, on stage 4 (four triangles), with no
// key held and the clock at zero.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshGame();
        gSelectedStage = 3;
        resetGame(NewLevel);
    }
    void TearDown() override { destroyWorld(); }

    void enterBuild()
    {
        gKeySpace = true;
        updateGame(10);
        ASSERT_EQ(gPhase, Build);
    }
    void enterDrive()
    {
        enterBuild();
        gKeyEnter = true;
        updateGame(10);
        ASSERT_EQ(gPhase, Drive);
    }
    // Marks the first `count` triangles as gone, as a drive would.
    void collect(int count)
    {
        for (int i = 0; i < count; i++) gTriangles->slots[i].kind = 0;
        gTriangles->remaining = gTriangles->total - count;
    }
};

TEST_F(ControllerTest, NewWorldOpensWithTheIntroGlide)
{
    EXPECT_EQ(gPhase, Intro);
    EXPECT_FALSE(gRandomLevelRequested);
    EXPECT_EQ(gTrack->lastIndex, 2);
    EXPECT_EQ(gTriangles->total, 4);
    EXPECT_EQ(gCamera->mode, Glide);
    expectNear(gCamera->glideStart, Vec2(-400, -300), 0);
    expectNear(gCamera->target, kInitialEnd - kCentre, 0);
    EXPECT_EQ(gCamera->glideDuration, 350.0f);
    expectNear(gVehicle->position, Vec2(0, -100), 0);
    EXPECT_LT(gSparks->life, 0.0f);
}

// The press that ends the introduction neither places a piece nor starts
// the drive; the camera still moves in that frame.
TEST_F(ControllerTest, AnyStartKeyEndsTheIntro)
{
    for (bool* key : {&gKeyUp, &gKeySpace, &gKeyEnter}) {
        resetGame(NewLevel);
        *key = true;
        updateGame(10);
        EXPECT_EQ(gPhase, Build);
        EXPECT_FALSE(gKeyUp || gKeySpace || gKeyEnter);
        EXPECT_EQ(gTrack->lastIndex, 2);
        EXPECT_EQ(gCamera->glideRemaining, 340.0f);
    }
}

// Every glide the controller starts brings its point to the centre of the
// screen in 350 ms: still on the way, eased, after 340 ms; there a hair
// short after 350; exactly there at the next frame. A restart of the track
// starts its glide before the frame's camera update, which already takes
// the first 10 ms of it.
class GlideCase {
public:
    const char* name;
    bool building;         // the glide starts in the Build phase
    void (*start)();       // starts the glide
    Vec2 centred;          // the world point the glide brings to the centre
    int spentMs;           // of the glide, in the frame that started it
};

TEST_F(ControllerTest, EveryGlideBringsItsPointToTheCentreIn350Ms)
{
    const GlideCase cases[] = {
        {"a new level", false, [] { resetGame(NewLevel); }, kInitialEnd, 0},
        {"a placed piece", true, [] {
             gKeySpace = true;
             updateGame(10);
         }, Vec2(175, 40), 0},
        {"a restarted track", true, [] {
             gKeySpace = true;
             updateGame(10);
             gKeyR = true;
             updateGame(10);
         }, kInitialEnd, 10},
    };
    for (const GlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetGame(NewLevel);
        if (c.building) enterBuild();
        for (int frame = 0; frame < 40; frame++) updateGame(10);
        gNowTicks = 0;
        c.start();
        ASSERT_EQ(gCamera->mode, Glide);
        Vec2 from = gCamera->glideStart;
        Vec2 to = gCamera->target;
        expectNear(to, c.centred - kCentre, 0.001f);

        for (int ms = c.spentMs; ms < 340; ms += 10) updateGame(10);
        EXPECT_EQ(gCamera->mode, Glide);
        float eased = std::sin(340.0f / 350.0f * 1.57f);
        expectNear(gCamera->position, from + (to - from) * (eased * eased), 0.01f);
        updateGame(10);
        EXPECT_EQ(gCamera->mode, Follow);
        EXPECT_LT((gCamera->position - to).length(), 0.01f);
        updateGame(10);
        expectNear(gCamera->position, to, 0);
    }
}

TEST_F(ControllerTest, RestartKeyInTheIntroIsConsumed)
{
    gTrack->addPoint(Vec2(200, 50));
    gKeyR = true;
    updateGame(10);
    EXPECT_FALSE(gKeyR);
    EXPECT_EQ(gPhase, Intro);
    EXPECT_EQ(gTrack->lastIndex, 3);
}

TEST_F(ControllerTest, SpacePlacesAPieceAndGlidesToIt)
{
    enterBuild();
    for (int frame = 0; frame < 5; frame++) updateGame(10);
    Vec2 before = gCamera->position;

    gKeySpace = true;
    updateGame(10);
    EXPECT_FALSE(gKeySpace);
    EXPECT_EQ(gPhase, Build);
    ASSERT_EQ(gTrack->lastIndex, 3);
    expectNear(gTrack->lastPoint(), Vec2(175, 40), 0.001f);
    EXPECT_EQ(gCamera->mode, Glide);
    expectNear(gCamera->target, Vec2(175, 40) - kCentre, 0.001f);
    expectNear(gCamera->glideStart, gCamera->position, 0);
    EXPECT_NE(gCamera->position.x, before.x);
}

TEST_F(ControllerTest, EnterAndSpaceTogetherDriveAndPlace)
{
    enterBuild();
    gKeyEnter = true;
    gKeyUp = true;
    updateGame(10);
    EXPECT_EQ(gPhase, Drive);
    EXPECT_EQ(gTrack->lastIndex, 3);
    EXPECT_FALSE(gKeyEnter || gKeyUp);
}

// On a full track the press still turns the heading and glides the camera
// to where the piece would have ended.
TEST_F(ControllerTest, FullTrackStillGlides)
{
    enterBuild();
    while (gTrack->addPoint(Vec2(300, 300))) {
    }
    gNowTicks = 100;
    Vec2 wouldEnd = gTrack->cursorPoint(false);
    gKeySpace = true;
    updateGame(10);
    EXPECT_EQ(gTrack->lastIndex, 249);
    EXPECT_NE(gTrack->heading, 1.57079f);
    expectNear(gCamera->target, wouldEnd - kCentre, 0.001f);
}

TEST_F(ControllerTest, RestartKeyInBuildRestartsTheTrack)
{
    enterBuild();
    for (int k = 0; k < 3; k++) {
        gKeySpace = true;
        updateGame(10);
    }
    collect(2);
    gVehicle->position = Vec2(1, 2);
    Vec2 before = gCamera->position;

    gKeyR = true;
    updateGame(10);
    EXPECT_FALSE(gKeyR);
    EXPECT_EQ(gPhase, Build);
    EXPECT_EQ(gTrack->lastIndex, 2);
    EXPECT_EQ(gTrack->heading, 1.57079f);
    expectNear(gVehicle->position, Vec2(0, -100), 0);
    EXPECT_EQ(gTriangles->slots[0].kind, 1);
    EXPECT_EQ(gTriangles->slots[0].timer, kRearmedTimer);
    EXPECT_EQ(gCamera->mode, Glide);
    expectNear(gCamera->glideStart, before, 0);
    expectNear(gCamera->target, kInitialEnd - kCentre, 0);
    EXPECT_EQ(gStages[3].bestCollected, 0);
}

TEST_F(ControllerTest, DriveStepFollowsTheVehicle)
{
    enterDrive();
    Vec2 before = gVehicle->position;
    updateGame(10);
    EXPECT_GT(gVehicle->position.y, before.y);
    expectNear(gCamera->position, gVehicle->position - kCentre, 0);
    EXPECT_EQ(gTriangles->remaining, 4);
}

// r records the result, brings the triangles back and restarts the
// vehicle, which the camera follows from that very frame.
TEST_F(ControllerTest, RestartKeyInDriveRecordsAndRestarts)
{
    enterDrive();
    gTrack->addPoint(Vec2(900, 900));
    collect(2);
    gVehicle->position = Vec2(-5000, -5000);
    gSparks->spawn(Vec2(), Vec2(1, 0));

    gKeyR = true;
    updateGame(10);
    EXPECT_FALSE(gKeyR);
    EXPECT_EQ(gPhase, Drive);
    EXPECT_EQ(gStages[3].bestCollected, 2);
    EXPECT_EQ(gTrack->lastIndex, 3);
    EXPECT_NEAR(gVehicle->position.y, -100.0f, 0.1f);
    expectNear(gCamera->position, gVehicle->position - kCentre, 0);
    EXPECT_EQ(gTriangles->remaining, 4);
    EXPECT_LT(gSparks->life, 0.0f);
    EXPECT_EQ(gPendingScreenMode, -1);
}

TEST_F(ControllerTest, EscapeRecordsAndAsksForTheMenu)
{
    enterDrive();
    collect(3);
    float fallingBefore = gVehicle->velocity.y;

    gKeyEscape = true;
    updateGame(10);
    EXPECT_FALSE(gKeyEscape);
    EXPECT_EQ(gPendingScreenMode, Menu);
    EXPECT_EQ(gStages[3].bestCollected, 3);
    EXPECT_EQ(gPhase, Drive);
    EXPECT_GT(gVehicle->velocity.y, fallingBefore);
}

TEST_F(ControllerTest, EscapeAndRestartInOneDriveFrame)
{
    enterDrive();
    collect(1);
    gKeyEscape = true;
    gKeyR = true;
    updateGame(10);
    EXPECT_EQ(gStages[3].bestCollected, 1);
    EXPECT_EQ(gTriangles->remaining, 4);
    EXPECT_NEAR(gVehicle->position.y, -100.0f, 0.1f);
    EXPECT_EQ(gPendingScreenMode, Menu);
    EXPECT_FALSE(gKeyEscape || gKeyR);
}

TEST_F(ControllerTest, EscapeBeforeDrivingRecordsNothing)
{
    gStages[3].bestCollected = 2;
    gKeyEscape = true;
    updateGame(10);
    EXPECT_EQ(gStages[3].bestCollected, 2);
    EXPECT_EQ(gPendingScreenMode, Menu);
    EXPECT_EQ(gPhase, Intro);
}

TEST_F(ControllerTest, NewLevelStartsOverFromTheIntro)
{
    enterDrive();
    gSelectedStage = 9;
    resetGame(NewLevel);
    EXPECT_EQ(gPhase, Intro);
    EXPECT_EQ(gTrack->lastIndex, 2);
    EXPECT_EQ(gTriangles->total, 20);
    expectNear(gCamera->position, Vec2(-400, -300), 0);
    expectNear(gCamera->target, kInitialEnd - kCentre, 0);
}

// A random level belongs to no stage, so leaving it records nothing.
TEST_F(ControllerTest, RandomLevelResultIsRecordedNowhere)
{
    gRandomLevelRequested = true;
    resetGame(NewLevel);
    EXPECT_FALSE(gRandomLevelRequested);
    enterDrive();
    collect(gTriangles->total);
    gKeyEscape = true;
    updateGame(10);
    for (int i = 0; i < kStageCount; i++) EXPECT_EQ(gStages[i].bestCollected, 0);

    resetGame(NewLevel);
    enterDrive();
    collect(1);
    gKeyR = true;
    updateGame(10);
    EXPECT_EQ(gStages[3].bestCollected, 1);
}

}  // namespace

/*
 * Puts the game's global state into named, repeatable situations. Menu scenes set the screen and
 * its time directly, without running frames; level scenes play frames through runFrame on a clock
 * that moves in fixed steps. Those go through newLevel first, then a track is built, and the
 * driving scenes go on from a full track and change the state for the moment they show. Keys are
 * pressed by setting their flags before a frame runs.
 */
#include "scenes.h"

#include "app/frame.h"
#include "app/screens.h"
#include "full_track.h"
#include "game/camera.h"
#include "game/controller.h"
#include "game/game_draw.h"
#include "game/sparks.h"
#include "game/track.h"
#include "game/triangles.h"
#include "game/vehicle.h"
#include "menu/stages.h"
#include "services/input.h"

const uint32_t kSceneTicks = 100000;   // ms; any fixed time will do

void advanceClock()
{
    // Has to come before the step, so that gNowTicks - gLastTicks equals gFrameDelta.
    gLastTicks = gNowTicks;
    gNowTicks += kFrameFloorMs;
    gFrameDelta = kFrameFloorMs;
}

// Runs the game's frames without drawing them, 6 ms each on the scene clock.
static void runFrames(int frames)
{
    FrameSteps steps;
    steps.pace = advanceClock;
    for (int i = 0; i < frames; i++) runFrame(steps);
}

static void menuAt(ScreenMode mode, int screenTime)
{
    initStages();
    gScreenMode = mode;
    gScreenTime = screenTime;
    gNowTicks = kSceneTicks;
}

static void menuWithResults()
{
    menuAt(Menu, 0);
    // Set after menuAt, which initialises the stages. Multiplying before dividing keeps the share
    // exact enough in integers: stage 4 with 18 triangles gets 18 * 4 / 9 = 8, and stage 0 gets
    // none.
    for (int i = 0; i < kStageCount; i++) gStages[i].bestCollected = gStages[i].triangleCount * i / 9;
    gSelectedStage = 4;
    gStageFlashTimer = 150;
    gStages[6].highlightTimer = 120;
}

// A new level of the given stage, in its introduction.
static void newLevel(int stage)
{
    initStages();
    gSelectedStage = stage;
    gScreenMode = Game;
    gNowTicks = kSceneTicks;
    // Keys left set by an earlier scene would otherwise act in the new level.
    clearInputFlags();
    resetGame(NewLevel);
    runFrames(20);
}

static void build(int stage, bool full)
{
    newLevel(stage);
    gKeySpace = true;
    runFrames(1);
    if (full) {
        while (gTrack->lastIndex < kTrackCapacity - 1) {
            if (cursorPointsForward(*gTrack)) gKeySpace = true;
            // Runs whether or not Space was set, since the cursor swings only as the clock moves
            // on.
            runFrames(1);
        }
    } else {
        for (int i = 0; i < 12; i++) {
            // Presses at i = 0, 3, 6 and 9, so 75 frames or 450 ms apart, which leaves the track
            // short.
            if (i % 3 == 0) gKeySpace = true;
            runFrames(25);
        }
    }
    runFrames(80);
}

// The densest track a player can build: Space pressed each time the
// swinging cursor comes up to 40 degrees from the last piece, within its
// swing of 43 either side, so that the pieces wind round and round one
// spot, every one of them on the screen.
const float kDenseTurn = 0.698f;   // radians

static void buildDense()
{
    newLevel(kStageCount - 1);
    gKeySpace = true;
    runFrames(1);
    float turnBefore = cursorTurn(*gTrack);
    while (gTrack->lastIndex < kTrackCapacity - 1) {
        float turn = cursorTurn(*gTrack);
        // Only the step across the limit presses Space: 0.69 followed by 0.70 does, 0.70 followed
        // by 0.71 does not. Testing turn alone would press again on each frame beyond the limit.
        if (turnBefore < kDenseTurn && turn >= kDenseTurn) gKeySpace = true;
        turnBefore = turn;
        runFrames(1);
    }
    runFrames(80);
}

static void drive(int frames)
{
    build(kStageCount - 1, true);
    gKeyEnter = true;
    runFrames(frames);
}

static void driveWithSparks()
{
    drive(150);
    gSparks->spawn(gVehicle->position, Vec2(0.3f, -1.0f));
    // Gives the sparks 72 ms to spread from the vehicle before the picture is taken.
    runFrames(12);
}

static void driveWithJump()
{
    drive(120);
    gVehicle->jumpRequested = true;
    gVehicle->cooldown = 90.0f;
    runFrames(3);
}

static void driveCollecting()
{
    drive(60);
    for (int i = 0; i < kTriangleSlots; i++) {
        Triangle& t = gTriangles->slots[i];
        if (t.kind != 1) continue;
        gVehicle->position = Vec2(t.x, t.y);
        // Taking off half of the 800 x 600 picture puts the triangle in its middle: for one at
        // (1000, 500) the camera goes to (600, 200).
        gCamera->position = Vec2(t.x, t.y) - Vec2(400, 300);
        gTriangles->collect(i);
        // One is enough; going on would move the vehicle and the camera away from the triangle
        // just collected.
        break;
    }
    runFrames(10);
}

static void driveDone()
{
    drive(60);
    for (int i = 0; i < kTriangleSlots; i++) {
        if (gTriangles->slots[i].kind == 1) gTriangles->collect(i);
    }
    // 400 frames are 2.4 s on the scene clock, run after the last triangle is collected.
    runFrames(400);
}

const std::vector<Scene>& allScenes()
{
    // Built on the first call and kept, so the returned reference stays valid for callers that
    // loop over it.
    static const std::vector<Scene> scenes = {
        {"title-0", [] { menuAt(Title, 0); }},
        {"title-240", [] { menuAt(Title, 240); }},
        {"title-560", [] { menuAt(Title, 560); }},
        {"menu", [] { menuAt(Menu, 0); }},
        {"menu-results", menuWithResults},
        {"exit-120", [] { menuAt(Exiting, 120); }},
        {"exit-300", [] { menuAt(Exiting, 300); }},
        {"exit-420", [] { menuAt(Exiting, 420); }},
        {"exit-500", [] { menuAt(Exiting, 500); }},
        {"intro", [] { newLevel(0); }},
        {"build-start", [] { build(2, false); }},
        {"build-full", [] { build(kStageCount - 1, true); }},
        {"build-dense", buildDense},
        {"drive", [] { drive(200); }},
        {"drive-sparks", driveWithSparks},
        {"drive-jump", driveWithJump},
        {"drive-collecting", driveCollecting},
        {"drive-done", driveDone},
    };
    return scenes;
}

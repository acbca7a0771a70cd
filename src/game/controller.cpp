#include "game/controller.h"

#include "services/input.h"
#include "game/camera.h"
#include "game/sparks.h"
#include "game/track.h"
#include "game/triangles.h"
#include "game/vehicle.h"
// Leaving a level, or driving it again, records its result in the menu's
// stage table; a new level forgets the menu's random-level request.
#include "menu/stages.h"

GamePhase gPhase = Intro;

// Subtracted from a world point, it makes the camera target that shows the
// point at the centre of the 800 x 600 screen.
const Vec2 kScreenCentre(400.0f, 300.0f);

template <class T>
static void remake(T*& object)
{
    delete object;
    object = new T;
}

template <class T>
static void destroy(T*& object)
{
    delete object;
    object = nullptr;
}

static void glideToTrackEnd()
{
    gCamera->glideTo(gTrack->lastPoint() - kScreenCentre, kGlideMs);
}

void createWorld()
{
    gSparks = new SparkBurst;
    gTrack = new Track;
    gVehicle = new Vehicle;
    gCamera = new Camera;
    gTriangles = new TriangleSet;
    gRandomLevelRequested = false;
    glideToTrackEnd();
    gPhase = Intro;
}

void destroyWorld()
{
    destroy(gTrack);
    destroy(gVehicle);
    destroy(gCamera);
    destroy(gTriangles);
    destroy(gSparks);
}

// Every level opens with the same glide, from the new camera's spot to the
// end of the initial track. Restarts keep the level's triangles and bring
// every one of them back.
void resetGame(ResetKind kind)
{
    switch (kind) {
    case NewLevel:
        destroy(gSparks);
        destroy(gTrack);
        destroy(gVehicle);
        destroy(gCamera);
        destroy(gTriangles);
        createWorld();
        break;
    case RestartDrive:
        remake(gSparks);
        destroy(gVehicle);
        gTriangles->rearm();
        gVehicle = new Vehicle;
        break;
    case RestartTrack:
        remake(gSparks);
        destroy(gTrack);
        destroy(gVehicle);
        gTriangles->rearm();
        gTrack = new Track;
        gVehicle = new Vehicle;
        break;
    }
}

// A restarted drive ends a run on the stage, so its result goes to the
// menu's stage table first, as leaving the level does.
static void handleRestartKey()
{
    if (!gKeyR) return;
    if (gPhase == Build) {
        resetGame(RestartTrack);
        glideToTrackEnd();
    } else if (gPhase == Drive) {
        recordStageScore();
        resetGame(RestartDrive);
    }
    gKeyR = false;
}

// The press that ends the introduction neither places a piece nor starts
// the drive.
static void stepIntro(int dt)
{
    if (gKeyUp || gKeySpace || gKeyEnter) {
        gPhase = Build;
        gKeyUp = gKeySpace = gKeyEnter = false;
    }
    gCamera->update(dt);
}

// Enter and a placing key pending together start the drive and place a
// piece in the same frame. On a full track nothing is added, but the
// camera still glides to where the piece would have ended.
static void stepBuild(int dt)
{
    gCamera->update(dt);
    if (gKeyEnter) {
        gPhase = Drive;
        gKeyEnter = false;
    }
    if (gKeyUp || gKeySpace) {
        Vec2 p = gTrack->cursorPoint(true);
        gTrack->addPoint(p);
        gCamera->glideTo(p - kScreenCentre, kGlideMs);
        gKeySpace = false;
        gKeyUp = false;
    }
}

static void stepDrive(int dt)
{
    gVehicle->update(dt);
    gCamera->follow(gVehicle->position - kScreenCentre);
    gCamera->update(dt);
    gTriangles->update(dt);
    gSparks->advance(dt);
}

// Escape leaves through the menu's own leaveToMenu, which keeps the stage's
// best result and asks for the menu; the menu comes at the end of the
// frame, and the rest of the update still runs.
void updateGame(int dt)
{
    if (gKeyEscape) {
        leaveToMenu();
        gKeyEscape = false;
    }
    handleRestartKey();

    switch (gPhase) {
    case Intro: stepIntro(dt); break;
    case Build: stepBuild(dt); break;
    case Drive: stepDrive(dt); break;
    }
}

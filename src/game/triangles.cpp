#include "game/triangles.h"

#include <GL/gl.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "services/clock.h"
#include "services/sound.h"
#include "game/camera.h"
#include "game/vehicle.h"
#include "geom/view.h"
// A new level is laid out for the stage the menu selected, or at random
// when the menu asked for a random level.
#include "menu/stage_table.h"
#include "platform/platform.h"

TriangleSet* gTriangles = nullptr;

const int kStageSeedBase = 44;       // a stage's seed is its index plus this
const int kStageRowStep = 70;        // px down from one stage triangle to the next
const int kRandomRowStep = 20;       // px down from one random-level triangle to the next

TriangleSet::TriangleSet() : slots(new Triangle[kTriangleSlots]), remaining(0), total(0)
{
    generate();
}

TriangleSet::~TriangleSet()
{
    delete[] slots;
}

Triangle makeTriangle(float x, float y)
{
    Triangle t;
    t.kind = kTriangleKind;
    t.x = x;
    t.y = y;
    t.w = kTriangleHalfSize;
    t.h = kTriangleHalfSize;
    t.timer = kWaitingTimer;
    t.savedKind = kTriangleKind;
    return t;
}

// Triangle i sits (i + 1) times a spacing of 350..549 px to the right of the
// start, so the level stretches out along the direction the track grows.
static Triangle laidOutTriangle(int i, int rowStep)
{
    int a = nextRandom() % 200;
    int b = nextRandom() % 1200;
    return makeTriangle((float)((i + 1) * (a + 350)), (float)(rowStep * i + b - 100));
}

// The level is laid out for the stage selected in the menu's stage table,
// or at random when the menu asked for a random level. Every generation
// seeds the shared generator first, so whatever was drawn before (sparks,
// other levels) a stage always gets the same layout. A random level draws
// its count anew before every triangle.
void TriangleSet::generate()
{
    if (gRandomLevelRequested) {
        gPlayingRandomLevel = true;
        seedRandom((unsigned)time(nullptr));
        for (int i = 0; i < nextRandom() % 10 + 5; i++) add(laidOutTriangle(i, kRandomRowStep));
    } else {
        gPlayingRandomLevel = false;
        int count = gStages[gSelectedStage].triangleCount;
        seedRandom((unsigned)(gSelectedStage + kStageSeedBase));
        for (int i = 0; i < count; i++) add(laidOutTriangle(i, kStageRowStep));
    }
    gRandomLevelRequested = false;
}

bool TriangleSet::add(Triangle t)
{
    for (int i = 0; i < kTriangleSlots; i++) {
        if (slots[i].kind != kEmptyKind) continue;
        if (t.kind == kTriangleKind) {
            total++;
            remaining = total;
        }
        slots[i] = t;
        return true;
    }
    return false;
}

// The vehicle's box runs from its position to position + (r, r), not around
// its centre, so a triangle is reached sooner from the left and above.
bool vehicleTouches(const Triangle& t)
{
    if (!gVehicle) return false;
    Vec2 p = gVehicle->position;
    float r = gVehicle->radius;
    return t.timer >= kWaitingThreshold &&
           t.x + t.w >= p.x && p.x + r >= t.x - t.w &&
           t.y + t.h >= p.y && p.y + r >= t.y - t.h;
}

// A vanishing timer runs down by the frame delta. A delta of weeks (a
// machine woken from a long suspend) stops at the bottom of the int range
// instead of wrapping around, and a negative one is no time at all.
static int runDown(int timer, int dt)
{
    long long left = (long long)timer - std::max(dt, 0);
    return (int)std::max(left, (long long)INT_MIN);
}

// A triangle goes on counting as remaining through its whole vanishing and
// in the update that finds it gone; it stops counting from the next one.
void TriangleSet::update(int dt)
{
    int count = 0;
    for (int i = 0; i < kTriangleSlots; i++) {
        Triangle& t = slots[i];
        if (t.kind == kEmptyKind) continue;
        Triangle onEntry = t;
        if (onEntry.timer < kWaitingThreshold) t.timer = runDown(onEntry.timer, dt);
        if (t.kind != kTriangleKind) continue;
        if (onEntry.timer < 0) t.kind = kEmptyKind;
        if (vehicleTouches(onEntry)) collect(i);
        count++;
    }
    remaining = count;
}

void TriangleSet::collect(int index)
{
    slots[index].timer = kVanishTime;
    if (gSoundBank) gSoundBank->play(Collect);
}

void TriangleSet::rearm()
{
    for (int i = 0; i < kTriangleSlots; i++) {
        slots[i].kind = slots[i].savedKind;
        slots[i].timer = kRearmedTimer;
    }
}

// Only the quarter of the box above and to the left of the centre is tested
// against the screen, as the level was always drawn.
static bool triangleOnScreen(const Triangle& t, Vec2 camera)
{
    return isOnScreen((int)(t.x - t.w - camera.x), (int)(t.y - t.h - camera.y), (int)t.w, (int)t.h);
}

// A collected triangle grows to four times its size, turns mid grey and
// fades out; each spins with its own offset.
void TriangleSet::draw()
{
    Vec2 camera = cameraOffset();
    float spin = (float)(gNowTicks * 0.008);
    const float cornerAngles[3] = {0.0f, 2.0943949f, 4.1887898f};

    for (int i = 0; i < kTriangleSlots; i++) {
        const Triangle& t = slots[i];
        if (t.kind != kTriangleKind || !triangleOnScreen(t, camera)) continue;

        float v = t.timer >= kWaitingThreshold ? 0.0f : 1.0f - (float)t.timer * kPerVanishMs;
        float s = 1.0f + 3.0f * v;
        float a = (float)i + spin;
        Vec2 corners[3];
        for (int c = 0; c < 3; c++) {
            corners[c] = Vec2(t.x + std::sin(a + cornerAngles[c]) * s * t.w * 0.6f - camera.x,
                              t.y + std::cos(a + cornerAngles[c]) * s * t.w * 0.6f - camera.y);
        }

        float g = 1.0f - 0.5f * v;
        glColor4f(g, g, g, 1.0f - v);
        glBegin(GL_TRIANGLES);
        for (const Vec2& c : corners) glVertex2f(c.x, c.y);
        glEnd();

        glColor4f(0.0f, 0.0f, 0.0f, 1.0f - v);
        glBegin(GL_LINE_STRIP);
        for (const Vec2& c : corners) glVertex2f(c.x, c.y);
        glVertex2f(corners[0].x, corners[0].y);
        glEnd();
    }
}

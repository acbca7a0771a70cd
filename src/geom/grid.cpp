#include "geom/grid.h"

#include <GL/gl.h>
#include <cmath>

#include "game/camera.h"
#include "game/controller.h"
#include "game/vehicle.h"

const int kGridCell = 30;          // px between neighbouring lines
const float kParallax = 0.8f;      // share of the camera's motion while driving
const float kDriveGrey = 0.902f;
const float kBounceDarkening = 0.25f;
const float kCooldownScale = 0.006666667f;  // 1 / 150 ms

// The phase of one line family: the scroll truncated to whole pixels, then
// its remainder by the cell size, keeping the sign of the scroll so that
// the pattern runs on continuously across zero. The remainder is taken in
// double so that a scroll beyond the range of int cannot overflow, and a
// scroll that is not a number leaves the grid unshifted.
static float gridPhase(float scroll)
{
    if (!std::isfinite(scroll)) return 0.0f;
    return (float)std::fmod(std::trunc((double)scroll), (double)kGridCell);
}

static Vec2 cameraPosition()
{
    return gCamera ? gCamera->position : Vec2();
}

// In the drive the grid lies farther away than the track, so it slides at
// a fraction of the camera's speed, and it flashes darker after a bounce,
// fading back with the square of the vehicle's cooldown.
static bool driveLook(float offsetX)
{
    return gPhase == Drive && offsetX == 0.0f;
}

static float driveGrey()
{
    float cooldown = gVehicle ? gVehicle->cooldown : 0.0f;
    float c = cooldown * kCooldownScale;
    return kDriveGrey - kBounceDarkening * c * c;
}

static void drawGridLines(float sx, float sy, float slantA, float slantB)
{
    glBegin(GL_LINES);
    for (int k = -90; k < 870; k += kGridCell) {
        glVertex2f(k - sx, 0.0f);
        glVertex2f(k + kGridCell * slantA - sx, 600.0f);
    }
    for (int k = -90; k < 630; k += kGridCell) {
        glVertex2f(0.0f, k + kGridCell * slantB - sy);
        glVertex2f(800.0f, k - sy);
    }
    glEnd();
}

void drawBackgroundGrid(float offsetX, float offsetY, bool menuStyle, float alpha)
{
    Vec2 camera = cameraPosition();
    float sx = gridPhase(offsetX + camera.x);
    float sy = gridPhase(offsetY + camera.y);
    float r = 0.802f * alpha, g = 0.802f * alpha, b = 0.902f * alpha, a = 0.3f * alpha;

    if (driveLook(offsetX)) {
        float grey = driveGrey();
        r = g = b = grey;
        a = 0.3f;
        sx = gridPhase(offsetX + kParallax * camera.x);
        sy = gridPhase(offsetY + kParallax * camera.y);
    }

    // The menu's lattice is slanted, and it fades towards black with the
    // menu while its lines keep one opacity.
    float slantA = 0.0f, slantB = 0.0f;
    if (menuStyle) {
        float m = (1.0f - alpha) * -0.93f + 0.93f;
        r = g = b = m;
        a = 0.4f;
        slantA = 4.0f;
        slantB = 3.0f;
    }

    glEnable(GL_BLEND);
    glColor4f(r, g, b, a);
    drawGridLines(sx, sy, slantA, slantB);
}

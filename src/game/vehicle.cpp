#include "game/vehicle.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

#include "services/input.h"
#include "services/clock.h"
#include "services/sound.h"
#include "game/camera.h"
#include "game/sparks.h"
#include "game/track.h"

Vehicle* gVehicle = nullptr;

const float kBodyShare = 0.75f;            // the body disc's share of the radius
const float kRingGrowth = 0.35f;           // the ring's extra size right after an effect

Vehicle::Vehicle() : position(0.0f, -100.0f), velocity(), radius(15.0f), cooldown(0.0f), jumpRequested(false)
{
}

Vehicle::~Vehicle()
{
}

// A move longer than one radius takes one probe more than the whole radii
// in it, so neighbouring probes are always less than a radius apart.
int substepCount(float moveLength, float radius)
{
    if (!(moveLength > radius)) return 1;
    float count = moveLength / radius + 1.0f;
    if (!(count < (float)kMostSubsteps)) return kMostSubsteps;
    return (int)count;
}

static void throwEffect(int sound, Vec2 probe, Vec2 velocity)
{
    if (gSoundBank) gSoundBank->play(sound);
    if (gSparks) gSparks->spawn(probe, velocity * -1.0f);
}

// The normal enters squared, so the answer is the same whichever way it
// points. Every contact spends a pending jump, even one with a wall or the
// underside of a piece, where no jump can happen.
void Vehicle::respondToContact(Vec2 normal, Vec2 probe)
{
    Vec2 along(-normal.y, normal.x);
    velocity = along * dot(along, velocity) * kTangentialKeep +
               normal * dot(normal, velocity) * -1.0f * kNormalRestitution;

    bool facesUp = normal.y < 0.0f && std::fabs(normal.y) > kJumpThreshold;
    if (jumpRequested && facesUp) {
        velocity = velocity + normal * kJumpImpulse;
        if (velocity.length() > kEffectSpeed) {
            throwEffect(HighJump, probe, velocity);
            cooldown = kEffectCooldown;
        }
    } else if (cooldown <= 0.0f && velocity.length() > kEffectSpeed) {
        throwEffect(Bounce, probe, velocity);
        cooldown = kEffectCooldown;
    }
    jumpRequested = false;
}

// The position only ever moves to a point where the circle is clear of the
// track: a step with any contact leaves it where it was and changes only
// the velocity. Later probes of that step go on along the old path.
void Vehicle::update(int dt)
{
    if (gKeyUp || gKeySpace) {
        jumpRequested = true;
        gKeyUp = false;
        gKeySpace = false;
    }

    int stepMs = std::clamp(dt, 0, kLongestStepMs);
    if (cooldown >= 0.0f) cooldown -= (float)stepMs;

    float t = (float)stepMs;
    velocity = velocity + kGravity * t;
    float speed = velocity.length();
    if (speed > kTopSpeed) velocity = velocity * (kTopSpeed / speed);
    Vec2 target = position + velocity * t;

    int n = substepCount((position - target).length(), radius);
    Vec2 step = (target - position) / (float)n;
    Vec2 probe = position;
    bool hit = false;
    for (int k = 0; k < n; k++) {
        probe = probe + step;
        if (!gTrack || !gTrack->collide(probe, radius)) continue;
        hit = true;
        respondToContact(gTrack->contactNormal, probe);
    }
    if (!hit) position = target;
}

static void vertexAround(Vec2 centre, float angle, float size)
{
    glVertex2f(centre.x + std::sin(angle) * size, centre.y + std::cos(angle) * size);
}

// A pending jump makes the body pulse in red and in size; the ring swells
// after each bounce effect and shrinks back as the cooldown runs out.
void Vehicle::draw() const
{
    Vec2 centre = position - cameraOffset();

    float s = 1.0f;
    if (jumpRequested) {
        s = (float)(0.85 - 0.15 * std::sin(gNowTicks * 0.02));
        float red = s * s * s * s;
        glColor4f(red, 0.0f, 0.0f, 1.0f);
    } else {
        glColor4f(0.3f, 0.3f, 0.3f, 1.0f);
    }
    float bodySize = radius * s * kBodyShare;
    glBegin(GL_TRIANGLE_FAN);
    for (float a = 0.0f; a < 6.2831f; a += 0.12f) vertexAround(centre, a, bodySize);
    vertexAround(centre, 0.0f, bodySize);
    glEnd();

    float k = 1.0f;
    if (cooldown > 0.0f) k = 1.0f + cooldown * kPerEffectCooldownMs * kRingGrowth;
    glColor4f(1.0f - k, 1.0f - k, 0.0f, 0.3f);
    float ringSize = radius * k;
    glBegin(GL_LINE_STRIP);
    for (float a = 0.0f; a < 6.2831f; a += 0.25f) vertexAround(centre, a, ringSize);
    vertexAround(centre, 0.0f, ringSize);
    glEnd();
}

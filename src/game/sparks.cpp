#include "game/sparks.h"

#include <GL/gl.h>
#include <cstdlib>

#include "game/camera.h"
#include "platform/platform.h"

SparkBurst* gSparks = nullptr;

const int kJitterCount = 10;           // sparks i, i + 10 and i + 20 share their jitter
const float kJitterStep = 0.2f;
const float kJitterSpeed = 0.0304f;    // px per ms per unit of jitter
const float kThrowSpeed = 0.0172f;     // px per ms per unit of speed along the direction

SparkBurst::SparkBurst() : positions(new Vec2[kSparkCount]), velocities(new Vec2[kSparkCount]), life(-1.0f)
{
}

SparkBurst::~SparkBurst()
{
    delete[] positions;
    delete[] velocities;
}

// Exactly 20 draws of the shared generator, whatever the arguments, so a
// burst shifts the sequence by the same amount every time.
void SparkBurst::spawn(Vec2 point, Vec2 direction)
{
    direction = direction / direction.length();

    Vec2 jitter[kJitterCount];
    for (int k = 0; k < kJitterCount; k++) {
        jitter[k].x = (float)(nextRandom() % 10 - 5) * kJitterStep;
        jitter[k].y = (float)(nextRandom() % 10 - 5) * kJitterStep;
    }

    life = kSparkLife;
    for (int i = 0; i < kSparkCount; i++) {
        positions[i] = point;
        velocities[i] = direction * (float)(i % 5 + 3) * kThrowSpeed + jitter[i % kJitterCount] * kJitterSpeed;
    }
}

void SparkBurst::advance(int dt)
{
    if (life >= 0.0f) life -= (float)dt;
    for (int i = 0; i < kSparkCount; i++) positions[i] = positions[i] + velocities[i] * (float)dt;
}

// A fresh burst is black and lightens into the white background, slowly at
// first and faster towards the end.
void SparkBurst::draw()
{
    if (life < 0.0f) return;
    float g = 1.0f - life * kPerSparkLifeMs;
    float grey = g * g;
    Vec2 camera = cameraOffset();

    glColor4f(grey, grey, grey, 1.0f);
    glBegin(GL_POINTS);
    for (int i = 0; i < kSparkCount; i++) glVertex2f(positions[i].x - camera.x, positions[i].y - camera.y);
    glEnd();
}

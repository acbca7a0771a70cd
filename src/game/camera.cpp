#include "game/camera.h"

#include <cmath>

Camera* gCamera = nullptr;

// A new camera shows world point (0, 0) at the centre of the screen.
Camera::Camera()
    : mode(Follow), target(), glideStart(), position(-400.0f, -300.0f), glideRemaining(0.0f), glideDuration(0.0f)
{
}

void Camera::glideTo(Vec2 target_, float duration)
{
    mode = Glide;
    target = target_;
    glideStart = position;
    glideRemaining = duration;
    glideDuration = duration;
}

void Camera::follow(Vec2 target_)
{
    mode = Follow;
    target = target_;
}

// The eased factor uses 1.57, not a quarter turn, so the update that ends a
// glide stops a hair short; the next one, following, lands on the target.
// A glide without a length counts as already over.
void Camera::update(int dt)
{
    if (mode == Follow) {
        position = target;
        return;
    }
    glideRemaining -= (float)dt;
    if (glideRemaining <= 0.0f) {
        mode = Follow;
        glideRemaining = 0.0f;
    }
    float progress = glideDuration > 0.0f ? 1.0f - glideRemaining / glideDuration : 1.0f;
    float s = std::sin(progress * 1.57f);
    position = glideStart + (target - glideStart) * (s * s);
}

#pragma once

#include "geom/vec2.h"

// Which part of the world is on screen: position is the world point at the
// top-left corner. Glides with an eased motion to a target, or follows one.
// Owned by the game controller.
enum CameraMode : int { Follow = 0, Glide = 1 };

class Camera {
public:
    CameraMode mode;
    Vec2 target;
    Vec2 glideStart;
    Vec2 position;
    float glideRemaining;   // ms
    float glideDuration;    // ms

    Camera();

    void glideTo(Vec2 target, float duration);
    void follow(Vec2 target);
    void update(int dt);
};

extern Camera* gCamera;  // replaced on every new level

// What every world-space drawing subtracts from a world point; (0, 0) while
// no camera exists.
inline Vec2 cameraOffset()
{
    return gCamera ? gCamera->position : Vec2();
}

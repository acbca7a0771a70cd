#pragma once

#include "geom/vec2.h"

// The player's body in the drive: a circle that falls, bounces off the
// track and can jump high off an upward-facing surface. Owned by the game
// controller, which replaces it on every restart.
const Vec2 kGravity(0.0f, 0.0008f);        // px per ms^2
const float kTangentialKeep = 0.99f;
const float kNormalRestitution = 0.799f;
const float kJumpThreshold = 0.3f;         // |normal.y| a jump surface needs
const float kJumpImpulse = 0.35f;          // px per ms along the normal
const float kEffectSpeed = 0.1625f;        // px per ms for a sound and sparks
const float kEffectCooldown = 150.0f;      // ms
const float kPerEffectCooldownMs = 0.006666667f;  // 1 / kEffectCooldown

// The longest time one step integrates. A longer frame (a machine woken
// from suspend) is taken as one step of this length, so the probes stay
// few and less than a radius apart; ordinary frames are far shorter. A
// negative delta (the tick counter read across weeks) is no time at all.
const int kLongestStepMs = 500;
// Upper bound of the probe count, far beyond any move of a real drive; it
// only keeps the count a defined integer.
const int kMostSubsteps = 1 << 24;

class Vehicle {
public:
    Vec2 position;
    Vec2 velocity;
    float radius;
    float cooldown;       // ms before a bounce may play its sound again
    bool jumpRequested;   // spent at the next contact

    Vehicle();
    ~Vehicle();

    void update(int dt);
    // The answer to one contact with the track, normal from Track::collide
    // and the probe centre at which it was found.
    void respondToContact(Vec2 normal, Vec2 probe);
    void draw() const;
};

// Number of collision probes for a move of the given length.
int substepCount(float moveLength, float radius);

extern Vehicle* gVehicle;  // replaced on every drive and track restart

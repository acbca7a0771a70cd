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
// A vehicle that has left the track falls for ever, and a step probes the
// track every radius of its move, so without a limit each frame of the fall
// would cost more than the last (thousands of probes a frame after an hour).
// No drive comes near this speed: a contact adds speed only while the
// vehicle is slower than about 4.2 px per ms, and the tallest track the
// budget allows (247 pieces of 75 px below the 740 px of the start, 19,265
// px from top to bottom) adds at most 5.6 more by falling, so every contact
// happens below 7 px per ms, and a flight is fastest at its two contacts.
// The limit is reached only more than 200,000 px below the lowest piece,
// in a fall that will never touch anything again, and it holds a 16 ms
// frame to 22 probes.
const float kTopSpeed = 20.0f;             // px per ms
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

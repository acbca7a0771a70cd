#pragma once

#include "geom/vec2.h"

// The burst of 30 sparks thrown at a bounce; they fly, fade from black into
// the white background within 300 ms. One burst at a time: a new bounce
// restarts it. Owned by the game controller.
const int kSparkCount = 30;
const float kSparkLife = 300.0f;   // ms
const float kPerSparkLifeMs = 0.0033333334f;  // 1 / kSparkLife, for the fade

class SparkBurst {
public:
    Vec2* positions;    // kSparkCount, world px
    Vec2* velocities;   // kSparkCount, px per ms
    float life;         // ms left; below zero when no burst shows

    SparkBurst();
    ~SparkBurst();
    SparkBurst(const SparkBurst&) = delete;
    SparkBurst& operator=(const SparkBurst&) = delete;

    void spawn(Vec2 point, Vec2 direction);
    void advance(int dt);
    void draw();
};

extern SparkBurst* gSparks;  // replaced on every reset

#pragma once

// The triangles a level is won by: spread out to the right of the track's
// start, collected by touching them with the vehicle, then vanishing over
// 300 ms. Stage layouts are seeded, random levels come from the clock.
// Owned by the game controller.
const int kTriangleSlots = 50;
const float kTriangleHalfSize = 55.0f;   // px
const int kWaitingTimer = 99999999;      // ms, at generation
const int kRearmedTimer = 9999999;       // ms, at rearming
const int kVanishTime = 300;             // ms
const int kWaitingThreshold = 1000;      // timers at or above this are waiting
const float kPerVanishMs = 0.0033333334f;  // 1 / kVanishTime, for the fade

// What a slot holds: nothing (never filled, or a triangle that has gone)
// or a triangle, waiting or vanishing as its timer tells.
const int kEmptyKind = 0;
const int kTriangleKind = 1;

class Triangle {
public:
    int kind = kEmptyKind;  // kEmptyKind or kTriangleKind
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;        // half-width of the touch box, and the drawing size
    float h = 0.0f;        // half-height of the touch box
    int timer = 1000000;   // >= 1000 waiting, below that vanishing
    int savedKind = kEmptyKind;  // what rearming restores
};

// A waiting triangle at a world point, as a level places it.
Triangle makeTriangle(float x, float y);

class TriangleSet {
public:
    Triangle* slots;       // kTriangleSlots records
    int remaining;         // not yet gone, as of the last update
    int total;             // kind-1 triangles ever added

    TriangleSet();         // generates the level
    ~TriangleSet();
    TriangleSet(const TriangleSet&) = delete;
    TriangleSet& operator=(const TriangleSet&) = delete;

    void generate();
    bool add(Triangle t);
    void update(int dt);
    void collect(int index);
    void rearm();
    void draw();
};

bool vehicleTouches(const Triangle& t);

extern TriangleSet* gTriangles;  // replaced on every new level

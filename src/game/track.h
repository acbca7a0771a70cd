#pragma once

#include "geom/vec2.h"

// The ground of a level: an open polyline that the player extends one
// 75-pixel piece at a time while building, and that the vehicle bounces off
// while driving. Owned by the game controller.
const int kTrackCapacity = 250;       // points
const float kPieceLength = 75.0f;     // px
const float kCursorSwing = 0.75f;     // radians either side of the heading
const double kCursorRate = 0.0075;    // radians of swing phase per ms

// Which part of a segment is nearest to a point.
enum NearestFeature : int { Interior = 0, FirstEnd = 1, SecondEnd = 2 };

class Track {
public:
    int lastIndex;        // index of the last point, -1 when empty
    Vec2* points;         // kTrackCapacity slots, (0, 0) above lastIndex
    float heading;        // direction of the last committed piece
    Vec2 contactNormal;   // left by the last collide()

    Track();
    ~Track();
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    bool addPoint(Vec2 p);
    Vec2 lastPoint() const;
    Vec2 cursorPoint(bool commit);
    bool collide(Vec2 centre, float radius);

    void draw() const;
    void drawCursor();
};

// Distance from p to the segment a-b; tells which part of it is nearest.
float segmentDistance(Vec2 a, Vec2 b, Vec2 p, NearestFeature& feature);

extern Track* gTrack;  // replaced on every new level and track restart

/*
 * Fills tracks to kTrackCapacity points, either by following the swinging cursor through the frame
 * clock or from plain formulas. buildPlayerTrack goes on from the points the track already has;
 * the other two empty it first.
 */
#include "full_track.h"

#include <cmath>

#include "app/screens.h"

const float kForwardMinDx = 62.0f;   // px of a 75 px piece: cos(0.6 rad) of it

bool cursorPointsForward(const Track& track)
{
    // cursorPoint(false) changes nothing; it is only not declared const.
    Vec2 step = const_cast<Track&>(track).cursorPoint(false) - track.lastPoint();
    return step.x >= kForwardMinDx;
}

float cursorTurn(const Track& track)
{
    Vec2 step = const_cast<Track&>(track).cursorPoint(false) - track.lastPoint();
    double turn = std::atan2((double)step.x, (double)step.y) - (double)track.heading;
    // Folds the difference into -pi to pi, so that a turn of 6.0 radians counts as about -0.28,
    // the short way round.
    return (float)std::remainder(turn, 2.0 * M_PI);
}

void buildPlayerTrack(Track& track)
{
    gNowTicks = 0;
    while (track.lastIndex < kTrackCapacity - 1) {
        // While no piece is placed, this step is the only thing that changes, so it is what brings
        // the cursor round.
        gNowTicks += kFrameFloorMs;
        if (cursorPointsForward(track)) track.addPoint(track.cursorPoint(true));
    }
}

static void clearTrack(Track& track)
{
    for (int i = 0; i < kTrackCapacity; i++) track.points[i] = Vec2();
    track.lastIndex = -1;
}

void buildFlatFloor(Track& track)
{
    clearTrack(track);
    for (int i = 0; i < kTrackCapacity; i++) track.addPoint(Vec2(-40.0f + 75.0f * i, 0.0f));
}

void buildVerticalZigzag(Track& track)
{
    clearTrack(track);
    for (int i = 0; i < kTrackCapacity; i++) {
        track.addPoint(Vec2(i % 2 == 0 ? -20.0f : 20.0f, 70.0f * i));
    }
}

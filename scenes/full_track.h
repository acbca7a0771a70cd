#pragma once

#include "game/track.h"

// A full track of 250 points built the way a player builds one: the frame
// clock runs on in 6 ms frames and a piece is placed only when the swinging
// cursor points within about 35 degrees of straight right, so the track
// waves but keeps going to the right. Deterministic: the clock starts at 0.
void buildPlayerTrack(Track& track);

// True when the cursor of the given track, at the current frame time, points
// where buildPlayerTrack would place a piece.
bool cursorPointsForward(const Track& track);

// How far the swinging cursor of the given track turns from the direction
// of its last piece at the current frame time, in radians, clockwise as the
// heading turns.
float cursorTurn(const Track& track);

// 250 points on one straight floor at y = 0, 75 px apart from x = -40 on.
void buildFlatFloor(Track& track);

// 250 points zig-zagging down between x = -20 and x = 20, 70 px per piece
// vertically: every piece spans the same x range, so a circle near x = 0
// passes the x test of every piece.
void buildVerticalZigzag(Track& track);

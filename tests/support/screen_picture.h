#pragma once

#include "snapshot.h"

// The game's 800 x 600 picture as a full screen shows it: scaled by the
// smaller of the two ratios and centred in the area it fills (the whole
// screen, or one monitor of it).
struct Placement {
    double scale;
    double left;
    double top;
};

// Where the picture lands in the area at (x, y) of that size.
Placement placement(int x, int y, int width, int height);

// The picture as the game drew it, sampled back from the screen at the
// centre of each of its pixels, so that the judges of the game's screens
// work on it unchanged; invalid where the screen's picture is.
Snapshot unscale(const Snapshot& screen, const Placement& p);

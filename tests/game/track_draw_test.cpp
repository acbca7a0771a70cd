#include "draw_pixels.h"
#include "game/camera.h"
#include "game/track.h"
#include "world_checks.h"

// Track pieces are culled across the screen only, both edges included: a
// piece whose left end lies exactly on x = 800 is still drawn (its dot and
// the left copy of its halo reach into the last columns), one that starts
// at 801 is not; the same at the left edge with the right end at 0 and -1.
class TrackDrawTest : public DrawTest {};

class CullCase {
public:
    const char* name;
    float left, right;       // screen x of the piece's ends, on the row y = 300
    int x0, x1;              // the columns looked at
    bool drawn;
};

// Pixels of the box that the piece's colours, or its halo's, have tinted:
// the halo takes little from red but a seventh from green.
static int tinted(const Frame& frame, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) count += frame.at(x, y).g < 250 ? 1 : 0;
    return count;
}

TEST_F(TrackDrawTest, PiecesAreCulledAtTheScreenEdgesInclusive)
{
    const CullCase cases[] = {
        {"left end on the right edge", 800, 875, 790, 799, true},
        {"left end just past the right edge", 801, 876, 790, 799, false},
        {"right end on the left edge", -75, 0, 0, 9, true},
        {"right end just short of the left edge", -76, -1, 0, 9, false},
        {"stored right to left, left end on the right edge", 875, 800, 790, 799, true},
        {"stored right to left, right end just short", -1, -76, 0, 9, false},
    };
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 camera = cameraOffset();
        layTrack(*gTrack, {camera + Vec2(c.left, 300), camera + Vec2(c.right, 300)});
        beginFrame();
        gTrack->draw();
        frame.grab();
        int seen = tinted(frame, c.x0, 290, c.x1, 310);
        if (c.drawn)
            EXPECT_GT(seen, 0);
        else
            EXPECT_EQ(seen, 0);
        // Nothing of the piece anywhere off its row.
        EXPECT_EQ(tinted(frame, 0, 0, 799, 280) + tinted(frame, 0, 320, 799, 599), 0);
    }
}

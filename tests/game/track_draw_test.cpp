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

// The vertical cull lets every piece that reaches into the screen show,
// however far its other end lies beyond the top or the bottom edge: the
// starting wall, 700 px tall, stays on the screen while its foot is on it.
TEST_F(TrackDrawTest, PiecesCrossingTheTopOrBottomEdgeAreDrawn)
{
    const struct {
        const char* name;
        Vec2 a, b;        // screen points of the piece's ends
        int x, y0, y1;    // a column and the rows of it the piece's line crosses
    } cases[] = {
        {"crossing the top edge", Vec2(300, -40), Vec2(340, 30), 320, 0, 8},
        {"crossing the bottom edge", Vec2(300, 570), Vec2(340, 640), 320, 592, 599},
        {"spanning the whole height", Vec2(310, -200), Vec2(330, 800), 320, 0, 599},
        {"a wall rising out of the top edge", Vec2(320, -400), Vec2(320, 300), 320, 0, 299},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 camera = cameraOffset();
        layTrack(*gTrack, {camera + c.a, camera + c.b});
        beginFrame();
        gTrack->draw();
        frame.grab();
        // Every row of the stretch holds some of the line where it crosses.
        int rowsWithout = 0;
        for (int y = c.y0; y <= c.y1; y++) rowsWithout += tinted(frame, c.x - 15, y, c.x + 15, y) == 0;
        EXPECT_EQ(rowsWithout, 0);
    }

    // The level's own start: the wall from 700 px above its foot down to it,
    // and the floor to the right, with the camera at the foot.
    SCOPED_TRACE("the starting wall");
    Vec2 foot = cameraOffset() + Vec2(400, 500);
    layTrack(*gTrack, {foot + Vec2(0, -700), foot, foot + Vec2(140, 40)});
    beginFrame();
    gTrack->draw();
    frame.grab();
    int rowsWithout = 0;
    for (int y = 0; y <= 495; y++) rowsWithout += tinted(frame, 395, y, 405, y) == 0;
    EXPECT_EQ(rowsWithout, 0);
}

// A piece is a thin line with a soft halo: the line (alpha 0.35) over the
// two copies of it moved along the piece, then on either side one copy 3 px
// off (alpha 0.15) alone, then the background. Across the middle of a
// level and of an upright piece alike, and of a U of three pieces, whose
// inside stays white: each piece is a band of its own, 11 px across at the
// most.
TEST_F(TrackDrawTest, EachPieceIsAThinLineWithASoftHalo)
{
    // Green over the white background, which the pink takes nothing of.
    const float lineAlpha = 0.35f, haloAlpha = 0.15f;
    const int core = toByte((1.0f - lineAlpha) * (1.0f - haloAlpha) * (1.0f - haloAlpha));
    const int halo = toByte(1.0f - haloAlpha);
    Vec2 camera = cameraOffset();
    layTrack(*gTrack, {camera + Vec2(200, 150), camera + Vec2(600, 150), camera + Vec2(600, 450),
                       camera + Vec2(200, 450)});
    beginFrame();
    gTrack->draw();
    frame.grab();

    const struct {
        const char* name;
        int x, y;      // the middle of a piece
        int dx, dy;    // across it
    } pieces[] = {
        {"the top piece", 400, 150, 0, 1},
        {"the upright piece", 600, 300, 1, 0},
        {"the bottom piece", 400, 450, 0, 1},
    };
    for (const auto& p : pieces) {
        SCOPED_TRACE(p.name);
        for (int side : {-1, 1}) {
            SCOPED_TRACE(side < 0 ? "before the line" : "after the line");
            // The pixel whose centre lies k and a half pixels off the
            // piece's centre line, on this side.
            auto green = [&](int k) {
                int d = side < 0 ? -k - 1 : k;
                return frame.at(p.x + d * p.dx, p.y + d * p.dy).g;
            };
            // The line, then the halo alone 2.5 and 3.5 px off, then
            // nothing: the background from 5.5 px off.
            EXPECT_NEAR(green(0), core, 6);
            EXPECT_NEAR(green(2), halo, 6);
            EXPECT_NEAR(green(3), halo, 6);
            for (int k = 5; k <= 40; k++) EXPECT_EQ(green(k), 255) << k << ".5 px off";
        }
    }
    // The inside of the U is the background.
    EXPECT_EQ(tinted(frame, 210, 160, 590, 440), 0);
}

#include "draw_pixels.h"
#include "game/camera.h"
#include "game/sparks.h"

// A burst drawn at one screen pixel: its thirty points lie on top of each
// other, so the pixel takes the burst's grey. Black when fresh, lighter
// with the square of the time gone, white (and so unseen) at the end of
// its 300 ms; nothing at all once the life is below zero.
class SparksDrawTest : public DrawTest {};

class SparkGreyCase {
public:
    const char* name;
    float life;           // ms left
    int grey;             // 0..255
};

TEST_F(SparksDrawTest, GreyRunsFromBlackAtSpawnToWhiteAtTheEndOfLife)
{
    const SparkGreyCase cases[] = {
        {"just spawned", 300.0f, 0},
        {"half its life gone", 150.0f, 64},     // (1 - 150 / 300)^2
        {"30 ms left", 30.0f, 207},             // (1 - 30 / 300)^2 = 0.81
        {"at the end of its life", 0.0f, 255},
        {"over", -10.0f, 255},
    };
    const int x = 400, y = 300;
    for (const SparkGreyCase& c : cases) {
        SCOPED_TRACE(c.name);
        gSparks->spawn(cameraOffset() + Vec2(x + 0.5f, y + 0.5f), Vec2(1, 0));
        gSparks->life = c.life;
        beginFrame();
        gSparks->draw();
        frame.grab();
        expectColour(frame.at(x, y), c.grey, c.grey, c.grey);
        // Points of one pixel, smoothed: nothing beyond its neighbours.
        EXPECT_EQ(frame.countDarker(x - 5, y - 5, x + 5, y + 5, 250),
                  frame.countDarker(x - 1, y - 1, x + 1, y + 1, 250));
    }
}

// Right after a spawn, before any advance, the sparks are black.
TEST_F(SparksDrawTest, AFreshBurstIsBlack)
{
    gSparks->spawn(cameraOffset() + Vec2(200.5f, 100.5f), Vec2(0, -1));
    beginFrame();
    gSparks->draw();
    frame.grab();
    expectColour(frame.at(200, 100), 0, 0, 0);
}

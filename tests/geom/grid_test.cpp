#include <GL/gl.h>

#include "draw_pixels.h"
#include "game/camera.h"
#include "game/controller.h"
#include "game/vehicle.h"
#include "game/background.h"

// A grid line on white leaves every channel below this; the lightest line
// (the rested drive look) is about 247 in its middle.
const int kLineLevel = 253;

class GridTest : public DrawTest {};

class GridPositionCase {
public:
    const char* name;
    GamePhase phase;
    Vec2 camera;
    float offsetX;
    int firstVertical;     // screen x of the first vertical line at 10 or more
    int firstHorizontal;   // screen y of the first horizontal line at 10 or more
};

static std::vector<float> expectedLines(int first, int last)
{
    std::vector<float> lines;
    for (int p = first; p <= last; p += 30) lines.push_back((float)p);
    return lines;
}

static std::vector<float> insideRange(const std::vector<float>& centres, float lo, float hi)
{
    std::vector<float> kept;
    for (float c : centres) {
        if (c >= lo && c <= hi) kept.push_back(c);
    }
    return kept;
}

static void expectLinesAt(const std::vector<float>& got, const std::vector<float>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) EXPECT_NEAR(got[i], want[i], 1.0f) << "line " << i;
}

TEST_F(GridTest, LinesSitWhereTheCameraAndPhaseSay)
{
    const GridPositionCase cases[] = {
        {"camera at the origin", Build, Vec2(0, 0), 0.0f, 30, 30},
        {"new camera", Build, Vec2(-400, -300), 0.0f, 10, 30},
        {"build follows the world", Build, Vec2(100, 50), 0.0f, 20, 10},
        {"drive moves at 0.8 of the camera", Drive, Vec2(100, 50), 0.0f, 10, 20},
        {"drive with an offset has no parallax", Drive, Vec2(100, 50), 15.0f, 35, 10},
        {"scroll of -45 gives phase -15", Build, Vec2(-45, 45), 0.0f, 15, 15},
        {"scroll of 45 gives phase 15", Build, Vec2(45, -45), 0.0f, 15, 15},
        {"scrolls below one pixel give phase 0", Build, Vec2(-0.9f, 0.9f), 0.0f, 30, 30},
    };
    for (const GridPositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        gPhase = c.phase;
        gCamera->position = c.camera;
        gVehicle->cooldown = -1.0f;
        drawBackgroundGrid(c.offsetX, 0.0f, false, 1.0f);
        frame.grab();

        // Sample between the lines of the other family.
        int row = c.firstHorizontal + 15;
        int column = c.firstVertical + 15;
        std::vector<float> vertical =
            insideRange(frame.runCentresAlongRow(row, 0, 799, kLineLevel), 8.0f, 792.0f);
        std::vector<float> horizontal =
            insideRange(frame.runCentresAlongColumn(column, 0, 599, kLineLevel), 8.0f, 592.0f);
        expectLinesAt(vertical, expectedLines(c.firstVertical, 790));
        expectLinesAt(horizontal, expectedLines(c.firstHorizontal, 590));
    }
}

class GridColourCase {
public:
    const char* name;
    GamePhase phase;
    bool menuStyle;
    float alpha;
    float cooldown;
    float r, g, b, a;   // the line colour before blending onto white
};

TEST_F(GridTest, LineColourFollowsLookPhaseAndCooldown)
{
    const float bounced = 0.902f - 0.25f;
    const float halfway = 0.902f - 0.25f * 0.25f;
    const GridColourCase cases[] = {
        {"game look", Build, false, 1.0f, 150.0f, 0.802f, 0.802f, 0.902f, 0.3f},
        {"game look at half fade", Build, false, 0.5f, 0.0f, 0.401f, 0.401f, 0.451f, 0.15f},
        {"drive right after a bounce", Drive, false, 1.0f, 150.0f, bounced, bounced, bounced, 0.3f},
        {"drive halfway through the cooldown", Drive, false, 1.0f, 75.0f, halfway, halfway,
         halfway, 0.3f},
        {"drive at rest", Drive, false, 1.0f, 0.0f, 0.902f, 0.902f, 0.902f, 0.3f},
        {"drive look ignores the fade", Drive, false, 0.2f, 0.0f, 0.902f, 0.902f, 0.902f, 0.3f},
        {"menu look", Build, true, 1.0f, 0.0f, 0.93f, 0.93f, 0.93f, 0.4f},
        {"menu look faded out", Build, true, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.4f},
        {"menu look while the phase is still drive", Drive, true, 1.0f, 150.0f, 0.93f, 0.93f,
         0.93f, 0.4f},
    };
    for (const GridColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        gPhase = c.phase;
        gCamera->position = Vec2(0, 0);
        gVehicle->cooldown = c.cooldown;
        drawBackgroundGrid(0.0f, 0.0f, c.menuStyle, c.alpha);
        frame.grab();

        // The middle of a line, between two lines of the other family, is
        // the darkest pixel of its stretch of row.
        Rgb middle = frame.darkestAlongRow(15, 20, 45);
        float keep = 1.0f - c.a;
        expectColour(middle, toByte(c.r * c.a + keep), toByte(c.g * c.a + keep),
                     toByte(c.b * c.a + keep), 3);
    }
}

TEST_F(GridTest, MenuLatticeIsSlanted)
{
    gCamera->position = Vec2(0, 0);
    drawBackgroundGrid(0.0f, 0.0f, true, 1.0f);
    frame.grab();

    // The line from (30, 0) runs to (150, 600): 0.2 px right per px down.
    // Rows 15 and 315 lie between lines of the other family.
    std::vector<float> upper = insideRange(frame.runCentresAlongRow(15, 0, 799, kLineLevel), 20, 40);
    std::vector<float> lower =
        insideRange(frame.runCentresAlongRow(315, 0, 799, kLineLevel), 80, 100);
    ASSERT_EQ(upper.size(), 1u);
    ASSERT_EQ(lower.size(), 1u);
    EXPECT_NEAR(upper[0], 30.0f + 0.2f * 15.5f, 1.0f);
    EXPECT_NEAR(lower[0], 30.0f + 0.2f * 315.5f, 1.0f);

    // The line from (0, 90) runs to (800, 0): it meets x = 415.5 near
    // y = 43, where no line of the first family passes.
    std::vector<float> crossing =
        insideRange(frame.runCentresAlongColumn(415, 0, 599, kLineLevel), 30, 60);
    ASSERT_EQ(crossing.size(), 1u);
    EXPECT_NEAR(crossing[0], 90.0f - 90.0f * 415.5f / 800.0f, 1.5f);
}

TEST_F(GridTest, LeavesBlendingOnAndTheGridColourCurrent)
{
    glDisable(GL_BLEND);
    gCamera->position = Vec2(0, 0);
    drawBackgroundGrid(0.0f, 0.0f, false, 1.0f);

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.802f);
    EXPECT_FLOAT_EQ(colour[2], 0.902f);
    EXPECT_FLOAT_EQ(colour[3], 0.3f);
}

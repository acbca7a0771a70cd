#include <GL/gl.h>

#include "app/screens.h"
#include "draw_pixels.h"
#include "game/camera.h"
#include "game/controller.h"
#include "game/game_draw.h"
#include "game/track.h"
#include "game/triangles.h"
#include "game/vehicle.h"

// Black ink (bars, markers, texts) stays below this; the grid, the veil and
// everything under the veil stay well above it.
const int kInk = 100;

class GameDrawTest : public DrawTest {};

static int barsAlongRow(const Frame& frame, int y)
{
    return (int)frame.runCentresAlongRow(y, 0, 799, kInk).size();
}

class BudgetCase {
public:
    const char* name;
    int piecesPlaced;
    int bars;
};

TEST_F(GameDrawTest, BudgetBarShowsOneBarPerPointStillFree)
{
    const BudgetCase cases[] = {
        {"new track", 0, 247},
        {"after ten pieces", 10, 237},
        {"one point left", 246, 1},
        {"full track", 247, 0},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetGame(NewLevel);
        gPhase = Build;
        gCamera->position = Vec2(kFarAway, kFarAway);
        clearTriangles();
        for (int i = 0; i < c.piecesPlaced; i++) ASSERT_TRUE(gTrack->addPoint(Vec2(0, 0)));
        beginFrame();
        drawTrackBudget();
        frame.grab();

        // Bars are 5 pixels high, rows 1 to 5.
        EXPECT_EQ(barsAlongRow(frame, 1), c.bars);
        EXPECT_EQ(barsAlongRow(frame, 5), c.bars);
        EXPECT_EQ(barsAlongRow(frame, 0), 0);
        EXPECT_EQ(barsAlongRow(frame, 6), 0);
        if (c.bars > 0) expectColour(frame.at(1, 3), 0, 0, 0);
    }
}

class PhasePageCase {
public:
    GamePhase phase;
    const char* name;
    bool budgetBar;
    bool veiled;
    bool introduction;
    bool controlHints;
};

TEST_F(GameDrawTest, EachPhaseShowsItsOwnPage)
{
    const PhasePageCase cases[] = {
        {Intro, "intro", true, true, true, false},
        {Build, "build", true, false, false, true},
        {Drive, "drive", false, false, false, true},
    };
    for (const PhasePageCase& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        gPhase = c.phase;
        drawGame();
        frame.grab();

        if (!c.budgetBar) {
            EXPECT_EQ(barsAlongRow(frame, 3), 0);
        } else if (c.veiled) {
            // Black under 70 % white.
            int veiled = toByte(0.7f);
            expectColour(frame.at(1, 3), veiled, veiled, veiled);
        } else {
            expectColour(frame.at(1, 3), 0, 0, 0);
        }

        // The foot of the large title, below the last line of the hints.
        int title = frame.countDarker(100, 69, 245, 71, kInk);
        int startLine = frame.countDarker(100, 458, 300, 473, kInk);
        int hints = frame.countDarker(8, 22, 95, 68, kInk);
        EXPECT_EQ(title > 0, c.introduction) << title;
        EXPECT_EQ(startLine > 0, c.introduction) << startLine;
        EXPECT_EQ(hints > 0, c.controlHints) << hints;
    }
}

TEST_F(GameDrawTest, BuildAndDriveHintsDiffer)
{
    Frame build, drive;
    gPhase = Build;
    drawGame();
    build.grab();
    beginFrame();
    gPhase = Drive;
    drawGame();
    drive.grab();

    // Both pages open with a heading line; the second line reads "Press
    // SPACE to place piece of track" while building and the shorter "Press
    // SPACE to jump high" while driving.
    EXPECT_GT(build.countDarker(8, 22, 250, 34, kInk), 0);
    EXPECT_GT(drive.countDarker(8, 22, 250, 34, kInk), 0);
    int buildEnd = 0, driveEnd = 0;
    for (int x = 0; x < 400; x++) {
        if (build.countDarker(x, 38, x, 44, kInk) > 0) buildEnd = x;
        if (drive.countDarker(x, 38, x, 44, kInk) > 0) driveEnd = x;
    }
    EXPECT_GT(buildEnd, driveEnd + 30);
}

class DoneMessageCase {
public:
    const char* name;
    GamePhase phase;
    int total;
    int remaining;
    bool shown;
};

TEST_F(GameDrawTest, DoneMessageOnlyWhenNothingIsLeftOutsideTheIntroduction)
{
    const DoneMessageCase cases[] = {
        {"drive, all collected", Drive, 3, 0, true},
        {"drive, one left", Drive, 3, 1, false},
        {"intro with nothing left", Intro, 3, 0, false},
        {"build counts every triangle", Build, 3, 0, false},
        {"build of a level without triangles", Build, 0, 0, true},
    };
    for (const DoneMessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        gPhase = c.phase;
        gTriangles->total = c.total;
        gTriangles->remaining = c.remaining;
        drawGame();
        frame.grab();

        // The message starts at (260, 360); look to the right of the few
        // words of the introduction that reach that line. Where it is not
        // shown, not even a veiled copy may be there.
        if (c.shown) {
            EXPECT_GT(frame.countDarker(300, 350, 560, 363, kInk), 0);
        } else {
            EXPECT_EQ(frame.countDarker(300, 350, 560, 363, 220), 0);
        }
    }
}

class ArrowCase {
public:
    const char* name;
    GamePhase phase;
    Vec2 reference;   // world point shown at the middle of the screen
    Vec2 offset;      // of the triangle from that point
    int red;          // screen x just behind the tip, on y = 300
    int darkRed;      // screen x just ahead of the tail
    int emptyBehind;  // beyond the tail
    int emptyAhead;   // beyond the tip
};

static bool isRed(const Rgb& c)
{
    return c.r > 150 && c.g < 60 && c.b < 60;
}

static bool isDarkRed(const Rgb& c)
{
    return c.r < 110 && c.g < 50 && c.b < 50;
}

static bool isWhite(const Rgb& c)
{
    return c.r > 240 && c.g > 240 && c.b > 240;
}

TEST_F(GameDrawTest, ArrowsPointFromTheReferenceToEachTriangle)
{
    const Vec2 start = Vec2(100, 40);   // end of a new track
    const ArrowCase cases[] = {
        // 300 px away: tip on the triangle, shaft (1 - 0.375) * 25 + 20 long.
        {"drive, right", Drive, Vec2(1000, 1000), Vec2(300, 0), 693, 667, 655, 706},
        {"drive, left", Drive, Vec2(1000, 1000), Vec2(-300, 0), 107, 133, 145, 94},
        // While building the arrows start at the track's end, not the vehicle.
        {"build, from the track end", Build, start, Vec2(300, 0), 693, 667, 655, 706},
        // Beyond 800 px: tip held on the screen edge, shaft 20 px long.
        {"drive, far away", Drive, Vec2(1000, 1000), Vec2(2000, 0), 793, 782, 770, -1},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        clearTriangles();
        gPhase = c.phase;
        if (c.phase == Drive) gVehicle->position = c.reference;
        gCamera->position = c.reference - Vec2(400, 300);
        placeTriangle(0, c.reference.x + c.offset.x, c.reference.y + c.offset.y);
        drawHud();
        frame.grab();

        EXPECT_TRUE(isRed(frame.at(c.red, 300)));
        EXPECT_TRUE(isDarkRed(frame.at(c.darkRed, 300)));
        EXPECT_TRUE(isWhite(frame.at(c.emptyBehind, 300)));
        if (c.emptyAhead >= 0) {
            EXPECT_TRUE(isWhite(frame.at(c.emptyAhead, 300)));
        }

        float colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 0.0f);
        EXPECT_EQ(colour[1], 0.0f);
        EXPECT_EQ(colour[3], 1.0f);
    }
}

TEST_F(GameDrawTest, ArrowToATriangleAtTheReferenceStaysFinite)
{
    gPhase = Drive;
    gVehicle->position = Vec2(1000, 1000);
    gCamera->position = Vec2(600, 700);
    placeTriangle(0, 1000, 1000);
    drawHud();
    frame.grab();

    // Zero direction: every end of the arrow lies on the tip, so whatever
    // the arrow leaves stays at the middle of the screen.
    int everywhere = frame.countDarker(0, 0, 799, 340, 250);
    int atTip = frame.countDarker(394, 294, 406, 306, 250);
    EXPECT_EQ(everywhere - atTip, 0);
}

class MarkerCase {
public:
    const char* name;
    GamePhase phase;
    int total;
    int remaining;
    std::vector<float> centres;
};

TEST_F(GameDrawTest, MarkersCountTheTrianglesAlongTheBottom)
{
    const MarkerCase cases[] = {
        {"drive, three left", Drive, 3, 3, {30, 400, 770}},
        {"drive, two left", Drive, 3, 2, {30, 400}},
        {"intro, three left", Intro, 3, 3, {30, 400, 770}},
        {"build shows every triangle", Build, 3, 1, {30, 400, 770}},
        {"a single triangle", Drive, 1, 1, {30}},
        {"a single triangle while building", Build, 1, 1, {30}},
        {"five left", Drive, 5, 5, {30, 215, 400, 585, 770}},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t ticks : {0u, 777u}) {
            SCOPED_TRACE(ticks);
            beginFrame();
            gPhase = c.phase;
            gNowTicks = ticks;
            gTriangles->total = c.total;
            gTriangles->remaining = c.remaining;
            drawHud();
            frame.grab();

            std::vector<float> got = frame.inkGroupCentres(0, 560, 799, 599, kInk, 6);
            ASSERT_EQ(got.size(), c.centres.size());
            for (size_t k = 0; k < got.size(); k++) {
                EXPECT_NEAR(got[k], c.centres[k], 1.5f) << "marker " << k;
                int x = (int)c.centres[k];
                EXPECT_NEAR(frame.inkCentreY(x - 12, 566, x + 12, 594, kInk), 580.0f, 1.5f);
            }
            EXPECT_EQ(frame.countDarker(0, 0, 799, 340, kInk), 0);
        }
    }
}

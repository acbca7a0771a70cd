/*
 * Draws the menu and reads single pixels or small boxes back to check its shapes, greys, texts and
 * fading. The picture depends on global state: the stage records, the selected stage, the flash
 * timer and the tick count. A test sets these first, then calls drawMenu() and grabs the frame,
 * and only then probes it. Loops that change stage results call freshGame() in each pass, so that
 * one case does not leak into the next.
 */
#include <GL/gl.h>
#include <cmath>

#include "app/screens.h"
#include "draw_pixels.h"
#include "fresh_game.h"
#include "game/background.h"
#include "menu/menu_draw.h"
#include "menu/stages.h"

// Centres of the ten stages on the menu's ellipse.
const int kCentres[kStageCount][2] = {
    {100, 349}, {157, 232}, {307, 159}, {492, 159}, {642, 232},
    {699, 349}, {643, 467}, {493, 540}, {308, 540}, {157, 468},
};

// The selected stage's pulse is at its narrowest here: cos(1257 * 0.0025)
// is -1 to four places, so it keeps clear of its neighbours' shapes.
const uint32_t kNarrowPulseTicks = 1257;

// The grey of a stage with all its triangles collected: 0.65 * 255 = 165.75, rounded up.
const int kCollectedGrey = 166;   // 0.65

class MenuDrawTest : public DrawTest {
protected:
    // Gives every stage the full share, which turns the white shapes grey. Tests that ask whether
    // a shape covers a point need this, since white would pass for background.
    void completeEveryStage()
    {
        for (int i = 0; i < kStageCount; i++) gStages[i].bestCollected = gStages[i].triangleCount;
    }
};

static bool isBackground(const Rgb& c)
{
    // The limit lets the menu's grid lines through as well as white: 0.93 at alpha 0.4 over white
    // is about 248. The ring (about 179) and a complete stage (166) fall below it.
    return c.r > 235 && c.g > 235 && c.b > 235;
}

class StageGreyCase {
public:
    const char* name;
    int stage;
    int best;
    // Expected brightness, 1 minus 0.35 times the share collected.
    float grey;
};

// One of four gives 1 - 0.25 * 0.35 = 0.9125, a byte of 233; half of twenty gives 0.825, a byte of
// 210. The share counts, not the number, so a single triangle out of one is already complete.
TEST_F(MenuDrawTest, StagesGreyWithTheShareCollected)
{
    const StageGreyCase cases[] = {
        {"unplayed", 3, 0, 1.0f},
        {"one of four", 3, 1, 1.0f - 0.25f * 0.35f},
        {"half of twenty", 9, 10, 1.0f - 0.5f * 0.35f},
        {"complete", 9, 20, 0.65f},
        {"the single triangle", 0, 1, 0.65f},
    };
    for (const StageGreyCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshGame();
        gStages[c.stage].bestCollected = c.best;
        beginFrame();
        drawMenu(1.0f);
        frame.grab();
        int g = toByte(c.grey);
        expectColour(frame.at(kCentres[c.stage][0], kCentres[c.stage][1]), g, g, g);
    }
}

TEST_F(MenuDrawTest, EveryStageSitsAtItsCentre)
{
    // An unplayed centre is nearly the colour of the background, so that pass leans on the outline
    // check below; the complete pass proves that the fill is there.
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "all complete" : "all unplayed");
        freshGame();
        if (complete) completeEveryStage();
        beginFrame();
        drawMenu(1.0f);
        frame.grab();
        int g = complete ? kCollectedGrey : 255;
        for (int i = 0; i < kStageCount; i++) {
            SCOPED_TRACE(i);
            int x = kCentres[i][0], y = kCentres[i][1];
            expectColour(frame.at(x, y), g, g, g);
            // The black outline lies between 20 and 26.5 px from the centre
            // of a stage at rest (stage 0 is selected and larger).
            if (i != 0) {
                EXPECT_GT(frame.countDarker(x + 19, y - 1, x + 28, y + 1, 100), 0);
            }
        }
    }
}

TEST_F(MenuDrawTest, RingJoinsNeighboursAndStaysOpenAtTheEnd)
{
    // Moves the pulsing shape away from stage 0, which borders the gap checked at the end.
    gSelectedStage = 5;
    gNowTicks = kNarrowPulseTicks;
    drawMenu(1.0f);
    frame.grab();

    int ring = toByte(0.7f);
    // Probes halfway between neighbours: stages 0 and 1 meet at (128.5, 290.5), read as pixel
    // (128, 290).
    for (int i = 1; i < kStageCount; i++) {
        SCOPED_TRACE(i);
        float mx = (kCentres[i - 1][0] + kCentres[i][0]) * 0.5f;
        float my = (kCentres[i - 1][1] + kCentres[i][1]) * 0.5f;
        expectColour(frame.at((int)mx, (int)my), ring, ring, ring, 6);
    }
    // The last stage is not joined to the first, so their midpoint shows only background.
    float gx = (kCentres[9][0] + kCentres[0][0]) * 0.5f;
    float gy = (kCentres[9][1] + kCentres[0][1]) * 0.5f;
    EXPECT_TRUE(isBackground(frame.at((int)gx, (int)gy)));
}

class PulseCase {
public:
    const char* name;
    int selected;
    uint32_t ticks;
    int stage;            // whose shape is probed
    int highlightTimer;   // of that stage, when it is not the selected one
    int dx;               // probe, px right of the stage's centre
    // Whether the shape is wide enough to cover the probe.
    bool inside;
};

// The pulse follows the cosine of the ticks, so tick 0 is its widest point. A highlight starts
// wide and shrinks as its timer falls: at 350 it covers 50 px from the centre, at 175 it covers 30
// but no longer 50. Stages 0 and 5 are the outermost left and right, and the probes point
// outwards, clear of the ring.
TEST_F(MenuDrawTest, SelectedStagePulsesAndHighlightsShrinkBack)
{
    const PulseCase cases[] = {
        {"selected, widest", 5, 0, 5, -1, 50, true},
        {"selected, narrowest", 5, kNarrowPulseTicks, 5, -1, 50, false},
        {"at rest", 5, 0, 0, -1, -30, false},
        {"highlight just started", 5, 0, 0, 350, -50, true},
        {"highlight half run out", 5, 0, 0, 175, -30, true},
        {"highlight half run out, farther", 5, 0, 0, 175, -50, false},
    };
    for (const PulseCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshGame();
        completeEveryStage();
        gSelectedStage = c.selected;
        gNowTicks = c.ticks;
        // The two cases that probe the selected stage carry a timer of -1 that is not applied.
        if (c.stage != c.selected) gStages[c.stage].highlightTimer = c.highlightTimer;
        beginFrame();
        drawMenu(1.0f);
        frame.grab();

        Rgb probe = frame.at(kCentres[c.stage][0] + c.dx, kCentres[c.stage][1]);
        if (c.inside) {
            expectColour(probe, kCollectedGrey, kCollectedGrey, kCollectedGrey);
        } else {
            EXPECT_TRUE(isBackground(probe)) << probe.r;
        }
    }
}

class RowCase {
public:
    const char* name;
    int stage;
    int best;
    int flashTimer;
    // Screen x of the first pentagon's centre.
    float first;
    // Whole pixels from one centre to the next.
    float spacing;
    bool visible;
};

// A lone triangle sits at x = 400. More of them start at 200 and share 400 px, with the spacing
// cut to whole pixels: seven give 400 / 6 = 66, so the last stands at 596, and twenty give 400 /
// 19 = 21, ending at 599.
TEST_F(MenuDrawTest, TriangleRowOfTheSelectedStage)
{
    const RowCase cases[] = {
        {"a single triangle", 0, 1, -10, 400, 0, true},
        {"three, one collected", 2, 1, -10, 200, 200, true},
        {"seven, spacing truncated", 6, 7, -10, 200, 66, true},
        {"twenty, half collected", 9, 10, -10, 200, 21, true},
        {"just selected by the pointer", 2, 3, 250, 200, 200, false},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshGame();
        gSelectedStage = c.stage;
        gStages[c.stage].bestCollected = c.best;
        gStageFlashTimer = c.flashTimer;
        gNowTicks = kNarrowPulseTicks;
        beginFrame();
        drawMenu(1.0f);
        frame.grab();

        if (!c.visible) {
            // While the flash timer runs the row is hidden. All three triangles are collected in
            // this case, so a row drawn by mistake would show up grey.
            EXPECT_EQ(frame.countDarker(185, 385, 615, 415, 235), 0);
            continue;
        }
        int n = gStages[c.stage].triangleCount;
        for (int k = 0; k < n; k++) {
            SCOPED_TRACE(k);
            int x = (int)(c.first + k * c.spacing);
            Rgb centre = frame.at(x, 400);
            // Collected triangles fill the row from the left.
            if (k < c.best) {
                expectColour(centre, kCollectedGrey, kCollectedGrey, kCollectedGrey, 6);
            } else {
                EXPECT_TRUE(isBackground(centre)) << centre.r;
            }
            // The limit of 150 is darker than the collected fill of 166, so only the outline can
            // satisfy it, filled or not.
            EXPECT_GT(frame.countDarker(x - 12, 388, x + 12, 412, 150), 0);
        }
        // Nothing beyond the last centre's pentagon.
        int last = (int)(c.first + (n - 1) * c.spacing);
        EXPECT_EQ(frame.countDarker(last + 13, 385, 640, 415, 235), 0);
    }
}

// The line width is OpenGL state that outlives the call, so whatever is drawn after the menu
// starts with this value.
TEST_F(MenuDrawTest, LeavesTheLineWidthAtThree)
{
    gSelectedStage = 9;
    drawMenu(1.0f);
    float width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 3.0f);
}

TEST_F(MenuDrawTest, RandomLevelButton)
{
    // Over black, so that the button's white fill shows.
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(800, 0);
    glVertex2f(800, 600);
    glVertex2f(0, 600);
    glEnd();
    drawMenu(1.0f);
    frame.grab();

    expectColour(frame.at(646, 580), 255, 255, 255);
    expectColour(frame.at(646, 590), 255, 255, 255);
    int outline = toByte(0.2f);
    // One probe on each side of the outline: left, right, top and bottom.
    expectColour(frame.at(641, 585), outline, outline, outline, 6);
    expectColour(frame.at(795, 585), outline, outline, outline, 6);
    expectColour(frame.at(720, 574), outline, outline, outline, 6);
    expectColour(frame.at(720, 595), outline, outline, outline, 6);
    // The box keeps inside the outline, so the dark pixels counted are those of the label.
    EXPECT_GT(frame.countDarker(656, 578, 790, 593, 120), 20);
}

// Returns the rightmost column from x0 to x1, both included, that holds a dark pixel between y0
// and y1, or -1 when there is none.
static int lastInkedColumn(const Frame& f, int x0, int x1, int y0, int y1)
{
    int last = -1;
    for (int x = x0; x <= x1; x++) {
        if (f.countDarker(x, y0, x, y1, 120) > 0) last = x;
    }
    return last;
}

// The figure is cut to a whole percent: 8 / 65 is 12.3 %. The text starts at the same place each
// time, so a longer figure moves its right end.
TEST_F(MenuDrawTest, TotalProgressGrowsWithTheFigure)
{
    // " Total Progress: 0%", then 8 of 65 triangles: "12%", then "100%":
    // the same words, one digit longer each time.
    int ends[3];
    for (int step = 0; step < 3; step++) {
        SCOPED_TRACE(step);
        freshGame();
        if (step == 1) gStages[7].bestCollected = 8;
        if (step == 2) completeEveryStage();
        beginFrame();
        drawMenu(1.0f);
        frame.grab();
        EXPECT_GT(frame.countDarker(20, 577, 300, 593, 120), 50);
        ends[step] = lastInkedColumn(frame, 20, 300, 577, 593);
    }
    // Also rules out the -1 of an empty box, which would make the comparisons below meaningless.
    EXPECT_GT(ends[0], 100);
    EXPECT_GT(ends[1], ends[0] + 3);
    EXPECT_GT(ends[2], ends[1] + 3);
}

// A negative alpha must look the same as zero. The menu is compared with the grid drawn alone,
// leaving out the boxes of the title and the stage number, which do not fade.
TEST_F(MenuDrawTest, FadedOutLeavesOnlyTheTitleAndTheStageNumber)
{
    for (float alpha : {0.0f, -1.78f}) {
        SCOPED_TRACE(alpha);
        gNowTicks = 4321;
        beginFrame();
        drawMenu(alpha);
        frame.grab();

        Frame grid;
        // The grid circles with the ticks, so the reference must use the same tick count and
        // formula as the menu; at 4321 the offsets are about 361 and -242.
        double a = gNowTicks * 0.0005;
        beginFrame();
        drawBackgroundGrid((float)(435.0 * std::sin(a)), (float)(435.0 * std::cos(a)), true, alpha);
        grid.grab();

        auto inTitle = [](int x, int y) { return x >= 200 && x <= 600 && y >= 40 && y <= 85; };
        auto inStage = [](int x, int y) { return x >= 300 && x <= 500 && y >= 300 && y <= 345; };
        int changed = 0;
        for (int y = 0; y < 600; y++) {
            for (int x = 0; x < 800; x++) {
                if (inTitle(x, y) || inStage(x, y)) continue;
                Rgb p = frame.at(x, y), q = grid.at(x, y);
                // Counts a pixel once if a channel is off by more than 2 levels.
                changed += std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2;
            }
        }
        EXPECT_EQ(changed, 0);
        EXPECT_GT(frame.countDarker(200, 40, 600, 85, 40), 50);
        EXPECT_GT(frame.countDarker(300, 300, 500, 345, 40), 30);
    }
}

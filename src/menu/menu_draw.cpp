#include "menu/menu_draw.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>

#include "services/clock.h"
#include "services/gl_state.h"
#include "services/text.h"
// The menu draws the same background grid as the game, in its own look.
#include "game/background.h"
#include "menu/stages.h"

const double kMenuTurnRate = 0.0005;     // radians per ms of the shared turning
const double kPulseRate = 0.0025;        // radians per ms of the selected stage's pulse
const double kGridDriftRadius = 435.0;   // px
const float kStageRadius = 25.0f;        // px
const float kRowRadius = 10.0f;          // px, the selected stage's triangle row
const float kRowY = 400.0f;
const float kHighlightScale = 0.0028571428f;  // 1 / 350 ms
const float kFlashScale = 0.004f;             // 1 / 250 ms
const float kRingGrey = 0.7f;
const float kCollectedGrey = 0.65f;
const float kButtonGrey = 0.2f;

// Every pentagon of the picture turns with one shared angle, so the
// corner directions are worked out once per frame.
class PentagonShape {
public:
    float sinK[5];
    float cosK[5];

    explicit PentagonShape(double angle)
    {
        const double phi[5] = {0.0, 1.2566, 2.5132, 3.7698002, 5.0264};
        for (int k = 0; k < 5; k++) {
            sinK[k] = (float)std::sin(angle + phi[k]);
            cosK[k] = (float)std::cos(angle + phi[k]);
        }
    }

    // Filled (GL_TRIANGLE_FAN) or outlined (GL_LINE_STRIP), both through
    // the five corners and back to the first.
    void draw(GLenum mode, float cx, float cy, float r) const
    {
        glBegin(mode);
        for (int k = 0; k <= 5; k++) glVertex2f(cx + r * sinK[k % 5], cy + r * cosK[k % 5]);
        glEnd();
    }
};

static float stageCentreX(const StageRecord& s)
{
    return (float)(s.x + s.w / 2);
}

static float stageCentreY(const StageRecord& s)
{
    return (float)(s.y + s.h / 2);
}

// The ring stays open between the last stage and the first.
static void drawRingLines(float alpha)
{
    glColor4f(kRingGrey, kRingGrey, kRingGrey, alpha);
    glBegin(GL_LINES);
    for (int i = 1; i < kStageCount; i++) {
        glVertex2f(stageCentreX(gStages[i - 1]), stageCentreY(gStages[i - 1]));
        glVertex2f(stageCentreX(gStages[i]), stageCentreY(gStages[i]));
    }
    glEnd();
}

// The selected stage pulses; one that has just lost a pointer selection
// shrinks back to its rest size as its highlight timer runs out.
static float stageRadius(int i)
{
    const StageRecord& s = gStages[i];
    if (i != gSelectedStage && s.highlightTimer < 0) return kStageRadius;
    float k = s.highlightTimer < 0 ? 1.0f : s.highlightTimer * kHighlightScale;
    float pulse = (float)(std::cos((double)gNowTicks * kPulseRate) + 1.95);
    return k * pulse * 15.0f + kStageRadius;
}

// A stage greys with the share of its triangles collected at best.
static void drawStages(const PentagonShape& shape, float alpha)
{
    for (int i = 0; i < kStageCount; i++) {
        const StageRecord& s = gStages[i];
        float r = stageRadius(i);
        float g = 1.0f - ((float)s.bestCollected / (float)s.triangleCount) * alpha * 0.35f;
        float cx = stageCentreX(s), cy = stageCentreY(s);
        glColor4f(g, g, g, alpha);
        shape.draw(GL_TRIANGLE_FAN, cx, cy, r);
        glColor4f(0.0f, 0.0f, 0.0f, alpha);
        shape.draw(GL_LINE_STRIP, cx, cy, r);
    }
}

// One small pentagon per triangle of the selected stage, filled for the
// best number collected. It fades in after the pointer picks a stage.
static void drawTriangleRow(const PentagonShape& shape, float alpha)
{
    const StageRecord& s = gStages[gSelectedStage];
    int n = s.triangleCount;
    float x0 = 400.0f, spacing = 0.0f;
    if (n > 1) {
        x0 = 200.0f;
        spacing = (float)(400 / (n - 1));
    }
    float f = (1.0f - gStageFlashTimer * kFlashScale) * alpha;

    setLineWidth(1.0f);
    for (int k = 0; k < n; k++) {
        float cx = x0 + k * spacing;
        if (k < s.bestCollected) {
            glColor4f(kCollectedGrey, kCollectedGrey, kCollectedGrey, f);
            shape.draw(GL_TRIANGLE_FAN, cx, kRowY, kRowRadius);
        }
        glColor4f(0.0f, 0.0f, 0.0f, f);
        shape.draw(GL_LINE_STRIP, cx, kRowY, kRowRadius);
    }
    setLineWidth(3.0f);
}

// The quad is exactly the area the pointer treats as the button.
static void drawRandomLevelButton(float alpha)
{
    const float x0 = kRandomButton.left, y0 = kRandomButton.top;
    const float x1 = kRandomButton.right, y1 = kRandomButton.bottom;
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();

    glColor4f(kButtonGrey, kButtonGrey, kButtonGrey, alpha);
    glBegin(GL_LINE_STRIP);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glVertex2f(x0, y0);
    glEnd();
    drawTextSmall(" Click for [R]andom Level", 656, 589);
}

// The share of all stage triangles ever collected, in whole per cent. It
// is drawn in the button's grey, which is still current.
static void drawTotalProgress()
{
    int best = 0, count = 0;
    for (int i = 0; i < kStageCount; i++) {
        best += gStages[i].bestCollected;
        count += gStages[i].triangleCount;
    }
    int progress = count > 0 ? best * 100 / count : 0;
    char text[64];
    snprintf(text, sizeof text, " Total Progress: %d%%", progress);
    drawTextSmall(text, 20, 589);
}

void drawMenu(float alpha)
{
    double angle = (double)gNowTicks * kMenuTurnRate;
    PentagonShape shape(angle);

    drawBackgroundGrid((float)(kGridDriftRadius * std::sin(angle)),
                       (float)(kGridDriftRadius * std::cos(angle)), true, alpha);
    drawRingLines(alpha);
    drawStages(shape, alpha);

    // The title and the stage number stay opaque whatever the fade. The
    // alpha is given, since some Mesa drivers keep a stale one otherwise.
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    drawTextLargeCentered("D I D O Z E D U R", 400, 75);
    char stageText[32];
    snprintf(stageText, sizeof stageText, "Stage %d", gSelectedStage + 1);
    drawTextLargeCentered(stageText, 400, 335);

    drawTriangleRow(shape, alpha);
    drawRandomLevelButton(alpha);
    drawTotalProgress();
}

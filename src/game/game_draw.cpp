#include "game/game_draw.h"

#include <GL/gl.h>
#include <cmath>

#include "services/clock.h"
#include "services/gl_state.h"
#include "services/text.h"
#include "game/camera.h"
#include "game/controller.h"
#include "game/sparks.h"
#include "game/track.h"
#include "game/triangles.h"
#include "game/vehicle.h"
#include "game/background.h"

class TextLine {
public:
    const char* text;
    int x;
    int y;
};

const TextLine kIntroTitle = {"INTRODUCTION", 100, 70};

const TextLine kIntroLines[] = {
    {"USE YOUR GLIDONAUT TO COLLECT THE TRIANGLES FROM THE LEVEL", 100, 130},
    {"First you will create the level - then play it.", 100, 150},
    {"BUILD MODE", 100, 200},
    {"Build the ground by placing lines. Waving red-blue line", 100, 220},
    {"shows the direction where next one will be added.", 100, 240},
    {"GAME MODE", 100, 300},
    {"Play the level. Navigate or let your glidonaut", 100, 320},
    {"navigate through the level you built and collect", 100, 340},
    {"all triangles from the level.", 100, 360},
    {"Red-Black arrows show you the direction and distance of the next triangle.", 100, 420},
    {"Controls for each mode are listed on the topleft corner of the screen.", 100, 440},
    {"Press SPACE to START when ready.", 100, 470},
};

const TextLine kBuildHints[] = {
    {"BUILD MODE", 10, 33},
    {"Press SPACE to place piece of track", 14, 45},
    {"Press ENTER to play the level", 14, 55},
    {"Press R to restart track construction", 14, 65},
};

const TextLine kDriveHints[] = {
    {"GAME MODE", 10, 33},
    {"Press SPACE to jump high", 14, 45},
    {"Press R save score and restart drive", 14, 55},
    {"Press ESC to save and go to menu", 14, 65},
};

const char* const kDoneMessage = "You are done here. Press ESC to save and return to menu.";

const float kArrowReach = 800.0f;           // px; farther triangles get the shortest arrow
const float kArrowReachScale = 0.00125f;    // 1 / kArrowReach
const float kMarkerRowStart = 30.0f;        // px, centre of the first marker
const float kMarkerRowLength = 740.0f;      // px from the first marker to the last
const float kMarkerRowY = 580.0f;
const float kMarkerRadius = 8.0f;

template <int N>
static void drawSmallLines(const TextLine (&lines)[N])
{
    for (int i = 0; i < N; i++) drawTextSmall(lines[i].text, lines[i].x, lines[i].y);
}

void drawScreenQuad()
{
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(800.0f, 0.0f);
    glVertex2f(800.0f, 600.0f);
    glVertex2f(0.0f, 600.0f);
    glEnd();
}

// The introduction page lies over the new level under a white veil, so the
// player sees what is waiting behind the texts.
static void drawIntroPage()
{
    glColor4f(1.0f, 1.0f, 1.0f, 0.7f);
    drawScreenQuad();
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    drawTextLarge(kIntroTitle.text, kIntroTitle.x, kIntroTitle.y);
    drawSmallLines(kIntroLines);
}

void drawGame()
{
    drawBackgroundGrid(0.0f, 0.0f, false, 1.0f);

    if (gPhase == Drive) {
        gTrack->draw();
        gVehicle->draw();
        gTriangles->draw();
        gSparks->draw();
        drawHud();
        drawSmallLines(kDriveHints);
        return;
    }

    gTrack->draw();
    gTrack->drawCursor();
    gVehicle->draw();
    gTriangles->draw();
    drawTrackBudget();
    if (gPhase == Intro) {
        drawIntroPage();
    } else {
        drawSmallLines(kBuildHints);
    }
}

// One thin bar for every point the track can still take, along the top
// edge; each placed piece takes away the rightmost one. The bars lie a
// fraction of a pixel apart: scaled to a screen as they are, some would
// cover one pixel more than the others (at 1920 x 1080, 197 bars of two
// pixels and 50 of one), so each is snapped to whole pixels of the
// framebuffer, all of one width.
void drawTrackBudget()
{
    int n = (kTrackCapacity - 1) - gTrack->lastIndex;
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    for (int i = 0; i < n; i++) {
        float left, right;
        snapAcross(1.0f + kBudgetBarPitch * (float)i, 1.0f, left, right);
        glVertex2f(left, 1.0f);
        glVertex2f(right, 1.0f);
        glVertex2f(right, 6.0f);
        glVertex2f(left, 6.0f);
    }
    glEnd();
    // In the intro and the build the HUD is drawn on top of the bar, from here.
    drawHud();
}

static Vec2 clampToScreen(Vec2 p)
{
    if (p.x < 0.0f) p.x = 0.0f;
    if (p.x > 800.0f) p.x = 800.0f;
    if (p.y < 0.0f) p.y = 0.0f;
    if (p.y > 600.0f) p.y = 600.0f;
    return p;
}

// An arrow from the reference point towards a triangle: its tip sits on
// the triangle when it is near, else at the arrow's reach, held on the
// screen; near triangles get the longer shafts.
static void drawArrow(Vec2 from, Vec2 to, Vec2 camera)
{
    Vec2 d = to - from;
    float dist = d.length();
    Vec2 u = d / dist;
    float s = dist > kArrowReach ? 1.0f : dist * kArrowReachScale;
    Vec2 tip = clampToScreen(from + u * kArrowReach * s - camera);
    float len = (1.0f - s) * 25.0f + 20.0f;
    Vec2 tail = tip - u * len;
    Vec2 side(u.y, -u.x);
    Vec2 barb1 = tip - u * 10.0f + side * 7.0f;
    Vec2 barb2 = tip - u * 10.0f - side * 7.0f;

    glBegin(GL_LINES);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glVertex2f(tip.x, tip.y);
    glColor4f(0.1f, 0.0f, 0.0f, 1.0f);
    glVertex2f(tail.x, tail.y);
    glVertex2f(tip.x, tip.y);
    glVertex2f(barb1.x, barb1.y);
    glVertex2f(tip.x, tip.y);
    glVertex2f(barb2.x, barb2.y);
    glEnd();
}

static void drawMarker(float cx, float cy, const Vec2 (&corners)[3])
{
    glBegin(GL_LINE_STRIP);
    for (int c = 0; c <= 3; c++) glVertex2f(cx + corners[c % 3].x, cy + corners[c % 3].y);
    glEnd();
}

// One spinning marker per triangle to collect along the bottom edge. The
// row keeps its spacing as triangles go, so the rightmost one disappears.
// With a single triangle there is nothing to space: its marker stays at
// the start of the row.
static int drawMarkers()
{
    double theta = (double)gNowTicks * 0.002 + 50.0;
    const double phi[3] = {0.0, 2.0943949, 4.1887898};
    Vec2 corners[3];
    for (int c = 0; c < 3; c++) {
        corners[c] = Vec2((float)(kMarkerRadius * std::sin(theta + phi[c])),
                          (float)(kMarkerRadius * std::cos(theta + phi[c])));
    }

    int total = gTriangles->total;
    float spacing = total > 1 ? kMarkerRowLength / (float)(total - 1) : 0.0f;
    int m = gPhase == Build ? total : gTriangles->remaining;

    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    for (int k = 0; k < m; k++) drawMarker(kMarkerRowStart + k * spacing, kMarkerRowY, corners);
    return m;
}

void drawHud()
{
    // While building, the arrows measure from the end of the track, where
    // the next piece will go; otherwise from the vehicle.
    Vec2 reference = gPhase == Build ? gTrack->lastPoint() : gVehicle->position;
    Vec2 camera = gCamera->position;
    for (int i = 0; i < kTriangleSlots; i++) {
        const Triangle& t = gTriangles->slots[i];
        if (t.kind == kTriangleKind) drawArrow(reference, Vec2(t.x, t.y), camera);
    }

    int m = drawMarkers();

    // Opaque colours are given with all four components here as everywhere
    // in the game screen: after colours with an alpha given inside
    // glBegin/glEnd, some Mesa drivers let a later glColor3f keep the old
    // alpha, and the HUD came out grey.
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    if (m == 0 && gPhase != Intro) drawTextSmall(kDoneMessage, 260, 360);
}

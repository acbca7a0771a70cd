#include "game/track.h"

#include <GL/gl.h>
#include <cmath>
#include <algorithm>
#include <utility>

#include "services/clock.h"
#include "services/gl_state.h"
#include "game/camera.h"
#include "geom/view.h"

Track* gTrack = nullptr;

// Every level starts on the same ground: a tall wall on the left, so the
// vehicle cannot fall off backwards, and a short floor sloping down to the
// right, where the player attaches the first piece.
static const Vec2 kInitialPoints[] = {Vec2(-40.0f, -700.0f), Vec2(-40.0f, 0.0f), Vec2(100.0f, 40.0f)};
const float kInitialHeading = 1.57079f;   // just below a quarter turn: to the right

Track::Track() : lastIndex(-1), points(new Vec2[kTrackCapacity]), heading(0.0f), contactNormal()
{
    for (const Vec2& p : kInitialPoints) addPoint(p);
    contactNormal = Vec2();
    heading = kInitialHeading;
}

Track::~Track()
{
    delete[] points;
}

bool Track::addPoint(Vec2 p)
{
    if (lastIndex + 1 >= kTrackCapacity) return false;
    lastIndex++;
    points[lastIndex] = p;
    return true;
}

Vec2 Track::lastPoint() const
{
    if (lastIndex < 0) return Vec2();
    return points[lastIndex];
}

// The swing comes from the global clock, not from the start of the phase,
// so every call within one frame gives the same point. Committing keeps the
// swing's offset: the next piece swings around the one just placed.
Vec2 Track::cursorPoint(bool commit)
{
    double angle = heading + kCursorSwing * std::sin(gNowTicks * kCursorRate);
    Vec2 direction((float)std::sin(angle), (float)std::cos(angle));
    Vec2 result = lastPoint() + direction * kPieceLength;
    if (commit) heading = (float)angle;
    return result;
}

// The four offset copies that give a line its soft halo.
static const Vec2 kHaloOffsets[] = {Vec2(0.0f, 3.0f), Vec2(0.0f, -3.0f), Vec2(3.0f, 0.0f), Vec2(-3.0f, 0.0f)};

// How far past the screen's top or bottom edge a piece may lie and still
// touch the screen: its halo's offset, half its width and the smoothing.
const float kCullMargin = 6.0f;

// Whether a piece, its ends given left one first, can show on the screen.
// Across, a piece is drawn when it spans any column of the screen.
static bool pieceOnScreen(Vec2 a, Vec2 b)
{
    if (a.x > (float)gView.w || b.x < 0.0f) return false;
    float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    return bottom >= -kCullMargin && top <= (float)gView.h + kCullMargin;
}

// A piece's ends relative to the camera, the left one first.
static void pieceEnds(const Vec2* points, int i, Vec2 camera, Vec2& a, Vec2& b)
{
    a = points[i - 1] - camera;
    b = points[i] - camera;
    if (a.x > b.x) std::swap(a, b);
}

// Every piece on the screen in two draws, whatever the track's length,
// since the software renderer pays for each draw and each change of state:
// one of all their lines (each piece's line and its four halo copies, in
// the order of the pieces) and one of all their joints, 2 px points. Where
// the track runs over itself, a later piece's lines lie under an earlier
// piece's joint. The point size is put back to 1 px, which the sparks and
// everything after expect.
void Track::draw() const
{
    Vec2 camera = cameraOffset();
    Vec2 a, b;
    glBegin(GL_LINES);
    for (int i = 1; i <= lastIndex; i++) {
        pieceEnds(points, i, camera, a, b);
        if (!pieceOnScreen(a, b)) continue;
        glColor4f(0.96f, 0.0f, 0.4f, 0.35f);
        glVertex2f(a.x, a.y);
        glVertex2f(b.x, b.y);
        glColor4f(0.96f, 0.0f, 0.4f, 0.15f);
        for (const Vec2& o : kHaloOffsets) {
            glVertex2f(a.x + o.x, a.y + o.y);
            glVertex2f(b.x + o.x, b.y + o.y);
        }
    }
    glEnd();

    setPointSize(2.0f);
    glColor4f(0.66f, 0.0f, 0.24f, 1.0f);
    glBegin(GL_POINTS);
    for (int i = 1; i <= lastIndex; i++) {
        pieceEnds(points, i, camera, a, b);
        if (!pieceOnScreen(a, b)) continue;
        glVertex2f(a.x, a.y);
        glVertex2f(b.x, b.y);
    }
    glEnd();
    setPointSize(1.0f);
}

// The cursor shades from red at the end of the track to blue at its tip;
// its halo lines all meet in the tip.
void Track::drawCursor()
{
    Vec2 camera = cameraOffset();
    Vec2 tip = cursorPoint(false) - camera;
    Vec2 base = lastPoint() - camera;

    glBegin(GL_LINES);
    glColor4f(0.96f, 0.0f, 0.4f, 0.35f);
    glVertex2f(base.x, base.y);
    glColor4f(0.0f, 0.0f, 1.0f, 0.35f);
    glVertex2f(tip.x, tip.y);
    for (const Vec2& o : kHaloOffsets) {
        glColor4f(0.96f, 0.0f, 0.4f, 0.15f);
        glVertex2f(base.x + o.x, base.y + o.y);
        glColor4f(0.0f, 0.0f, 1.0f, 0.35f);
        glVertex2f(tip.x, tip.y);
    }
    glEnd();
}

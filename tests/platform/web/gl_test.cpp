#include <gtest/gtest.h>

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/web/gl.h"
#include "platform/platform.h"

// The browser's GL layer, built for the desktop against a WebGL end that
// records what it is given: the triangles of each draw, the clears and the
// bitmaps uploaded to the atlas.
namespace {

class Recorded {
public:
    std::vector<std::vector<float>> draws;
    int clears = 0;
    int uploads = 0;
};

Recorded gRecorded;

}  // namespace

extern "C" {
int webglCreate(int, int, int, int, int, int, int, int)
{
    return 1;
}
int webglLost(void)
{
    return 0;
}
void webglDraw(const float* vertices, int floatCount)
{
    gRecorded.draws.emplace_back(vertices, vertices + floatCount);
}
void webglClear(float, float, float, float)
{
    gRecorded.clears++;
}
void webglColorMask(int, int, int, int)
{
}
void webglBlend(int)
{
}
void webglBlendFunc(int, int)
{
}
void webglAtlasUpload(int, int, int, int, const unsigned char*)
{
    gRecorded.uploads++;
}
void webglAtlasClear(void)
{
}
int webglFollowCanvas(int* size)
{
    size[0] = 800;
    size[1] = 600;
    return 0;
}
int webglSizeSettled(void)
{
    return 1;
}
void webglScissor(int, int, int, int, int)
{
}
}

namespace {

class Vertex {
public:
    float x, y, r, g, b, a, c0, c1, c2, c3, kind;
};

// The game's GL state: the 800 x 600 overlay, blending and smoothing on.
class GlLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gRecorded = Recorded();
        ASSERT_EQ(webGlStart(), GlStarted);
        glViewport(0, 0, 800, 600);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 800.0, 600.0, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_BLEND);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_POINT_SMOOTH);
        glLineWidth(3.0f);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    }

    // Everything drawn since the last call, as vertices.
    std::vector<Vertex> drawn()
    {
        glFinish();
        std::vector<Vertex> out;
        for (const std::vector<float>& d : gRecorded.draws) {
            for (size_t i = 0; i + kFloatsPerVertex <= d.size(); i += kFloatsPerVertex) {
                Vertex v;
                std::copy(d.begin() + i, d.begin() + i + kFloatsPerVertex, &v.x);
                out.push_back(v);
            }
        }
        gRecorded.draws.clear();
        return out;
    }
};

void line(float x0, float y0, float x1, float y1)
{
    glBegin(GL_LINES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glEnd();
}

class Box {
public:
    float left, right, bottom, top;
};

Box boxOf(const std::vector<Vertex>& v)
{
    Box b = {1e9f, -1e9f, 1e9f, -1e9f};
    for (const Vertex& p : v) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}

// A whole frame of primitives reaches WebGL as one draw, not one per
// glBegin, at the latest when the frame is swapped.
TEST_F(GlLayerTest, AFrameIsOneDraw)
{
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    for (int i = 0; i < 100; i++) line(0, (float)i, 800, (float)i);
    glBegin(GL_TRIANGLE_FAN);
    for (int k = 0; k < 6; k++) glVertex2f(400.0f + k, 300.0f + k * k);
    glEnd();
    glFlush();
    glBegin(GL_POINTS);
    glVertex2f(10, 10);
    glEnd();
    EXPECT_TRUE(gRecorded.draws.empty());
    swapWindowBuffers();
    EXPECT_EQ(gRecorded.clears, 1);
    EXPECT_EQ(gRecorded.draws.size(), 1u);
}

// A smooth line of width w is a quad half a pixel longer at each end and
// w / 2 + 1/2 wide on each side, with the distances across and along it
// that give a linear fall-off over the outer pixel; a line of width 1 or
// less gets a half width of 1.
TEST_F(GlLayerTest, SmoothLinesAreWidenedAsMesaWidensThem)
{
    struct Case {
        float width, halfWidth;
    } cases[] = {{3.0f, 2.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {5.0f, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        glLineWidth(c.width);
        line(10, 100, 110, 100);
        std::vector<Vertex> v = drawn();
        ASSERT_EQ(v.size(), 6u);
        Box b = boxOf(v);
        EXPECT_FLOAT_EQ(b.left, 9.5f);
        EXPECT_FLOAT_EQ(b.right, 110.5f);
        EXPECT_FLOAT_EQ(b.bottom, 500.0f - c.halfWidth);   // y up in the window
        EXPECT_FLOAT_EQ(b.top, 500.0f + c.halfWidth);
        for (const Vertex& p : v) {
            EXPECT_EQ(p.kind, (float)CoverEdges);
            EXPECT_FLOAT_EQ(std::abs(p.c0), c.halfWidth);
            EXPECT_FLOAT_EQ(p.c1, c.halfWidth);
            EXPECT_FLOAT_EQ(std::abs(p.c2), 50.5f);
            EXPECT_FLOAT_EQ(p.c3, 50.5f);
        }
    }
}

// Lines are cut to the viewport before they are widened: a line across
// the screen ends at its edges, one crossing the top edge starts there,
// and one wholly beyond an edge draws nothing.
TEST_F(GlLayerTest, LinesAreCutToTheViewport)
{
    line(-100, 300, 900, 300);
    Box across = boxOf(drawn());
    EXPECT_FLOAT_EQ(across.left, -0.5f);
    EXPECT_FLOAT_EQ(across.right, 800.5f);

    line(400, -0.5f, 600, 1.0f);
    Box slanted = boxOf(drawn());
    EXPECT_NEAR(slanted.left, 466.67f - 0.5f, 0.1f);

    line(100, -1.5f, 300, -1.5f);
    line(-1.2f, 100, -1.2f, 200);
    EXPECT_TRUE(drawn().empty());
}

// Colours reach WebGL clamped, as fixed-function GL clamps them, so a
// fade value below zero draws transparent, not a negative colour.
TEST_F(GlLayerTest, ColoursAreClamped)
{
    glColor4f(2.0f, -1.0f, 0.5f, -0.7f);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 0);
    glVertex2f(10, 0);
    glVertex2f(0, 10);
    glEnd();
    for (const Vertex& p : drawn()) {
        EXPECT_EQ(p.r, 1.0f);
        EXPECT_EQ(p.g, 0.0f);
        EXPECT_EQ(p.b, 0.5f);
        EXPECT_EQ(p.a, 0.0f);
    }
}

// A smooth point is a square of radius 1 up to a size of 2 and of half its
// size above; a point whose centre is off the screen is not drawn.
TEST_F(GlLayerTest, SmoothPointsAndTheirRadius)
{
    struct Case {
        float size, radius;
    } cases[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {4.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        glPointSize(c.size);
        glBegin(GL_POINTS);
        glVertex2f(50.5f, 60.5f);
        glVertex2f(-3.0f, 60.0f);
        glEnd();
        std::vector<Vertex> v = drawn();
        ASSERT_EQ(v.size(), 6u);
        Box b = boxOf(v);
        EXPECT_FLOAT_EQ(b.left, 50.5f - c.radius);
        EXPECT_FLOAT_EQ(b.right, 50.5f + c.radius);
        for (const Vertex& p : v) EXPECT_EQ(p.kind, (float)CoverDisc);
    }
}

// A bitmap lies on whole pixels from the raster position less its origin,
// a raster position a hair below a pixel counting as that pixel (the
// projection puts y = 320 at 279.99997), and moves the raster position on
// by its advance; from a raster position off the screen nothing is drawn.
TEST_F(GlLayerTest, BitmapsLieOnWholePixels)
{
    const GLubyte bits[2 * 4] = {0xff, 0, 0, 0, 0x81, 0, 0, 0};
    glRasterPos2i(100, 320);
    glBitmap(8, 2, 0.0f, 0.0f, 9.0f, 0.0f, bits);
    glBitmap(8, 2, 1.0f, 0.0f, 9.0f, 0.0f, bits);
    std::vector<Vertex> v = drawn();
    ASSERT_EQ(v.size(), 12u);
    Box first = boxOf(std::vector<Vertex>(v.begin(), v.begin() + 6));
    Box second = boxOf(std::vector<Vertex>(v.begin() + 6, v.end()));
    EXPECT_EQ(first.left, 100.0f);
    EXPECT_EQ(first.bottom, 280.0f);
    EXPECT_EQ(first.top, 282.0f);
    EXPECT_EQ(second.left, 108.0f);
    for (const Vertex& p : v) EXPECT_EQ(p.kind, (float)CoverBitmap);
    EXPECT_EQ(gRecorded.uploads, 1);   // the same bits twice: one upload

    glRasterPos2i(-5, 100);
    glBitmap(8, 2, 0.0f, 0.0f, 9.0f, 0.0f, bits);
    glBitmap(8, 2, 0.0f, 0.0f, 9.0f, 0.0f, bits);
    EXPECT_TRUE(drawn().empty());

    // A context the browser gave back after losing it has an empty atlas:
    // the same bits are uploaded again when they are next drawn, once.
    resendWebGlState();
    glRasterPos2i(100, 320);
    glBitmap(8, 2, 0.0f, 0.0f, 9.0f, 0.0f, bits);
    glBitmap(8, 2, 0.0f, 0.0f, 9.0f, 0.0f, bits);
    EXPECT_EQ(drawn().size(), 12u);
    EXPECT_EQ(gRecorded.uploads, 2);
}

// The glyph lists hold their bitmaps without drawing them; called with a
// list base, one list per byte, they draw in turn, each moving the pen.
TEST_F(GlLayerTest, DisplayListsReplayTheirBitmaps)
{
    const GLubyte a[1] = {0x80}, b[2] = {0xc0, 0xc0};
    GLuint base = glGenLists(2);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glNewList(base, GL_COMPILE);
    glBitmap(1, 1, 0.0f, 0.0f, 3.0f, 0.0f, a);
    glEndList();
    glNewList(base + 1, GL_COMPILE);
    glBitmap(2, 2, 0.0f, 0.0f, 5.0f, 0.0f, b);
    glEndList();
    EXPECT_TRUE(drawn().empty());

    glRasterPos2i(10, 300);
    glListBase(base - 'a');
    glCallLists(3, GL_UNSIGNED_BYTE, "aba");
    std::vector<Vertex> v = drawn();
    ASSERT_EQ(v.size(), 18u);
    EXPECT_EQ(boxOf(std::vector<Vertex>(v.begin(), v.begin() + 6)).left, 10.0f);
    EXPECT_EQ(boxOf(std::vector<Vertex>(v.begin() + 6, v.begin() + 12)).left, 13.0f);
    EXPECT_EQ(boxOf(std::vector<Vertex>(v.begin() + 12, v.end())).left, 18.0f);
}

}  // namespace

/*
 * Drawing tests go through here in two halves: DrawTest resets the game to an empty scene and
 * beginFrame prepares GL, then, after the test has drawn, Frame copies the window's pixels and
 * measures them. Frame's measuring methods read the copy made by grab, not the window, so grab
 * must run after drawing and before them. They all reach it through at, which turns top-left
 * coordinates into GL's row order.
 */
#include "draw_pixels.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

#include "app/screens.h"
#include "services/text.h"
#include "services/gl_state.h"
#include "game/camera.h"
#include "game/controller.h"
#include "game/triangles.h"
#include "geom/view.h"
#include "menu/stages.h"
#include "fresh_game.h"

const int kWidth = kScreenWidth;
const int kHeight = kScreenHeight;

void Frame::grab()
{
    glFinish();
    rgba.assign(kWidth * kHeight * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

// GL keeps the bottom row first.
Rgb Frame::at(int x, int y) const
{
    Rgb c;
    // A default Rgb stands for pixels outside the frame, so a box may reach past the edge without
    // reading outside rgba.
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return c;
    size_t i = ((size_t)(kHeight - 1 - y) * kWidth + x) * 4;
    c.r = rgba[i];
    c.g = rgba[i + 1];
    c.b = rgba[i + 2];
    return c;
}

bool Frame::darker(int x, int y, int level) const
{
    Rgb c = at(x, y);
    return c.r < level && c.g < level && c.b < level;
}

int Frame::countDarker(int x0, int y0, int x1, int y1, int level) const
{
    int n = 0;
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) n += darker(x, y, level);
    }
    return n;
}

// Pixel x covers x to x + 1, and i ends one past the run. With origin 100 and entries 4 to 6 dark,
// first is 4 and i is 7, giving 105.5, the middle of pixel 105.
static std::vector<float> runCentres(const std::vector<bool>& dark, int origin)
{
    std::vector<float> centres;
    int n = (int)dark.size();
    for (int i = 0; i < n;) {
        if (!dark[i]) {
            i++;
            continue;
        }
        int first = i;
        while (i < n && dark[i]) i++;
        centres.push_back(origin + (first + i) * 0.5f);
    }
    return centres;
}

std::vector<float> Frame::runCentresAlongRow(int y, int x0, int x1, int level) const
{
    std::vector<bool> dark;
    for (int x = x0; x <= x1; x++) dark.push_back(darker(x, y, level));
    return runCentres(dark, x0);
}

std::vector<float> Frame::runCentresAlongColumn(int x, int y0, int y1, int level) const
{
    std::vector<bool> dark;
    for (int y = y0; y <= y1; y++) dark.push_back(darker(x, y, level));
    return runCentres(dark, y0);
}

std::vector<float> Frame::inkGroupCentres(int x0, int y0, int x1, int y1, int level,
                                          int minGap) const
{
    std::vector<float> centres;
    double sum = 0.0, weight = 0.0;
    // A group is closed when gap, already incremented, equals minGap, so minGap must be at least
    // 1. The loop runs minGap empty columns past x1 to close a group touching that edge.
    int gap = minGap;
    for (int x = x0; x <= x1 + minGap; x++) {
        int ink = x <= x1 ? countDarker(x, y0, x, y1, level) : 0;
        if (ink == 0) {
            gap++;
            if (gap == minGap && weight > 0.0) {
                centres.push_back((float)(sum / weight));
                sum = weight = 0.0;
            }
            continue;
        }
        gap = 0;
        sum += (x + 0.5) * ink;
        weight += ink;
    }
    return centres;
}

float Frame::inkCentreY(int x0, int y0, int x1, int y1, int level) const
{
    double sum = 0.0, weight = 0.0;
    for (int y = y0; y <= y1; y++) {
        int ink = countDarker(x0, y, x1, y, level);
        sum += (y + 0.5) * ink;
        weight += ink;
    }
    // NAN makes an EXPECT_NEAR on a box without ink fail.
    return weight > 0.0 ? (float)(sum / weight) : NAN;
}

Rgb Frame::darkestAlongRow(int y, int x0, int x1) const
{
    Rgb best = at(x0, y);
    for (int x = x0 + 1; x <= x1; x++) {
        Rgb c = at(x, y);
        if (c.r < best.r) best = c;
    }
    return best;
}

void beginFrame()
{
    glLineWidth(3.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
}

int toByte(float v)
{
    // Clamped before scaling; 0.5 gives 127.5, which rounds to 128.
    return (int)std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f);
}

void expectColour(const Rgb& got, int r, int g, int b, int tolerance)
{
    EXPECT_NEAR(got.r, r, tolerance);
    EXPECT_NEAR(got.g, g, tolerance);
    EXPECT_NEAR(got.b, b, tolerance);
}

void DrawTest::SetUp()
{
    freshGame();
    gPhase = Build;
    gCamera->position = Vec2(kFarAway, kFarAway);
    clearTriangles();
    beginFrame();
}

void DrawTest::clearTriangles()
{
    for (int i = 0; i < kTriangleSlots; i++) gTriangles->slots[i] = Triangle();
    gTriangles->total = 0;
    gTriangles->remaining = 0;
}

// Writes the slot alone; total and remaining keep their values.
void DrawTest::placeTriangle(int slot, float x, float y)
{
    gTriangles->slots[slot] = makeTriangle(x, y);
}

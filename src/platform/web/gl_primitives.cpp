#include <GL/gl.h>
#include <cmath>

#include "platform/web/gl_layer.h"

// Lines and points as the desktop's software renderer makes them, so that
// the picture matches its picture: a line is cut to the viewport, then
// becomes a quad half a pixel longer at each end and half its width plus
// half a pixel wide on each side, whose coverage falls off linearly over
// the outer pixel across and along it; a point becomes a square of radius
// 1 (half its size above 2 pixels) whose fragments inside the unit circle
// are drawn. Filled primitives become plain triangles.

// The quad of one smooth line from a to b, with the distances across and
// along it that the shader turns into coverage.
static void smoothLine(const GlVertex& a, const GlVertex& b)
{
    float halfWidth = gGl.lineWidth <= 1.0f ? 1.0f : 0.5f * gGl.lineWidth + 0.5f;
    float dx = b.x - a.x, dy = b.y - a.y;
    float length = sqrtf(dx * dx + dy * dy);
    float c = length > 0.0f ? dx / length : 1.0f, s = length > 0.0f ? dy / length : 0.0f;
    float halfLength = 0.5f * length;
    // A line shorter than a pixel fades out with its length rather than
    // keeping half its strength.
    halfLength = halfLength < 0.5f ? 2.0f * halfLength : halfLength + 0.5f;
    const float tl = 0.5f, tw = halfWidth;
    const float ca[4] = {a.r, a.g, a.b, a.a}, cb[4] = {b.r, b.g, b.b, b.a};

    float x0 = a.x + (-tl * c - tw * s), y0 = a.y + (-tl * s + tw * c);
    float x1 = a.x + (-tl * c + tw * s), y1 = a.y + (-tl * s - tw * c);
    float x2 = b.x + (tl * c - tw * s), y2 = b.y + (tl * s + tw * c);
    float x3 = b.x + (tl * c + tw * s), y3 = b.y + (tl * s - tw * c);
    const float hw = halfWidth, hl = halfLength;

    batchVertex(x2, y2, cb, -hw, hw, hl, hl, CoverEdges);
    batchVertex(x1, y1, ca, hw, hw, -hl, hl, CoverEdges);
    batchVertex(x0, y0, ca, -hw, hw, -hl, hl, CoverEdges);
    batchVertex(x3, y3, cb, hw, hw, hl, hl, CoverEdges);
    batchVertex(x1, y1, ca, hw, hw, -hl, hl, CoverEdges);
    batchVertex(x2, y2, cb, -hw, hw, hl, hl, CoverEdges);
}

// Without smoothing: a plain quad of the line's width.
static void plainLine(const GlVertex& a, const GlVertex& b)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    float length = sqrtf(dx * dx + dy * dy);
    if (length == 0.0f) return;
    float half = (gGl.lineWidth < 1.0f ? 1.0f : gGl.lineWidth) * 0.5f;
    float nx = -dy / length * half, ny = dx / length * half;
    GlVertex v0 = a, v1 = a, v2 = b, v3 = b;
    v0.x += nx, v0.y += ny, v1.x -= nx, v1.y -= ny;
    v2.x += nx, v2.y += ny, v3.x -= nx, v3.y -= ny;
    fillTriangle(v0, v1, v2);
    fillTriangle(v2, v1, v3);
}

static GlVertex between(const GlVertex& a, const GlVertex& b, float t)
{
    GlVertex v;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    v.r = a.r + (b.r - a.r) * t;
    v.g = a.g + (b.g - a.g) * t;
    v.b = a.b + (b.b - a.b) * t;
    v.a = a.a + (b.a - a.a) * t;
    return v;
}

// A line is cut to the viewport before it is widened, as the desktop's
// renderer cuts it: a line crossing the edge ends there, and a line just
// beyond the edge leaves no fringe on the screen.
static bool clipToViewport(GlVertex& a, GlVertex& b)
{
    const float x0 = (float)gGl.viewport[0], y0 = (float)gGl.viewport[1];
    const float x1 = x0 + (float)gGl.viewport[2], y1 = y0 + (float)gGl.viewport[3];
    float dx = b.x - a.x, dy = b.y - a.y;
    float enter = 0.0f, leave = 1.0f;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        float t = q[i] / p[i];
        if (p[i] < 0.0f) {
            if (t > leave) return false;
            if (t > enter) enter = t;
        } else {
            if (t < enter) return false;
            if (t < leave) leave = t;
        }
    }
    GlVertex from = a, to = b;
    if (enter > 0.0f) a = between(from, to, enter);
    if (leave < 1.0f) b = between(from, to, leave);
    return true;
}

static void line(GlVertex a, GlVertex b)
{
    if (!clipToViewport(a, b)) return;
    if (gGl.lineSmooth)
        smoothLine(a, b);
    else
        plainLine(a, b);
}

static bool inViewport(const GlVertex& p)
{
    return p.x >= (float)gGl.viewport[0] && p.x <= (float)(gGl.viewport[0] + gGl.viewport[2]) &&
           p.y >= (float)gGl.viewport[1] && p.y <= (float)(gGl.viewport[1] + gGl.viewport[3]);
}

// A point whose centre lies beyond the viewport is not drawn.
static void point(const GlVertex& p)
{
    if (!inViewport(p)) return;
    const float rgba[4] = {p.r, p.g, p.b, p.a};
    if (!gGl.pointSmooth) {
        float h = (gGl.pointSize < 1.0f ? 1.0f : gGl.pointSize) * 0.5f;
        GlVertex v[4] = {p, p, p, p};
        v[0].x -= h, v[0].y -= h, v[1].x += h, v[1].y -= h;
        v[2].x += h, v[2].y += h, v[3].x -= h, v[3].y += h;
        fillTriangle(v[0], v[1], v[2]);
        fillTriangle(v[0], v[2], v[3]);
        return;
    }
    float radius = gGl.pointSize <= 2.0f ? 1.0f : 0.5f * gGl.pointSize;
    float k = 1.0f / radius;
    k = 1.0f - 2.0f * k + k * k;
    const float x0 = p.x - radius, x1 = p.x + radius, y0 = p.y - radius, y1 = p.y + radius;
    batchRect(x0, y0, x1, y1, rgba, -1, -1, 1, 1, k, 1, CoverDisc);
}

// The primitive's vertices into lines, points or triangles.
void emitPrimitive()
{
    const std::vector<GlVertex>& v = gGl.vertices;
    size_t n = v.size();
    switch (gGl.primitive) {
    case GL_POINTS:
        for (const GlVertex& p : v) point(p);
        break;
    case GL_LINES:
        for (size_t i = 0; i + 1 < n; i += 2) line(v[i], v[i + 1]);
        break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        for (size_t i = 0; i + 1 < n; i++) line(v[i], v[i + 1]);
        if (gGl.primitive == GL_LINE_LOOP && n > 2) line(v[n - 1], v[0]);
        break;
    case GL_TRIANGLES:
        for (size_t i = 0; i + 2 < n; i += 3) fillTriangle(v[i], v[i + 1], v[i + 2]);
        break;
    case GL_TRIANGLE_STRIP:
        for (size_t i = 0; i + 2 < n; i++) {
            if (i % 2 == 0)
                fillTriangle(v[i], v[i + 1], v[i + 2]);
            else
                fillTriangle(v[i + 1], v[i], v[i + 2]);
        }
        break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
        for (size_t i = 1; i + 1 < n; i++) fillTriangle(v[0], v[i], v[i + 1]);
        break;
    case GL_QUADS:
        for (size_t i = 0; i + 3 < n; i += 4) {
            fillTriangle(v[i], v[i + 1], v[i + 3]);
            fillTriangle(v[i + 1], v[i + 2], v[i + 3]);
        }
        break;
    case GL_QUAD_STRIP:
        for (size_t i = 0; i + 3 < n; i += 2) {
            fillTriangle(v[i], v[i + 1], v[i + 3]);
            fillTriangle(v[i], v[i + 3], v[i + 2]);
        }
        break;
    default:
        break;
    }
}

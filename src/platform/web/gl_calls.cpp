#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/web/gl.h"
#include "platform/platform.h"

// The OpenGL 1.1 calls the game's drawing makes, under their own names, on
// WebGL. Every primitive is turned into triangles here, in window pixels,
// and collected into one vertex batch that goes to the browser in a few
// draw calls a frame: at a clear, a change of blending or colour mask, and
// at the end of the frame.
//
// Smooth lines and points are made as the desktop's software renderer
// makes them, so that the picture matches its picture: a line becomes a
// quad half a pixel longer at each end and half its width plus half a
// pixel wide on each side, whose coverage falls off linearly over the
// outer pixel across and along it; a point becomes a square of radius 1
// (half its size above 2 pixels) whose fragments inside the unit circle
// are drawn. Bitmaps (the text) are kept in one alpha texture and drawn as
// quads on whole pixels, so their ink is the desktop's to the pixel; a
// picture drawn at another scale takes its texts from the same texture,
// sampled linearly as the desktop's full screen samples them.

const int kMatrixStackDepth = 32;

class Matrix {
public:
    float m[16];

    static Matrix identity()
    {
        Matrix r;
        for (int i = 0; i < 16; i++) r.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        return r;
    }
    // Column-major, as OpenGL keeps them: this * other.
    Matrix times(const Matrix& o) const
    {
        Matrix r;
        for (int c = 0; c < 4; c++)
            for (int row = 0; row < 4; row++) {
                float sum = 0.0f;
                for (int k = 0; k < 4; k++) sum += m[k * 4 + row] * o.m[c * 4 + k];
                r.m[c * 4 + row] = sum;
            }
        return r;
    }
};

class Vertex {
public:
    float x, y;            // window pixels, y up
    float r, g, b, a;      // clamped to 0..1
};

// One bitmap: its bits as OpenGL takes them (most significant first,
// bottom row first), each row packed into whole bytes without padding,
// with their hash, and where it hangs from the raster position.
class StoredBitmap {
public:
    int width = 0, rows = 0;
    float xOrigin = 0, yOrigin = 0, xMove = 0, yMove = 0;
    std::vector<unsigned char> bits;
    uint64_t key = 0;
};

class AtlasPlace {
public:
    int x, y;
    int width, rows;
    bool bordered;                     // with a clear texel all round, for linear samples
    std::vector<unsigned char> bits;   // kept to tell apart two bitmaps of one hash
};

class ListState {
public:
    GLuint base = 0;
};

class WebGl {
public:
    bool ready = false;
    std::vector<float> batch;

    Matrix stacks[2][kMatrixStackDepth];
    int depth[2] = {0, 0};
    int mode = 0;   // 0 modelview, 1 projection
    Matrix product;               // projection times modelview, when not stale
    bool productStale = true;

    GLint viewport[4] = {0, 0, 800, 600};
    float color[4] = {1, 1, 1, 1};
    float lineWidth = 1.0f;
    float pointSize = 1.0f;
    bool lineSmooth = false;
    bool pointSmooth = false;
    bool blend = false;
    GLenum blendSource = GL_ONE, blendDestination = GL_ZERO;
    bool colorMask[4] = {true, true, true, true};
    float clearColor[4] = {0, 0, 0, 0};
    bool scissorTest = false;
    GLint scissor[4] = {0, 0, 800, 600};

    GLenum primitive = 0;
    bool inPrimitive = false;
    std::vector<Vertex> vertices;

    bool rasterValid = true;
    float rasterX = 0, rasterY = 0;
    float rasterColor[4] = {1, 1, 1, 1};

    GLint unpackAlignment = 4;
    std::vector<GLint> clientStack;
    GLuint listBase = 0;
    std::vector<ListState> attribStack;
    GLuint nextList = 1;
    GLuint compiling = 0;
    std::unordered_map<GLuint, std::vector<StoredBitmap>> lists;

    std::unordered_multimap<uint64_t, AtlasPlace> atlas;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

static WebGl gGl;

// The current matrix, for changing it.
static Matrix& current()
{
    gGl.productStale = true;
    return gGl.stacks[gGl.mode][gGl.depth[gGl.mode]];
}

static float clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Object coordinates to window pixels through both matrices and the
// viewport. False when the point lies outside the clip volume.
static bool toWindow(float x, float y, float z, float& wx, float& wy)
{
    if (gGl.productStale) {
        gGl.product = gGl.stacks[1][gGl.depth[1]].times(gGl.stacks[0][gGl.depth[0]]);
        gGl.productStale = false;
    }
    const float* m = gGl.product.m;
    float cx = m[0] * x + m[4] * y + m[8] * z + m[12];
    float cy = m[1] * x + m[5] * y + m[9] * z + m[13];
    float cz = m[2] * x + m[6] * y + m[10] * z + m[14];
    float cw = m[3] * x + m[7] * y + m[11] * z + m[15];
    bool inside = cw > 0.0f && std::fabs(cx) <= cw && std::fabs(cy) <= cw && std::fabs(cz) <= cw;
    if (cw == 0.0f) cw = 1.0f;
    float halfW = (float)gGl.viewport[2] * 0.5f, halfH = (float)gGl.viewport[3] * 0.5f;
    wx = (cx / cw) * halfW + (halfW + (float)gGl.viewport[0]);
    wy = (cy / cw) * halfH + (halfH + (float)gGl.viewport[1]);
    return inside;
}

static void put(float x, float y, const float* rgba, float c0, float c1, float c2, float c3,
                CoverKind kind)
{
    float v[kFloatsPerVertex] = {x, y, rgba[0], rgba[1], rgba[2], rgba[3], c0, c1, c2, c3,
                                 (float)kind};
    gGl.batch.insert(gGl.batch.end(), v, v + kFloatsPerVertex);
}

static void putFilled(const Vertex& v)
{
    const float rgba[4] = {v.r, v.g, v.b, v.a};
    put(v.x, v.y, rgba, 0.0f, 1.0f, 0.0f, 1.0f, CoverEdges);
}

static void fillTriangle(const Vertex& a, const Vertex& b, const Vertex& c)
{
    putFilled(a);
    putFilled(b);
    putFilled(c);
}

static void flushBatch()
{
    if (gGl.batch.empty() || !gGl.ready) {
        gGl.batch.clear();
        return;
    }
    webglDraw(gGl.batch.data(), (int)gGl.batch.size());
    gGl.batch.clear();
}

// The quad of one smooth line from a to b, with the distances across and
// along it that the shader turns into coverage.
static void smoothLine(const Vertex& a, const Vertex& b)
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

    put(x2, y2, cb, -hw, hw, hl, hl, CoverEdges);
    put(x1, y1, ca, hw, hw, -hl, hl, CoverEdges);
    put(x0, y0, ca, -hw, hw, -hl, hl, CoverEdges);
    put(x3, y3, cb, hw, hw, hl, hl, CoverEdges);
    put(x1, y1, ca, hw, hw, -hl, hl, CoverEdges);
    put(x2, y2, cb, -hw, hw, hl, hl, CoverEdges);
}

// Without smoothing: a plain quad of the line's width.
static void plainLine(const Vertex& a, const Vertex& b)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    float length = sqrtf(dx * dx + dy * dy);
    if (length == 0.0f) return;
    float half = (gGl.lineWidth < 1.0f ? 1.0f : gGl.lineWidth) * 0.5f;
    float nx = -dy / length * half, ny = dx / length * half;
    Vertex v0 = a, v1 = a, v2 = b, v3 = b;
    v0.x += nx, v0.y += ny, v1.x -= nx, v1.y -= ny;
    v2.x += nx, v2.y += ny, v3.x -= nx, v3.y -= ny;
    fillTriangle(v0, v1, v2);
    fillTriangle(v2, v1, v3);
}

static Vertex between(const Vertex& a, const Vertex& b, float t)
{
    Vertex v;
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
static bool clipToViewport(Vertex& a, Vertex& b)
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
    Vertex from = a, to = b;
    if (enter > 0.0f) a = between(from, to, enter);
    if (leave < 1.0f) b = between(from, to, leave);
    return true;
}

static void line(Vertex a, Vertex b)
{
    if (!clipToViewport(a, b)) return;
    if (gGl.lineSmooth)
        smoothLine(a, b);
    else
        plainLine(a, b);
}

static bool inViewport(const Vertex& p)
{
    return p.x >= (float)gGl.viewport[0] && p.x <= (float)(gGl.viewport[0] + gGl.viewport[2]) &&
           p.y >= (float)gGl.viewport[1] && p.y <= (float)(gGl.viewport[1] + gGl.viewport[3]);
}

// A point whose centre lies beyond the viewport is not drawn.
static void point(const Vertex& p)
{
    if (!inViewport(p)) return;
    const float rgba[4] = {p.r, p.g, p.b, p.a};
    if (!gGl.pointSmooth) {
        float h = (gGl.pointSize < 1.0f ? 1.0f : gGl.pointSize) * 0.5f;
        Vertex v[4] = {p, p, p, p};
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
    put(x0, y0, rgba, -1, -1, k, 1, CoverDisc);
    put(x1, y0, rgba, 1, -1, k, 1, CoverDisc);
    put(x1, y1, rgba, 1, 1, k, 1, CoverDisc);
    put(x0, y0, rgba, -1, -1, k, 1, CoverDisc);
    put(x1, y1, rgba, 1, 1, k, 1, CoverDisc);
    put(x0, y1, rgba, -1, 1, k, 1, CoverDisc);
}

// The primitive's vertices into lines, points or triangles.
static void emitPrimitive()
{
    const std::vector<Vertex>& v = gGl.vertices;
    size_t n = v.size();
    switch (gGl.primitive) {
    case GL_POINTS:
        for (const Vertex& p : v) point(p);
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

static uint64_t hashBits(int width, int rows, const std::vector<unsigned char>& bits)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    mix((uint64_t)width);
    mix((uint64_t)rows);
    for (unsigned char c : bits) mix(c);
    return h;
}

// Where the bitmap sits in the atlas, uploading it (one byte a pixel) the
// first time; a bordered one takes a clear texel more on every side. A
// texel's gap is left after each bitmap and each shelf. When the atlas is
// full it starts over, cleared: what the batch still draws from it is
// drawn first.
static const AtlasPlace& atlasPlace(const StoredBitmap& b, bool bordered)
{
    auto range = gGl.atlas.equal_range(b.key);
    for (auto it = range.first; it != range.second; ++it) {
        const AtlasPlace& p = it->second;
        if (p.width == b.width && p.rows == b.rows && p.bordered == bordered && p.bits == b.bits) return p;
    }

    const int border = bordered ? 1 : 0;
    const int width = b.width + 2 * border, rows = b.rows + 2 * border;
    if (gGl.shelfX + width > kAtlasSide) {
        gGl.shelfX = 0;
        gGl.shelfY += gGl.shelfHeight;
        gGl.shelfHeight = 0;
    }
    if (gGl.shelfY + rows > kAtlasSide) {
        flushBatch();
        gGl.atlas.clear();
        gGl.shelfX = gGl.shelfY = gGl.shelfHeight = 0;
        webglAtlasClear();
    }
    AtlasPlace place;
    place.x = gGl.shelfX;
    place.y = gGl.shelfY;
    place.width = b.width;
    place.rows = b.rows;
    place.bordered = bordered;
    place.bits = b.bits;
    int rowBytes = (b.width + 7) / 8;
    std::vector<unsigned char> ink((size_t)width * rows, 0);
    for (int row = 0; row < b.rows; row++)
        for (int column = 0; column < b.width; column++) {
            bool on = b.bits[(size_t)row * rowBytes + (column >> 3)] & (0x80 >> (column & 7));
            ink[(size_t)(row + border) * width + column + border] = on ? 255 : 0;
        }
    webglAtlasUpload(place.x, place.y, width, rows, ink.data());
    gGl.shelfX += width + 1;
    if (rows + 1 > gGl.shelfHeight) gGl.shelfHeight = rows + 1;
    return gGl.atlas.emplace(b.key, place)->second;
}

// The bitmap's pixels lie on whole window pixels from the raster position
// less its origin, rounded down, as OpenGL places them. A raster position
// a hair below a whole pixel (the projection's factors are not exact in
// float) counts as that pixel, as the desktop's renderer counts it.
const float kBitmapEpsilon = 0.0001f;   // px

static void drawBitmap(const StoredBitmap& b)
{
    if (!gGl.rasterValid) return;
    if (b.width > 0 && b.rows > 0 && b.width <= kAtlasSide && b.rows <= kAtlasSide) {
        const AtlasPlace& place = atlasPlace(b, false);
        float x0 = std::floor(gGl.rasterX + kBitmapEpsilon - b.xOrigin);
        float y0 = std::floor(gGl.rasterY + kBitmapEpsilon - b.yOrigin);
        float x1 = x0 + (float)b.width, y1 = y0 + (float)b.rows;
        const float side = (float)kAtlasSide;
        float u0 = place.x / side, v0 = place.y / side;
        float u1 = (place.x + b.width) / side, v1 = (place.y + b.rows) / side;
        const float* c = gGl.rasterColor;
        put(x0, y0, c, u0, v0, 0, 0, CoverBitmap);
        put(x1, y0, c, u1, v0, 0, 0, CoverBitmap);
        put(x1, y1, c, u1, v1, 0, 0, CoverBitmap);
        put(x0, y0, c, u0, v0, 0, 0, CoverBitmap);
        put(x1, y1, c, u1, v1, 0, 0, CoverBitmap);
        put(x0, y1, c, u0, v1, 0, 0, CoverBitmap);
    }
    gGl.rasterX += b.xMove;
    gGl.rasterY += b.yMove;
}

// Rows of bits from the bottom up, each padded to `alignment` bytes, as
// kept: packed into whole bytes, the bits past the width cleared, hashed.
static StoredBitmap storedBitmap(int width, int rows, const unsigned char* bits, int alignment)
{
    StoredBitmap b;
    b.width = width > 0 ? width : 0;
    b.rows = rows > 0 ? rows : 0;
    if (bits && b.width > 0 && b.rows > 0) {
        int tight = (b.width + 7) / 8;
        int rowBytes = (tight + alignment - 1) / alignment * alignment;
        b.bits.resize((size_t)tight * b.rows);
        for (int row = 0; row < b.rows; row++)
            memcpy(&b.bits[(size_t)row * tight], bits + (size_t)row * rowBytes, (size_t)tight);
        if (b.width % 8)
            for (int row = 0; row < b.rows; row++)
                b.bits[(size_t)row * tight + tight - 1] &= (unsigned char)(0xff00 >> (b.width % 8));
        b.key = hashBits(b.width, b.rows, b.bits);
    }
    return b;
}

// The bitmap's quad spans its place widened by the clear texel all round,
// in the picture's units through the matrices, and each of its fragments
// samples the atlas where that point of the bitmap lies, as the desktop
// draws a scaled text.
void drawSmoothedBitmap(int width, int rows, const unsigned char* bits, int left, int top)
{
    StoredBitmap b = storedBitmap(width, rows, bits, 4);
    if (b.bits.empty() || b.width + 2 > kAtlasSide || b.rows + 2 > kAtlasSide) return;
    const AtlasPlace& place = atlasPlace(b, true);
    float x0, y0, x1, y1;
    toWindow((float)left - 1.0f, (float)(top + rows) + 1.0f, 0.0f, x0, y0);
    toWindow((float)(left + width) + 1.0f, (float)top - 1.0f, 0.0f, x1, y1);
    float u0 = (float)place.x, v0 = (float)place.y;
    float u1 = u0 + (float)(b.width + 2), v1 = v0 + (float)(b.rows + 2);
    float c[4];
    for (int i = 0; i < 4; i++) c[i] = clamp01(gGl.color[i]);
    put(x0, y0, c, u0, v0, 0, 0, CoverSmoothedBitmap);
    put(x1, y0, c, u1, v0, 0, 0, CoverSmoothedBitmap);
    put(x1, y1, c, u1, v1, 0, 0, CoverSmoothedBitmap);
    put(x0, y0, c, u0, v0, 0, 0, CoverSmoothedBitmap);
    put(x1, y1, c, u1, v1, 0, 0, CoverSmoothedBitmap);
    put(x0, y1, c, u0, v1, 0, 0, CoverSmoothedBitmap);
}

GlStart webGlStart()
{
    gGl = WebGl();
    for (int s = 0; s < 2; s++) gGl.stacks[s][0] = Matrix::identity();
    int made = webglCreate();
    gGl.ready = made == 1;
    return made == 1 ? GlStarted : (made == 0 ? GlNoWebGl : GlShaderFailed);
}

bool webGlLost()
{
    return webglLost() != 0;
}

// A context given back after a loss has the program, buffer and texture
// made anew by the page but none of the state: the blending, the colour
// mask and every bitmap of the text are sent again, the bitmaps as the
// text next draws them.
void resendWebGlState()
{
    gGl.batch.clear();
    gGl.atlas.clear();
    gGl.shelfX = gGl.shelfY = gGl.shelfHeight = 0;
    webglScissor(gGl.scissorTest, gGl.scissor[0], gGl.scissor[1], gGl.scissor[2], gGl.scissor[3]);
    webglBlend(gGl.blend);
    webglBlendFunc((int)gGl.blendSource, (int)gGl.blendDestination);
    webglColorMask(gGl.colorMask[0], gGl.colorMask[1], gGl.colorMask[2], gGl.colorMask[3]);
}

bool webGlReady()
{
    return gGl.ready;
}

// The browser shows the canvas when the frame's callback returns; the swap
// hands what the frame drew to WebGL before that.
void swapWindowBuffers()
{
    flushBatch();
}

extern "C" {

void glBegin(GLenum mode)
{
    gGl.primitive = mode;
    gGl.inPrimitive = true;
    gGl.vertices.clear();
}

void glEnd(void)
{
    if (!gGl.inPrimitive) return;
    gGl.inPrimitive = false;
    emitPrimitive();
    gGl.vertices.clear();
}

void glVertex2f(GLfloat x, GLfloat y)
{
    Vertex v;
    toWindow(x, y, 0.0f, v.x, v.y);
    v.r = clamp01(gGl.color[0]);
    v.g = clamp01(gGl.color[1]);
    v.b = clamp01(gGl.color[2]);
    v.a = clamp01(gGl.color[3]);
    if (gGl.inPrimitive) gGl.vertices.push_back(v);
}

void glVertex2i(GLint x, GLint y)
{
    glVertex2f((GLfloat)x, (GLfloat)y);
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    gGl.color[0] = r;
    gGl.color[1] = g;
    gGl.color[2] = b;
    gGl.color[3] = a;
}

void glColor3f(GLfloat r, GLfloat g, GLfloat b)
{
    glColor4f(r, g, b, 1.0f);
}

void glLineWidth(GLfloat width)
{
    if (width > 0.0f) gGl.lineWidth = width;
}

void glPointSize(GLfloat size)
{
    if (size > 0.0f) gGl.pointSize = size;
}

static void setEnabled(GLenum cap, bool on)
{
    switch (cap) {
    case GL_LINE_SMOOTH: gGl.lineSmooth = on; break;
    case GL_POINT_SMOOTH: gGl.pointSmooth = on; break;
    case GL_SCISSOR_TEST:
        if (gGl.scissorTest != on) {
            flushBatch();
            gGl.scissorTest = on;
            webglScissor(on, gGl.scissor[0], gGl.scissor[1], gGl.scissor[2], gGl.scissor[3]);
        }
        break;
    case GL_BLEND:
        if (gGl.blend != on) {
            flushBatch();
            gGl.blend = on;
            webglBlend(on);
        }
        break;
    // Texturing, culling and the depth test play no part in the game's
    // drawing: texturing is switched off before each frame draws, and the
    // other two are never on.
    default: break;
    }
}

void glEnable(GLenum cap)
{
    setEnabled(cap, true);
}

void glDisable(GLenum cap)
{
    setEnabled(cap, false);
}

void glBlendFunc(GLenum source, GLenum destination)
{
    if (source == gGl.blendSource && destination == gGl.blendDestination) return;
    flushBatch();
    gGl.blendSource = source;
    gGl.blendDestination = destination;
    webglBlendFunc((int)source, (int)destination);
}

void glHint(GLenum, GLenum)
{
}

void glDepthFunc(GLenum)
{
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a)
{
    gGl.clearColor[0] = clamp01(r);
    gGl.clearColor[1] = clamp01(g);
    gGl.clearColor[2] = clamp01(b);
    gGl.clearColor[3] = clamp01(a);
}

void glClear(GLbitfield mask)
{
    flushBatch();
    if (mask & GL_COLOR_BUFFER_BIT)
        webglClear(gGl.clearColor[0], gGl.clearColor[1], gGl.clearColor[2], gGl.clearColor[3]);
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    const GLint box[4] = {x, y, width, height};
    if (memcmp(box, gGl.scissor, sizeof box) == 0) return;
    flushBatch();
    memcpy(gGl.scissor, box, sizeof box);
    if (gGl.scissorTest) webglScissor(1, x, y, width, height);
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a)
{
    bool mask[4] = {r != 0, g != 0, b != 0, a != 0};
    if (memcmp(mask, gGl.colorMask, sizeof mask) == 0) return;
    flushBatch();
    memcpy(gGl.colorMask, mask, sizeof mask);
    webglColorMask(r, g, b, a);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    gGl.viewport[0] = x;
    gGl.viewport[1] = y;
    gGl.viewport[2] = width;
    gGl.viewport[3] = height;
}

// The desktop renderer starts on what it has been given; here the whole
// frame goes to WebGL at once, which costs the browser least.
void glFlush(void)
{
}

void glFinish(void)
{
    flushBatch();
}

void glMatrixMode(GLenum mode)
{
    gGl.mode = mode == GL_PROJECTION ? 1 : 0;
}

void glLoadIdentity(void)
{
    current() = Matrix::identity();
}

void glPushMatrix(void)
{
    gGl.productStale = true;
    int& d = gGl.depth[gGl.mode];
    if (d + 1 >= kMatrixStackDepth) return;
    gGl.stacks[gGl.mode][d + 1] = gGl.stacks[gGl.mode][d];
    d++;
}

void glPopMatrix(void)
{
    gGl.productStale = true;
    int& d = gGl.depth[gGl.mode];
    if (d > 0) d--;
}

static void multiply(const Matrix& m)
{
    current() = current().times(m);
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
             GLdouble zFar)
{
    Matrix m = Matrix::identity();
    m.m[0] = (float)(2.0 / (right - left));
    m.m[5] = (float)(2.0 / (top - bottom));
    m.m[10] = (float)(-2.0 / (zFar - zNear));
    m.m[12] = (float)(-(right + left) / (right - left));
    m.m[13] = (float)(-(top + bottom) / (top - bottom));
    m.m[14] = (float)(-(zFar + zNear) / (zFar - zNear));
    multiply(m);
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    double f = 1.0 / std::tan(fovy * M_PI / 360.0);
    Matrix m = Matrix::identity();
    m.m[0] = (float)(f / aspect);
    m.m[5] = (float)f;
    m.m[10] = (float)((zFar + zNear) / (zNear - zFar));
    m.m[11] = -1.0f;
    m.m[14] = (float)(2.0 * zFar * zNear / (zNear - zFar));
    m.m[15] = 0.0f;
    multiply(m);
}

void glRasterPos2i(GLint x, GLint y)
{
    gGl.rasterValid = toWindow((float)x, (float)y, 0.0f, gGl.rasterX, gGl.rasterY);
    for (int i = 0; i < 4; i++) gGl.rasterColor[i] = clamp01(gGl.color[i]);
}

void glPixelStorei(GLenum name, GLint value)
{
    if (name == GL_UNPACK_ALIGNMENT && (value == 1 || value == 2 || value == 4 || value == 8))
        gGl.unpackAlignment = value;
}

void glPushClientAttrib(GLbitfield)
{
    gGl.clientStack.push_back(gGl.unpackAlignment);
}

void glPopClientAttrib(void)
{
    if (gGl.clientStack.empty()) return;
    gGl.unpackAlignment = gGl.clientStack.back();
    gGl.clientStack.pop_back();
}

void glPushAttrib(GLbitfield)
{
    ListState s;
    s.base = gGl.listBase;
    gGl.attribStack.push_back(s);
}

void glPopAttrib(void)
{
    if (gGl.attribStack.empty()) return;
    gGl.listBase = gGl.attribStack.back().base;
    gGl.attribStack.pop_back();
}

void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
              GLfloat ymove, const GLubyte* bitmap)
{
    StoredBitmap b = storedBitmap(width, height, bitmap, gGl.unpackAlignment);
    b.xOrigin = xorig;
    b.yOrigin = yorig;
    b.xMove = xmove;
    b.yMove = ymove;
    if (gGl.compiling) {
        gGl.lists[gGl.compiling].push_back(b);
        return;
    }
    drawBitmap(b);
}

GLuint glGenLists(GLsizei range)
{
    if (range <= 0) return 0;
    GLuint first = gGl.nextList;
    gGl.nextList += (GLuint)range;
    return first;
}

void glNewList(GLuint list, GLenum)
{
    gGl.compiling = list;
    gGl.lists[list].clear();
}

void glEndList(void)
{
    gGl.compiling = 0;
}

void glListBase(GLuint base)
{
    gGl.listBase = base;
}

void glCallLists(GLsizei n, GLenum type, const GLvoid* lists)
{
    if (type != GL_UNSIGNED_BYTE || !lists) return;
    const GLubyte* names = (const GLubyte*)lists;
    for (GLsizei i = 0; i < n; i++) {
        auto found = gGl.lists.find(gGl.listBase + names[i]);
        if (found == gGl.lists.end()) continue;
        for (const StoredBitmap& b : found->second) drawBitmap(b);
    }
}

void glGetIntegerv(GLenum name, GLint* values)
{
    switch (name) {
    case GL_VIEWPORT:
        memcpy(values, gGl.viewport, sizeof gGl.viewport);
        break;
    case GL_CURRENT_RASTER_POSITION:
        values[0] = (GLint)std::lround(gGl.rasterX);
        values[1] = (GLint)std::lround(gGl.rasterY);
        values[2] = 0;
        values[3] = 1;
        break;
    default:
        break;
    }
}

}  // extern "C"

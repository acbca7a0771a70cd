#pragma once

#include <GL/gl.h>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geom/view.h"
#include "platform/web/gl.h"

// What the browser's GL layer keeps between the game's OpenGL calls: the
// matrices, the current colour and switches, the primitive being given,
// the raster position, the display lists of bitmaps and the bitmap atlas,
// and the batch of triangles not yet sent to WebGL. The entry points
// (gl_calls.cpp) change it, the primitives (gl_primitives.cpp) and the
// bitmaps (gl_bitmaps.cpp) turn it into triangles, and the batch
// (gl_batch.cpp) sends them.

const int kMatrixStackDepth = 32;

class GlMatrix {
public:
    float m[16];

    static GlMatrix identity()
    {
        GlMatrix r;
        for (int i = 0; i < 16; i++) r.m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        return r;
    }
    // Column-major, as OpenGL keeps them: this * other.
    GlMatrix times(const GlMatrix& o) const
    {
        GlMatrix r;
        for (int c = 0; c < 4; c++)
            for (int row = 0; row < 4; row++) {
                float sum = 0.0f;
                for (int k = 0; k < 4; k++) sum += m[k * 4 + row] * o.m[c * 4 + k];
                r.m[c * 4 + row] = sum;
            }
        return r;
    }
};

class GlVertex {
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

    GlMatrix stacks[2][kMatrixStackDepth];
    int depth[2] = {0, 0};
    int mode = 0;   // 0 modelview, 1 projection
    GlMatrix product;               // projection times modelview, when not stale
    bool productStale = true;

    GLint viewport[4] = {0, 0, kScreenWidth, kScreenHeight};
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
    GLint scissor[4] = {0, 0, kScreenWidth, kScreenHeight};

    GLenum primitive = 0;
    bool inPrimitive = false;
    std::vector<GlVertex> vertices;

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

extern WebGl gGl;

// The batch (gl_batch.cpp).
GlMatrix& currentMatrix();
float clamp01(float v);
bool toWindow(float x, float y, float z, float& wx, float& wy);
void batchVertex(float x, float y, const float* rgba, float c0, float c1, float c2, float c3, CoverKind kind);
// An upright rectangle from (x0, y0) to (x1, y1) as two triangles, its
// first two cover values running from (u0, v0) to (u1, v1) across it, the
// other two the same at every corner.
void batchRect(float x0, float y0, float x1, float y1, const float* rgba, float u0, float v0, float u1, float v1,
               float c2, float c3, CoverKind kind);
void fillTriangle(const GlVertex& a, const GlVertex& b, const GlVertex& c);
void flushBatch();

// The primitives (gl_primitives.cpp): the vertices given between glBegin
// and glEnd, drawn as the primitive they make.
void emitPrimitive();

// The bitmaps (gl_bitmaps.cpp).
StoredBitmap storedBitmap(int width, int rows, const unsigned char* bits, int alignment);
void drawBitmap(const StoredBitmap& b);

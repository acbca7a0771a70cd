#include <cmath>

#include "platform/platform.h"
#include "platform/web/gl_layer.h"

// The layer's batch and its WebGL context. Every primitive becomes
// triangles in window pixels, collected into one vertex batch that goes
// to the browser in a few draw calls a frame: at a clear, a change of
// blending, colour mask or scissor, and at the end of the frame.

WebGl gGl;

// The current matrix, for changing it.
GlMatrix& currentMatrix()
{
    gGl.productStale = true;
    return gGl.stacks[gGl.mode][gGl.depth[gGl.mode]];
}

float clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Object coordinates to window pixels through both matrices and the
// viewport. False when the point lies outside the clip volume.
bool toWindow(float x, float y, float z, float& wx, float& wy)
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

void batchVertex(float x, float y, const float* rgba, float c0, float c1, float c2, float c3,
                CoverKind kind)
{
    float v[kFloatsPerVertex];
    v[kVertexPosition] = x;
    v[kVertexPosition + 1] = y;
    for (int i = 0; i < 4; i++) v[kVertexColour + i] = rgba[i];
    v[kVertexCover] = c0;
    v[kVertexCover + 1] = c1;
    v[kVertexCover + 2] = c2;
    v[kVertexCover + 3] = c3;
    v[kVertexKind] = (float)kind;
    gGl.batch.insert(gGl.batch.end(), v, v + kFloatsPerVertex);
}

void batchRect(float x0, float y0, float x1, float y1, const float* rgba, float u0, float v0, float u1, float v1,
               float c2, float c3, CoverKind kind)
{
    batchVertex(x0, y0, rgba, u0, v0, c2, c3, kind);
    batchVertex(x1, y0, rgba, u1, v0, c2, c3, kind);
    batchVertex(x1, y1, rgba, u1, v1, c2, c3, kind);
    batchVertex(x0, y0, rgba, u0, v0, c2, c3, kind);
    batchVertex(x1, y1, rgba, u1, v1, c2, c3, kind);
    batchVertex(x0, y1, rgba, u0, v1, c2, c3, kind);
}

static void putFilled(const GlVertex& v)
{
    const float rgba[4] = {v.r, v.g, v.b, v.a};
    batchVertex(v.x, v.y, rgba, 0.0f, 1.0f, 0.0f, 1.0f, CoverEdges);
}

void fillTriangle(const GlVertex& a, const GlVertex& b, const GlVertex& c)
{
    putFilled(a);
    putFilled(b);
    putFilled(c);
}

void flushBatch()
{
    if (gGl.batch.empty() || !gGl.ready) {
        gGl.batch.clear();
        return;
    }
    webglDraw(gGl.batch.data(), (int)gGl.batch.size());
    gGl.batch.clear();
}

GlStart webGlStart()
{
    gGl = WebGl();
    for (int s = 0; s < 2; s++) gGl.stacks[s][0] = GlMatrix::identity();
    int made = webglCreate(kFloatsPerVertex, kVertexColour, kVertexCover, kVertexKind, kAtlasSide,
                           CoverEdges, CoverDisc, CoverBitmap);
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

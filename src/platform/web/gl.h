#pragma once

// The browser's drawing: the OpenGL 1.1 calls of the game (glBegin and
// glEnd, the colour and vertex calls, smooth lines and points, blending,
// the matrices, the scissor, bitmaps at a raster position and their
// display lists) are offered under their own names on the page's WebGL
// canvas (gl_calls.cpp, over the layer's state in gl_layer.h).

// Makes the canvas's WebGL context and the drawing's program.
enum GlStart { GlStarted, GlNoWebGl, GlShaderFailed };
GlStart webGlStart();
bool webGlReady();
// True while the browser has taken the context away; the game's frames
// wait until it gives it back.
bool webGlLost();
// Sends the layer's state again to a context the browser gave back.
void resendWebGlState();
// A bitmap as drawScaledBitmap takes it (see platform.h), drawn from
// (left, top) of the picture at the picture's scale, each screen pixel
// taking a linear sample of its ink.
void drawSmoothedBitmap(int width, int rows, const unsigned char* bits, int left, int top);

// The picture's place follows the canvas's drawing buffer, which the page
// keeps at the screen's own pixels (window.cpp); called before each frame.
// True when the size changed.
bool followCanvasSize();

// The WebGL end of the layer (gl.js). Each draw is a list of
// triangles, kFloatsPerVertex floats a vertex: the window position in
// pixels (y up), the colour clamped to 0..1, four coverage terms and
// the kind that says how the fragment shader turns them into coverage.
enum CoverKind {
    CoverEdges = 0,    // (across, half width, along, half length): a line's quad; (0, 1, 0, 1) fills
    CoverDisc = 1,     // (s, t, k, 1): a smooth point's square, s and t from -1 to 1
    CoverBitmap = 2,   // (u, v, 0, 0): a texel of the bitmap atlas
    CoverSmoothedBitmap = 3,   // (x, y, 0, 0): a point of the atlas, in its texels
};

// Where each part of a vertex starts, in floats.
const int kVertexPosition = 0;   // x, y
const int kVertexColour = 2;     // r, g, b, a
const int kVertexCover = 6;      // the four coverage terms
const int kVertexKind = 10;
const int kFloatsPerVertex = 11;
const int kAtlasSide = 1024;   // px, the atlas texture's side

extern "C" {
int webglCreate(int floatsPerVertex, int colourAt, int coverAt, int kindAt, int atlasSide, int coverEdges,
                int coverDisc, int coverBitmap);
int webglLost(void);
void webglDraw(const float* vertices, int floatCount);
void webglClear(float r, float g, float b, float a);
void webglColorMask(int r, int g, int b, int a);
void webglBlend(int on);
void webglBlendFunc(int source, int destination);
void webglAtlasUpload(int x, int y, int width, int height, const unsigned char* alpha);
void webglAtlasClear(void);
int webglFollowCanvas(int* size);
int webglSizeSettled(void);
void webglScissor(int on, int x, int y, int width, int height);
}

/*
 * Keeps one global state, gGl, that later calls read. Vertices are turned into window pixels and
 * coloured the moment they are given, so a later change of matrix or colour leaves them alone;
 * glEnd then makes the gathered ones into triangles. Changes that WebGL itself must see, such as
 * blending, scissor and colour mask, first flush the batch, so that waiting triangles are drawn
 * under the state they were given with. Bitmaps are drawn at once or recorded in a display list
 * that glCallLists plays back.
 */
#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <cstring>

#include "platform/web/gl_layer.h"

// The OpenGL 1.1 calls the game's drawing makes, under their own names, on
// WebGL: each records what it is given in the layer's state, and the
// drawing calls hand it to the primitives and the bitmaps.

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
    // Line width, point size and smoothing are read here, not at each vertex, so the values at
    // glEnd hold for the whole primitive.
    emitPrimitive();
    gGl.vertices.clear();
}

void glVertex2f(GLfloat x, GLfloat y)
{
    GlVertex v;
    toWindow(x, y, 0.0f, v.x, v.y);
    // The current colour is kept as given and clamped only on its way into a vertex: a red of 1.5
    // becomes 1.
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
    // Zero or a negative width leaves the former one in place.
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
        // Setting the value it already has costs no flush, so repeated glEnable calls do not break
        // up the batch.
        if (gGl.scissorTest != on) {
            flushBatch();
            gGl.scissorTest = on;
            // The box goes along with the switch, because glScissor sends nothing while the test
            // is off.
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
    // Triangles given before the clear must go first, or they would be drawn on top of it.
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
    // No flush is needed: batched vertices are already in window pixels.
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
    // Sends whatever is still batched, which glFlush leaves waiting.
    flushBatch();
}

void glMatrixMode(GLenum mode)
{
    // Any mode but GL_PROJECTION selects the modelview stack.
    gGl.mode = mode == GL_PROJECTION ? 1 : 0;
}

void glLoadIdentity(void)
{
    currentMatrix() = GlMatrix::identity();
}

void glPushMatrix(void)
{
    gGl.productStale = true;
    int& d = gGl.depth[gGl.mode];
    // The depth is the index of the top matrix, so 32 slots take 31 pushes; a further one changes
    // nothing.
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

static void multiply(const GlMatrix& m)
{
    // The new matrix goes on the right, so it acts on a vertex before those already there.
    currentMatrix() = currentMatrix().times(m);
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
             GLdouble zFar)
{
    // Maps each range onto -1 to 1, so the two bounds of a pair must differ. With left 0 and right
    // 640, m[0] is 0.003125 and m[12] is -1, which takes x = 640 to 1.
    GlMatrix m = GlMatrix::identity();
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
    // Dividing by 360 rather than 180 gives half the angle in radians: 90 degrees gives tan 45 =
    // 1, so f is 1.
    double f = 1.0 / std::tan(fovy * M_PI / 360.0);
    GlMatrix m = GlMatrix::identity();
    m.m[0] = (float)(f / aspect);
    m.m[5] = (float)f;
    m.m[10] = (float)((zFar + zNear) / (zNear - zFar));
    // With m[15] zero this makes w equal to -z, so that dividing by w shrinks what is farther
    // away.
    m.m[11] = -1.0f;
    m.m[14] = (float)(2.0 * zFar * zNear / (zNear - zFar));
    m.m[15] = 0.0f;
    multiply(m);
}

void glRasterPos2i(GLint x, GLint y)
{
    gGl.rasterValid = toWindow((float)x, (float)y, 0.0f, gGl.rasterX, gGl.rasterY);
    // The colour is fixed together with the position; a later glColor4f does not alter it.
    for (int i = 0; i < 4; i++) gGl.rasterColor[i] = clamp01(gGl.color[i]);
}

void glPixelStorei(GLenum name, GLint value)
{
    if (name == GL_UNPACK_ALIGNMENT && (value == 1 || value == 2 || value == 4 || value == 8))
        gGl.unpackAlignment = value;
}

void glPushClientAttrib(GLbitfield)
{
    // The mask is ignored: the unpack alignment is all that is saved.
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
    // Here too the mask is ignored, and only the list base is saved.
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
    // The rows are repacked under the alignment in force now, so a recorded bitmap does not depend
    // on later glPixelStorei calls.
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
    // Numbers start at 1, which leaves 0 free to mean failure here and "no list open" in
    // compiling. A first call for 256 lists returns 1 and the next starts at 257.
    GLuint first = gGl.nextList;
    gGl.nextList += (GLuint)range;
    return first;
}

void glNewList(GLuint list, GLenum)
{
    gGl.compiling = list;
    // Also creates the entry, so an empty list is still found; an older list of that number is
    // replaced.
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
        // Each byte is an offset from the base: with base 1, the letter A (65) plays list 66.
        // Numbers without a list are skipped.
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
        // Rounded to the nearest pixel, so 10.6 reads back as 11; the caller's array must hold
        // four values.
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

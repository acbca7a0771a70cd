#include "services/gl_state.h"

#include <SDL_opengl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>

#include "platform/platform.h"

static void placeViewport()
{
    const PicturePlace& p = picturePlace();
    glViewport(p.x, p.y, p.width, p.height);
}

// The perspective projection is the base under the 2D overlay; nothing is
// drawn with it. Texturing is enabled here and switched off by every frame.
void initGlState(int width, int height)
{
    placeViewport();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, (float)width / (float)height, 10.0, 1500.0);
    glMatrixMode(GL_MODELVIEW);

    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_POINT_SMOOTH);
    setPointSize(1.0f);
}

// Widths and sizes are given in the picture's pixels; a picture drawn at
// another scale draws them that much wider, as a scaled copy shows them.
void setLineWidth(float pixels)
{
    glLineWidth(pixels * picturePlace().scale);
}

void snapAcross(float x, float width, float& left, float& right)
{
    float perPixel = (float)picturePlace().width / 800.0f;   // framebuffer pixels a picture pixel
    float column = std::ceil(x * perPixel - 0.5f);
    float columns = std::max(1.0f, std::round(width * perPixel));
    left = column / perPixel;
    right = (column + columns) / perPixel;
}

void setPointSize(float pixels)
{
    glPointSize(pixels * picturePlace().scale);
}

// One unit is one pixel, with the origin at the top left and y growing
// downwards, in a window as in full screen.
void beginOverlay2D(float width, float height)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void endOverlay2D()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// A compositor that honours a window's alpha (native Wayland, or a
// composited X desktop giving the window an alpha visual) would show the
// desktop through any pixel of alpha below 1. So the frame is cleared to
// opaque white and nothing drawn on it writes alpha: blending by source
// alpha never reads the destination's alpha, so every colour comes out as
// on a frame of any alpha, and the frame is opaque without a pass of its
// own before it is shown. The clear itself writes all four channels, which
// the renderer does as a plain fill.
//
// A picture that does not fill the framebuffer (full screen at the screen's
// size) gets its black bars here, each cleared on its own; the viewport
// follows the picture's place, which moves when the window does.
static void clearBar(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) return;
    glScissor(x, y, width, height);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The picture's own edges then hold everything drawn after (a wide line
// reaches past the viewport by half its width), as the edges of the
// compatibility layer's framebuffer do.
static void clearBars(const PicturePlace& p)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    clearBar(0, 0, p.x, p.frameHeight);
    clearBar(p.x + p.width, 0, p.frameWidth - p.x - p.width, p.frameHeight);
    clearBar(p.x, 0, p.width, p.y);
    clearBar(p.x, p.y + p.height, p.width, p.frameHeight - p.y - p.height);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glScissor(p.x, p.y, p.width, p.height);
}

void clearFrame()
{
    const PicturePlace& p = picturePlace();
    placeViewport();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!p.fillsFrame()) clearBars(p);
    // The picture's scale may have changed since the last frame (a page
    // whose canvas was resized): the points drawn at the size set once
    // follow it.
    setPointSize(1.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

// Where SDL's compatibility layer copies the picture to the screen at the
// swap (full screen, when the player asks for the copy), the copy runs
// under the colour mask (and the scissor) left set, and a mask that leaves
// out alpha sends its clear and its scaled copy down the software
// renderer's slow path (doc/renderer.md has its cost). The mask is put
// back first.
void finishFrame()
{
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

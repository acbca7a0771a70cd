#include "services/gl_state.h"

#include <SDL_opengl.h>
#include <GL/glu.h>

// The perspective projection is the base under the 2D overlay; nothing is
// drawn with it. Texturing is enabled here and switched off by every frame.
void initGlState(int width, int height)
{
    glViewport(0, 0, width, height);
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
void clearFrame()
{
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

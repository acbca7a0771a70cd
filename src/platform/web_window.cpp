#include "services/window.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>

#include "geom/view.h"
#include "platform/web_gl.h"
#include "platform/web_page.h"

// The browser's window is the page's canvas: the caption becomes the
// page's title, the icon is the page's favicon (made from the same
// data/icon.bmp when the page is built), and the canvas's WebGL context
// takes the place of the OpenGL window. Full screen was entered by the
// page when the player answered Yes.

int gScreenWidth = kScreenWidth;
int gScreenHeight = kScreenHeight;

static bool gFirstFrameShown = false;

// Only the tick counter and the mixer of SDL run in the browser; SDL
// leaves the keyboard to the page.
void initSdl(const char* caption, int width, int height, int bpp, bool fullScreen)
{
    if (SDL_Init(SDL_INIT_AUDIO) < 0) {
        printf("Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    FILE* icon = fopen("data/icon.bmp", "rb");
    if (icon)
        fclose(icon);
    else
        printf("  Failed to load icon.bmp\n");
    openWindow(caption, width, height, bpp, fullScreen);
}

void openWindow(const char* caption, int width, int height, int bpp, bool fullScreen)
{
    (void)width;
    (void)height;
    (void)bpp;
    (void)fullScreen;
    webPageSetTitle(caption);
    if (!webGlStart()) {
        printf("Couldn't set video mode: %s\n", "this browser offers no WebGL");
        exit(1);
    }
    webPageListen();
}

void initGlState(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, (float)width / (float)height, 10.0, 1500.0);
    glMatrixMode(GL_MODELVIEW);

    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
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

bool windowIsVisible()
{
    return webPageVisible() != 0;
}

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

// The canvas has no alpha channel, so the frame is opaque as it is; the
// browser shows it when the frame's callback returns.
void swapWindowBuffers()
{
    webGlEndFrame();
    if (!gFirstFrameShown) {
        gFirstFrameShown = true;
        webPageFirstFrame();
    }
}

// What SDL's shutdown would end in the browser (the sound) ends with the
// page's end of the game.
extern "C" void SDL_Quit(void)
{
}

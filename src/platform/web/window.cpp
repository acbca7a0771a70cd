#include "platform/platform.h"

#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>

#include "platform/web/gl.h"
#include "platform/web/page.h"
#include "platform/picture_fit.h"

// The browser's window is the page's canvas: the caption becomes the
// page's title, the icon is the page's favicon (made from the same
// data/icon.bmp when the page is built), and the canvas's WebGL context
// takes the place of the OpenGL window. Full screen was entered by the
// page when the player answered Yes. Stands in for the desktop's SDL
// start and window.

// Of SDL only its clock and its sound run in the browser: the picture is
// the page's WebGL and the keyboard the page's. Its start is what starts
// the clock, the game's ticks counting from it; the sound opens when the
// sound bank loads. The icon is the page's favicon, made from the same
// file when the page is built, and only missing here.
void initSdl(const char* caption, int width, int height, int bpp, bool fullScreen)
{
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO) < 0) {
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
    // Without WebGL, or with a drawing program this browser's WebGL will
    // not build, the game cannot run on; the page says which and the
    // game's loop is never started.
    switch (webGlStart()) {
    case GlStarted:
        break;
    case GlNoWebGl:
        printf("Couldn't set video mode: %s\n", "this browser offers no WebGL");
        webPageFail("The game cannot start: this browser offers no WebGL.");
        return;
    case GlShaderFailed:
        printf("Couldn't set video mode: %s\n", "the drawing program did not build");
        webPageFail("The game cannot start: this browser's WebGL did not build the game's "
                    "drawing program (its shaders failed; the browser's console says how).");
        return;
    }
    followCanvasSize();
    listenToPage();
}

// The browser keeps its full screen itself, whatever else happens on the
// desktop; the player leaves it only by the browser's own means.
void keepFullScreen()
{
}

void stopKeepingFullScreen()
{
}

bool windowIsVisible()
{
    return webPageVisible() != 0;
}

// The window goes first, then the sound: the canvas leaves full screen and
// the page, and the sound's output is closed.
void quitSdl()
{
    webPageCloseWindow();
    webPageCloseSound();
}

// The canvas's drawing buffer covers the screen's own pixels under the
// canvas (see gl.js), and the picture is drawn into it at that size, as
// the desktop draws full screen: placed as large as the buffer holds it,
// with the line widths, the point sizes and the texts scaled with it.
static PicturePlace gPlace;

const PicturePlace& picturePlace()
{
    return gPlace;
}

bool followCanvasSize()
{
    int size[2];
    bool changed = webglFollowCanvas(size) != 0;
    if (size[0] > 0 && size[1] > 0 && (size[0] != gPlace.frameWidth || size[1] != gPlace.frameHeight))
        gPlace = pictureFittedTo(size[0], size[1]);
    return changed;
}

void drawScaledBitmap(int width, int rows, const unsigned char* bits, int left, int top,
                      unsigned int& texture)
{
    (void)texture;
    drawSmoothedBitmap(width, rows, bits, left, top);
}

void forgetScaledBitmap(unsigned int texture)
{
    (void)texture;
}

#include "platform/platform.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include "platform/sdl/desktop.h"
#include "platform/sdl/gl_attributes.h"
#include "platform/sdl/picture_place.h"
#include "platform/sdl/start_failure.h"

// SDL keeps the icon title to itself on some desktops, and its caption can
// go missing on others: the desktop's own window is named too
// (nameDesktopWindow).
static const char* kIconTitle = "icon";

// Full screen without the compatibility layer's copy, the game draws into
// the whole window and places the picture in it itself, again whenever the
// desktop gives the window another size.
static bool gDrawsAtScreenSize = false;

void keepFullScreen()
{
    int width = 0, height = 0;
    if (keepCoveringScreen(width, height) && gDrawsAtScreenSize &&
        (width != picturePlace().frameWidth || height != picturePlace().frameHeight))
        placePictureIn(width, height);
}

void stopKeepingFullScreen()
{
    stopCoveringScreen();
}

// SDL's desktop window has a mouse and a keyboard, and no fingers.
void setTouchMeaning(TouchMeaning)
{
}

// The window takes the display's own colour depth; the requested depth is
// not used. Buffer swaps do not wait for the vertical retrace, so the frame
// floor of the loop is the only limit on the frame rate.
//
// Full screen without the copy, the video mode asked for is the desktop's
// own (the video information gives it before a mode is set): a mode of the
// picture's size would have the screen itself switch to 800 x 600. The
// framebuffer is then the whole screen, the renderer's threads are suited
// to its size, and the picture is placed in it as it is when the window
// opens (its first viewport), and again whenever the window's size changes.
void openWindow(const char* caption, int width, int height, int bpp, bool fullScreen)
{
    (void)bpp;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info) endStartUp("Couldn't get video information: %s\n", SDL_GetError());
    bool screenKnown = info->current_w > 0 && info->current_h > 0;
    gDrawsAtScreenSize = fullScreen && !compatCopiesPicture() && screenKnown;
    // Without the screen's size the game cannot draw at it, and without the
    // copy the picture would sit unscaled in a corner of the screen: the copy
    // is turned back on, whoever turned it off.
    if (fullScreen && !compatCopiesPicture() && !screenKnown) letSdlScalePicture();
    int modeWidth = gDrawsAtScreenSize ? info->current_w : width;
    int modeHeight = gDrawsAtScreenSize ? info->current_h : height;
    suitRendererToFrame(modeWidth, modeHeight);

    setWindowGlAttributes();
    SDL_WM_SetCaption(caption, kIconTitle);
    setWindowSwapControl();

    Uint32 flags = SDL_OPENGL;
    if (fullScreen) flags |= fullScreenVideoFlags();
    // Without a window there is no GL context, and every GL call after
    // this would go nowhere; the game cannot run on.
    if (!SDL_SetVideoMode(modeWidth, modeHeight, info->vfmt->BitsPerPixel, flags))
        endStartUp("Couldn't set video mode: %s\n", SDL_GetError());
    GLint viewport[4] = {0, 0, width, height};
    if (gDrawsAtScreenSize) glGetIntegerv(GL_VIEWPORT, viewport);
    placePictureIn(viewport[2], viewport[3]);
    nameDesktopWindow(caption, kIconTitle);
    if (fullScreen) startCoveringScreen();
    keepFullScreen();
}

bool windowIsVisible()
{
    return (SDL_GetAppState() & SDL_APPACTIVE) != 0;
}

void swapWindowBuffers()
{
    SDL_GL_SwapBuffers();
}

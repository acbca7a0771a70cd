#include "platform/platform.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/gl_attributes.h"
#include "platform/sdl/picture_place.h"
#include "platform/linux/renderer_setup.h"
#include "platform/linux/x11_window.h"
#include "platform/linux/start_failure.h"

// SDL passes the caption on to the window but keeps the icon title to
// itself, and its own caption can go missing (see X11Window::name), so on
// X11 both go to the window directly once it exists.
static const char* kIconTitle = "icon";

// SDL asks the window manager for full screen and draws the picture scaled
// for the whole screen at once. Where no window manager answers (a bare X
// server, a kiosk session), the window would stay at its own size and show
// only part of the picture: the game gives it the whole screen itself. A
// window manager may also end or start under the game; the window is kept
// covering the screen through that too.
static X11ScreenKeeper gScreenKeeper;

static void startKeepingFullScreen()
{
    X11Window x11;
    if (!x11.find()) return;
    x11.lock();
    gScreenKeeper.start(x11);
    x11.unlock();
}

// Full screen without the compatibility layer's copy, the game draws into
// the whole window and places the picture in it itself.
static bool gDrawsAtScreenSize = false;

void keepFullScreen()
{
    gScreenKeeper.keep();
    if (gDrawsAtScreenSize && gScreenKeeper.width > 0 &&
        (gScreenKeeper.width != picturePlace().frameWidth ||
         gScreenKeeper.height != picturePlace().frameHeight))
        placePictureIn(gScreenKeeper.width, gScreenKeeper.height);
}

void stopKeepingFullScreen()
{
    gScreenKeeper.stop();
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
    if (fullScreen && !compatCopiesPicture() && !screenKnown) {
        setenv(kCompatScalingVariable, "1", 1);
        printf("  Full screen without the screen's size: the picture is scaled by SDL's copy, "
               "SDL12COMPAT_OPENGL_SCALING=0 set aside\n");
    }
    int modeWidth = gDrawsAtScreenSize ? info->current_w : width;
    int modeHeight = gDrawsAtScreenSize ? info->current_h : height;
    suitRendererToFrame(modeWidth, modeHeight);

    setWindowGlAttributes();
    SDL_WM_SetCaption(caption, kIconTitle);
    setWindowSwapControl();

    Uint32 flags = SDL_OPENGL;
    if (fullScreen) flags |= SDL_FULLSCREEN;
    // Without a window there is no GL context, and every GL call after
    // this would go nowhere; the game cannot run on.
    if (!SDL_SetVideoMode(modeWidth, modeHeight, info->vfmt->BitsPerPixel, flags))
        endStartUp("Couldn't set video mode: %s\n", SDL_GetError());
    GLint viewport[4] = {0, 0, width, height};
    if (gDrawsAtScreenSize) glGetIntegerv(GL_VIEWPORT, viewport);
    placePictureIn(viewport[2], viewport[3]);
    nameX11Window(caption, kIconTitle);
    if (fullScreen) startKeepingFullScreen();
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

#include "platform/platform.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

#include "platform/desktop/gl_attributes.h"
#include "platform/desktop/x11_window.h"
#include "platform/desktop/start_failure.h"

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

void keepFullScreen()
{
    gScreenKeeper.keep();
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
void openWindow(const char* caption, int width, int height, int bpp, bool fullScreen)
{
    (void)bpp;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info) endStartUp("Couldn't get video information: %s\n", SDL_GetError());

    setWindowGlAttributes();
    SDL_WM_SetCaption(caption, kIconTitle);
    setWindowSwapControl();

    Uint32 flags = SDL_OPENGL;
    if (fullScreen) flags |= SDL_FULLSCREEN;
    // Without a window there is no GL context, and every GL call after
    // this would go nowhere; the game cannot run on.
    if (!SDL_SetVideoMode(width, height, info->vfmt->BitsPerPixel, flags))
        endStartUp("Couldn't set video mode: %s\n", SDL_GetError());
    nameX11Window(caption, kIconTitle);
    if (fullScreen) startKeepingFullScreen();
}

bool windowIsVisible()
{
    return (SDL_GetAppState() & SDL_APPACTIVE) != 0;
}

void swapWindowBuffers()
{
    SDL_GL_SwapBuffers();
}

#include "platform/sdl/desktop.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

#include "platform/linux/renderer_setup.h"
#include "platform/linux/x11_screen_keeper.h"

void letSdlScalePicture()
{
    setenv(kCompatScalingVariable, "1", 1);
    printf("  Full screen without the screen's size: the picture is scaled by SDL's copy, "
           "SDL12COMPAT_OPENGL_SCALING=0 set aside\n");
}

// SDL asks the window manager for full screen at the video mode asked for,
// which is the desktop's own.
unsigned fullScreenVideoFlags()
{
    return SDL_FULLSCREEN;
}

// SDL asks the window manager for full screen and draws the picture scaled
// for the whole screen at once. Where no window manager answers (a bare X
// server, a kiosk session), the window would stay at its own size and show
// only part of the picture: the game gives it the whole screen itself. A
// window manager may also end or start under the game; the window is kept
// covering the screen through that too.
static X11ScreenKeeper gScreenKeeper;

void startCoveringScreen()
{
    X11Window x11;
    if (!x11.find()) return;
    x11.lock();
    gScreenKeeper.start(x11);
    x11.unlock();
}

bool keepCoveringScreen(int& width, int& height)
{
    gScreenKeeper.keep();
    width = gScreenKeeper.width;
    height = gScreenKeeper.height;
    return width > 0;
}

void stopCoveringScreen()
{
    gScreenKeeper.stop();
}

// SDL passes the caption on to the window but keeps the icon title to
// itself, and its own caption can go missing (see X11Window::name), so on
// X11 both go to the window directly once it exists.
void nameDesktopWindow(const char* caption, const char* iconTitle)
{
    nameX11Window(caption, iconTitle);
}

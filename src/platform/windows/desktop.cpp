#include "platform/sdl/desktop.h"

#include <SDL.h>

// Windows' OpenGL driver draws where the game asks; it has no threads of
// its own to suit.
void suitRendererToFrame(int, int)
{
}

// SDL 1.2 on Windows draws straight into the window: the game always draws
// at the window's size itself.
bool compatCopiesPicture()
{
    return false;
}

// SDL on Windows always knows the desktop's size (it reads it when video
// starts); without it the picture would be drawn at its own size.
void letSdlScalePicture()
{
}

// Full screen is a window without a frame exactly the size of the desktop,
// in its middle, so at (0, 0): SDL's own full screen would switch the
// display to the mode asked for, which on a flat panel blurs the picture,
// moves the desktop's windows about and comes back on every Alt+Tab. A
// window that covers the whole screen is shown by Windows as full screen,
// over the taskbar, and Alt+Tab away and back leaves it playing.
unsigned fullScreenVideoFlags()
{
    SDL_putenv((char*)"SDL_VIDEO_CENTERED=1");
    return SDL_NOFRAME;
}

// The window keeps its place and size on Windows by itself: nothing ends
// under it that it would have to cover the screen again after.
void startCoveringScreen()
{
}

bool keepCoveringScreen(int&, int&)
{
    return false;
}

void stopCoveringScreen()
{
}

// SDL gives the window its caption itself.
void nameDesktopWindow(const char*, const char*)
{
}

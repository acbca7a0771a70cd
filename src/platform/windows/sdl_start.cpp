#include "platform/platform.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/icon.h"
#include "platform/sdl/start_failure.h"

// Video first, then the sound: a machine without a usable sound device
// still plays the game, silently, and says so once; the sound bank then
// reports each sample it cannot load.
void initSdl(const char* caption, int width, int height, int bpp, bool fullScreen)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) endStartUp("Couldn't initialize SDL: %s\n", SDL_GetError());
    atexit(SDL_Quit);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) printf("  No sound: %s\n", SDL_GetError());

    setWindowIcon();

    openWindow(caption, width, height, bpp, fullScreen);
}

// The window goes as soon as the game is over, then the sound.
void quitSdl()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

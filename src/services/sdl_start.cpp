#include "services/sdl_start.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/hidden_video.h"
#include "platform/x_errors.h"
#include "services/icon.h"
#include "services/window.h"

// A game on a video driver that shows nothing would run on where nobody
// can see or stop it. That counts as SDL not starting, unless that driver
// was asked for by name.
static bool fellBackOnHiddenVideo()
{
    std::string name;
    if (getenv("SDL_VIDEODRIVER") || !onHiddenVideoDriver(name)) return false;
    SDL_SetError("No display to show the game on (only the %s video driver)", name.c_str());
    return true;
}

// SDL 1.2's layer over SDL 2 reports success for a start of video that
// already failed once in this process (the full-screen question tries
// first), with video still off and no error text left. Shut down and
// started again, video fails again and says why.
static bool startVideo()
{
    for (int attempt = 0; attempt < 2; attempt++) {
        if (SDL_Init(SDL_INIT_VIDEO) < 0) return false;
        if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_SetError("video did not start");
    return false;
}

// A machine without a usable sound device still plays the game, silently:
// video is started first and audio joins it, and when audio cannot start
// the sound bank reports each sample it then cannot load.
static bool startSdl()
{
    if (!startVideo()) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) printf("  No sound: %s\n", SDL_GetError());
    return true;
}

void initSdl(const char* caption, int width, int height, int bpp, bool fullScreen)
{
    endOnLostDisplay();
    if (!startSdl()) {
        printf("Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    atexit(SDL_Quit);
    if (fellBackOnHiddenVideo()) {
        printf("Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }

    // SDL takes the icon only before the window exists.
    SDL_Surface* icon = loadIcon();
    if (icon)
        SDL_WM_SetIcon(icon, nullptr);
    else
        printf("  Failed to load icon.bmp\n");
    SDL_FreeSurface(icon);

    openWindow(caption, width, height, bpp, fullScreen);
}

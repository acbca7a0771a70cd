#include <SDL.h>
#include <cstdio>
#include <string>

#include "app/input.h"
#include "app/loop.h"
#include "app/sound.h"
#include "app/text.h"
#include "app/window.h"
#include "game/controller.h"
#include "menu/stages.h"
#include "platform/dialog.h"

// Messages go to wherever the launcher pointed standard output, a line at a
// time, so that each shows up as soon as it is printed.
static void initConsole()
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
}

static void setScreenSize()
{
    gScreenWidth = 800;
    gScreenHeight = 600;
}

// Only a plain No gives a window; a question that could not be put at all
// means full screen, as any other answer does.
static bool askFullScreen()
{
    std::string reason;
    DialogAnswer answer = askYesNo("GLIDONAUT", "Fullscreen?", reason);
    if (answer == DialogFailed)
        printf("Couldn't ask whether to play full screen (%s); going full screen\n",
               reason.c_str());
    return answer != DialogNo;
}

static void createSoundBank()
{
    gSoundBank = new SoundBank;
    gSoundBank->load();
}

static void destroySoundBank()
{
    delete gSoundBank;
    gSoundBank = nullptr;
}

static void resetScreenState()
{
    gScreenMode = Title;
    gPendingScreenMode = -1;
    clearInputFlags();
    gQuit = false;
}

static void runFrames()
{
    while (!gQuit) {
        paceFrame();
        updateScreen(gFrameDelta);
        drawScreen();
        if (pollInput()) gQuit = true;
        applyPendingScreenMode();
    }
}

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    initConsole();
    setScreenSize();
    bool fullScreen = askFullScreen();
    initSdl("Glidonaut | 48 hour game for KX#9", gScreenWidth, gScreenHeight, 32, fullScreen);
    initGlState(gScreenWidth, gScreenHeight);
    createSoundBank();
    createFonts();
    initStages();
    createWorld();
    resetScreenState();
    beginOverlay2D(800.0f, 600.0f);
    resetFrameClock();

    runFrames();

    destroyWorld();
    endOverlay2D();
    destroySoundBank();
    SDL_Quit();
    return 0;
}

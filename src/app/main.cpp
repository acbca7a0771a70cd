#include <SDL.h>
#include <cstdio>
#include <string>

#include "app/loop.h"
#include "app/startup.h"
#include "platform/dialog.h"
#include "services/input.h"
#include "services/text.h"
#include "services/window.h"

// Messages go to wherever the launcher pointed standard output, a line at a
// time, so that each shows up as soon as it is printed.
static void initConsole()
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
}

// Only a plain No gives a window; a question that could not be put at all
// means full screen, as any other answer does.
static bool askFullScreen()
{
    // The question shows the game's icon too; whether it loads is told
    // once, when the game window gets it.
    std::string reason;
    SDL_Surface* icon = loadIcon();
    DialogAnswer answer = askYesNo("GLIDONAUT", "Fullscreen?", icon, reason);
    SDL_FreeSurface(icon);
    if (answer == DialogFailed)
        printf("Couldn't ask whether to play full screen (%s); going full screen\n",
               reason.c_str());
    return answer != DialogNo;
}

// While the window is minimised nobody can see a frame: the game's time
// and input run on as ever, but nothing is drawn or swapped. The frame after
// the window comes back is drawn as usual.
static void runFrames()
{
    while (!gQuit) {
        paceFrame();
        updateScreen(gFrameDelta);
        if (windowIsVisible()) drawScreen();
        if (pollInput()) gQuit = true;
        applyPendingScreenMode();
    }
}

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;

    initConsole();
    beginLoadingFonts();
    bool fullScreen = askFullScreen();
    startUp(fullScreen);
    runFrames();
    shutDown();
    return 0;
}

#include <cstdio>
#include <string>

#include "app/loop.h"
#include "app/startup.h"
#include "platform/dialog.h"
#include "services/input.h"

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
    std::string reason;
    DialogAnswer answer = askYesNo("GLIDONAUT", "Fullscreen?", reason);
    if (answer == DialogFailed)
        printf("Couldn't ask whether to play full screen (%s); going full screen\n",
               reason.c_str());
    return answer != DialogNo;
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
    bool fullScreen = askFullScreen();
    startUp(fullScreen);
    runFrames();
    shutDown();
    return 0;
}

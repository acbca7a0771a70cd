#include <SDL.h>
#include <string>

#include "platform/platform.h"
#include "platform/linux/console.h"
#include "platform/linux/dialog.h"
#include "platform/linux/library_messages.h"
#include "platform/linux/renderer_setup.h"
#include "platform/linux/sdl_start.h"
#include "platform/linux/session_bus.h"
#include "platform/sdl/icon.h"

// The start's order: the console first, before anything else opens a
// file; then the libraries are quieted and the session bus settled, both
// before SDL loads and reads them.
void startPlatform()
{
    initConsole();
    quietLibraries();
    stayOffAbsentSessionBus();
}

// Only a plain No gives a window; a question that could not be put at all
// means full screen, as any other answer does. Told to stop while the
// question is up (Ctrl+C, SIGINT, SIGTERM), the program ends at once, as a
// quit in the game does.
void askFullScreen(void (*play)(bool fullScreen))
{
    // The question shows the game's icon too; whether it loads is told
    // once, when the game window gets it.
    std::string reason;
    SDL_Surface* icon = loadIcon();
    DialogAnswer answer = askYesNo(kBoxTitle, kQuestion, icon, reason);
    SDL_FreeSurface(icon);
    if (answer == DialogStopped) return;
    // Whether the game does go full screen is known only once its window
    // can open.
    if (answer == DialogFailed)
        tellOnceVideoStarts("Couldn't ask whether to play full screen (" + reason +
                            "); going full screen");
    bool fullScreen = answer != DialogNo;
    suitRendererToWindow();
    play(fullScreen);
}

void runEveryFrame(bool (*due)(), bool (*frame)())
{
    (void)due;
    while (frame()) {
    }
}

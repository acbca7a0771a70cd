#include "platform/sdl/start_failure.h"

#include <SDL.h>
#include <string>
#include <unistd.h>

#include "platform/linux/notice.h"
#include "platform/linux/dialog.h"
#include "platform/sdl/icon.h"

// A terminal shows the message already. Elsewhere the game's SDL is shut
// down first: the message window starts video anew, as the question does,
// and a display that failed for the game gives no window there either, so
// the notice is tried.
void showStartFailure(const char* message)
{
    if (isatty(STDOUT_FILENO)) return;
    SDL_Quit();
    SDL_Surface* icon = loadIcon();
    std::string reason;
    bool shown = showMessage(kBoxTitle, message, icon, reason);
    SDL_FreeSurface(icon);
    if (!shown) notifyDesktop("Glidonaut could not start", message);
}

#include "platform/sdl/start_failure.h"

#include <SDL.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/linux/notice.h"
#include "platform/linux/dialog.h"
#include "platform/sdl/icon.h"

// The game's SDL is shut down first: the message window starts video anew,
// as the question does, and a display that failed for the game gives no
// window there either, so the notice is tried.
static void showPlayer(const std::string& message)
{
    SDL_Quit();
    SDL_Surface* icon = loadIcon();
    std::string reason;
    bool shown = showMessage(kBoxTitle, message.c_str(), icon, reason);
    SDL_FreeSurface(icon);
    if (!shown) notifyDesktop("Glidonaut could not start", message.c_str());
}

void endStartUp(const char* format, ...)
{
    char line[2048];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    fputs(line, stdout);
    fflush(stdout);
    if (!isatty(STDOUT_FILENO)) {
        std::string message = line;
        while (!message.empty() && message.back() == '\n') message.pop_back();
        showPlayer(message);
    }
    exit(1);
}

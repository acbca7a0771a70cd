#include "platform/sdl/start_failure.h"

#include <windows.h>
#include <SDL.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/question_box.h"

// A game started by a double-click writes its messages to a file nobody
// is looking at, so a start that fails says why in a message box too.
void endStartUp(const char* format, ...)
{
    char line[2048];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    fputs(line, stdout);
    fflush(stdout);
    std::string message = line;
    while (!message.empty() && message.back() == '\n') message.pop_back();
    SDL_Quit();
    MessageBoxA(nullptr, message.c_str(), kBoxTitle, MB_OK | MB_ICONERROR);
    exit(1);
}

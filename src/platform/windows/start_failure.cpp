#include "platform/sdl/start_failure.h"

#include <windows.h>
#include <SDL.h>

#include "platform/question_box.h"

// A game started by a double-click writes its messages to a file nobody
// is looking at, so a start that fails says why in a message box too.
void showStartFailure(const char* message)
{
    SDL_Quit();
    MessageBoxA(nullptr, message, kBoxTitle, MB_OK | MB_ICONERROR);
}

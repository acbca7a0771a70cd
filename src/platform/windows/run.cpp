#include "platform/platform.h"

#include <windows.h>

#include "platform/question_box.h"
#include "platform/windows/console.h"

void startPlatform()
{
    initConsole();
}

// The question is Windows' own message box, without an owner window, with
// its own keys (Y, N, Tab, the arrows, Return and Space; a Yes/No box
// takes no Escape). Only No gives a window; any other result of the box
// means full screen.
void askFullScreen(void (*play)(bool fullScreen))
{
    int answer = MessageBoxA(nullptr, kQuestion, kBoxTitle, MB_YESNO | MB_ICONQUESTION);
    play(answer != IDNO);
}

void runEveryFrame(bool (*due)(), bool (*frame)())
{
    (void)due;
    while (frame()) {
    }
}

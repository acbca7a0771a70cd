/*
 * The display is started before the game and stopped after it; a failed open skips the game's
 * shutdown.
 */
#include "drawing_window.h"

#include <cstdlib>

#include "app/startup.h"

bool DrawingWindow::open()
{
    if (!display.start()) return false;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    startUp(false);
    started = true;
    return true;
}

void DrawingWindow::close()
{
    if (started) shutDown();
    started = false;
    display.stop();
}

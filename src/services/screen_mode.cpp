/*
 * Holds the screen state; a request is only stored, switching nothing.
 */
#include "services/screen_mode.h"

ScreenMode gScreenMode = Title;
int gPendingScreenMode = -1;
int gScreenTime = 0;
bool gQuit = false;

void requestScreenMode(ScreenMode mode)
{
    gPendingScreenMode = mode;
}

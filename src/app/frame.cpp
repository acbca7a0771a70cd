#include "app/frame.h"

#include "app/screens.h"
#include "services/clock.h"
#include "services/input.h"
#include "services/screen_mode.h"
#include "platform/platform.h"

// While the window is minimised nobody can see a frame: the game's time
// and input run on as ever, but nothing is drawn or swapped. The frame after
// the window comes back is drawn as usual.
static void drawUnlessMinimised()
{
    if (windowIsVisible()) drawScreen();
}

// The desktop's own changes (a window manager that ends or starts) are
// answered before the player's events are drained.
static bool pollDesktop()
{
    keepFullScreen();
    return pollInput();
}

const FrameSteps kPlayerFrame = {paceFrame, drawUnlessMinimised, pollDesktop};

void runFrame(const FrameSteps& steps)
{
    steps.pace();
    updateScreen(gFrameDelta);
    if (steps.draw) steps.draw();
    if (steps.poll && steps.poll()) gQuit = true;
    applyPendingScreenMode();
}

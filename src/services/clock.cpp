#include "services/clock.h"

#include <SDL.h>

uint32_t gNowTicks = 0;
uint32_t gLastTicks = 0;
int gFrameDelta = 0;

// The delta is measured, not capped: the updates take long frames as they
// come.
void paceFrame()
{
    uint32_t now = SDL_GetTicks();
    uint32_t elapsed = now - gLastTicks;
    if (elapsed < (uint32_t)kFrameFloorMs) SDL_Delay(kFrameFloorMs - elapsed);
    now = SDL_GetTicks();
    gFrameDelta = (int)(now - gLastTicks);
    gLastTicks = now;
    gNowTicks = now;
}

void resetFrameClock()
{
    gLastTicks = SDL_GetTicks();
}

bool frameDueWithoutSleeping()
{
    uint32_t elapsed = SDL_GetTicks() - gLastTicks;
    if (elapsed < (uint32_t)kFrameFloorMs) return false;
    if (elapsed > kLongestAwayMs) gLastTicks = SDL_GetTicks() - kLongestAwayMs;
    return true;
}

#include "platform/platform.h"

#include <windows.h>
#include <SDL.h>

// The Windows key of one of SDL's key symbols; 0 for a key it has none of.
static int virtualKeyOf(int sym)
{
    switch (sym) {
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    default: break;
    }
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
    return 0;
}

// Windows tells which keys are down now, whichever window has the keyboard
// (the question's box a moment ago): the top bit of the key's state.
bool keysHeldNow(const int* keys, int count, bool* down)
{
    for (int i = 0; i < count; i++)
        if (virtualKeyOf(keys[i]) == 0) return false;
    for (int i = 0; i < count; i++) down[i] = (GetAsyncKeyState(virtualKeyOf(keys[i])) & 0x8000) != 0;
    return true;
}

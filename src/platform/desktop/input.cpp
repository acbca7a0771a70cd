#include "platform/platform.h"

#include <SDL.h>
#include <vector>

#include "platform/desktop/x11_window.h"

bool nextInputEvent(SDL_Event& event)
{
    return SDL_PollEvent(&event) != 0;
}

// Only X11 tells which keys are down; elsewhere (Wayland) nothing is known.
bool keysHeldNow(const int* keys, int count, bool* down)
{
    std::vector<SDLKey> syms;
    for (int i = 0; i < count; i++) syms.push_back((SDLKey)keys[i]);
    return keysDown(syms.data(), count, down);
}

#include "platform/platform.h"

#include <SDL.h>
#include <vector>

#include "platform/linux/x11_window.h"

// Only X11 tells which keys are down; elsewhere (Wayland) nothing is known.
bool keysHeldNow(const int* keys, int count, bool* down)
{
    std::vector<SDLKey> syms;
    for (int i = 0; i < count; i++) syms.push_back((SDLKey)keys[i]);
    return keysDown(syms.data(), count, down);
}

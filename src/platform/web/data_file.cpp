#include "platform/platform.h"

#include <SDL.h>

// The page's data files lie in the memory file system the build packs
// them into, which holds regular files only.
SDL_RWops* openDataFile(const char* path)
{
    return SDL_RWFromFile(path, "rb");
}

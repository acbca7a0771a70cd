/*
 * Reads SDL's current driver name; before video starts it stays empty, giving false.
 */
#include "platform/hidden_video.h"

#include <SDL.h>
#include <cstring>

bool onHiddenVideoDriver(std::string& driverName)
{
    char name[32] = "";
    SDL_VideoDriverName(name, sizeof name);
    driverName = name;
    return strcmp(name, "offscreen") == 0 || strcmp(name, "dummy") == 0;
}

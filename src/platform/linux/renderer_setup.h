#pragma once

#include "platform/sdl/desktop.h"

// What the game asks of the renderer before its window opens, each only
// where the player has not set it already: no picture copy by SDL's
// compatibility layer, before SDL starts; then, once the size of the
// framebuffer it will draw into is known, the rasteriser threads. They
// change the environment, so they run while no other thread of the program
// does. The second, suitRendererToFrame, and compatCopiesPicture (whether
// SDL's compatibility layer draws the game into a framebuffer of its own
// and copies it to the window at every swap, by its variable) are what the
// shared SDL window asks of the desktop (sdl/desktop.h).
void suitRendererToWindow();
extern const char* const kCompatScalingVariable;

// The rasteriser threads asked of a software renderer that would otherwise
// start one per core, for a framebuffer of that size: one for each
// kPixelsPerRasteriserThread pixels or part of them, at most one per core
// the game may run on. The game's own window takes two.
const long kPixelsPerRasteriserThread = 800L * 600L / 2;
int rasteriserThreadsFor(int width, int height);

// The question is a picture in memory put on the screen as it is; showing
// it through SDL's OpenGL renderer would load the whole OpenGL driver
// (about a tenth of a second and 70 MiB) before the game's window is even
// asked for. So while one of these lives, SDL is told to use its software
// renderer, unless the user has chosen a renderer already.
class SoftwareRendering {
public:
    SoftwareRendering();
    ~SoftwareRendering();
    SoftwareRendering(const SoftwareRendering&) = delete;
    SoftwareRendering& operator=(const SoftwareRendering&) = delete;

    struct Choice {
        const char* name;
        const char* value;
        bool ours;
    } choices[2] = {{"SDL_RENDER_DRIVER", "software", false},
                    {"SDL_FRAMEBUFFER_ACCELERATION", "0", false}};
};

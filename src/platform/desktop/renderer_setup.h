#pragma once

// What the game asks of the renderer before its window opens, each only
// where the player has not set it already. It changes the environment, so
// it runs while no other thread of the program does.
void suitRendererToWindow(bool fullScreen);

// The rasteriser threads asked of a software renderer that would otherwise
// start one per core.
const int kRasteriserThreads = 1;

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

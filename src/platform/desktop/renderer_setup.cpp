#include "platform/desktop/renderer_setup.h"

#include <cstdlib>
#include <string>

// Mesa's software renderer (llvmpipe: virtual machines, remote desktops,
// machines without a GL driver) starts one rasteriser thread per core the
// program may run on and hands each picture to all of them, 166 times a
// second at the game's pace. One thread rasterises the whole 800 x 600
// picture in about half the frame floor; more threads take little off that
// and cost CPU to wake, and on a busy machine the frame waits for the last
// of them the scheduler gets to, so frames run over the floor. The variable
// belongs to that renderer alone; a GPU driver does not read it.
const char* const kRasteriserThreadsVariable = "LP_NUM_THREADS";

// SDL 1.2's layer over SDL 2 draws an OpenGL program into a framebuffer of
// its own and copies that to the window at every swap, so that it can
// scale the picture to a screen of another size. Full screen needs that:
// it is how the picture fills the screen between black bars. A window of
// the picture's own size does not, and without the copy every frame is
// one full-window pass cheaper. The classic SDL 1.2 has no such copy and
// ignores the variable.
const char* const kCompatScalingVariable = "SDL12COMPAT_OPENGL_SCALING";

void suitRendererToWindow(bool fullScreen)
{
    // setenv without overwriting leaves a variable the player set alone,
    // even an empty one.
    setenv(kRasteriserThreadsVariable, std::to_string(kRasteriserThreads).c_str(), 0);
    if (!fullScreen) setenv(kCompatScalingVariable, "0", 0);
}

SoftwareRendering::SoftwareRendering()
{
    for (Choice& c : choices) {
        c.ours = getenv(c.name) == nullptr;
        if (c.ours) setenv(c.name, c.value, 1);
    }
}

SoftwareRendering::~SoftwareRendering()
{
    for (Choice& c : choices)
        if (c.ours) unsetenv(c.name);
}

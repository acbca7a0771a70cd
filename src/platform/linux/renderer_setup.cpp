#include "platform/linux/renderer_setup.h"

#include <sched.h>
#include <algorithm>
#include <cstdlib>
#include <string>

// Mesa's software renderer (llvmpipe: virtual machines, remote desktops,
// machines without a GL driver) starts one rasteriser thread per core the
// program may run on and hands each picture to all of them, 166 times a
// second at the game's pace. Two threads share the 800 x 600 picture well:
// an ordinary screen in 1.1 to 1.2 ms, the densest track a player can
// build (some 1,250 smoothed, blended lines over one another) in about
// 3.9 ms, where one thread takes 6.5. Every further thread takes less off
// the frame and costs CPU to wake, and on a busy machine the frame waits
// for the last of them the scheduler gets to. A picture drawn at a full
// screen's size has that many more pixels: it gets a thread for every so
// many of them, never more than the cores the game may run on. The
// variable belongs to that renderer alone; a GPU driver does not read it.
const char* const kRasteriserThreadsVariable = "LP_NUM_THREADS";

// SDL 1.2's layer over SDL 2 draws an OpenGL program into a framebuffer of
// its own and copies that to the window at every swap, so that it can
// scale the picture to a screen of another size. Full screen needs that:
// it is how the picture fills the screen between black bars. A window of
// the picture's own size does not, and without the copy every frame is
// one full-window pass cheaper. Full screen, the copy scales the picture
// with one linear sample per screen pixel, which on the software renderer
// costs more than drawing the picture at the screen's size: the game draws
// it there itself (see picturePlace). The classic SDL 1.2 has no such copy
// and ignores the variable.
const char* const kCompatScalingVariable = "SDL12COMPAT_OPENGL_SCALING";

void suitRendererToWindow()
{
    // setenv without overwriting leaves a variable the player set alone,
    // even an empty one.
    setenv(kCompatScalingVariable, "0", 0);
}

// The layer's own reading of its variable: the copy stays unless the
// variable is set to a number that is 0.
bool compatCopiesPicture()
{
    const char* value = getenv(kCompatScalingVariable);
    return !value || atoi(value) != 0;
}

static int coresToRunOn()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
}

int rasteriserThreadsFor(int width, int height)
{
    long pixels = (long)width * height;
    int threads = (int)((pixels + kPixelsPerRasteriserThread - 1) / kPixelsPerRasteriserThread);
    return std::max(1, std::min(threads, coresToRunOn()));
}

void suitRendererToFrame(int width, int height)
{
    setenv(kRasteriserThreadsVariable, std::to_string(rasteriserThreadsFor(width, height)).c_str(), 0);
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

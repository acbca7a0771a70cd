#include "screen_runs.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

#include "app/frame.h"
#include "app/screens.h"
#include "scenes.h"
#include "services/gl_state.h"
#include "platform/platform.h"
#include "services/input.h"

const Scene& sceneNamed(const char* name)
{
    for (const Scene& s : allScenes())
        if (strcmp(s.name, name) == 0) return s;
    fprintf(stderr, "no scene %s\n", name);
    exit(2);
}

// The benchmark's window is closed only when the run is to stop.
static bool quitOnClose()
{
    if (pollInput()) exit(0);
    return false;
}

void pacedGameFrame()
{
    FrameSteps steps;
    steps.pace = advanceClock;
    steps.draw = drawScreen;
    steps.poll = quitOnClose;
    runFrame(steps);
}

void updateBareFrame()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) exit(0);
    }
}

// The game's own clear, to opaque white: a frame of a program that only
// clears and swaps, in the game's window, opaque by its clear colour.
void clearOnly()
{
    clearFrame();
    finishFrame();
}

void pacedBareFrame()
{
    updateBareFrame();
    clearOnly();
    swapWindowBuffers();
}

// The frame as the game runs it, with the time stamped where each part
// starts and ends; everything outside the drawing and the swap counts as
// the update. glFinish makes the software renderer finish its work inside
// the part that asked for it.
FrameSample gameFrame()
{
    double start = 0.0, drawStart = 0.0, drawn = 0.0, swapped = 0.0;
    FrameSteps steps;
    steps.pace = [&] {
        start = monotonicMs();
        advanceClock();
    };
    steps.draw = [&] {
        drawStart = monotonicMs();
        drawScreenPicture();
        glFinish();
        drawn = monotonicMs();
        presentScreen();
        glFinish();
        swapped = monotonicMs();
    };
    steps.poll = quitOnClose;
    runFrame(steps);
    FrameSample sample;
    sample.update = (drawStart - start) + (monotonicMs() - swapped);
    sample.draw = drawn - drawStart;
    sample.swap = swapped - drawn;
    return sample;
}

FrameSample bareFrame()
{
    return timeFrame(updateBareFrame, clearOnly, swapWindowBuffers);
}

double cpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1.0e6;
}

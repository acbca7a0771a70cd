/*
 * Supplies scenes by name, two kinds of timed frame and the CPU time the process has used.
 * gameFrame moves the game's clock by a fixed step and then hands update, draw and present to
 * timeFrame; bareFrame hands over event draining and a plain clear instead, with the same present
 * step.
 */
#include "screen_runs.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

#include "app/loop.h"
#include "scenes.h"
#include "services/input.h"

const Scene& sceneNamed(const char* name)
{
    for (const Scene& s : allScenes())
        if (strcmp(s.name, name) == 0) return s;
    fprintf(stderr, "no scene %s\n", name);
    exit(2);
}

void advanceClock()
{
    gLastTicks = gNowTicks;
    gNowTicks += kFrameFloorMs;
    gFrameDelta = kFrameFloorMs;
}

void updateGameFrame()
{
    updateScreen(gFrameDelta);
    if (pollInput()) exit(0);
    applyPendingScreenMode();
}

void advanceAndUpdateGameFrame()
{
    advanceClock();
    updateGameFrame();
}

void updateBareFrame()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) exit(0);
    }
}

void clearOnly()
{
    glClear(GL_COLOR_BUFFER_BIT);
}

FrameSample gameFrame()
{
    advanceClock();
    return timeFrame(updateGameFrame, drawScreenPicture, presentScreen);
}

FrameSample bareFrame()
{
    return timeFrame(updateBareFrame, clearOnly, presentScreen);
}

double cpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // User time of 1 s and 300000 µs with system time of 0 s and 200000 µs gives 1.5.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1.0e6;
}

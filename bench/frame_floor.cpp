#include <GL/gl.h>
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <vector>

#include "app/loop.h"
#include "app/startup.h"
#include "frame_samples.h"
#include "game/background.h"
#include "scenes.h"
#include "services/clock.h"
#include "services/input.h"

// How low a screen's frame can go on this renderer: each screen against
// the bare clear-and-swap and against only the clear and that screen's
// background grid (with the flush that follows it), in alternating blocks
// in the same window, as frame_bench measures them. The grid is the
// largest fill of every screen and is drawn first, so "grid" is the
// cheapest frame that still shows the same background.
//
// Usage: frame_floor [BLOCKS]   prints one line per screen and kind:
//   median frame (update, drawing to a finished picture, swap), its ratio to
//   the bare loop, the median drawing time, and the CPU per wall second
//   (the renderer's threads included) with the game's 6 ms frame floor,
//   and its ratio to the bare loop's.

const char* const kScreens[][2] = {{"menu", "menu"}, {"build", "build-full"}, {"drive", "drive"}};
const int kFramesPerBlock = 100;

enum Kind { Bare, GridOnly, Screen, KindCount };
const char* const kKindNames[KindCount] = {"bare", "clear+grid", "screen"};

static const Scene& sceneNamed(const char* name)
{
    for (const Scene& s : allScenes())
        if (strcmp(s.name, name) == 0) return s;
    fprintf(stderr, "frame_floor: no scene %s\n", name);
    exit(2);
}

static void advanceClock()
{
    gLastTicks = gNowTicks;
    gNowTicks += kFrameFloorMs;
    gFrameDelta = kFrameFloorMs;
}

static void updateGameFrame()
{
    advanceClock();
    updateScreen(gFrameDelta);
    if (pollInput()) exit(0);
    applyPendingScreenMode();
}

static void updateBareFrame()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) exit(0);
    }
}

static void clearOnly()
{
    glClear(GL_COLOR_BUFFER_BIT);
}

static bool gMenuGrid = false;

// The frame's own start, then the grid as the screen draws it.
static void clearAndGrid()
{
    glLineWidth(3.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    if (gMenuGrid) {
        double angle = (double)gNowTicks * 0.0005;
        drawBackgroundGrid((float)(435.0 * std::sin(angle)), (float)(435.0 * std::cos(angle)), true,
                           1.0f);
    } else {
        drawBackgroundGrid(0.0f, 0.0f, false, 1.0f);
    }
}

static FrameSample frameOf(Kind kind)
{
    switch (kind) {
    case Bare: return timeFrame(updateBareFrame, clearOnly, presentScreen);
    case GridOnly: return timeFrame(updateBareFrame, clearAndGrid, presentScreen);
    default: return timeFrame(updateGameFrame, drawScreenPicture, presentScreen);
    }
}

static double cpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1.0e6;
}

// Frames paced as the game loop paces them, for one second: each starts at
// least 6 ms after the one before, sleeping the rest of the floor away.
static void pacedSecond(Kind kind, double& cpu, double& wall)
{
    double start = monotonicMs(), used = cpuSeconds();
    uint32_t last = SDL_GetTicks();
    while (monotonicMs() - start < 1000.0) {
        uint32_t elapsed = SDL_GetTicks() - last;
        if (elapsed < (uint32_t)kFrameFloorMs) SDL_Delay(kFrameFloorMs - elapsed);
        last = SDL_GetTicks();
        switch (kind) {
        case Bare: updateBareFrame(); clearOnly(); break;
        case GridOnly: updateBareFrame(); clearAndGrid(); break;
        default: updateGameFrame(); drawScreenPicture(); break;
        }
        presentScreen();
    }
    cpu += cpuSeconds() - used;
    wall += (monotonicMs() - start) / 1000.0;
}

static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int main(int argc, char** argv)
{
    int blocks = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    startUp(false);
    for (const auto& screen : kScreens) {
        const Scene& scene = sceneNamed(screen[1]);
        gMenuGrid = strcmp(screen[0], "menu") == 0;
        std::vector<double> frames[KindCount], draws[KindCount];
        for (int block = 0; block < blocks; block++) {
            // Each kind goes first in turn.
            for (int turn = 0; turn < KindCount; turn++) {
                Kind kind = (Kind)((turn + block) % KindCount);
                scene.setUp();
                for (int i = 0; i < kWarmUpFrames; i++) frameOf(kind);
                for (int i = 0; i < kFramesPerBlock; i++) {
                    FrameSample s = frameOf(kind);
                    frames[kind].push_back(s.update + s.draw + s.swap);
                    draws[kind].push_back(s.draw);
                }
            }
        }
        double cpu[KindCount] = {}, wall[KindCount] = {};
        for (int block = 0; block < 4; block++) {
            for (int turn = 0; turn < KindCount; turn++) {
                Kind kind = (Kind)((turn + block) % KindCount);
                scene.setUp();
                pacedSecond(kind, cpu[kind], wall[kind]);
            }
        }
        double bare = median(frames[Bare]), bareCpu = cpu[Bare] / wall[Bare];
        for (int k = 0; k < KindCount; k++) {
            double core = cpu[k] / wall[k];
            printf("%-6s %-11s frame %6.3f ms  %5.3fx  draw %6.3f ms  paced %5.3f core  %5.3fx\n",
                   screen[0], kKindNames[k], median(frames[k]), median(frames[k]) / bare,
                   median(draws[k]), core, core / bareCpu);
        }
        fflush(stdout);
    }
    shutDown();
    return 0;
}

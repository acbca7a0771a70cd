#include <GL/gl.h>
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/screens.h"
#include "app/startup.h"
#include "frame_samples.h"
#include "game/background.h"
#include "scenes.h"
#include "screen_runs.h"
#include "services/clock.h"
#include "services/gl_state.h"
#include "services/input.h"
#include "platform/linux/renderer_setup.h"

// How low a screen's frame can go on this renderer: each screen against
// the bare clear-and-swap and against only the clear and that screen's
// background grid, in alternating blocks in the same window, as
// frame_bench measures them. The grid is the
// largest fill of every screen and is drawn first, so "grid" is the
// cheapest frame that still shows the same background.
//
// Usage: frame_floor [BLOCKS]   prints one line per screen and kind:
//   median frame (update, drawing to a finished picture, swap), its ratio to
//   the bare loop, the median drawing time, and the CPU per wall second
//   (the renderer's threads included) with the game's 6 ms frame floor,
//   and its ratio to the bare loop's.

const int kFramesPerBlock = 100;

enum Kind { Bare, GridOnly, Screen, KindCount };
const char* const kKindNames[KindCount] = {"bare", "clear+grid", "screen"};

static bool gMenuGrid = false;

// The frame's own start, then the grid as the screen draws it.
static void clearAndGrid()
{
    setLineWidth(3.0f);
    clearFrame();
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
    case Bare: return bareFrame();
    case GridOnly: return timeFrame(updateBareFrame, clearAndGrid, presentScreen);
    default: return gameFrame();
    }
}

// One second of paced frames of the given kind.
static void pacedSecond(Kind kind, double& cpu, double& wall)
{
    switch (kind) {
    case Bare: pacedFrames(1.0, pacedBareFrame, cpu, wall); break;
    case GridOnly: pacedFrames(1.0, [] { updateBareFrame(); clearAndGrid(); presentScreen(); }, cpu, wall); break;
    default: pacedFrames(1.0, pacedGameFrame, cpu, wall); break;
    }
}

static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int main(int argc, char** argv)
{
    int blocks = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    suitRendererToWindow();
    startUp(false);
    for (const auto& screen : kTimedScreens) {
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

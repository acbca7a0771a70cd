/*
 * Runs the drawing routines as closures inside one open window and prints a median time for each.
 * The main function puts the world into a state, then hands each routine to report, which has
 * timeDrawing repeat it; whole screens go through reportScreen, which adds two runs with GL
 * features switched off. The order of the sections matters, because they share the global clock,
 * phase, camera and track: the drive section plays on with the level and track that the build
 * section made, and the dense scene replaces that setup last.
 */
#include <GL/gl.h>
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "services/input.h"
#include "app/screens.h"
#include "app/startup.h"
#include "services/sound.h"
#include "services/text.h"
#include "services/gl_state.h"
#include "frame_samples.h"
#include "full_track.h"
#include "game/camera.h"
#include "game/controller.h"
#include "game/game_draw.h"
#include "game/sparks.h"
#include "game/track.h"
#include "game/triangles.h"
#include "game/vehicle.h"
#include "game/background.h"
#include "menu/menu_draw.h"
#include "menu/stages.h"
#include "platform/linux/renderer_setup.h"
#include "scenes.h"
#include "screen_runs.h"

// Where a screen's drawing time goes: each drawing routine of the Menu,
// Build and Drive screens timed on its own, and the densest track's, the
// renderer finished before and after it, on the same window and world as
// frame_bench. Then the whole screen once more with the line and point
// smoothing switched off, and with blending off too: a diagnosis of the
// software renderer only, the game itself always draws smoothed and blended.
//
// Usage: draw_parts [REPEATS]   prints one line per part, median ms

static int gRepeats = 200;

// Returns the middle of the sorted samples, so a few frames disturbed by the system hardly move
// it. With 200 repeats that is index 100, the 101st smallest. It needs at least one repeat.
static double timeDrawing(const std::function<void()>& draw)
{
    std::vector<double> times;
    for (int i = 0; i < gRepeats; i++) {
        glClear(GL_COLOR_BUFFER_BIT);
        setLineWidth(3.0f);
        // Completes the clear before the clock starts, so its cost stays out of the sample.
        glFinish();
        double start = monotonicMs();
        draw();
        // GL may only queue the calls; without this wait the sample would cover handing them over,
        // not drawing them.
        glFinish();
        times.push_back(monotonicMs() - start);
        SDL_GL_SwapBuffers();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

static void report(const char* screen, const char* part, const std::function<void()>& draw)
{
    printf("%-6s %-36s %8.3f ms\n", screen, part, timeDrawing(draw));
    fflush(stdout);
}

// Smoothing serves only as a flag: zero switches line and point smoothing off, anything else
// leaves them alone. All three features are enabled at the end regardless, so callers must have
// them on beforehand. The switching falls inside the timed span.
static void withState(GLenum smoothing, bool blend, const std::function<void()>& draw)
{
    if (!smoothing) {
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_POINT_SMOOTH);
    }
    if (!blend) glDisable(GL_BLEND);
    draw();
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
}

static void reportScreen(const char* screen, const std::function<void()>& draw)
{
    report(screen, "whole screen", draw);
    report(screen, "whole screen, no smoothing", [&] { withState(0, true, draw); });
    report(screen, "whole screen, no smoothing, no blend", [&] { withState(0, false, draw); });
}

int main(int argc, char** argv)
{
    // Text that is not a number gives 0, which is raised to 1 so that the median has a sample to
    // pick.
    if (argc > 1) gRepeats = std::max(1, atoi(argv[1]));
    suitRendererToWindow();
    startUp(false);
    glDisable(GL_TEXTURE_2D);
    gNowTicks = 100000;

    // An empty draw shows the cost of the timing itself, the floor under every other line.
    report("all", "clear only", [] {});
    // The clock stands still here, so every repeat draws the same grid: 100000 ticks give an angle
    // of 50 radians and offsets of about -114 and 420.
    double a = gNowTicks * 0.0005;
    report("menu", "drawBackgroundGrid (menu look)",
           [&] { drawBackgroundGrid(435 * std::sin(a), 435 * std::cos(a), true, 1.0f); });
    report("menu", "drawTextLargeCentered (title)",
           [] { drawTextLargeCentered("D I D O Z E D U R", 400, 75); });
    report("menu", "drawTextSmall (progress)", [] { drawTextSmall(" Total Progress: 0%", 20, 589); });
    report("text", "drawTextSmall, 1 character", [] { drawTextSmall("A", 20, 589); });
    report("text", "drawTextSmall, 76 characters", [] {
        drawTextSmall("Red-Black arrows show you the direction and distance of the next triangle.", 20, 589);
    });
    report("text", "drawTextSmall x 4, 1 character each", [] {
        for (int i = 0; i < 4; i++) drawTextSmall("A", 20 + 10 * i, 589);
    });
    report("text", "drawTextSmall, 1 character, no blend", [] {
        glDisable(GL_BLEND);
        drawTextSmall("A", 20, 589);
        glEnable(GL_BLEND);
    });
    reportScreen("menu", [] { drawMenu(1.0f); });

    // The stage is chosen before the reset, since making the new level reads it.
    gSelectedStage = kStageCount - 1;
    resetGame(NewLevel);
    gPhase = Build;
    buildPlayerTrack(*gTrack);
    // Puts the track's last point in the middle of the 800 x 600 picture: a point at (1000, 500)
    // gives a camera at (600, 200).
    gCamera->position = gTrack->lastPoint() - Vec2(400, 300);
    gCamera->mode = Follow;
    gCamera->target = gCamera->position;
    int visible = 0;
    for (int i = 1; i <= gTrack->lastIndex; i++) {
        float ax = std::min(gTrack->points[i - 1].x, gTrack->points[i].x) - gCamera->position.x;
        float bx = std::max(gTrack->points[i - 1].x, gTrack->points[i].x) - gCamera->position.x;
        // Counts a piece whose horizontal span touches 0 to 800, edges included; height is
        // ignored. With the camera at x 600, a piece from 1390 to 1420 spans 790 to 820 and
        // counts.
        visible += ax <= 800 && bx >= 0;
    }
    printf("build  (%d of %d pieces pass the x cull)\n", visible, gTrack->lastIndex);
    report("build", "drawBackgroundGrid", [] { drawBackgroundGrid(0, 0, false, 1.0f); });
    report("build", "Track::draw", [] { gTrack->draw(); });
    report("build", "Track::drawCursor", [] { gTrack->drawCursor(); });
    report("build", "Vehicle::draw", [] { gVehicle->draw(); });
    report("build", "TriangleSet::draw", [] { gTriangles->draw(); });
    report("build", "drawTrackBudget (with drawHud)", [] { drawTrackBudget(); });
    reportScreen("build", [] { drawGame(); });

    gPhase = Drive;
    for (int f = 0; f < 200; f++) {
        gNowTicks += kFrameFloorMs;
        updateGame(kFrameFloorMs);
    }
    // Spawned after the last update, so no game step ages the burst before it is timed.
    gSparks->spawn(gVehicle->position, Vec2(0, -1));
    report("drive", "drawBackgroundGrid", [] { drawBackgroundGrid(0, 0, false, 1.0f); });
    report("drive", "Track::draw", [] { gTrack->draw(); });
    report("drive", "Vehicle::draw", [] { gVehicle->draw(); });
    report("drive", "TriangleSet::draw", [] { gTriangles->draw(); });
    report("drive", "SparkBurst::draw", [] { gSparks->draw(); });
    report("drive", "drawHud", [] { drawHud(); });
    reportScreen("drive", [] { drawGame(); });

    // The densest track a player can build, every piece on the screen.
    sceneNamed("build-dense").setUp();
    glDisable(GL_TEXTURE_2D);
    report("dense", "Track::draw", [] { gTrack->draw(); });
    reportScreen("dense", [] { drawGame(); });

    shutDown();
    return 0;
}

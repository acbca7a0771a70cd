#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/screens.h"
#include "app/startup.h"
#include "platform/platform.h"
#include "platform/web/gl.h"
#include "platform/web/page.h"
#include "scenes.h"
#include "screen_runs.h"

// The entry of the browser game's test copy, which the browser tests and
// the benchmarks load; the page players get is built without it. Besides
// the game, it offers:
// - index.html?scene=NAME draws the fixed scene NAME (scenes.h) as the
//   desktop's picture check draws it (every scene before it
//   set up in order, as there), without the question or a loop, then sets
//   document.documentElement.dataset.scene = NAME. window.glidonautScenes
//   lists every scene's name, on every page.
// - index.html?bench=1 times the frames (update, drawing and hand-over to
//   WebGL, by performance.now) of the menu, building and driving screens,
//   in blocks that alternate with a bare WebGL clear in the same page, one
//   frame per animation frame, then sets window.glidonautBench =
//   {menu, build, drive, bare}, each {medianMs, p99Ms, meanMs, frames}.
//   &blocks=B and &frames=F change the number of blocks per screen (6) and
//   the frames timed per block (20). Browsers round performance.now() to
//   0.1 ms unless the page is served cross-origin isolated (COOP and COEP
//   headers), so the mean says more than the median about short frames.
// Neither reads input: what the page queues meanwhile is drained and
// dropped at every animation frame.

static void dropInput()
{
    SDL_Event event;
    while (nextInputEvent(event)) {
    }
}

static void publishSceneNames()
{
    std::string names;
    for (const Scene& s : allScenes()) names += (names.empty() ? "" : " ") + std::string(s.name);
    webPageSceneNames(names.c_str());
}

// The scene is drawn again whenever the canvas's drawing buffer takes a
// new size, and said to be drawn once it was drawn at the size the
// browser gave the canvas.
static const char* gSceneName = nullptr;
static bool gSceneAnnounced = false;

static EM_BOOL sceneFrame(double, void*)
{
    dropInput();
    if (followCanvasSize() || !gSceneAnnounced) {
        drawScreenPicture();
        presentScreen();
        webPageFirstFrame();
    }
    if (!gSceneAnnounced && webglSizeSettled()) {
        gSceneAnnounced = true;
        webPageSceneDrawn(gSceneName);
    }
    return EM_TRUE;
}

// Every scene is set up in the picture check's order up to the one asked
// for, so that it starts from the very state it starts from there.
static void drawScene(const std::string& name)
{
    startUp(false);
    for (const Scene& s : allScenes()) {
        s.setUp();
        if (name != s.name) continue;
        gSceneName = s.name;
        emscripten_request_animation_frame_loop(sceneFrame, nullptr);
        return;
    }
    printf("No scene named %s\n", name.c_str());
}

class BenchRun {
public:
    int blocks = 6;
    int framesPerBlock = 20;
    int warmUp = 5;

    int screen = 0, block = 0, turn = 0, frame = 0;
    std::vector<double> times[4];   // the three screens, then the bare clear
};

static BenchRun gBench;

static bool gameGoesFirst(const BenchRun& b)
{
    return (b.turn == 0) == (b.block % 2 == 0);
}

static std::string figures(std::vector<double> t)
{
    char out[200];
    if (t.empty()) return "{\"medianMs\":0,\"p99Ms\":0,\"meanMs\":0,\"frames\":0}";
    std::sort(t.begin(), t.end());
    double median = t[t.size() / 2];
    double p99 = t[std::min(t.size() - 1, (size_t)(t.size() * 0.99))];
    double sum = 0.0;
    for (double v : t) sum += v;
    snprintf(out, sizeof out, "{\"medianMs\":%.4f,\"p99Ms\":%.4f,\"meanMs\":%.4f,\"frames\":%zu}",
             median, p99, sum / t.size(), t.size());
    return out;
}

static void finishBench()
{
    std::string json = "{";
    for (int i = 0; i < 3; i++)
        json += "\"" + std::string(kTimedScreens[i][0]) + "\":" + figures(gBench.times[i]) + ",";
    json += "\"bare\":" + figures(gBench.times[3]) + "}";
    webPageBenchDone(json.c_str());
}

// One timed frame per animation frame; each block of a screen starts from
// the screen's fixed scene.
static EM_BOOL benchFrame(double, void*)
{
    BenchRun& b = gBench;
    dropInput();
    followCanvasSize();
    bool game = gameGoesFirst(b);
    if (b.frame == 0 && game) sceneNamed(kTimedScreens[b.screen][1]).setUp();
    FrameSample sample = game ? gameFrame() : bareFrame();
    webPageFirstFrame();
    if (b.frame >= b.warmUp)
        b.times[game ? b.screen : 3].push_back(sample.update + sample.draw + sample.swap);
    if (++b.frame < b.warmUp + b.framesPerBlock) return EM_TRUE;
    b.frame = 0;
    if (++b.turn < 2) return EM_TRUE;
    b.turn = 0;
    if (++b.block < b.blocks) return EM_TRUE;
    b.block = 0;
    if (++b.screen < 3) return EM_TRUE;
    finishBench();
    return EM_FALSE;
}

static void startBench()
{
    std::string blocks = pageParameter("blocks"), frames = pageParameter("frames");
    if (!blocks.empty() && atoi(blocks.c_str()) > 0) gBench.blocks = atoi(blocks.c_str());
    if (!frames.empty() && atoi(frames.c_str()) > 0) gBench.framesPerBlock = atoi(frames.c_str());
    startUp(false);
    emscripten_request_animation_frame_loop(benchFrame, nullptr);
}

int main()
{
    publishSceneNames();
    std::string scene = pageParameter("scene");
    if (!scene.empty()) {
        drawScene(scene);
        return 0;
    }
    if (!pageParameter("bench").empty()) {
        startBench();
        return 0;
    }
    startPlatform();
    askFullScreen(playGame);
    return 0;
}

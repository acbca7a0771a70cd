#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/screens.h"
#include "app/startup.h"
#include "frame_samples.h"
#include "scenes.h"
#include "screen_runs.h"
#include "services/input.h"
#include "platform/linux/renderer_setup.h"

// The real game's screens in the game's own window, each against the bare
// clear-and-swap in that same window and process, in alternating blocks, so
// that both meet the same machine at the same moment: the screen's update,
// drawing and swap as the game runs them, the frame clock moving on by the
// 6 ms floor every frame, nothing asleep. Each block starts from the
// scene's fixed state, so every block of a screen draws the same frames.
//
// With --paced, one screen's frames paced to the 6 ms floor as the game
// paces them, until the window is closed or the process is ended: the
// benchmark runner measures the CPU they keep busy from outside, against
// the bare program's.
//
// With --full-screen first, the same in the game's full-screen window, the
// picture drawn at the screen's size between its bars as the game draws it
// there (the bare frame clears the picture and the bars).
//
// Usage: frame_bench [--full-screen] FRAMES OUTPUT.tsv
//          FRAMES per screen and as many bare ones; writes
//          "frame SCREEN UPDATE DRAW SWAP" (ms) lines, the bare loop's rows
//          named bare-SCREEN
//        frame_bench [--full-screen] --paced SCREEN

const int kBlocks = 10;
static void measureFrames(FILE* out, const char* screen, const Scene& scene, int frames)
{
    std::string bare = std::string("bare-") + screen;
    int perBlock = frames / kBlocks > 0 ? frames / kBlocks : 1;
    for (int block = 0; block < kBlocks; block++) {
        // The two take turns at going first, so neither always meets the
        // renderer just after the other.
        for (int turn = 0; turn < 2; turn++) {
            bool game = (turn == 0) == (block % 2 == 0);
            std::vector<FrameSample> samples;
            if (game) {
                scene.setUp();
                for (int i = 0; i < kWarmUpFrames; i++) gameFrame();
                for (int i = 0; i < perBlock; i++) samples.push_back(gameFrame());
            } else {
                for (int i = 0; i < kWarmUpFrames; i++) bareFrame();
                for (int i = 0; i < perBlock; i++) samples.push_back(bareFrame());
            }
            appendSamples(out, game ? screen : bare.c_str(), samples);
        }
    }
}

// The scene starts again every few seconds, so that the frames stay those
// the frame times were taken from.
[[noreturn]] static void runPaced(const Scene& scene)
{
    const double kSceneSeconds = 2.0;
    while (true) {
        scene.setUp();
        double cpu = 0.0, wall = 0.0;
        pacedFrames(kSceneSeconds, pacedGameFrame, cpu, wall);
    }
}

int main(int argc, char** argv)
{
    bool fullScreen = argc > 1 && strcmp(argv[1], "--full-screen") == 0;
    if (fullScreen) {
        argc--;
        argv++;
    }
    suitRendererToWindow();
    if (argc == 3 && strcmp(argv[1], "--paced") == 0) {
        const Scene* scene = nullptr;
        for (const auto& screen : kTimedScreens)
            if (strcmp(screen[0], argv[2]) == 0) scene = &sceneNamed(screen[1]);
        if (!scene) {
            fprintf(stderr, "frame_bench: no screen %s\n", argv[2]);
            return 2;
        }
        startUp(fullScreen);
        runPaced(*scene);
    }
    if (argc != 3) {
        fprintf(stderr, "usage: frame_bench [--full-screen] FRAMES OUTPUT.tsv | --paced SCREEN\n");
        return 2;
    }
    int frames = atoi(argv[1]);
    FILE* out = fopen(argv[2], "w");
    if (!out || frames <= 0) {
        fprintf(stderr, "frame_bench: cannot write %s\n", argv[2]);
        return 2;
    }
    startUp(fullScreen);
    for (const auto& screen : kTimedScreens) measureFrames(out, screen[0], sceneNamed(screen[1]), frames);
    fclose(out);
    shutDown();
    return 0;
}

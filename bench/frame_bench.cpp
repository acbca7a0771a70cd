#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/loop.h"
#include "app/startup.h"
#include "frame_samples.h"
#include "scenes.h"
#include "screen_runs.h"
#include "services/input.h"

// The real game's screens in the game's own window, each against the bare
// clear-and-swap in that same window and process, in alternating blocks, so
// that both meet the same machine at the same moment:
// - frames: the screen's update, drawing and swap as the game runs them,
//   the frame clock moving on by the 6 ms floor every frame, nothing asleep;
// - CPU: the same frames paced to the 6 ms floor as the game paces them,
//   and the CPU time the process (the renderer's threads included) spends
//   per second of wall time.
// Each block starts from the scene's fixed state, so every block of a
// screen draws the same frames.
//
// Usage: frame_bench FRAMES SECONDS OUTPUT.tsv
//   FRAMES per screen and as many bare ones, SECONDS of paced frames each.
// Writes "frame SCREEN UPDATE DRAW SWAP" (ms) and "cpu SCREEN CPU WALL" (s)
// lines; the bare loop's rows are named bare-SCREEN.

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

static void measureCpu(FILE* out, const char* screen, const Scene& scene, double seconds)
{
    const int blocks = 4;
    double gameCpu = 0, gameWall = 0, bareCpu = 0, bareWall = 0;
    for (int block = 0; block < blocks; block++) {
        for (int turn = 0; turn < 2; turn++) {
            if ((turn == 0) == (block % 2 == 0)) {
                scene.setUp();
                pacedFrames(seconds / blocks, pacedGameFrame, gameCpu, gameWall);
            } else {
                pacedFrames(seconds / blocks, pacedBareFrame, bareCpu, bareWall);
            }
        }
    }
    fprintf(out, "cpu\t%s\t%.5f\t%.5f\n", screen, gameCpu, gameWall);
    fprintf(out, "cpu\tbare-%s\t%.5f\t%.5f\n", screen, bareCpu, bareWall);
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s FRAMES SECONDS OUTPUT.tsv\n", argv[0]);
        return 2;
    }
    int frames = atoi(argv[1]);
    double seconds = atof(argv[2]);
    FILE* out = fopen(argv[3], "w");
    if (!out || frames <= 0) {
        fprintf(stderr, "frame_bench: cannot write %s\n", argv[3]);
        return 2;
    }
    startUp(false);
    for (const auto& screen : kTimedScreens) {
        const Scene& scene = sceneNamed(screen[1]);
        measureFrames(out, screen[0], scene, frames);
        if (seconds > 0) measureCpu(out, screen[0], scene, seconds);
    }
    fclose(out);
    shutDown();
    return 0;
}

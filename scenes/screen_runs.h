#pragma once

#include <SDL.h>

#include "frame_samples.h"
#include "services/clock.h"
#include "app/screens.h"

// The frames the screen benchmarks run in the game's window: a screen's
// frame as the game loop runs it, the bare clear-and-swap beside it, and
// either of them paced to the game's 6 ms floor.
class Scene;

// The screens that are timed, with the scene each starts from.
const char* const kTimedScreens[][2] = {
    {"menu", "menu"}, {"build", "build-full"}, {"drive", "drive"}, {"dense", "build-dense"}};

// The scene of that name; ends the program when there is none.
const Scene& sceneNamed(const char* name);

// One whole frame of the game as its loop runs it, drawn and swapped, on
// the benchmark's clock.
void pacedGameFrame();

// The least a program can do: drain the events, clear.
void updateBareFrame();
void clearOnly();
// Both, and the swap, as one frame of the paced loop.
void pacedBareFrame();

FrameSample gameFrame();
FrameSample bareFrame();

// CPU seconds of the whole process, the renderer's threads included.
double cpuSeconds();

// Frames as the game loop paces them, for the given time: each starts at
// least 6 ms after the one before, sleeping the rest of the floor away.
// Each frame is run whole by the given function, its swap included. Adds
// the CPU and wall seconds spent.
template <class Frame>
void pacedFrames(double seconds, Frame frame, double& cpu, double& wall)
{
    double start = monotonicMs(), used = cpuSeconds();
    uint32_t last = SDL_GetTicks();
    while (monotonicMs() - start < seconds * 1000.0) {
        uint32_t elapsed = SDL_GetTicks() - last;
        if (elapsed < (uint32_t)kFrameFloorMs) SDL_Delay(kFrameFloorMs - elapsed);
        last = SDL_GetTicks();
        frame();
    }
    cpu += cpuSeconds() - used;
    wall += (monotonicMs() - start) / 1000.0;
}

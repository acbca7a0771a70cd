#pragma once

#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <ctime>
#include <vector>

// The cost of one frame in the three parts the frame benchmark compares:
// the update (input included), the drawing up to a finished picture, and
// the buffer swap. Milliseconds.
class FrameSample {
public:
    double update = 0.0;
    double draw = 0.0;
    double swap = 0.0;
};

inline double monotonicMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

// Times one frame: the update, the drawing and the buffer swap, each on its
// own. glFinish makes the software renderer finish its work inside the part
// that asked for it.
template <class Update, class Draw, class Swap>
FrameSample timeFrame(Update update, Draw draw, Swap swap)
{
    FrameSample sample;
    double start = monotonicMs();
    update();
    double updated = monotonicMs();
    draw();
    glFinish();
    double drawn = monotonicMs();
    swap();
    glFinish();
    double swapped = monotonicMs();
    sample.update = updated - start;
    sample.draw = drawn - updated;
    sample.swap = swapped - drawn;
    return sample;
}

// One line per frame: "frame", screen name, update, draw, swap.
inline void appendSamples(FILE* out, const char* screen, const std::vector<FrameSample>& samples)
{
    for (const FrameSample& s : samples) {
        fprintf(out, "frame\t%s\t%.5f\t%.5f\t%.5f\n", screen, s.update, s.draw, s.swap);
    }
}

// Frames run before measuring, so the renderer has built the code for every
// state the screen uses.
const int kWarmUpFrames = 30;

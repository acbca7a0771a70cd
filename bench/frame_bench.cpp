#include <GL/gl.h>
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "services/input.h"
#include "app/loop.h"
#include "app/startup.h"
#include "services/sound.h"
#include "services/text.h"
#include "services/window.h"
#include "frame_samples.h"
#include "full_track.h"
#include "game/controller.h"
#include "game/game_draw.h"
#include "game/track.h"
#include "menu/menu_draw.h"
#include "menu/stages.h"

// The real game's screens in a real window: start-up through the game's own
// set-up steps, then the Menu screen, the Build phase with a full track and
// the Drive phase, each for a fixed number of frames. The frame clock moves
// on by the 6 ms floor every frame, as in the game, but nothing sleeps.
//
// Usage: frame_bench FRAMES OUTPUT.tsv

static void advanceClock()
{
    gLastTicks = gNowTicks;
    gNowTicks += kFrameFloorMs;
    gFrameDelta = kFrameFloorMs;
}

// The frame loop's update and drawing, as the game runs them, in the three
// timed parts of a frame.
static FrameSample runFrame()
{
    advanceClock();
    auto update = [] {
        updateScreen(gFrameDelta);
        if (pollInput()) exit(0);
        applyPendingScreenMode();
    };
    return timeFrame(update, drawScreenPicture, presentScreen);
}

static std::vector<FrameSample> measureScreen(int frames)
{
    for (int i = 0; i < kWarmUpFrames; i++) runFrame();
    std::vector<FrameSample> samples;
    samples.reserve(frames);
    for (int i = 0; i < frames; i++) samples.push_back(runFrame());
    return samples;
}

// Placing pieces through the game's own Build step, one frame at a time,
// whenever the cursor points forward (see buildPlayerTrack). These frames
// are not drawn.
static void buildFullTrack()
{
    while (gTrack->lastIndex < kTrackCapacity - 1) {
        advanceClock();
        if (cursorPointsForward(*gTrack)) gKeySpace = true;
        updateScreen(gFrameDelta);
    }
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s FRAMES OUTPUT.tsv\n", argv[0]);
        return 2;
    }
    int frames = atoi(argv[1]);
    FILE* out = fopen(argv[2], "w");
    if (!out || frames <= 0) {
        fprintf(stderr, "frame_bench: cannot write %s\n", argv[2]);
        return 2;
    }

    startUp(false);
    gNowTicks = SDL_GetTicks();

    gScreenMode = Menu;
    appendSamples(out, "menu", measureScreen(frames));

    requestScreenMode(Game);
    applyPendingScreenMode();
    gKeySpace = true;
    updateScreen(kFrameFloorMs);
    buildFullTrack();
    appendSamples(out, "build", measureScreen(frames));

    gKeyEnter = true;
    appendSamples(out, "drive", measureScreen(frames));

    fclose(out);
    shutDown();
    return 0;
}

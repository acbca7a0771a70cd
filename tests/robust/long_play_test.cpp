// Hundreds of thousands of frames of a careless player against the game
// logic, without a window: random presses and releases of every key and
// mouse button, a wandering pointer, uneven frame times with the odd long
// stall, through the title, the menu, every game phase and the exit fade.
// After every frame the rules that must always hold are checked, and at the
// end the process must not have grown.
//
// The run is seeded; the seed is printed, and GLIDONAUT_PLAY_SEED repeats a
// run. GLIDONAUT_PLAY_FRAMES changes its length.

#include <gtest/gtest.h>

#include <SDL.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "services/input.h"
#include "app/frame.h"
#include "app/screens.h"
#include "services/sound.h"
#include "game/camera.h"
#include "game/controller.h"
#include "game/sparks.h"
#include "game/track.h"
#include "game/triangles.h"
#include "game/vehicle.h"
#include "menu/stages.h"
#include "fresh_game.h"

namespace {

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

unsigned long envNumber(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoul(text, nullptr, 10);
}

bool finite(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool same(Vec2 a, Vec2 b)
{
    return a.x == b.x && a.y == b.y;
}

// The player: each frame, each key or button may go down or come up, as a
// real keyboard would report it through the event queue.
class RandomPlayer {
public:
    std::mt19937 rng;

    // Hasty presses everything often; Patient hardly ever presses Enter, r
    // or Escape, so that some tracks fill up; Idle presses little at all
    // and lingers on the menu, now and then leaving it with Escape.
    enum Mood { Hasty, Patient, Idle };
    Mood mood = Hasty;

    explicit RandomPlayer(unsigned long seed) : rng(seed) {}

    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p; }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    void key(SDLKey sym, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = sym;
        handleInputEvent(event);
    }

    void button(int which, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = (Uint8)which;
        event.button.x = (Uint16)between(0, 799);
        event.button.y = (Uint16)between(0, 599);
        handleInputEvent(event);
    }

    void moveTo(int x, int y)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = (Uint16)x;
        event.motion.y = (Uint16)y;
        handleInputEvent(event);
    }

    // Escape is rarer than the rest, or the run would spend its time fading
    // out; Space and Up are the keys a player hammers.
    void play()
    {
        if (chance(0.0005)) mood = Mood(between(Hasty, Idle));
        struct KeyHabit {
            SDLKey sym;
            double hasty, patient, idle;   // chance of a press in a frame
        };
        static const KeyHabit habits[] = {
            {SDLK_SPACE, 0.05, 0.1, 0.0005},      {SDLK_UP, 0.03, 0.05, 0.0005},
            {SDLK_RETURN, 0.015, 0.0001, 0.0005}, {SDLK_r, 0.006, 0.0001, 0.0005},
            {SDLK_LEFT, 0.02, 0.02, 0.002},       {SDLK_RIGHT, 0.02, 0.02, 0.002},
            {SDLK_ESCAPE, 0.0015, 0.0001, 0.003},
        };
        for (const KeyHabit& habit : habits) {
            double press = mood == Hasty ? habit.hasty : mood == Patient ? habit.patient : habit.idle;
            if (chance(press)) key(habit.sym, true);
            if (chance(0.2)) key(habit.sym, false);
        }
        if (chance(mood == Idle ? 0.0002 : 0.002)) button(chance(0.5) ? 1 : 3, true);
        if (chance(0.2)) button(between(1, 5), false);
        if (chance(0.05)) moveTo(between(0, 820), between(0, 620));
    }

    // Mostly 1 to 50 ms, now and then a stall of seconds, rarely of minutes
    // or hours (a process stopped and continued, a machine under load).
    int frameDelta()
    {
        if (chance(0.0005)) {
            double seconds = std::exp(std::uniform_real_distribution<double>(0.0, std::log(3.0 * 3600.0))(rng));
            return (int)(seconds * 1000.0);
        }
        return between(1, 50);
    }
};

class LongPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gSoundBank = new SoundBank();   // never loaded: every sound is silent
        freshGame();
    }

    void TearDown() override
    {
        destroyWorld();
        delete gSoundBank;
        gSoundBank = nullptr;
    }
};

// What must hold between any two frames, whatever was pressed.
void checkWorld(const int (&bestBefore)[kStageCount])
{
    ASSERT_GE((int)gScreenMode, (int)Title);
    ASSERT_LE((int)gScreenMode, (int)Exiting);
    ASSERT_EQ(gPendingScreenMode, -1);
    ASSERT_TRUE(gPhase == Intro || gPhase == Build || gPhase == Drive) << (int)gPhase;
    ASSERT_GE(gSelectedStage, 0);
    ASSERT_LT(gSelectedStage, kStageCount);

    ASSERT_TRUE(gTrack && gVehicle && gCamera && gTriangles && gSparks);
    ASSERT_GE(gTrack->lastIndex, 2);
    ASSERT_LE(gTrack->lastIndex, kTrackCapacity - 1);
    for (int i = 0; i <= gTrack->lastIndex; i++) {
        ASSERT_TRUE(finite(gTrack->points[i])) << "track point " << i;
        if (i >= 3) {
            float piece = (gTrack->points[i] - gTrack->points[i - 1]).length();
            ASSERT_NEAR(piece, kPieceLength, 0.05f) << "piece " << i;
        }
    }
    ASSERT_TRUE(std::isfinite(gTrack->heading));

    ASSERT_TRUE(finite(gVehicle->position));
    ASSERT_TRUE(finite(gVehicle->velocity));
    ASSERT_TRUE(std::isfinite(gVehicle->cooldown));
    ASSERT_EQ(gVehicle->radius, 15.0f);
    ASSERT_TRUE(finite(gCamera->position));
    ASSERT_TRUE(std::isfinite(gSparks->life));
    for (int i = 0; i < kSparkCount; i++) {
        ASSERT_TRUE(finite(gSparks->positions[i])) << "spark " << i;
        ASSERT_TRUE(finite(gSparks->velocities[i])) << "spark " << i;
    }

    ASSERT_GE(gTriangles->remaining, 0);
    ASSERT_LE(gTriangles->remaining, gTriangles->total);
    ASSERT_LE(gTriangles->total, kTriangleSlots);
    ASSERT_GE(gTriangles->total, 1);

    for (int i = 0; i < kStageCount; i++) {
        ASSERT_GE(gStages[i].bestCollected, bestBefore[i]) << "stage " << i << " lost its best";
        ASSERT_LE(gStages[i].bestCollected, gStages[i].triangleCount) << "stage " << i;
    }
}

TEST_F(LongPlayTest, RandomPlayKeepsTheWorldSoundAndTheMemoryFlat)
{
    unsigned long seed = envNumber("GLIDONAUT_PLAY_SEED", std::random_device()());
    long frames = (long)envNumber("GLIDONAUT_PLAY_FRAMES", 500000);
    printf("long play: seed %lu, %ld frames (GLIDONAUT_PLAY_SEED=%lu repeats it)\n", seed, frames,
           seed);
    RecordProperty("seed", std::to_string(seed));
    RandomPlayer player(seed);

    gNowTicks = (uint32_t)player.rng();   // somewhere on the tick counter, wrap-around included
    long warmRss = -1;
    long seen[4] = {0, 0, 0, 0};
    long phases[3] = {0, 0, 0};
    long moves = 0;
    long fullTrackFrames = 0;

    for (long frame = 0; frame < frames; frame++) {
        SCOPED_TRACE("frame " + std::to_string(frame) + ", seed " + std::to_string(seed));
        int best[kStageCount];
        for (int i = 0; i < kStageCount; i++) best[i] = gStages[i].bestCollected;

        // One frame as the game runs it, on the player's uneven clock, with
        // the player's hands where the events would be drained. Where the
        // game would draw, the test looks at what the update moved.
        int dt = player.frameDelta();
        Vec2 before;
        FrameSteps steps;
        steps.pace = [&] {
            gFrameDelta = dt;
            gLastTicks = gNowTicks;
            gNowTicks += (uint32_t)dt;
            // A restart gives a fresh vehicle at its start, which may overlap
            // a track built across that point: only motion made by the drive
            // counts.
            bool restarts = gScreenMode == Game && gKeyR && gPhase != Intro;
            before = restarts ? Vec2(0.0f, -100.0f) : gVehicle->position;
        };
        steps.draw = [&] {
            if (same(gVehicle->position, before)) return;
            moves++;
            ASSERT_TRUE(finite(gVehicle->position));
            ASSERT_FALSE(gTrack->collide(gVehicle->position, gVehicle->radius - 0.01f))
                << "the vehicle moved from (" << before.x << ", " << before.y << ") into the track at ("
                << gVehicle->position.x << ", " << gVehicle->position.y << ")";
        };
        steps.poll = [&] {
            player.play();
            return false;
        };
        runFrame(steps);
        if (HasFatalFailure()) return;

        // The exit fade ended the run: start again from the title, as a
        // player who starts the game again would.
        if (gQuit) {
            gQuit = false;
            requestScreenMode(Title);
            applyPendingScreenMode();
        }

        checkWorld(best);
        if (HasFatalFailure()) return;

        seen[gScreenMode]++;
        if (gScreenMode == Game) phases[gPhase + 1]++;
        if (gTrack->lastIndex == kTrackCapacity - 1) fullTrackFrames++;
        if (frame == frames / 10) warmRss = residentKilobytes();
    }

    long endRss = residentKilobytes();
    printf("long play: title %ld, menu %ld, game %ld (intro %ld, build %ld, drive %ld), exiting %ld "
           "frames; the vehicle moved in %ld, the track was full in %ld\n",
           seen[Title], seen[Menu], seen[Game], phases[0], phases[1], phases[2], seen[Exiting], moves,
           fullTrackFrames);
    printf("long play: resident %ld kB after warm-up, %ld kB at the end\n", warmRss, endRss);

    // The run must have gone everywhere it is meant to test.
    EXPECT_GT(seen[Menu], 0);
    EXPECT_GT(seen[Exiting], 0);
    EXPECT_GT(phases[0], 0);
    EXPECT_GT(phases[1], 0);
    EXPECT_GT(phases[2], 0);
    EXPECT_GT(moves, 0);

    ASSERT_GT(warmRss, 0);
    EXPECT_LT(endRss, warmRss + 8 * 1024) << "the process grew while playing";
}

}  // namespace

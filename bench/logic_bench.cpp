#include <benchmark/benchmark.h>

#include <vector>

#include "services/input.h"
#include "app/screens.h"
#include "services/sound.h"
#include "full_track.h"
#include "game/controller.h"
#include "game/sparks.h"
#include "game/track.h"
#include "game/triangles.h"
#include "game/vehicle.h"
#include "menu/stages.h"

// The game logic without a window: the collision query, the vehicle's step,
// a whole Drive frame and level generation. The sound bank is made but not
// loaded, so the bounces that play a sound find no sample and stay silent.

const float kVehicleRadius = 15.0f;

// Probes above every fifth point, in turn 10 px above (a contact, found after
// scanning the pieces before it) and 40 px above (a miss, after scanning the
// whole track): a vehicle rolling along the track and one in the air.
static std::vector<Vec2> probesAbove(const Track& track)
{
    std::vector<Vec2> probes;
    for (int i = 0; i <= track.lastIndex; i += 5) {
        probes.push_back(track.points[i] - Vec2(0, (i / 5) % 2 == 0 ? 10.0f : 40.0f));
    }
    return probes;
}

static void runCollide(benchmark::State& state, Track& track, const std::vector<Vec2>& probes)
{
    size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        hits += track.collide(probes[next], kVehicleRadius);
        benchmark::DoNotOptimize(track.contactNormal);
        if (++next == probes.size()) next = 0;
    }
    state.counters["hit_share"] = (double)hits / (double)state.iterations();
}

static void collideCursor250(benchmark::State& state)
{
    Track track;
    buildPlayerTrack(track);
    runCollide(state, track, probesAbove(track));
}
BENCHMARK(collideCursor250)->Name("collide_cursor_250");

static void collideFloor250(benchmark::State& state)
{
    Track track;
    buildFlatFloor(track);
    runCollide(state, track, probesAbove(track));
}
BENCHMARK(collideFloor250)->Name("collide_floor_250");

// A probe above the top of the zig-zag misses, after the distance to every
// one of the 249 pieces has been measured: the most a query can cost.
static void collideZigzag250(benchmark::State& state)
{
    Track track;
    buildVerticalZigzag(track);
    runCollide(state, track, {Vec2(0.0f, -100.0f)});
}
BENCHMARK(collideZigzag250)->Name("collide_zigzag_250");

// A vehicle at 4 px per ms moves 64 px in a 16 ms frame: five probes, each a
// scan of the track. It starts each frame 100 px above a point in the middle
// of the track, heading down and to the right into it.
static void runFastVehicle(benchmark::State& state, Track& track)
{
    gSparks = new SparkBurst();
    gSoundBank = new SoundBank();
    gTrack = &track;
    Vehicle vehicle;
    Vec2 start = track.points[track.lastIndex / 2] - Vec2(30, 60);
    for (auto _ : state) {
        vehicle.position = start;
        vehicle.velocity = Vec2(1.5f, 3.7f);
        vehicle.cooldown = 0.0f;
        vehicle.update(16);
        benchmark::DoNotOptimize(vehicle.velocity);
    }
    gTrack = nullptr;
    delete gSoundBank;
    gSoundBank = nullptr;
    delete gSparks;
    gSparks = nullptr;
}

static void vehicleFastCursor250(benchmark::State& state)
{
    Track track;
    buildPlayerTrack(track);
    runFastVehicle(state, track);
}
BENCHMARK(vehicleFastCursor250)->Name("vehicle_fast_cursor_250");

static void vehicleFastZigzag250(benchmark::State& state)
{
    Track track;
    buildVerticalZigzag(track);
    runFastVehicle(state, track);
}
BENCHMARK(vehicleFastZigzag250)->Name("vehicle_fast_zigzag_250");

// The world of the largest stage (20 triangles) with a full player-built
// track, driven in 6 ms frames. Every 2 s of game time the drive restarts,
// outside the timing, as the r key would.
const int kDriveFramesPerRun = 333;

static void setUpLargestStage()
{
    gSoundBank = new SoundBank();
    initStages();
    gSelectedStage = kStageCount - 1;
    createWorld();
    buildPlayerTrack(*gTrack);
    gPhase = Drive;
    clearInputFlags();
}

static void tearDownWorld()
{
    destroyWorld();
    delete gSoundBank;
    gSoundBank = nullptr;
}

static void driveFrameStage10(benchmark::State& state)
{
    setUpLargestStage();
    int frame = 0;
    for (auto _ : state) {
        gNowTicks += kFrameFloorMs;
        updateGame(kFrameFloorMs);
        if (++frame == kDriveFramesPerRun) {
            state.PauseTiming();
            resetGame(RestartDrive);
            frame = 0;
            state.ResumeTiming();
        }
    }
    tearDownWorld();
}
BENCHMARK(driveFrameStage10)->Name("drive_update_stage10_250");

// Making a triangle set generates its level, as every new level does.
static void generateStage10(benchmark::State& state)
{
    initStages();
    gSelectedStage = kStageCount - 1;
    for (auto _ : state) {
        gRandomLevelRequested = false;
        TriangleSet* set = new TriangleSet();
        benchmark::DoNotOptimize(set->slots);
        delete set;
    }
}
BENCHMARK(generateStage10)->Name("generate_stage10");

static void generateRandom(benchmark::State& state)
{
    initStages();
    for (auto _ : state) {
        gRandomLevelRequested = true;
        TriangleSet* set = new TriangleSet();
        benchmark::DoNotOptimize(set->slots);
        delete set;
    }
}
BENCHMARK(generateRandom)->Name("generate_random");

BENCHMARK_MAIN();

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "services/input.h"
#include "services/sound.h"
#include "app/screens.h"
#include "fresh_game.h"
#include "game/controller.h"
#include "game/sparks.h"
#include "game/track.h"
#include "game/vehicle.h"
#include "world_checks.h"

namespace {

bool isFinite(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A vehicle over a flat floor two thousand pixels wide at y = 0; the
// floor's normal is (0, -1) everywhere inside it.
class VehicleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshGame();
        layTrack(*gTrack, {Vec2(-1000, 0), Vec2(1000, 0)});
    }
    void TearDown() override { destroyWorld(); }

    bool sparksThrown() const { return gSparks->life == kSparkLife; }

    Vehicle vehicle;
};

TEST(VehicleSubstepCount, OneProbeMoreThanWholeRadii)
{
    const struct {
        float move;
        int count;
    } cases[] = {
        {0.0f, 1},
        {15.0f, 1},
        {std::nextafter(15.0f, 100.0f), 2},
        {30.0f, 3},
        {std::nextafter(45.0f, 0.0f), 3},
        {45.0f, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        EXPECT_EQ(substepCount(c.move, 15.0f), c.count);
    }
}

TEST_F(VehicleTest, StartsAboveTheFloorAtRest)
{
    expectNear(vehicle.position, Vec2(0, -100), 0);
    expectNear(vehicle.velocity, Vec2(), 0);
    EXPECT_EQ(vehicle.radius, 15.0f);
    EXPECT_EQ(vehicle.cooldown, 0.0f);
    EXPECT_FALSE(vehicle.jumpRequested);
}

TEST_F(VehicleTest, FallsFreelyWhenNothingIsBelow)
{
    delete gTrack;
    gTrack = new Track;
    vehicle.update(16);
    EXPECT_FLOAT_EQ(vehicle.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(vehicle.velocity.y, 0.0008f * 16);
    EXPECT_FLOAT_EQ(vehicle.position.x, 0.0f);
    EXPECT_FLOAT_EQ(vehicle.position.y, -100.0f + 0.0008f * 16 * 16);
    EXPECT_FALSE(sparksThrown());
}

// The step's target overlaps the floor, so the vehicle stays where it was
// and only its velocity answers the contact.
TEST_F(VehicleTest, ContactStepBouncesWithoutMoving)
{
    vehicle.position = Vec2(0, -16);
    vehicle.velocity = Vec2(0.5f, 0.4f - 0.008f);
    vehicle.update(10);

    expectNear(vehicle.position, Vec2(0, -16), 0);
    expectNear(vehicle.velocity, Vec2(0.99f * 0.5f, -0.799f * 0.4f), 1e-6f);
    EXPECT_EQ(vehicle.cooldown, kEffectCooldown);
    EXPECT_TRUE(sparksThrown());
    expectNear(gSparks->positions[0], Vec2(5, -16 + 4), 1e-4f);
}

// A move of 200 px across the floor in one frame is probed every few
// pixels, so the floor is found and the vehicle does not pass through.
TEST_F(VehicleTest, FastFallDoesNotPassThroughAPiece)
{
    vehicle.velocity = Vec2(0, 20);
    vehicle.update(10);
    expectNear(vehicle.position, Vec2(0, -100), 0);
    EXPECT_LT(vehicle.velocity.y, 0.0f);
}

TEST_F(VehicleTest, ProbeOnATrackPointStopsTheVehicle)
{
    vehicle.position = Vec2(-1000, 0);
    vehicle.velocity = Vec2(0.3f, 0.2f);
    vehicle.update(0);
    expectNear(vehicle.velocity, Vec2(), 0);
    expectNear(vehicle.position, Vec2(-1000, 0), 0);
    EXPECT_FALSE(sparksThrown());
}

// One press asks once; the request waits through the fall for the next
// contact, which spends it.
TEST_F(VehicleTest, JumpRequestWaitsForContact)
{
    for (bool* key : {&gKeySpace, &gKeyUp}) {
        Vehicle v;
        *key = true;
        v.update(10);
        EXPECT_TRUE(v.jumpRequested);
        EXPECT_FALSE(gKeySpace);
        EXPECT_FALSE(gKeyUp);
        for (int i = 0; i < 20; i++) v.update(10);
        EXPECT_TRUE(v.jumpRequested);

        v.position = Vec2(0, -16);
        v.update(10);
        EXPECT_FALSE(v.jumpRequested);
        EXPECT_LT(v.velocity.y, -kJumpImpulse);
    }
}

TEST_F(VehicleTest, CooldownRunsDownAndRestsBelowZero)
{
    vehicle.cooldown = 25;
    vehicle.update(10);
    EXPECT_EQ(vehicle.cooldown, 15.0f);
    vehicle.update(10);
    vehicle.update(10);
    EXPECT_EQ(vehicle.cooldown, -5.0f);
    vehicle.update(10);
    EXPECT_EQ(vehicle.cooldown, -5.0f);
}

// The game's sound bank, loaded from the data folder, on SDL's dummy audio
// driver: which sample a contact starts is read back from the mixer.
class SilentSoundBank {
public:
    SilentSoundBank()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        std::filesystem::path home = std::filesystem::current_path();
        std::filesystem::current_path(GLIDONAUT_SOURCE_DIR);
        gSoundBank = new SoundBank;
        gSoundBank->load();
        std::filesystem::current_path(home);
        for (int id = 0; id < kSoundCount; id++) EXPECT_NE(gSoundBank->chunks[id], nullptr);
    }
    ~SilentSoundBank()
    {
        Mix_HaltChannel(-1);
        for (int id = 0; id < kSoundCount; id++) Mix_FreeChunk(gSoundBank->chunks[id]);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        delete gSoundBank;
        gSoundBank = nullptr;
    }

    // The one sound started since the last call, or -1 for none.
    int started()
    {
        int sound = -1;
        if (Mix_Playing(-1) == 1) {
            for (int id = 0; id < kSoundCount; id++)
                if (Mix_GetChunk(0) == gSoundBank->chunks[id]) sound = id;
        }
        EXPECT_LE(Mix_Playing(-1), 1);
        Mix_HaltChannel(-1);
        return sound;
    }
};

const int kSilent = -1;

class ContactCase {
public:
    const char* name;
    Vec2 normal;
    Vec2 velocity;
    float cooldown;
    bool jump;
    Vec2 expectedVelocity;
    int sound;             // heard with the sparks, or kSilent for neither
    float expectedCooldown;
};

TEST_F(VehicleTest, ContactResponses)
{
    const Vec2 flat(0, -1);
    const Vec2 bounced(0.99f * 0.5f, -0.799f * 0.4f);
    const ContactCase cases[] = {
        {"flat bounce", flat, Vec2(0.5f, 0.4f), 0, false, bounced, Bounce, kEffectCooldown},
        {"flat bounce below zero cooldown", flat, Vec2(0.5f, 0.4f), -3, false, bounced, Bounce, kEffectCooldown},
        {"high jump", flat, Vec2(0.5f, 0.4f), 0, true, bounced + Vec2(0, -0.35f), HighJump, kEffectCooldown},
        {"high jump ignores the cooldown", flat, Vec2(0.5f, 0.4f), 100, true, bounced + Vec2(0, -0.35f), HighJump,
         kEffectCooldown},
        {"bounce within the cooldown is silent", flat, Vec2(0.5f, 0.4f), 100, false, bounced, kSilent, 100},
        {"wall spends the jump without an impulse", Vec2(1, 0), Vec2(0.5f, 0.4f), 0, true,
         Vec2(-0.799f * 0.5f, 0.99f * 0.4f), Bounce, kEffectCooldown},
        {"slow contact is silent", flat, Vec2(0.1f, 0.05f), -3, false, Vec2(0.099f, -0.03995f), kSilent, -3},
        {"slow wall contact spends the jump silently", Vec2(1, 0), Vec2(0.05f, 0.05f), 0, true,
         Vec2(-0.03995f, 0.0495f), kSilent, 0},
        {"slow contact made fast by the jump", flat, Vec2(0.1f, 0.05f), 100, true, Vec2(0.099f, -0.03995f - 0.35f),
         HighJump, kEffectCooldown},
        {"zero normal stops the vehicle", Vec2(0, 0), Vec2(0.5f, 0.4f), 0, true, Vec2(0, 0), kSilent, 0},
    };
    SilentSoundBank sounds;
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        delete gSparks;
        gSparks = new SparkBurst;
        Vehicle v;
        v.velocity = c.velocity;
        v.cooldown = c.cooldown;
        v.jumpRequested = c.jump;
        v.respondToContact(c.normal, Vec2(7, -3));

        expectNear(v.velocity, c.expectedVelocity, 1e-6f);
        EXPECT_EQ(sounds.started(), c.sound);
        EXPECT_EQ(sparksThrown(), c.sound != kSilent);
        if (c.sound != kSilent) expectNear(gSparks->positions[0], Vec2(7, -3), 0);
        EXPECT_EQ(v.cooldown, c.expectedCooldown);
        EXPECT_FALSE(v.jumpRequested);
    }
}

// The surface must face upward by more than 0.3: at exactly 0.3 a pending
// jump is spent like at a wall, just beyond it the impulse is added.
TEST_F(VehicleTest, JumpThresholdIsStrict)
{
    for (float ny : {-0.3f, -0.31f}) {
        SCOPED_TRACE(ny);
        Vec2 normal(std::sqrt(1.0f - ny * ny), ny);
        Vehicle plain, jumping;
        plain.velocity = jumping.velocity = Vec2(-0.2f, 0.4f);
        jumping.jumpRequested = true;
        plain.respondToContact(normal, Vec2());
        jumping.respondToContact(normal, Vec2());

        Vec2 impulse = ny == -0.3f ? Vec2() : normal * kJumpImpulse;
        expectNear(jumping.velocity - plain.velocity, impulse, 1e-6f);
        EXPECT_FALSE(jumping.jumpRequested);
    }
}

// A machine woken from suspend hands the step a delta of hours (or, when
// the tick counter is read across a wrap, a negative one). The step stays
// short and finite, and the vehicle never ends up inside the track.
TEST_F(VehicleTest, LongFrameStaysFiniteAndClearOfTheTrack)
{
    const int deltas[] = {3 * 3600 * 1000, INT_MAX, -5 * 3600 * 1000, INT_MIN};
    for (int dt : deltas) {
        SCOPED_TRACE(dt);
        for (Vec2 velocity : {Vec2(3, -2), Vec2(0, 3), Vec2(-1, 40)}) {
            SCOPED_TRACE(velocity.y);
            Vehicle v;
            v.velocity = velocity;
            for (int frame = 0; frame < 5; frame++) {
                v.update(dt);
                ASSERT_TRUE(isFinite(v.position));
                ASSERT_TRUE(isFinite(v.velocity));
                EXPECT_FALSE(gTrack->collide(v.position, v.radius));
            }
        }
    }
}

// A delta beyond the longest step acts like the longest step; one within
// it is integrated as it is.
TEST_F(VehicleTest, LongFrameActsAsTheLongestStep)
{
    for (int dt : {kLongestStepMs + 1, 3 * 3600 * 1000}) {
        SCOPED_TRACE(dt);
        Vehicle woken, reference;
        woken.update(dt);
        reference.update(kLongestStepMs);
        expectNear(woken.position, reference.position, 0);
        expectNear(woken.velocity, reference.velocity, 0);
        EXPECT_EQ(woken.cooldown, reference.cooldown);
    }

    Vehicle ordinary;
    ordinary.position = Vec2(0, -1000);
    ordinary.update(400);
    EXPECT_FLOAT_EQ(ordinary.velocity.y, 0.0008f * 400);
    EXPECT_FLOAT_EQ(ordinary.position.y, -1000.0f + 0.0008f * 400 * 400);
}

// A vehicle that has fallen off the track for hours is as fast as it gets:
// a frame of its fall moves it no further than the top speed allows, so it
// costs as few probes as a frame of a short fall, and it still falls
// straight down.
TEST_F(VehicleTest, LongFallIsProbedAsFewTimesAsAShortOne)
{
    for (int hours : {1, 12, 48}) {
        SCOPED_TRACE(hours);
        Vehicle v;
        v.position = Vec2(500, 1e6f);
        v.velocity = kGravity * (hours * 3600.0f * 1000.0f);
        Vec2 before = v.position;
        v.update(16);
        float move = (v.position - before).length();
        EXPECT_LE(v.velocity.length(), kTopSpeed);
        EXPECT_NEAR(v.velocity.y, kTopSpeed, 1e-3f);
        EXPECT_EQ(v.position.x, 500.0f);
        EXPECT_LE(move, kTopSpeed * 16 * 1.001f);
        EXPECT_LE(substepCount(move, v.radius), 22);
    }
}

// The fastest contact a drive can have: a vehicle already at the highest
// speed a bounce can give (4.2 px per ms) falls the whole height of the
// tallest track there is onto the floor. Every frame of the fall is plain
// gravity, and the landing is a contact like any other.
TEST_F(VehicleTest, FallFromTheTallestTrackIsPlainGravity)
{
    const float kTallestTrack = 740 + 247 * 75;   // px from top to bottom
    Vehicle v;
    v.position = Vec2(0, -kTallestTrack);
    v.velocity = Vec2(0.1f, 4.2f);
    Vec2 position = v.position, velocity = v.velocity;
    for (int frame = 0;; frame++) {
        Vec2 nextVelocity = velocity + kGravity * 16.0f;
        Vec2 next = position + nextVelocity * 16.0f;
        if (next.y > -v.radius - 1) break;
        velocity = nextVelocity;
        position = next;
        v.update(16);
        ASSERT_EQ(v.velocity.x, velocity.x) << "frame " << frame;
        ASSERT_EQ(v.velocity.y, velocity.y) << "frame " << frame;
        ASSERT_EQ(v.position.y, position.y) << "frame " << frame;
    }
    EXPECT_GT(velocity.length(), 6.5f);
    for (int frame = 0; frame < 3 && !sparksThrown(); frame++) v.update(16);
    EXPECT_TRUE(sparksThrown());
    EXPECT_LT(v.velocity.length(), velocity.length());
    EXPECT_FALSE(gTrack->collide(v.position, v.radius));
    EXPECT_TRUE(sparksThrown());
}

// A negative delta is no time at all: nothing falls, nothing counts down.
TEST_F(VehicleTest, NegativeFrameIsNoTime)
{
    vehicle.velocity = Vec2(0.1f, 0.1f);
    vehicle.cooldown = 50;
    vehicle.update(-1000);
    expectNear(vehicle.position, Vec2(0, -100), 0);
    expectNear(vehicle.velocity, Vec2(0.1f, 0.1f), 0);
    EXPECT_EQ(vehicle.cooldown, 50.0f);
}

}  // namespace

// The kit's freshGame() against the game's own start-up: every global a
// test can change, changed, comes back as start-up left it.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "app/startup.h"
#include "drawing_window.h"
#include "fresh_game.h"
#include "game/camera.h"
#include "game/controller.h"
#include "game/sparks.h"
#include "game/track.h"
#include "game/triangles.h"
#include "game/vehicle.h"
#include "geom/view.h"
#include "menu/stage_table.h"
#include "platform/platform.h"
#include "services/clock.h"
#include "services/input.h"
#include "services/screen_mode.h"

namespace {

// The game's state, each part by its name, as text.
class GameState {
public:
    // Values are kept as text so that parts of different types fit one map and two whole states
    // compare with ==.
    std::map<std::string, std::string> parts;

    // Goes by the type's own stream output, so a float is compared at the stream's default six
    // significant digits. A name put twice keeps the later value.
    template <class T>
    void put(const std::string& name, const T& value)
    {
        std::ostringstream text;
        text << value;
        parts[name] = text.str();
    }

    // Chosen over the template for a Vec2; it turns both coordinates into one string and hands
    // that to the template.
    void put(const std::string& name, Vec2 v) { put(name, std::to_string(v.x) + ", " + std::to_string(v.y)); }
};

// For example, "gStages", 3 and "square" give "gStages[3].square".
std::string indexed(const char* name, int i, const char* field)
{
    return std::string(name) + "[" + std::to_string(i) + "]." + field;
}

// Each object's presence is a part of its own, and its fields are added only when it is there. A
// state can therefore be taken with part of the world freed, and its map then simply lacks those
// names. The test below recognises the presence parts by the ending " exists", so the two must
// change together.
void putWorld(GameState& s)
{
    s.put("gTrack exists", gTrack != nullptr);
    if (gTrack) {
        s.put("gTrack->lastIndex", gTrack->lastIndex);
        // lastIndex is itself a valid point, hence the <=. The number of parts follows the length
        // of the track, so a longer track shows up as extra names.
        for (int i = 0; i <= gTrack->lastIndex; i++) s.put(indexed("gTrack->points", i, "xy"), gTrack->points[i]);
        s.put("gTrack->heading", gTrack->heading);
        s.put("gTrack->contactNormal", gTrack->contactNormal);
    }
    s.put("gVehicle exists", gVehicle != nullptr);
    if (gVehicle) {
        s.put("gVehicle->position", gVehicle->position);
        s.put("gVehicle->velocity", gVehicle->velocity);
        s.put("gVehicle->radius", gVehicle->radius);
        s.put("gVehicle->cooldown", gVehicle->cooldown);
        s.put("gVehicle->jumpRequested", gVehicle->jumpRequested);
    }
    s.put("gCamera exists", gCamera != nullptr);
    if (gCamera) {
        s.put("gCamera->mode", gCamera->mode);
        s.put("gCamera->target", gCamera->target);
        s.put("gCamera->glideStart", gCamera->glideStart);
        s.put("gCamera->position", gCamera->position);
        s.put("gCamera->glideRemaining", gCamera->glideRemaining);
        s.put("gCamera->glideDuration", gCamera->glideDuration);
    }
    s.put("gTriangles exists", gTriangles != nullptr);
    if (gTriangles) {
        s.put("gTriangles->total", gTriangles->total);
        s.put("gTriangles->remaining", gTriangles->remaining);
        // Goes through all the slots, not just the remaining ones, so collected triangles are
        // compared too.
        for (int i = 0; i < gTriangles->total; i++) {
            const Triangle& t = gTriangles->slots[i];
            s.put(indexed("gTriangles->slots", i, "kind"), t.kind);
            s.put(indexed("gTriangles->slots", i, "xy"), Vec2(t.x, t.y));
            s.put(indexed("gTriangles->slots", i, "timer"), t.timer);
        }
    }
    s.put("gSparks exists", gSparks != nullptr);
    if (gSparks) s.put("gSparks->life", gSparks->life);
}

// Reading the sequence draws from it: taken last.
GameState gameState()
{
    GameState s;
    s.put("gNowTicks", gNowTicks);
    s.put("gFrameDelta", gFrameDelta);
    const struct {
        const char* name;
        bool value;
    } flags[] = {{"gKeyEnter", gKeyEnter}, {"gKeyEscape", gKeyEscape}, {"gKeySpace", gKeySpace},
                 {"gKeyR", gKeyR},         {"gKeyUp", gKeyUp},         {"gKeyLeft", gKeyLeft},
                 {"gKeyRight", gKeyRight}, {"gMouseLeft", gMouseLeft}, {"gMouseRight", gMouseRight}};
    for (const auto& f : flags) s.put(f.name, f.value);
    s.put("gMouse", Vec2(gMouseX, gMouseY));
    s.put("gScreenMode", gScreenMode);
    s.put("gPendingScreenMode", gPendingScreenMode);
    s.put("gScreenTime", gScreenTime);
    s.put("gQuit", gQuit);
    s.put("gScreenWidth", gScreenWidth);
    s.put("gScreenHeight", gScreenHeight);
    s.put("gView", std::to_string(gView.x) + " " + std::to_string(gView.y) + " " + std::to_string(gView.w) +
                       " " + std::to_string(gView.h));
    for (int i = 0; i < kStageCount; i++) {
        const StageRecord& r = gStages[i];
        s.put(indexed("gStages", i, "square"), std::to_string(r.x) + " " + std::to_string(r.y) + " " +
                                                   std::to_string(r.w) + " " + std::to_string(r.h));
        s.put(indexed("gStages", i, "triangleCount"), r.triangleCount);
        s.put(indexed("gStages", i, "bestCollected"), r.bestCollected);
        s.put(indexed("gStages", i, "highlightTimer"), r.highlightTimer);
    }
    s.put("gSelectedStage", gSelectedStage);
    s.put("gStageFlashTimer", gStageFlashTimer);
    s.put("gRandomLevelRequested", gRandomLevelRequested);
    s.put("gPlayingRandomLevel", gPlayingRandomLevel);
    s.put("gPhase", gPhase);
    putWorld(s);
    // Two draws stand for the place in the sequence. They also move it on, so two states taken in
    // a row differ here unless the sequence is set again in between.
    s.put("nextRandom()", std::to_string(nextRandom()) + " " + std::to_string(nextRandom()));
    return s;
}

// What a test may leave behind: every global moved off its start, a
// level of stage 7 driven into, and the sparks already freed.
void changeEveryGlobal()
{
    // Stages count from 0 here, so 6 is stage 7. The stage is chosen before the reset that lays
    // out its level, and the fields are changed after it, so that the new layout cannot overwrite
    // them.
    gSelectedStage = 6;
    resetGame(NewLevel);
    gPhase = Drive;
    for (int i = 0; i <= gTrack->lastIndex; i++) gTrack->points[i] = gTrack->points[i] + Vec2(3, 4);
    // One point more than the layout made, so that lastIndex changes as well as the coordinates.
    gTrack->addPoint(Vec2(500, 500));
    gTrack->heading = 0.5f;
    gTrack->contactNormal = Vec2(0, -1);
    gVehicle->position = Vec2(7, 8);
    gVehicle->velocity = Vec2(0.1f, 0.2f);
    gVehicle->radius = 16.0f;
    gVehicle->cooldown = 40.0f;
    gVehicle->jumpRequested = true;
    gCamera->mode = Follow;
    gCamera->target = Vec2(900, 900);
    gCamera->glideStart = Vec2(1, 2);
    gCamera->position = Vec2(5, 6);
    gCamera->glideRemaining = 10.0f;
    gCamera->glideDuration = 20.0f;
    gTriangles->slots[0].kind = kEmptyKind;
    gTriangles->slots[0].timer = 100;
    gTriangles->remaining = 5;
    delete gSparks;
    // Cleared after the delete, because gameState() and the next freeing of the world both go by
    // this pointer.
    gSparks = nullptr;

    gNowTicks = 98765;
    gLastTicks = 98700;
    gFrameDelta = 65;
    gKeyEnter = gKeyEscape = gKeySpace = gKeyR = gKeyUp = gKeyLeft = gKeyRight = true;
    gMouseLeft = gMouseRight = true;
    gMouseX = 321.0f;
    gMouseY = 123.0f;
    gScreenMode = Game;
    gPendingScreenMode = Exiting;
    gScreenTime = 444;
    gQuit = true;
    gScreenWidth = 1920;
    gScreenHeight = 1080;
    gView = ViewRect(10, 20, 30, 40);
    for (int i = 0; i < kStageCount; i++) {
        StageRecord& r = gStages[i];
        r.x += 1;
        r.triangleCount += 1;
        // Taken after the count was raised: a stage of 10 triangles becomes one of 11 with a best
        // of 11.
        r.bestCollected = r.triangleCount;
        r.highlightTimer = 100 + i;
    }
    gStageFlashTimer = 200;
    gRandomLevelRequested = true;
    gPlayingRandomLevel = true;
    // Seeded after the level was laid out, so the draws that gameState() makes next start from
    // this seed and not from where the layout stopped.
    seedRandom(4242);
}

// The game's window opened for each case, as a player's game starts.
class FreshGameTest : public ::testing::Test {
protected:
    DrawingWindow window;

    // A fatal failure here skips the test's body, but GoogleTest still calls TearDown.
    void SetUp() override { ASSERT_TRUE(window.open()); }
    void TearDown() override { window.close(); }
};

// The frame clock is left out: start-up starts it at the tick count of
// the moment, which a test has no use for; freshGame() starts it at 0.
TEST_F(FreshGameTest, PutsBackEveryGlobalAsStartUpLeavesIt)
{
    // Taken before freshGame() has run at all, so it holds what opening the window left and can
    // serve as the measure.
    const GameState start = gameState();
    // changeEveryGlobal() follows these pointers without checking them, and a missing object would
    // drop its fields from the comparison unnoticed.
    ASSERT_TRUE(gTrack && gVehicle && gCamera && gTriangles && gSparks);

    changeEveryGlobal();
    const GameState changed = gameState();
    // An object that is still there shows by its fields whether it was
    // made anew.
    for (const auto& [name, value] : start.parts) {
        auto other = changed.parts.find(name);
        // " exists" is 7 characters long. The size is checked first because a shorter name, such
        // as "gQuit" with 5, would make the unsigned subtraction wrap and compare() throw.
        bool object = name.size() > 7 && name.compare(name.size() - 7, 7, " exists") == 0;
        // A part that is gone, such as gSparks->life after the sparks were freed, has changed by
        // being gone and needs no comparison.
        if (other != changed.parts.end() && !object) {
            EXPECT_NE(other->second, value) << name << " was not changed, so nothing shows it put back";
        }
    }

    freshGame();
    const GameState fresh = gameState();
    // The comparison runs both ways: this loop finds parts that are lost or differ, the next one
    // finds parts that start-up did not have, such as a track point left over. Each mismatch is
    // reported by name, and the loop goes on to the rest.
    for (const auto& [name, value] : start.parts) {
        auto other = fresh.parts.find(name);
        if (other == fresh.parts.end()) {
            ADD_FAILURE() << name << " is missing after freshGame()";
        } else {
            EXPECT_EQ(other->second, value) << name;
        }
    }
    for (const auto& [name, value] : fresh.parts)
        EXPECT_TRUE(start.parts.count(name)) << name << " = " << value << " is new after freshGame()";
    // gLastTicks is not among the parts, so it is checked by itself.
    EXPECT_EQ(gLastTicks, 0u);
}

// A second fresh game is the same game again, and it starts on a world
// that is already there as well as on none at all.
TEST_F(FreshGameTest, TwiceOrWithoutAWorldGivesTheSameGame)
{
    freshGame();
    const GameState once = gameState();
    // Taking the state drew two numbers from the sequence, which the next fresh game has to make
    // good. The second call then starts from a world nobody has touched.
    freshGame();
    freshGame();
    EXPECT_EQ(gameState().parts, once.parts);
    // freshGame() begins by destroying the world itself, so here that step meets a world already
    // gone.
    destroyWorld();
    freshGame();
    EXPECT_EQ(gameState().parts, once.parts);
}

}  // namespace

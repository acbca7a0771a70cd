// Playing the real game: a stage level from the menu to the drive and back,
// the menu's other ways into a level, and a drive while minimised.
#include "fixture.h"

#include <cstdlib>
#include <fstream>

namespace {

// What a window manager does to a window it minimises; none runs on the
// test's display, so the test does it.
void setMapped(XSession& x, Window w, bool mapped)
{
    if (mapped)
        XMapWindow(x.display, w);
    else
        XUnmapWindow(x.display, w);
    XSync(x.display, False);
}

// A second of the game's sound (44.1 kHz, two 16-bit channels), which the
// disk audio writes in buffers of 4096 frames with two write calls each.
const size_t kSecondOfSound = 44100 * 2 * 2;
const size_t kSoundBuffer = 4096 * 2 * 2;

// Times the renderer's rasteriser threads (llvmpipe-N) have woken so far:
// each frame drawn hands them a picture, and nothing else wakes them.
long long rasteriserWakeups(pid_t pid)
{
    std::vector<std::string> tasks = threadsNamed(pid, "llvmpipe-");
    if (tasks.empty()) return -1;
    long long wakeups = 0;
    for (const std::string& task : tasks) {
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) wakeups += std::atoll(line.c_str() + 24);
    }
    return wakeups;
}

// Write calls the process has made so far, all its threads together: the
// sound's, and every request to the X server, a swap's picture among them.
long long writeCalls(pid_t pid)
{
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string line;
    while (std::getline(io, line))
        if (line.rfind("syscw:", 0) == 0) return std::atoll(line.c_str() + 6);
    return -1;
}

}  // namespace

class PlayTest : public GameWindowTest {};

TEST_F(PlayTest, StageOneFromMenuToDriveAndBack)
{
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);

    ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro)) << "Space on the menu did not start a level";
    ASSERT_TRUE(pressUntil(w, "space", looksLikeBuild)) << "Space did not leave the introduction";
    EXPECT_EQ(countBudgetBars(x.grab(w)), 247) << "a new track has room for 247 more points";

    placePiecesBySpace(w, 3);
    EXPECT_EQ(countBudgetBars(x.grab(w)), 244);

    // Nothing has sounded yet; the first bounce after the vehicle falls
    // onto the floor of the track does.
    size_t beforeDrive = game.audioBytes();
    EXPECT_GT(beforeDrive, 0u) << "the disk audio is not being written";
    EXPECT_LT(game.loudestSampleSince(0), 100) << "sound before the drive started";
    ASSERT_TRUE(pressUntil(w, "Return", looksLikeDriving)) << "Enter did not start the drive";
    EXPECT_TRUE(pollUntil([&] { return game.loudestSampleSince(beforeDrive) > 1000; }, kSettleMs))
        << "no bounce was heard; loudest sample " << game.loudestSampleSince(beforeDrive);

    ASSERT_TRUE(pressUntil(w, "Escape", looksLikeMenu)) << "Escape did not lead back to the menu";
    EXPECT_FALSE(game.hasExited()) << "Escape in the game ended the program";
}

// The introduction texts, the bar of pieces and the build hints are drawn
// in opaque black, whatever was drawn before them.
TEST_F(PlayTest, GameScreenTextsAndBarsAreOpaqueBlack)
{
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro));
    Snapshot intro = x.grab(w);
    EXPECT_LT(intro.darkestLuminance(95, 45, 330, 76), 40) << "the heading INTRODUCTION";
    EXPECT_LT(intro.darkestLuminance(95, 457, 330, 475), 40) << "the start hint";

    ASSERT_TRUE(pressUntil(w, "space", looksLikeBuild));
    Snapshot build = x.grab(w);
    EXPECT_LT(build.darkestLuminance(8, 22, 100, 36), 40) << "the hint BUILD MODE";
    EXPECT_LT(build.darkestLuminance(700, 1, 800, 6), 40) << "the bars of pieces";
}

// Stage 5's square is centred on (642, 232); back on the menu the row below
// the stage number shows its five triangles, 100 pixels apart from x = 200.
TEST_F(PlayTest, ClickOnAStageStartsThatStage)
{
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(rowPentagonAt(x.grab(w), 400)) << "stage 1's single triangle is not shown";

    clickAt(w, 642, 232);
    Snapshot intro = waitForPicture(w, looksLikeIntro);
    ASSERT_TRUE(looksLikeIntro(intro)) << "a click on stage 5 did not start a level";

    // Choosing stage 5 with the pointer started the row's fade-in, which runs
    // on only in the menu: back there, the row is still fading in at first.
    ASSERT_TRUE(pressUntil(w, "Escape", looksLikeMenu));
    Snapshot menu = waitForPicture(w, [](const Snapshot& s) {
        if (!looksLikeMenu(s)) return false;
        for (int cx : {200, 300, 400, 500, 600})
            if (!rowPentagonAt(s, cx)) return false;
        return true;
    });
    for (int cx : {200, 300, 400, 500, 600}) EXPECT_TRUE(rowPentagonAt(menu, cx)) << "x = " << cx;
    for (int cx : {250, 350, 450, 550}) EXPECT_FALSE(rowPentagonAt(menu, cx)) << "x = " << cx;
}

// The row below the stage number shows one small pentagon per triangle of
// the selected stage, from x = 200 to 600: Right from stage 1 selects stage
// 2 (two triangles), Left twice from there wraps round to stage 10 (twenty,
// 21 pixels apart).
TEST_F(PlayTest, ArrowKeysMoveTheSelection)
{
    struct Step {
        const char* key;
        std::vector<int> shown;
        std::vector<int> notShown;
    };
    const Step steps[] = {
        {"Right", {200, 600}, {300, 400, 500}},
        {"Left", {400}, {200, 600}},
        {"Left", {200, 221, 410, 599}, {}},
    };

    Window w = launchToMenu();
    ASSERT_NE(w, 0u);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        auto shows = [&](const Snapshot& s) {
            bool all = looksLikeMenu(s);
            for (int cx : step.shown) all = all && rowPentagonAt(s, cx);
            for (int cx : step.notShown) all = all && !rowPentagonAt(s, cx);
            return all;
        };
        EXPECT_TRUE(pressUntil(w, step.key, shows));
    }
}

// r while building throws the track away: the bar of pieces is full again.
TEST_F(PlayTest, RWhileBuildingStartsTheTrackAgain)
{
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro));
    ASSERT_TRUE(pressUntil(w, "space", looksLikeBuild));
    ASSERT_TRUE(pressUntil(w, "space", [](const Snapshot& s) {
        return looksLikeBuild(s) && countBudgetBars(s) < 247;
    }));
    EXPECT_TRUE(pressUntil(w, "r", [](const Snapshot& s) {
        return looksLikeBuild(s) && countBudgetBars(s) == 247;
    }));
}

TEST_F(PlayTest, RKeyOnTheMenuStartsARandomLevel)
{
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(pressUntil(w, "r", looksLikeIntro)) << "r on the menu did not start a level";
}

// The button at the bottom right starts a random level as r does.
TEST_F(PlayTest, RandomLevelButtonStartsALevel)
{
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);
    clickAt(w, 720, 585);
    EXPECT_TRUE(looksLikeIntro(waitForPicture(w, looksLikeIntro)))
        << "a click on the random-level button did not start a level";
}

// Stage 1 holds one triangle, far below and to the right of the start. A
// drive over the bare initial track falls onto it or past it, and which of
// the two depends on the frame times the machine gives the game: the
// bounces on the floor come out differently with long, uneven frames. So
// each drive is watched until its result is certain, and a missed one is
// started again with r until one collects the triangle. A drive has
// collected it once the done message shows; it has missed it for good once
// the arrow to the triangle points well above the vehicle, which the
// camera keeps about the middle of the screen, and no done message
// follows: below the floor nothing turns a falling vehicle back up. Once it is collected, back on the menu
// the stage and its one small pentagon are grey: 1 of 1 collected.
namespace {

// The message is written only when no triangle is left, and then the row
// of markers along the bottom is empty too: a triangle's outline crossing
// the message's line alone does not count.
bool showsDoneMessage(const Snapshot& s)
{
    bool markerLeft = s.countBelow(20, 570, 41, 591, 100) > 0;
    return !markerLeft && s.countBelow(262, 350, 560, 363, 100) > 30;
}

// The tip of an arrow is pure red; high up on the screen it stands on (or
// points to) a triangle above the vehicle.
bool showsTriangleAboveTheVehicle(const Snapshot& s)
{
    if (!s.valid()) return false;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < s.width; x++) {
            Rgb p = s.at(x, y);
            if (p.r > 200 && p.g < 60 && p.b < 60) return true;
        }
    return false;
}

int centreLuminance(const Snapshot& s, int x, int y)
{
    return s.medianLuminance(x - 2, y - 2, x + 3, y + 3);
}

}  // namespace

TEST_F(PlayTest, CollectedStageTurnsGreyOnTheMenu)
{
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);
    EXPECT_GT(centreLuminance(x.grab(w), 100, 349), 240) << "an unplayed stage is white";

    ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro));
    ASSERT_TRUE(pressUntil(w, "space", looksLikeBuild));
    ASSERT_TRUE(pressUntil(w, "Return", looksLikeDriving));

    // A drive whose result never becomes certain is given up after
    // kSettleMs; the drives together get most of the test's time.
    auto certain = [](const Snapshot& s) {
        return showsDoneMessage(s) || showsTriangleAboveTheVehicle(s);
    };
    bool done = false;
    int drives = 0;
    long long end = nowMs() + 200000;
    while (!done && nowMs() < end) {
        if (drives++ > 0) {
            pressKey("r", kHoldMs[1]);
            // The new drive starts from the top, with the triangle below.
            waitForPicture(w, [&](const Snapshot& s) { return !certain(s); }, kSettleMs / 4);
        }
        done = showsDoneMessage(waitForPicture(w, certain, kSettleMs));
        // The arrow also points at a triangle that the vehicle has just
        // touched and that is now vanishing above it; the done message
        // follows once it is gone.
        if (!done) done = showsDoneMessage(waitForPicture(w, showsDoneMessage, kSettleMs / 4));
    }
    ASSERT_TRUE(done) << "the triangle of stage 1 was never collected in " << drives
                      << " drives; last picture " << keepPicture(x.grab(w));

    ASSERT_TRUE(pressUntil(w, "Escape", looksLikeMenu));
    Snapshot menu = x.grab(w);
    // Grey 1 - 0.35 for a stage whose best equals its count; the row's
    // pentagon is filled in 0.65 grey too.
    EXPECT_NEAR(centreLuminance(menu, 100, 349), 166, 12);
    EXPECT_NEAR(centreLuminance(menu, 400, 400), 166, 12);
}

// The menu as the player first sees it: ten white stage pentagons with
// black outlines around their centres, grey ring lines between
// neighbours, and the random-level button's white face in its dark frame.
TEST_F(PlayTest, MenuShowsTheStagesTheRingAndTheButton)
{
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);
    Snapshot s = x.grab(w);

    const int centres[10][2] = {{100, 349}, {157, 232}, {307, 159}, {492, 159}, {642, 232},
                                {699, 349}, {643, 467}, {493, 540}, {308, 540}, {157, 468}};
    for (int i = 1; i < 10; i++) {
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        int cx = centres[i][0], cy = centres[i][1];
        EXPECT_GT(centreLuminance(s, cx, cy), 240) << "an unplayed stage is white";
        // The outline of a pentagon of radius 25 lies between 20 and 25 px
        // from the centre, whichever way the pentagon has turned.
        int outline = s.countBelow(cx - 27, cy - 27, cx + 28, cy + 28, 80) -
                      s.countBelow(cx - 14, cy - 14, cx + 15, cy + 15, 80);
        EXPECT_GT(outline, 60) << "no black outline around the centre";
    }

    // Halfway between stages 3 and 4 the ring line runs level at y = 159:
    // grey 0.7, darker than the pale grid, lighter than any outline.
    int ring = s.darkestLuminance(395, 154, 405, 165);
    EXPECT_NEAR(ring, 178, 20);

    EXPECT_GT(centreLuminance(s, 648, 585), 240) << "the button's face";
    EXPECT_LT(s.darkestLuminance(640, 580, 645, 590), 80) << "the button's frame";
}

// The game minimised and brought back: its time runs on while nobody can
// see it, but no frame is drawn or swapped, which is what spares the CPU;
// the picture is there again as soon as the window is. How long is looked
// at is counted in the game's own sound, which the disk audio writes at
// the pace of play: a second of it is some 160 frames, of which none may
// wake the rasteriser or send the X server more than the sound's own
// writes (a few over: a request the game may make between frames).
TEST_F(PlayTest, MinimisedDriveRunsOnAndShowsAgainWhenRestored)
{
    Window w = launchToMenu();
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro)) << "Space on the menu did not start a level";
    ASSERT_TRUE(pressUntil(w, "space", looksLikeBuild)) << "Space did not leave the introduction";

    // The drive starts, and the window goes before the vehicle has landed:
    // its first bounce, which sounds from the game's update, comes while
    // the window is minimised.
    size_t beforeDrive = game.audioBytes();
    ASSERT_TRUE(pressUntil(w, "Return", looksLikeDriving)) << "Enter did not start the drive";
    setMapped(x, w, false);
    ASSERT_TRUE(pollUntil([&] { return !x.isViewable(w); }, kSettleMs));
    EXPECT_TRUE(pollUntil([&] { return game.loudestSampleSince(beforeDrive) > 1000; }, kSettleMs))
        << "no bounce was heard while minimised; the game's time stood still";
    EXPECT_FALSE(game.hasExited());
    long long wakeups = rasteriserWakeups(game.pid), writes = writeCalls(game.pid);
    size_t heard = game.audioBytes();
    ASSERT_TRUE(pollUntil([&] { return game.audioBytes() >= heard + kSecondOfSound; }, kSettleMs))
        << "the sound stopped while minimised";
    long long written = writeCalls(game.pid) - writes;
    long long buffers = (long long)((game.audioBytes() - heard) / kSoundBuffer);
    EXPECT_EQ(rasteriserWakeups(game.pid) - wakeups, 0) << "frames were drawn while minimised";
    EXPECT_LE(written, 2 * buffers + 4) << "frames were swapped while minimised: " << written
                                        << " write calls beside " << buffers << " sound buffers";

    setMapped(x, w, true);
    Snapshot back = waitForPicture(w, looksLikeDriving, kSettleMs);
    EXPECT_TRUE(looksLikeDriving(back)) << "the drive did not show again after the restore";
}

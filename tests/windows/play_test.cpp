// Playing the Windows game under Wine: a stage from the menu through
// building and driving, with its bounce heard, and back; a stage chosen by a
// click; the exit fade and the end of the process.
#include "wine.h"

// SDL's disk audio driver stands in for the sound card, as in the Linux
// window tests: what the mixer plays is written to a file the test reads.
class PlayTest : public WineGameTest {};

TEST_F(PlayTest, StageOneBuiltByKeysDrivenAndLeft)
{
    Window w = launchWineToMenu();
    ASSERT_NE(w, 0u);

    ASSERT_TRUE(pressUntil(w, "space", looksLikeIntro)) << "Space on the menu did not start a level";
    ASSERT_TRUE(pressUntil(w, "space", looksLikeBuild)) << "Space did not leave the introduction";
    EXPECT_EQ(countBudgetBars(x.grab(w)), 247) << "a new track has room for 247 more points";

    placePiecesBySpace(w, 3);
    EXPECT_EQ(countBudgetBars(x.grab(w)), 244);

    size_t beforeDrive = game.audioBytes();
    EXPECT_GT(beforeDrive, 0u) << "the disk audio is not being written; messages:\n" << messages();
    EXPECT_LT(game.loudestSampleSince(0), 100) << "sound before the drive started";
    ASSERT_TRUE(pressUntil(w, "Return", looksLikeDriving)) << "Enter did not start the drive";
    EXPECT_TRUE(pollUntil([&] { return game.loudestSampleSince(beforeDrive) > 1000; }, kSettleMs))
        << "no bounce was heard; loudest sample " << game.loudestSampleSince(beforeDrive);

    ASSERT_TRUE(pressUntil(w, "Escape", looksLikeMenu)) << "Escape did not lead back to the menu";
    EXPECT_FALSE(game.hasExited()) << "Escape in the game ended the program";
}

// Stage 5's square is centred on (642, 232); back on the menu the row below
// the stage number shows its five triangles, 100 pixels apart from x = 200.
TEST_F(PlayTest, ClickOnStageFiveStartsIt)
{
    Window w = launchWineToMenu();
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(rowPentagonAt(x.grab(w), 400)) << "stage 1's single triangle is not shown";

    clickAt(w, 642, 232);
    Snapshot intro = waitForPicture(w, looksLikeIntro);
    ASSERT_TRUE(looksLikeIntro(intro)) << "a click on stage 5 did not start a level: "
                                       << keepPicture(intro);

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

// Escape on the menu fades the picture to black, then the process ends
// with status 0 and takes its window with it.
TEST_F(PlayTest, EscapeOnTheMenuFadesToBlackAndEnds)
{
    Window w = launchWineToMenu();
    ASSERT_NE(w, 0u);

    bool black = escapeFadesToBlack(w);

    ASSERT_TRUE(game.waitForExit(kExitMs)) << "the game did not end after Escape";
    EXPECT_EQ(game.exitStatus, 0);
    EXPECT_TRUE(black) << "the menu did not fade to black before the end";
    EXPECT_EQ(x.findWindow(kGameCaption), 0u) << "the window stayed after the end";
}

// Full screen, the game goes on while another window has the keyboard
// (Alt+Tab away, with no window manager to press it to): the drive runs
// on in the window, which stays on the screen at the screen's size, and
// the keys work again once it has the focus back.
TEST_F(PlayTest, FullScreenGoesOnPlayingWithoutTheFocus)
{
    launchWine(DataFolder::Linked, 1024, 768);
    ASSERT_FALSE(HasFatalFailure());
    Window w = answerBox({"Return"});
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(focus(x, w));
    // The picture fills this 4:3 screen, scaled: the kit's recognisers of
    // the screens take the 800 x 600 picture, so here each key is judged
    // by the change it makes.
    Snapshot menu = waitForPicture(w, [](const Snapshot& s) {
        return s.valid() && s.medianLuminance(100, 100, 900, 700) > 200;
    });
    ASSERT_GT(menu.medianLuminance(100, 100, 900, 700), 200) << keepPicture(menu);
    for (const char* key : {"space", "space", "Return"}) {
        Snapshot before = x.grab(w);
        pressKey(key);
        Snapshot after = waitForPicture(w, [&](const Snapshot& s) {
            return s.valid() && s.countBelow(0, 0, s.width, s.height, 128) !=
                                    before.countBelow(0, 0, before.width, before.height, 128);
        });
        ASSERT_NE(after.countBelow(0, 0, after.width, after.height, 128),
                  before.countBelow(0, 0, before.width, before.height, 128))
            << key << " changed nothing: " << keepPicture(after);
    }

    // The keyboard goes elsewhere; the drive moves on all the same.
    XSetInputFocus(x.display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(x.display, False);
    ASSERT_FALSE(x.isSelfOrInside(w, x.focusWindow()));
    Snapshot away = x.grab(w);
    Snapshot moved = waitForPicture(w, [&](const Snapshot& s) {
        int differing = 0;
        for (int y = 0; s.valid() && y < s.height; y += 4)
            for (int px = 0; px < s.width; px += 4) differing += s.at(px, y).luminance() != away.at(px, y).luminance();
        return differing > 50;
    });
    EXPECT_TRUE(x.isViewable(w)) << "the game window left the screen with the focus";
    Geometry g = x.geometry(w);
    EXPECT_EQ(g.width, 1024);
    EXPECT_EQ(g.height, 768);
    int differing = 0;
    for (int y = 0; moved.valid() && y < moved.height; y += 4)
        for (int px = 0; px < moved.width; px += 4) differing += moved.at(px, y).luminance() != away.at(px, y).luminance();
    EXPECT_GT(differing, 50) << "the drive stood still without the focus: " << keepPicture(moved);

    // Back with the focus, Escape leads to the menu's white picture.
    ASSERT_TRUE(focus(x, w));
    ASSERT_TRUE(pressUntil(w, "Escape", [](const Snapshot& s) {
        return s.valid() && s.medianLuminance(100, 100, 900, 700) > 200 &&
               s.countBelow(0, 0, s.width, s.height, 128) < s.width * s.height / 20;
    })) << "the keys do not reach the game again";
    EXPECT_FALSE(game.hasExited());
}

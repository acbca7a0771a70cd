// The browser game in a second engine: Firefox, driven over WebDriver BiDi
// by the same driver as Chromium, in a real window on the test's own Xvfb
// (headless, it has no WebGL here). The desktop visitor's path: the page
// loads and asks its question, the keys choose a stage and build a track,
// the drive is heard, and Escape on the menu ends the game in a window;
// in full screen the browser's Escape only leaves full screen. Every test
// fails on any console error or failed request of the page, and waits for
// states, never for a time.
#include "game_page.h"

#include <cmath>
#include <cstdlib>

#include "sound_server.h"

namespace {

// Firefox's sound goes to a sound server (without one its audio stays
// suspended): the test's own, playing into nothing.
class FirefoxGameTest : public BrowserGameTest {
protected:
    XvfbDisplay xvfb;
    SoundServer sound;

    void SetUp() override
    {
        ASSERT_TRUE(xvfb.start(1280, 1024)) << "no Xvfb for Firefox's window";
        ASSERT_TRUE(sound.start()) << "no sound server for Firefox";
        setenv("PULSE_SERVER", sound.address.c_str(), 1);
        page.engine = BrowserPage::Firefox;
        ASSERT_TRUE(page.start(kWebFolder)) << page.error;
    }
};

bool showsStageTwo(const Snapshot& s)
{
    return looksLikeMenu(s) && rowPentagonAt(s, 200) && rowPentagonAt(s, 600) && !rowPentagonAt(s, 400);
}

}  // namespace

// No to the question, by the keyboard: stage 2 chosen with Right, its
// level started and left with Space, three pieces placed with Space, the
// drive started with Return and its first bounce heard, Escape back to the
// menu and Escape again to the end, which the page then says.
TEST_F(FirefoxGameTest, PlaysAStageByKeysAndEscapeEndsTheGame)
{
    ASSERT_TRUE(openAtQuestion());
    EXPECT_EQ(page.eval("navigator.userAgent.includes('Firefox')"), true) << "not Firefox";
    ASSERT_TRUE(page.press("n")) << page.error;
    ASSERT_TRUE(page.waitFor(kQuestionGone, kSettleMs)) << "the question stayed: " << page.error;
    Snapshot menu = waitForPicture(looksLikeMenu, kAppearMs);
    ASSERT_TRUE(looksLikeMenu(menu)) << "the menu never showed: " << keepPicture(menu);
    EXPECT_EQ(page.eval("!!document.fullscreenElement"), false);

    ASSERT_TRUE(pressUntil("Right", showsStageTwo)) << "Right did not select stage 2";
    ASSERT_TRUE(pressUntil("space", looksLikeIntro)) << "Space on the menu did not start a level";
    ASSERT_TRUE(pressUntil("space", looksLikeBuild)) << "Space did not leave the introduction";
    EXPECT_EQ(countBudgetBars(picture()), 247) << "a new track has room for 247 more points";
    ASSERT_NO_FATAL_FAILURE(placePiecesBySpace(3));
    ASSERT_NO_FATAL_FAILURE(driveByReturnUntilABounceIsHeard());

    ASSERT_TRUE(pressUntil("Escape", looksLikeMenu)) << "Escape did not lead back to the menu";
    EXPECT_EQ(page.eval("document.documentElement.dataset.ended ?? ''"), "") << "Escape in the level ended the game";
    ASSERT_TRUE(escapeEndsTheGame()) << "Escape on the menu never ended the game: " << keepPicture(picture());
    std::string said = page.eval("document.getElementById('ended').innerText").get<std::string>();
    EXPECT_NE(said.find("ended"), std::string::npos) << said;
}

// Yes to the question, by a click: the game full screen, the menu drawn
// as large as the screen allows. One Escape there is the browser's: it
// leaves full screen and the game goes on, on its menu, whose keys still
// choose a stage; Escape in the window then ends it.
TEST_F(FirefoxGameTest, EscapeInFullScreenOnlyLeavesFullScreen)
{
    ASSERT_TRUE(openAtQuestion());
    ASSERT_TRUE(page.click("#yes")) << page.error;
    ASSERT_TRUE(page.waitFor("!!document.fullscreenElement", kSettleMs)) << "full screen was not entered";
    Snapshot menu = waitForPicture(looksLikeMenu, kAppearMs);
    ASSERT_TRUE(looksLikeMenu(menu)) << "the menu never showed: " << keepPicture(menu);
    nlohmann::json box = page.call({{"cmd", "canvasBox"}});
    nlohmann::json view = page.eval("[innerWidth, innerHeight]");
    ASSERT_TRUE(box.is_object() && view.is_array()) << page.error;
    double width = box["width"], height = box["height"];
    EXPECT_TRUE(std::abs(width - view[0].get<double>()) <= 1 || std::abs(height - view[1].get<double>()) <= 1)
        << "the picture, " << width << " x " << height << ", is not as large as the screen allows: " << view;

    ASSERT_TRUE(page.press("Escape")) << page.error;
    EXPECT_TRUE(page.waitFor("!document.fullscreenElement", kSettleMs)) << "Escape did not leave full screen";
    // The game is still on its menu, not on its way out: it takes the keys
    // of the menu, and has not ended.
    ASSERT_TRUE(pressUntil("Right", showsStageTwo)) << "the menu does not take keys after leaving full screen";
    EXPECT_EQ(page.eval("document.documentElement.dataset.ended ?? ''"), "")
        << "the Escape that left full screen also ended the game";

    ASSERT_TRUE(escapeEndsTheGame()) << "Escape on the menu in the window never ended the game";
}

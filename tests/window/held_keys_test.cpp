// Keys held down through the full-screen question: the key that answers it
// is still down when the game window opens, and SDL reports it as pressed
// once the window has the keyboard. It must do nothing in the game until
// the player lets it go and presses it again; that press acts as any other.
#include "fixture.h"

namespace {

struct HeldCase {
    const char* name;
    const char* key;        // answers the question, then is held on
    bool opensFullScreen;
};

void PrintTo(const HeldCase& c, std::ostream* os)
{
    *os << c.name;
}

// The selected stage, told by its row of small pentagons: stage 10 has
// twenty of them, 21 pixels apart; stage 5 five, 100 apart.
bool showsStageTen(const Snapshot& s)
{
    return looksLikeMenu(s) && rowPentagonAt(s, 200) && rowPentagonAt(s, 221) &&
           rowPentagonAt(s, 410) && rowPentagonAt(s, 599);
}

bool showsStageFive(const Snapshot& s)
{
    if (!looksLikeMenu(s)) return false;
    for (int cx : {200, 300, 400, 500, 600})
        if (!rowPentagonAt(s, cx)) return false;
    return !rowPentagonAt(s, 250) && !rowPentagonAt(s, 350);
}

class HeldKeysTest : public GameWindowTest, public ::testing::WithParamInterface<HeldCase> {
protected:
    std::vector<std::string> held;

    void hold(const std::string& key)
    {
        xdotool({"keydown", key});
        held.push_back(key);
    }

    void letGo()
    {
        for (const std::string& key : held) xdotool({"keyup", key});
        held.clear();
    }

    void TearDown() override
    {
        letGo();
        GameWindowTest::TearDown();
    }
};

// A key held down repeats: after a moment the display sends the window with
// the keyboard the same key again and again, and SDL takes the first of
// these for a press, since it never saw the key go down. The test listens
// for those repeats itself, on the game window, so it knows when the game
// has been sent the held key. Left, pressed after that, reaches the game
// after it; once Left has acted (stage 10 gets selected, wrapping round
// from stage 1), the game has also read the held key. Moving the pointer
// onto stage 5 afterwards still selects it: the menu is still running,
// neither fading out (Escape) nor gone into a level (Return).
TEST_P(HeldKeysTest, KeyHeldSinceTheQuestionActsOnlyOncePressedAgain)
{
    const HeldCase& c = GetParam();
    // A screen as large as the game's mode, which the window covers either
    // way, with the pointer in the middle, on no stage.
    launch(DataFolder::Linked, 800, 600);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(waitForDialog(), 0u);
    ASSERT_TRUE(pollUntil([&] { return questionHasFocus(); }, kSettleMs))
        << "the question never took the keyboard";

    hold(c.key);
    Window w = waitForGameWindow();
    ASSERT_NE(w, 0u) << c.key << " held did not answer the question";
    // Once the menu shows, the game is well past opening its window, and
    // its request for full screen, which goes out while the window opens,
    // has been made.
    Snapshot menu = waitForPicture(w, looksLikeMenu);
    ASSERT_TRUE(looksLikeMenu(menu)) << "with " << c.key << " held the menu did not come: "
                                     << keepPicture(menu);
    EXPECT_EQ(x.askedForFullScreen(w), c.opensFullScreen);

    ASSERT_TRUE(focus(x, w));
    XSelectInput(x.display, w, KeyPressMask);
    KeySym sym = XStringToKeysym(c.key);
    bool repeated = pollUntil([&] {
        XEvent event;
        bool seen = false;
        while (XCheckWindowEvent(x.display, w, KeyPressMask, &event))
            seen = seen || XLookupKeysym(&event.xkey, 0) == sym;
        return seen;
    }, kSettleMs);
    ASSERT_TRUE(repeated) << "the display never sent the held " << c.key << " to the game window";
    hold("Left");
    Snapshot ten = waitForPicture(w, showsStageTen);
    ASSERT_TRUE(showsStageTen(ten)) << "Left, pressed after the window opened, did not select "
                                       "stage 10: "
                                    << keepPicture(ten);

    xdotool({"mousemove", "--window", std::to_string(w), "642", "232"});
    Snapshot five = waitForPicture(w, showsStageFive);
    EXPECT_TRUE(showsStageFive(five)) << c.key << " held since the question acted: "
                                      << keepPicture(five);
    EXPECT_FALSE(game.hasExited()) << c.key << " held since the question ended the game";

    letGo();
    if (std::string(c.key) == "Escape") {
        ASSERT_TRUE(pressUntilExit("Escape")) << "Escape pressed again did not end the game";
        EXPECT_EQ(game.exitStatus, 0);
    } else {
        EXPECT_TRUE(pressUntil(w, c.key, looksLikeIntro))
            << c.key << " pressed again did not start stage 5";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Question, HeldKeysTest,
    ::testing::Values(HeldCase{"EscapeAnsweringNo", "Escape", false},
                      HeldCase{"ReturnAnsweringYes", "Return", true}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

}  // namespace

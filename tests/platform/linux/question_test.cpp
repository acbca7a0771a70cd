#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include "input.h"
#include "platform/linux/dialog.h"
#include "screens.h"
#include "waiting.h"
#include "x_session.h"
#include "xvfb.h"

namespace {

const int kQuestionMs = 60000;   // the longest a question may stay unanswered

// What the player does once the question has the focus, given the
// question's window as it is then.
using Action = std::function<void(XSession&, Window)>;

// The question in a real window on a private display with no window
// manager, answered from a second thread through real key and mouse events
// on a connection of its own. The helper first waits for the window and
// for the keyboard focus, which nobody gives the dialog but the dialog
// itself, notes what it found, then acts. SDL may replace the window it
// first opened, so the window is looked up again on every check. Should
// the dialog never answer, the helper ends the wait with a termination
// signal after a generous time, so a broken dialog fails the test instead
// of hanging it.
class QuestionDialog : public ::testing::Test {
protected:
    XvfbDisplay display;
    std::thread helper;
    std::atomic<bool> answered{false};
    bool foundWindow = false;
    bool hadFocus = false;

    void SetUp() override { ASSERT_TRUE(display.start()); }

    void TearDown() override
    {
        if (helper.joinable()) finishHelper();
        display.stop();
    }

    // The helper's connection is opened here, before the question starts:
    // opening it reads the environment, which the question changes while
    // it comes up.
    void startHelper(const Action& action)
    {
        answered = false;
        foundWindow = hadFocus = false;
        auto session = std::make_shared<XSession>();
        if (!session->open()) return;
        helper = std::thread([this, action, session] {
            XSession& x = *session;
            auto over = [&] { return answered.load(); };
            foundWindow = pollUntil([&] { return x.findWindow(kDialogTitle) != 0 || over(); },
                                    kQuestionMs, 50) && !over();
            hadFocus = foundWindow && pollUntil([&] {
                return x.focusIsOnWindowNamed(kDialogTitle) || over();
            }, 15000, 50) && !over();
            if (hadFocus) action(x, x.findWindow(kDialogTitle));
            if (!pollUntil(over, kQuestionMs, 50)) kill(getpid(), SIGTERM);
        });
    }

    // Every key and button the helper pressed is released again before
    // the next case, or the display would keep it held.
    void finishHelper()
    {
        answered = true;
        helper.join();
    }

    void expectFocused()
    {
        ASSERT_TRUE(foundWindow) << "the helper found no window";
        EXPECT_TRUE(hadFocus) << "the dialog did not take the keyboard focus";
    }
};

Action holdKey(const char* key)
{
    return [key](XSession&, Window) { pressKey(key, 100); };
}

Action clickOn(int x, int y)
{
    return [x, y](XSession&, Window w) { clickAt(w, x, y); };
}

Action both(const Action& first, const Action& second)
{
    return [first, second](XSession& x, Window w) {
        first(x, w);
        second(x, w);
    };
}

int centreX(int left)
{
    return left + kDialogButtonWidth / 2;
}

const int kButtonCentreY = kDialogButtonTop + kDialogButtonHeight / 2;

struct AnswerCase {
    const char* name;
    Action action;
    DialogAnswer answer;
};

Action keys(std::initializer_list<const char*> names)
{
    std::vector<const char*> list(names);
    return [list](XSession&, Window) {
        for (const char* name : list) pressKey(name, 100);
    };
}

// The question answers the keys of a desktop's message box: Tab and
// Shift+Tab, Left and Right move the focus, Return and Space answer with
// the focused button (Yes at first), y and n with theirs, Escape with No.
TEST_F(QuestionDialog, KeysAndClicksGiveTheirAnswersToAFocusedWindow)
{
    const AnswerCase cases[] = {
        {"Return", holdKey("Return"), DialogYes},
        {"Escape", holdKey("Escape"), DialogNo},
        {"click on No", clickOn(centreX(kDialogNoLeft), kButtonCentreY), DialogNo},
        {"click on Yes", clickOn(centreX(kDialogYesLeft), kButtonCentreY), DialogYes},
        {"other keys first", keys({"a", "x", "Up", "Escape"}), DialogNo},
        {"click beside the buttons", both(clickOn(10, 10), holdKey("Return")), DialogYes},
        {"Space", holdKey("space"), DialogYes},
        {"keypad Enter", holdKey("KP_Enter"), DialogYes},
        {"Tab, then Return", keys({"Tab", "Return"}), DialogNo},
        {"Tab twice, then Space", keys({"Tab", "Tab", "space"}), DialogYes},
        {"Shift+Tab, then Return", keys({"shift+Tab", "Return"}), DialogNo},
        {"Right, then Space", keys({"Right", "space"}), DialogNo},
        {"Right, Left, then Return", keys({"Right", "Left", "Return"}), DialogYes},
        {"Left stays on Yes", keys({"Left", "Return"}), DialogYes},
        {"y", holdKey("y"), DialogYes},
        {"n", holdKey("n"), DialogNo},
        {"Tab, then y", keys({"Tab", "y"}), DialogYes},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        startHelper(c.action);
        std::string reason;
        DialogAnswer answer = askYesNo(kDialogTitle, "Fullscreen?", nullptr, reason);
        EXPECT_EQ(answer, c.answer) << reason;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        finishHelper();
        expectFocused();
    }
}

// The blue focus frame is drawn around the button that has the focus.
TEST_F(QuestionDialog, FocusFrameIsDrawnWhereTheFocusIs)
{
    bool framed[2][2] = {};   // [before Tab, after][Yes, No]
    auto blue = [](const Snapshot& s, int left) {
        Rgb c = s.at(left, kDialogButtonTop + kDialogButtonHeight / 2);
        return c.b > 150 && c.r < 60;
    };
    auto look = [&](XSession& x, Window w, bool (&into)[2]) {
        Snapshot s;
        for (int attempt = 0; attempt < 50; attempt++) {
            s = x.grab(w);
            into[0] = blue(s, kDialogYesLeft);
            into[1] = blue(s, kDialogNoLeft);
            if (into[0] != into[1]) return;
            sleepMs(20);
        }
    };
    startHelper([&](XSession& x, Window w) {
        look(x, w, framed[0]);
        pressKey("Tab", 100);
        // The frame moves once the dialog has read the key.
        pollUntil([&] {
            look(x, w, framed[1]);
            return framed[1][1];
        }, 5000, 20);
        pressKey("Escape", 100);
    });
    std::string reason;
    EXPECT_EQ(askYesNo(kDialogTitle, "Fullscreen?", nullptr, reason), DialogNo) << reason;
    finishHelper();
    expectFocused();
    EXPECT_TRUE(framed[0][0] && !framed[0][1]) << "at first only Yes should be framed in blue";
    EXPECT_TRUE(!framed[1][0] && framed[1][1]) << "after Tab only No should be framed in blue";
}

// The game opens its own window right after the question.
TEST_F(QuestionDialog, TheGameWindowOpensAfterTheAnswer)
{
    startHelper(holdKey("Escape"));
    std::string reason;
    ASSERT_EQ(askYesNo(kDialogTitle, "Fullscreen?", nullptr, reason), DialogNo) << reason;
    finishHelper();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0) << SDL_GetError();
    SDL_WM_SetCaption("Glidonaut", "icon");
    EXPECT_NE(SDL_SetVideoMode(800, 600, 0, SDL_OPENGL), nullptr) << SDL_GetError();
    SDL_Quit();
}

// The question is shown through SDL's software renderer, which loads no
// OpenGL driver, unless the user has chosen a renderer: then that choice
// holds. Afterwards the environment is the user's again, for the game's
// own window.
TEST_F(QuestionDialog, RendererIsSoftwareOnlyWhileAskingAndOnlyUnlessChosen)
{
    const struct {
        const char* userDriver;       // nullptr: not set
        const char* userAcceleration;
        const char* askedDriver;      // as seen while the question is up
        const char* askedAcceleration;
    } cases[] = {
        {nullptr, nullptr, "software", "0"},
        {"opengl", nullptr, "opengl", "0"},
        {nullptr, "1", "software", "1"},
        {"software", "0", "software", "0"},
    };
    auto get = [](const char* name) {
        const char* v = getenv(name);
        return std::string(v ? v : "(unset)");
    };
    auto orUnset = [](const char* v) { return std::string(v ? v : "(unset)"); };
    for (const auto& c : cases) {
        SCOPED_TRACE(orUnset(c.userDriver) + " " + orUnset(c.userAcceleration));
        for (auto [name, value] : {std::pair{"SDL_RENDER_DRIVER", c.userDriver},
                                   std::pair{"SDL_FRAMEBUFFER_ACCELERATION", c.userAcceleration}}) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        std::string driver, acceleration;
        startHelper(both([&](XSession&, Window) {
            driver = get("SDL_RENDER_DRIVER");
            acceleration = get("SDL_FRAMEBUFFER_ACCELERATION");
        }, holdKey("Escape")));
        std::string reason;
        EXPECT_EQ(askYesNo(kDialogTitle, "Fullscreen?", nullptr, reason), DialogNo) << reason;
        finishHelper();
        expectFocused();
        EXPECT_EQ(driver, orUnset(c.askedDriver));
        EXPECT_EQ(acceleration, orUnset(c.askedAcceleration));
        EXPECT_EQ(get("SDL_RENDER_DRIVER"), orUnset(c.userDriver));
        EXPECT_EQ(get("SDL_FRAMEBUFFER_ACCELERATION"), orUnset(c.userAcceleration));
    }
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

// Closing the window the way a window manager asks a client to, sent
// again to whichever window carries the question until it is gone.
TEST_F(QuestionDialog, ClosingTheWindowLeavesTheQuestionUnanswered)
{
    std::atomic<int> closes{0};
    auto session = std::make_shared<XSession>();
    ASSERT_TRUE(session->open());
    helper = std::thread([&, session] {
        XSession& x = *session;
        pollUntil([&] {
            if (Window w = x.findWindow(kDialogTitle)) {
                x.sendClose(w);
                closes++;
            }
            return answered.load();
        }, kQuestionMs, 100);
    });
    std::string reason;
    EXPECT_EQ(askYesNo(kDialogTitle, "Fullscreen?", nullptr, reason), DialogFailed);
    EXPECT_FALSE(reason.empty());
    finishHelper();
    EXPECT_GT(closes.load(), 0) << "the question's window never showed";
}

TEST(QuestionWithoutDisplay, FailsWithAReasonAtOnce)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string reason;
    EXPECT_EQ(askYesNo("GLIDONAUT", "Fullscreen?", nullptr, reason), DialogFailed);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

}  // namespace

/*
 * These fixtures run the real game on a private X display and drive it from outside, with key
 * presses going in and window lookups and screen grabs coming back. A windowed launch starts
 * display, connection and game in that order, answers the opening question, focuses the game
 * window and waits for the menu picture. Helpers that return a Window give 0 on failure, so a test
 * must stop there. Since a key press can be missed, most key helpers repeat it with the next hold
 * time from kHoldMs until its effect is seen.
 */
#include "fixture.h"

#include <atomic>
#include <thread>

// The game and the test's connection are both clients of the display, so they go before the server
// does.
void GameWindowTest::TearDown()
{
    game.kill();
    x.close();
    xvfb.stop();
}

void GameWindowTest::launch(DataFolder data, int screenWidth, int screenHeight)
{
    ASSERT_TRUE(xvfb.start(screenWidth, screenHeight));
    ASSERT_TRUE(x.open()) << "cannot connect to " << xvfb.name;
    // Watching begins before the game starts, so its earliest messages are covered too.
    x.watchRootMessages();
    ASSERT_TRUE(game.start(data)) << "cannot start " << GLIDONAUT_BINARY;
}

Window GameWindowTest::waitForDialog()
{
    Window w = x.waitForWindow(kDialogTitle, kAppearMs);
    EXPECT_NE(w, 0u) << "no window titled \"" << kDialogTitle << "\"; output:\n" << game.output();
    return w;
}

Window GameWindowTest::waitForGameWindow()
{
    Window w = x.waitForWindow(kGameCaption, kAppearMs);
    EXPECT_NE(w, 0u) << "no window titled \"" << kGameCaption << "\"; output:\n" << game.output();
    return w;
}

bool GameWindowTest::questionHasFocus()
{
    return x.focusIsOnWindowNamed(kDialogTitle);
}

Window GameWindowTest::answerQuestion(const std::string& keysym)
{
    Window dialog = waitForDialog();
    if (!dialog) return 0;
    // Keys go to the window with the focus, which the question takes by
    // itself once it can be seen (whether it does is a test of its own);
    // until then a key could go astray. A second press only goes out when
    // the first one found the question still waiting.
    pollUntil([&] { return questionHasFocus(); }, kSettleMs / 4);
    for (int hold : kHoldMs) {
        pressKey(keysym, hold);
        Window w = x.waitForWindow(kGameCaption, kAppearMs / 4);
        if (w) return w;
        // With the question gone the key was taken and the game window is merely slow, so the full
        // wait below replaces another press.
        if (!x.findWindow(kDialogTitle)) break;
    }
    return waitForGameWindow();
}

Window GameWindowTest::launchWindowed(DataFolder data)
{
    launch(data);
    // A failed ASSERT inside launch returns only from launch, so the failure has to be checked
    // here.
    if (HasFatalFailure()) return 0;
    Window w = answerQuestion("Escape");
    if (!w) return 0;
    EXPECT_TRUE(focus(x, w)) << "the game window does not take the keyboard focus";
    return w;
}

// The last picture comes back whether it passed the test or the time ran out, so callers apply the
// test again to tell which.
Snapshot GameWindowTest::waitForPicture(Window w, const std::function<bool(const Snapshot&)>& test,
                                        int timeoutMs)
{
    Snapshot last;
    pollUntil([&] {
        last = x.grab(w);
        return test(last);
    }, timeoutMs, 40);
    return last;
}

std::string runningTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have slashes in their names, which would act as folders in a file name:
    // All/Draw.Fits/0 becomes All-Draw.Fits-0.
    for (char& c : name)
        if (c == '/') c = '-';
    return name;
}

std::string keepPicture(const Snapshot& s)
{
    // The name depends on the test alone, so a second picture kept by the same test goes to the
    // same file.
    std::string name = "last-picture-" + runningTestName() + ".ppm";
    s.writePpm(name);
    return name;
}

// The key may go down several times, so it should be one whose repetition does no harm before the
// expected picture shows.
bool GameWindowTest::pressUntil(Window w, const std::string& keysym,
                                const std::function<bool(const Snapshot&)>& test)
{
    Snapshot last;
    for (int hold : kHoldMs) {
        pressKey(keysym, hold);
        last = waitForPicture(w, test, kSettleMs / 3);
        if (test(last)) return true;
    }
    ADD_FAILURE() << "after pressing " << keysym << " the window shows " << keepPicture(last);
    return false;
}

void GameWindowTest::placePiecesBySpace(Window w, int count)
{
    for (int piece = 0; piece < count; piece++) {
        int before = countBudgetBars(x.grab(w));
        Snapshot after;
        for (int hold : kHoldMs) {
            pressKey("space", hold);
            after = waitForPicture(w, [&](const Snapshot& s) { return countBudgetBars(s) < before; },
                                   kSettleMs / 3);
            // Stopping at the first drop keeps a further press from placing another piece. The
            // check below wants exactly one bar fewer: from 5 bars, 4 passes, while 3 means one
            // round placed two pieces.
            if (countBudgetBars(after) < before) break;
        }
        EXPECT_EQ(countBudgetBars(after), before - 1) << "piece " << piece;
    }
}

Window GameWindowTest::launchToMenu(DataFolder data)
{
    Window w = launchWindowed(data);
    if (!w) return 0;
    Snapshot menu = waitForPicture(w, looksLikeMenu);
    EXPECT_TRUE(looksLikeMenu(menu)) << "the menu never showed";
    return looksLikeMenu(menu) ? w : 0;
}

bool GameWindowTest::escapeFadesToBlack(Window w)
{
    std::atomic<bool> ended(false);
    // The key is held and repeated on a second thread so that this one can keep grabbing during a
    // short fade. The thread looks only at ended, leaving game.hasExited to the main thread.
    std::thread press([&] {
        for (int hold : kHoldMs) {
            pressKey("Escape", hold);
            if (pollUntil([&] { return ended.load(); }, kExitMs / 3)) return;
        }
    });
    bool black = false;
    pollUntil([&] {
        Snapshot s = x.grab(w, 340, 215, 120, 70);
        // One dark grab is enough and is remembered, since later grabs may be invalid once the
        // window has gone.
        if (s.valid() && menuBackgroundLuminance(s) < 30) black = true;
        return game.hasExited();
    }, kExitMs, 10);
    // Set on timeout as well as on exit, so the thread sends no further presses. The join must
    // come before returning because the thread uses ended by reference.
    ended = true;
    press.join();
    return black;
}

// Records no failure itself; the caller has to check the result.
bool GameWindowTest::pressUntilExit(const std::string& keysym)
{
    for (int hold : kHoldMs) {
        pressKey(keysym, hold);
        if (pollUntil([&] { return game.hasExited(); }, kExitMs / 3)) return true;
    }
    return false;
}

void HostileWindowTest::startDisplay()
{
    ASSERT_TRUE(xvfb.start());
    ASSERT_TRUE(x.open()) << "cannot connect to " << xvfb.name;
}

void HostileWindowTest::launchIn(const EnvChanges& env, bool withData, std::vector<std::string> argv)
{
    // A display that is already running is kept, so a test may call startDisplay first and prepare
    // it before the game starts.
    if (xvfb.server.pid <= 0) startDisplay();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game.makeWorkDir());
    if (withData) game.copyData();
    ASSERT_TRUE(game.startIn(env, argv)) << "cannot start the game";
}

Window HostileWindowTest::waitForWindowWhileRunning(const char* name, int timeoutMs)
{
    Window w = 0;
    // Gives up as soon as the game has ended instead of using the whole timeout. The window is
    // looked up first, so w is already set when the exit is checked.
    pollUntil([&] { return (w = x.findWindow(name)) != 0 || game.hasExited(); }, timeoutMs);
    EXPECT_NE(w, 0u) << "no window titled \"" << name << "\""
                     << (game.pid < 0 ? " (the game ended)" : "") << "; output:\n"
                     << game.output();
    return w;
}

Window HostileWindowTest::answerAndReachMenu()
{
    // Waiting here first makes a game that dies at start-up fail quickly, before answerQuestion
    // begins its longer waits.
    if (!waitForWindowWhileRunning(kDialogTitle)) return 0;
    // The answer waits for the question to take the focus, or a key sent
    // under load could go to no window at all.
    Window w = answerQuestion("Escape");
    if (!w) return 0;
    EXPECT_TRUE(focus(x, w)) << "the game window does not take the keyboard focus";
    Snapshot menu = waitForPicture(w, looksLikeMenuFrame);
    EXPECT_TRUE(looksLikeMenuFrame(menu)) << "the menu never showed; output:\n" << game.output();
    return looksLikeMenuFrame(menu) ? w : 0;
}

void HostileWindowTest::quitFromMenu(Window w)
{
    // A press the game missed under load is repeated.
    for (int attempt = 0; attempt < 3 && !game.hasExited(); attempt++) {
        focus(x, w);
        pressKey("Escape");
        pollUntil([&] { return game.hasExited(); }, kExitMs / 3);
    }
    // The three attempts wait a third of kExitMs each; a slow exit then gets the full time once
    // more, and the exit status is read only after the game has ended.
    ASSERT_TRUE(game.waitForExit(kExitMs)) << "Escape on the menu did not end the game";
    EXPECT_EQ(game.exitStatus, 0);
}

void HostileWindowTest::expectNothingLeft()
{
    std::vector<int> left = game.leftovers();
    std::string list;
    // Each process is described in the message, as a bare pid says little after the run.
    for (int pid : left) list += "\n  " + describeProcess(pid);
    EXPECT_TRUE(left.empty()) << left.size() << " process(es) the game started are left running:"
                              << list;
}

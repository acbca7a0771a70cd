#pragma once

// Everything a real-window test needs to run the built game the way a
// player meets it: the game as a child process in a directory of its own,
// its window found by name on a private X display, real key and mouse
// events typed with xdotool, and the window's pixels, the process's output
// and exit status and its sound (SDL's disk audio) read back; the parts
// live in the test kit and the harness, one file for each job.

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <vector>

#include "input.h"
#include "process.h"
#include "screens.h"
#include "session_bus.h"
#include "snapshot.h"
#include "waiting.h"
#include "x_session.h"
#include "xvfb.h"

// Generous limits for a slow machine running several of these side by side.
const int kAppearMs = 40000;   // a window to appear
const int kSettleMs = 20000;   // the picture to show a change of screen
const int kExitMs = 20000;     // the process to end once it was told to

// The running test's suite and name as a file name: "Suite.Name", the
// slashes of a parameterised test's name made dashes.
std::string runningTestName();

// Keeps the picture beside the test binary for whoever reads the failure,
// named after the running test; returns the file name.
std::string keepPicture(const Snapshot& s);

// A fixture that starts a private X display per test and stops the game
// and the display afterwards, whatever happened.
class GameWindowTest : public ::testing::Test {
protected:
    XvfbDisplay xvfb;
    XSession x;
    GameProcess game;

    void TearDown() override;

    // A display of the given size, a connection to it and the game started.
    void launch(DataFolder data = DataFolder::Linked, int screenWidth = 1024,
                int screenHeight = 768);
    // The question's window. SDL may replace the window it first opened
    // while it sets up drawing, so whoever needs it after a wait looks it up
    // again.
    Window waitForDialog();
    // The keyboard focus is on the question's window, whichever that is now.
    bool questionHasFocus();
    // Waits for the question to take the keyboard focus by itself, then
    // answers with the key; the game window, or 0.
    Window answerQuestion(const std::string& keysym);
    Window waitForGameWindow();
    // The question answered with Escape; the focused 800 x 600 window.
    Window launchWindowed(DataFolder data = DataFolder::Linked);
    // Polls snapshots of w until one satisfies the test; the last one taken.
    Snapshot waitForPicture(Window w, const std::function<bool(const Snapshot&)>& test,
                            int timeoutMs = kSettleMs);
    // Presses a key until the picture passes the test, for a change of
    // screen: a press the game missed under load is repeated. On failure the
    // last picture is kept.
    bool pressUntil(Window w, const std::string& keysym,
                    const std::function<bool(const Snapshot&)>& test);
    // Pieces of track placed with Space: each press that the game sees
    // places one piece, which takes one bar; a press it missed is made
    // again, held longer.
    void placePiecesBySpace(Window w, int count);
    Window launchToMenu(DataFolder data = DataFolder::Linked);
    // Escape pressed on the menu, again and held longer while the game
    // still runs, from another thread, so that the fade is watched from the
    // moment it starts; whether the menu went black before the process
    // ended.
    bool escapeFadesToBlack(Window w);
    // Presses a key until the process has ended; false if it never did.
    bool pressUntilExit(const std::string& keysym);
};

// The real-window fixture with the unusual starts a hostile or unusual
// machine makes: a working directory prepared by the test, environment
// variables set or removed, the game started through another program (the
// installed launcher, valgrind). The display is started first so that the
// environment it sets (DISPLAY) is the default.
class HostileWindowTest : public GameWindowTest {
protected:
    void startDisplay();
    // Display, work directory (with data copied when asked), game started.
    void launchIn(const EnvChanges& env, bool withData, std::vector<std::string> argv = {});
    // Polls for a window of the game by name, giving up early when the game
    // has ended; 0 (with the output recorded) when none appeared.
    Window waitForWindowWhileRunning(const char* name, int timeoutMs = kAppearMs);
    // Dialog answered No, game window focused, menu reached (judged by
    // the button frame); 0 on failure, with the reason recorded.
    Window answerAndReachMenu();
    // Escape on the menu fades out and ends the game: status 0.
    void quitFromMenu(Window w);
    // No process the game started is still running.
    void expectNothingLeft();
};

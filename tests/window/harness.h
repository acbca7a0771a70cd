#pragma once

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "xvfb.h"

// Everything a real-window test needs to run the built game the way a
// player meets it: the game as a child process in a directory of its own,
// its window found by name on a private X display, real key and mouse
// events typed with xdotool, and the window's pixels, the process's output
// and exit status and its sound (SDL's disk audio) read back.

// The game's window names, exactly as the player sees them.
extern const char* const kDialogTitle;
extern const char* const kGameCaption;

// Generous limits for a slow machine running several of these side by side.
const int kAppearMs = 40000;   // a window to appear
const int kSettleMs = 20000;   // the picture to show a change of screen
const int kExitMs = 20000;     // the process to end once it was told to

struct Rgb {
    int r = 0, g = 0, b = 0;
    int luminance() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

// A copy of a window's pixels as the window showed them, or of a rectangle
// of them; coordinates are always the window's, top-left origin.
class Snapshot {
public:
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    bool valid() const { return width > 0 && height > 0; }
    Rgb at(int x, int y) const;
    // Statistics over the pixels of the rectangle [x0, x1) x [y0, y1),
    // clipped to the picture.
    int medianLuminance(int x0, int y0, int x1, int y1) const;
    int darkestLuminance(int x0, int y0, int x1, int y1) const;
    int countBelow(int x0, int y0, int x1, int y1, int luminance) const;
    // Writes the picture as a binary PPM; false when it cannot.
    bool writePpm(const std::string& path) const;
};

struct Geometry {
    int x = 0, y = 0;           // top-left corner on the root window
    int width = 0, height = 0;
};

// A connection of the test's own to the display the game runs on.
class XSession {
public:
    Display* display = nullptr;

    bool open();
    void close();
    ~XSession() { close(); }

    // The viewable windows whose WM_NAME is exactly name, and the first of
    // them, or 0.
    std::vector<Window> findWindows(const std::string& name);
    Window findWindow(const std::string& name);
    // Polls for such a window; 0 when none appeared within the time.
    Window waitForWindow(const std::string& name, int timeoutMs);
    bool isViewable(Window w);

    std::string windowName(Window w);
    std::string iconName(Window w);
    Geometry geometry(Window w);
    Geometry screenSize();
    // The icon the window offers the desktop (_NET_WM_ICON): its size and
    // its pixels, row by row from the top.
    bool icon(Window w, int& width, int& height, std::vector<Rgb>& pixels);

    // With no window manager on the display, a request for full screen
    // shows only as the message a window sends to the root window to ask
    // the window manager for it. Watching starts before the game runs.
    void watchRootMessages();
    bool askedForFullScreen(Window w);
    std::vector<Window> fullScreenRequests;

    // The window that holds the keyboard focus, and whether it is w or lies
    // inside w.
    Window focusWindow();
    bool isSelfOrInside(Window w, Window inner);

    Snapshot grab(Window w);
    Snapshot grab(Window w, int x, int y, int width, int height);

    // What a window manager's close button does: a WM_DELETE_WINDOW message.
    void sendClose(Window w);
};

enum class DataFolder { Linked, Missing };

// The built game running as a child process in a fresh temporary directory
// (holding a link to the source tree's data/, or nothing), with disk audio
// and its standard output captured in files of that directory.
class GameProcess {
public:
    pid_t pid = -1;
    int exitStatus = -1;       // set once the process has been reaped
    std::string workDir;
    std::string outputPath;
    std::string audioPath;

    bool start(DataFolder data);
    bool hasExited();
    // True once the process ended within the time; on timeout it is killed.
    bool waitForExit(int timeoutMs);
    void kill();
    ~GameProcess();

    std::string output() const;
    size_t audioBytes() const;
    // 16-bit samples of the disk audio from a byte offset on.
    std::vector<int16_t> audioSamples(size_t fromByte) const;
};

// Runs xdotool with the arguments, under a time limit; true when it
// succeeded.
bool xdotool(const std::vector<std::string>& args, int timeoutMs = 15000);
// A key held long enough for the game's frame loop to see it, sent to the
// window with the keyboard focus.
void pressKey(const std::string& keysym, int holdMs = 120);
// Hold times for the first, second and third try of a press whose effect
// did not show: on a loaded machine one frame can outlast a short press.
const int kHoldMs[3] = {120, 400, 1000};
// Pointer moved to window coordinates, then a button held and released.
void clickAt(Window w, int x, int y, int button = 1);
// The keyboard focus given to w: no window manager runs on the display.
bool focus(XSession& x, Window w);

bool pollUntil(const std::function<bool()>& done, int timeoutMs, int stepMs = 25);

// What the game's screens look like, judged from a snapshot of the
// 800 x 600 game window.
bool looksLikeMenu(const Snapshot& s);
bool looksLikeIntro(const Snapshot& s);
bool looksLikeBuild(const Snapshot& s);
bool looksLikeDriving(const Snapshot& s);
// The fill of the menu screen away from its stages, texts and button.
int menuBackgroundLuminance(const Snapshot& s);
// Bars along the top edge that count the pieces of track still to place.
int countBudgetBars(const Snapshot& s);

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
    // Keeps the picture beside the test binary for whoever reads the failure,
    // named after the running test; returns the file name.
    std::string keepPicture(const Snapshot& s);
    // Presses a key until the picture passes the test, for a change of
    // screen: a press the game missed under load is repeated. On failure the
    // last picture is kept.
    bool pressUntil(Window w, const std::string& keysym,
                    const std::function<bool(const Snapshot&)>& test);
    Window launchToMenu(DataFolder data = DataFolder::Linked);
    // Presses a key until the process has ended; false if it never did.
    bool pressUntilExit(const std::string& keysym);
};

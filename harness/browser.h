#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <sys/types.h>
#include <vector>

#include "snapshot.h"

// The built browser game in a real headless Chromium (or a real Firefox), for the browser tests
// and benchmarks: driver.mjs (beside this file) serves the game's folder on
// 127.0.0.1 and drives one page of it with Puppeteer; this end sends it one
// command at a time. Everything that went wrong on the page (console errors,
// uncaught exceptions, failed requests) is kept for problems(). The driver
// and its browser die with the test process and are ended with the object.
class BrowserPage {
public:
    pid_t pid = -1;
    std::string origin;   // where the game is served: http://127.0.0.1:PORT
    std::string error;    // why the last call failed
    // More of driver.mjs's switches, given before start ("--static-host").
    std::vector<std::string> driverFlags;

    // Chromium headless, or Firefox in a window on the display DISPLAY
    // names (the test's Xvfb), where it has WebGL.
    enum Engine { Chromium, Firefox };
    Engine engine = Chromium;

    // The server on the folder and the browser started; false (with the
    // reason in error) when either cannot start. An isolated page (cross-
    // origin isolated) has a finer performance.now(), for benchmarks.
    bool start(const std::string& webFolder, bool isolated = false);
    // Loads the page (a path and query in the folder, or a file:// address)
    // in a fresh tab; window may give its size, density and touch screen
    // ({"width": 390, "height": 844, "scale": 3, "touch": true}, see
    // driver.mjs).
    bool open(const std::string& pathAndQuery, const nlohmann::json& window = nlohmann::json::object());
    // One command of driver.mjs; its value, or null with error set.
    nlohmann::json call(const nlohmann::json& command, int timeoutMs = 180000);

    // The value of a JavaScript expression in the page.
    nlohmann::json eval(const std::string& expression);
    // Polls the expression in the page until it is true; false on timeout.
    bool waitFor(const std::string& expression, int timeoutMs);
    // A real click on an element, or on a point of the game's picture in
    // canvas pixels with a button ("left", "middle", "right"); the button
    // or a key (by its X keysym name) held for holdMs.
    bool click(const std::string& selector, int count = 1, const std::string& button = "left");
    bool clickAt(int x, int y, const std::string& button = "left", int holdMs = 120);
    bool press(const std::string& keysym, int holdMs = 60);
    // A finger resting holdMs (0: down and up at once) on an element's
    // centre, or on a point of the game's picture in canvas pixels.
    bool tap(const std::string& selector, int holdMs = 0);
    bool tapAt(int x, int y, int holdMs = 0);
    // What the player sees of the canvas, in the picture's 800 x 600 pixels
    // (or in the screen's own pixels with devicePixels); with own, the
    // canvas's pixels as the game drew them. Invalid when it cannot be taken.
    Snapshot canvas(bool devicePixels = false, bool own = false);
    // What the page shows of the element the selector names, in the
    // screen's own pixels.
    Snapshot element(const std::string& selector);
    // Everything that went wrong on the page so far.
    std::vector<std::string> problems();

    void stop();
    ~BrowserPage() { stop(); }

private:
    int toDriver = -1;
    int fromDriver = -1;
    std::string pending;   // read from the driver beyond the last line

    bool readLine(std::string& line, int timeoutMs);
};

// The folder `make web` builds the browser game into.
extern const char* const kWebFolder;
// A page expression: the start-up question can be seen.
extern const char* const kQuestionShown;

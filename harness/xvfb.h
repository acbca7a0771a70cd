#pragma once

#include <string>
#include <vector>

#include "announcing_server.h"

// A private virtual X display for one test or benchmark process: Xvfb with
// GLX, on a display number the server picks itself, so tests can run side
// by side. Mesa's software OpenGL renders into it. The server dies with the
// process that started it.
class XvfbDisplay {
public:
    AnnouncingServer server;
    std::string name;   // ":N"

    // Starts the server and points DISPLAY at it. A test that starts SDL
    // in its own process is kept off the machine's session bus, and from
    // starting one, as the game is when the test kit starts it. False (with the
    // reason on stderr) when Xvfb cannot be started.
    // Options given after the harness's own take their place: "-extension GLX"
    // for a server without OpenGL, "-auth FILE" for one that wants a key.
    bool start(int width = 1024, int height = 768, const std::vector<std::string>& options = {});
    void stop();
    ~XvfbDisplay() { stop(); }
};

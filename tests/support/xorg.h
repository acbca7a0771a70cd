#pragma once

#include <string>
#include <vector>

#include "announcing_server.h"

// A private Xorg server on its dummy video driver, for what Xvfb cannot
// show: monitors that RandR lights, moves and switches off, and the screen
// changing size. Like the harness's Xvfb it picks its own display number, has
// Mesa's software OpenGL and dies with the test. Xorg reads a configuration
// file and writes a log only of root's choosing: the tests that need it
// skip when they do not run as root.
class XorgDisplay {
public:
    AnnouncingServer server;
    std::string name;   // ":N"
    std::string folder; // the configuration and the log

    // Starts the server with one dummy screen as large as width x height
    // can grow, points DISPLAY at it, and lights the monitors with xrandr:
    // each "WxH+X+Y", the first the primary. False, with the reason, when
    // it cannot.
    bool start(int width, int height, const std::vector<std::string>& monitors, std::string& reason);
    void stop();
    ~XorgDisplay() { stop(); }
};

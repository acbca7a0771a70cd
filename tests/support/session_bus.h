#pragma once

#include <string>

#include "announcing_server.h"

// A private session bus, as a desktop has one, for a test that runs the
// game with a bus: dbus-daemon with the session configuration, started by
// the test and ended with it. The game is pointed at it through
// DBUS_SESSION_BUS_ADDRESS = address.
class SessionBus {
public:
    AnnouncingServer daemon;
    std::string address;

    // False (with the reason on stderr) when the daemon cannot be started.
    bool start();
    void stop();
    ~SessionBus() { stop(); }
};

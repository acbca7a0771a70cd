#pragma once

#include <string>
#include <sys/types.h>

// A private Wayland desktop for one test: sway on its headless backend with
// software rendering, one output of the given size in a colour that
// nothing of the game has, and every window floating, without borders,
// centred on it. sway refuses to run as root: a test run by root runs it
// as the user "nobody" in a runtime folder of that user's, and the test,
// as root, can still reach its socket.
class SwayDesktop {
public:
    pid_t pid = -1;
    std::string dir;          // the private folder, removed by stop()
    std::string runtimeDir;   // XDG_RUNTIME_DIR of the desktop
    std::string socketName;   // its WAYLAND_DISPLAY, in runtimeDir
    std::string log;          // sway's output

    // Starts sway and waits for its socket; false, with the reason, when it
    // does not come up.
    bool start(int width, int height, const char* background, std::string& reason);
    void stop();
    ~SwayDesktop() { stop(); }

    std::string socketPath() const { return runtimeDir + "/" + socketName; }
    // Points this process and the processes it starts at the desktop, with
    // no X display to fall back on.
    void useInThisProcess() const;
};

/*
 * Runs Xvfb through an AnnouncingServer and builds the display name from the number it reports.
 * The name goes into this process's environment, so start must come before code here opens the
 * default display.
 */
#include "xvfb.h"

#include <cstdio>
#include <cstdlib>

bool XvfbDisplay::start(int width, int height, const std::vector<std::string>& options)
{
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string number;
    std::vector<std::string> argv = {"Xvfb", "-displayfd", "{fd}", "-screen", "0", screen, "-nolisten", "tcp",
                                     "-noreset", "+extension", "GLX"};
    argv.insert(argv.end(), options.begin(), options.end());
    if (!server.start(argv, number)) {
        fprintf(stderr, "Xvfb did not start (is the xvfb package installed?)\n");
        return false;
    }
    name = ":" + number;
    // The 1 overwrites an inherited value, which would otherwise lead to another display; child
    // processes started later inherit the new one.
    setenv("DISPLAY", name.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
    return true;
}

void XvfbDisplay::stop()
{
    server.stop();
}

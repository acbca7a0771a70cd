/*
 * Runs a private Xorg from a configuration written into a temporary folder, then arranges its
 * monitors with xrandr. start works in a fixed order: folder and configuration, server,
 * environment, monitors, each step needing the one before. When it fails part way it gives the
 * reason and returns at once, leaving the folder, and the server if it is up, for stop, which the
 * destructor also calls.
 */
#include "xorg.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "process.h"

// The dummy driver offers sixteen outputs, DUMMY0 to DUMMY15, of which the
// first is connected; any other lights once given a mode.
static std::string configuration(int width, int height)
{
    return "Section \"Device\"\n"
           "    Identifier \"card\"\n"
           "    Driver \"dummy\"\n"
           "    VideoRam 512000\n"
           "EndSection\n"
           "Section \"Monitor\"\n"
           "    Identifier \"monitor\"\n"
           "    HorizSync 5.0-1000.0\n"
           "    VertRefresh 5.0-200.0\n"
           "EndSection\n"
           "Section \"Screen\"\n"
           "    Identifier \"screen\"\n"
           "    Device \"card\"\n"
           "    Monitor \"monitor\"\n"
           "    DefaultDepth 24\n"
           "    SubSection \"Display\"\n"
           "        Depth 24\n"
           "        Virtual " + std::to_string(width) + " " + std::to_string(height) + "\n"
           "    EndSubSection\n"
           "EndSection\n"
           "Section \"ServerFlags\"\n"
           "    Option \"AutoAddDevices\" \"false\"\n"
           "    Option \"AutoAddGPU\" \"false\"\n"
           "EndSection\n";
}

bool XorgDisplay::start(int width, int height, const std::vector<std::string>& monitors,
                        std::string& reason)
{
    if (geteuid() != 0) {
        reason = "Xorg takes a configuration file of the test's own only from root";
        return false;
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "glidonaut-xorg-XXXXXX").string();
    // mkdtemp puts the chosen name into the string's own buffer, so pattern then holds the real
    // path.
    if (!mkdtemp(&pattern[0])) {
        reason = "no folder for Xorg's configuration";
        return false;
    }
    folder = pattern;
    std::string config = folder + "/xorg.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Xorg reads it.
    std::ofstream(config) << configuration(width, height);
    std::string configDir = folder + "/conf.d";
    std::string make = "mkdir -p '" + configDir + "'";
    if (system(make.c_str()) != 0) {
        reason = "no folder for Xorg's configuration";
        return false;
    }
    std::string number;
    if (!server.start({"Xorg", "-displayfd", "{fd}", "-config", config, "-configdir", configDir,
                       "-logfile", folder + "/xorg.log", "-noreset", "-nolisten", "tcp",
                       "-novtswitch", "-sharevts", "-br"},
                      number)) {
        reason = "Xorg with the dummy driver did not start (are xserver-xorg-core and "
                 "xserver-xorg-video-dummy installed?)";
        return false;
    }
    name = ":" + number;
    // Set in the test's own process, so that the xrandr runs below, and whatever the test starts
    // later, inherit it.
    setenv("DISPLAY", name.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);

    for (size_t i = 0; i < monitors.size(); i++) {
        const std::string& m = monitors[i];
        // "1280x1024+1920+0" splits at the first plus into the mode "1280x1024" and "1920+0",
        // whose plus becomes an x for --pos: "1920x0". Both plus signs must be there.
        size_t plus = m.find('+');
        std::string mode = m.substr(0, plus), at = m.substr(plus + 1);
        at[at.find('+')] = 'x';
        std::string output = "DUMMY" + std::to_string(i);
        // The first output is connected and needs no mode added.
        if (i > 0 && runProgram({"xrandr", "--addmode", output, mode}, 20000) != 0) {
            reason = "xrandr could not give " + output + " the mode " + mode;
            return false;
        }
        std::vector<std::string> argv = {"xrandr", "--output", output, "--mode", mode, "--pos", at};
        if (i == 0) argv.push_back("--primary");
        if (runProgram(argv, 20000) != 0) {
            reason = "xrandr could not light " + output + " as " + m;
            return false;
        }
    }
    return true;
}

void XorgDisplay::stop()
{
    // The server ends before its folder goes, since its log lies there. Clearing the name
    // afterwards lets a second stop skip the removal.
    server.stop();
    if (!folder.empty()) {
        std::string remove = "rm -rf '" + folder + "'";
        if (system(remove.c_str()) != 0) fprintf(stderr, "could not remove %s\n", folder.c_str());
    }
    folder.clear();
}

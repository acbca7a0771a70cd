#include "platform/linux/session_bus.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

// SDL joins the desktop's session bus when there is one. When there is
// none, the bus library would start one of its own for the display
// (dbus-launch), and that bus would outlive the game. With no bus named in
// the environment and none at its usual place, the game names a bus that
// cannot exist, so SDL goes without one, as it does where the bus library
// has no way to start one.
void stayOffAbsentSessionBus()
{
    const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    struct stat bus;
    if (runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode))
        return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
}

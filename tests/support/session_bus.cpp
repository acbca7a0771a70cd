/*
 * Starts and stops a private dbus-daemon, held in the foreground by --nofork so that the process
 * started is the one stopped.
 */
#include "session_bus.h"

#include <cstdio>

bool SessionBus::start()
{
    if (daemon.start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address={fd}"},
                     address))
        return true;
    fprintf(stderr, "dbus-daemon did not start (is the dbus-daemon package installed?)\n");
    return false;
}

void SessionBus::stop()
{
    daemon.stop();
}

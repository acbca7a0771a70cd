#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A server a test or a benchmark starts for itself that says in one line on
// a pipe where it can be reached, once it takes clients: Xvfb its display
// number, dbus-daemon its address. It dies with the process that started
// it and is ended with the object.
class AnnouncingServer {
public:
    pid_t pid = -1;

    // args is the command line; each "{fd}" in it becomes the number of
    // the pipe's writing end. False when the server ends, or says nothing
    // within 20 s; the line said is left in announced.
    bool start(std::vector<std::string> args, std::string& announced);
    void stop();
    ~AnnouncingServer() { stop(); }
};

/*
 * Starts a private Xvfb, learns its display number through a pipe and points the test's
 * environment at it. start returns true only once a number has arrived; stop ends and reaps the
 * server.
 */
#include "xvfb.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

bool XvfbDisplay::start(int width, int height)
{
    int fds[2];
    if (pipe(fds) != 0) {
        perror("pipe");
        return false;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The child inherits the pipe under the same number, so Xvfb can be told it as text.
    std::string fd = std::to_string(fds[1]);

    pid = fork();
    if (pid < 0) {
        perror("fork");
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", "+extension", "GLX", (char*)nullptr);
        _exit(127);
    }
    // With this copy open, an Xvfb that died would never bring the end of file that stops the loop
    // below.
    close(fds[1]);

    // Xvfb writes the display number to the pipe once it accepts clients.
    std::string number;
    struct pollfd p = {fds[0], POLLIN, 0};
    // The 20 seconds apply to each wait for a byte, not to the whole number.
    while (poll(&p, 1, 20000) > 0) {
        char c;
        ssize_t n = read(fds[0], &c, 1);
        if (n <= 0 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        fprintf(stderr, "Xvfb did not start (is the xvfb package installed?)\n");
        stop();
        return false;
    }
    name = ":" + number;
    setenv("DISPLAY", name.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
    return true;
}

void XvfbDisplay::stop()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    pid = -1;
}

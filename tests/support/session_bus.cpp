#include "session_bus.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

bool SessionBus::start()
{
    int fds[2];
    if (pipe(fds) != 0) {
        perror("pipe");
        return false;
    }
    std::string printAddress = "--print-address=" + std::to_string(fds[1]);
    pid_t parent = getpid();
    pid = fork();
    if (pid < 0) {
        perror("fork");
        return false;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(125);
        close(fds[0]);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile",
               printAddress.c_str(), (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);

    // The daemon writes its address, one line, once it accepts clients.
    struct pollfd p = {fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
        char c;
        ssize_t n = read(fds[0], &c, 1);
        if (n <= 0 || c == '\n') break;
        address += c;
    }
    close(fds[0]);
    if (address.empty()) {
        fprintf(stderr, "dbus-daemon did not start (is the dbus-daemon package installed?)\n");
        stop();
        return false;
    }
    return true;
}

void SessionBus::stop()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    pid = -1;
}

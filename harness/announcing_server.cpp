/*
 * Starts a server with the number of a pipe's writing end on its command line, and reads from that
 * pipe the one line it announces. A start that reads no text ends the child again through stop,
 * which sends SIGTERM and waits for it.
 */
#include "announcing_server.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "children.h"

static void replaceAll(std::string& s, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement is never itself searched.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

bool AnnouncingServer::start(std::vector<std::string> args, std::string& announced)
{
    announced.clear();
    int fds[2];
    if (pipe(fds) != 0) {
        perror("pipe");
        return false;
    }
    for (std::string& arg : args) replaceAll(arg, "{fd}", std::to_string(fds[1]));
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    pid_t parent = getpid();
    pid = fork();
    if (pid < 0) {
        perror("fork");
        return false;
    }
    if (pid == 0) {
        dieWithParent(parent);
        close(fds[0]);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // If this copy stayed open, a server that ended without a word would not show as end of file
    // below.
    close(fds[1]);

    struct pollfd p = {fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
        char c;
        ssize_t n = read(fds[0], &c, 1);
        if (n <= 0 || c == '\n') break;
        announced += c;
    }
    close(fds[0]);
    if (announced.empty()) {
        stop();
        return false;
    }
    return true;
}

void AnnouncingServer::stop()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status;
        // A signal can interrupt the wait, which is then repeated so that the child is reaped.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    pid = -1;
}

#include "platform/linux/notice.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// notify-send waits for the session bus, and the bus may wait for a
// notification service it tries to start; a notice that cannot be handed
// over in this time is given up, so that the game still ends.
const int kNoticeWaitMs = 5000;

bool notifyDesktop(const char* summary, const char* body)
{
    const char* argv[] = {"notify-send", "--app-name=Glidonaut", "--icon=glidonaut",
                          "--urgency=critical", summary, body, nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, (char* const*)argv, environ) != 0)
        return false;
    int status = 0;
    for (int waited = 0; waited < kNoticeWaitMs; waited += 10) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0) return false;
        usleep(10 * 1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

#include "platform/linux/console.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// A launcher may start the game with standard input, output or error
// closed. The next file the process opened would then take that number,
// and a message printed later would land in it: in the connection to the
// X server, which then hangs. Each closed one is opened on /dev/null
// before anything else is opened.
static void reopenClosedStandardFiles()
{
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

// Messages go to wherever the launcher pointed standard output, a line at a
// time, so that each shows up as soon as it is printed. They are best
// effort: when nobody reads them any more (a pipe whose reader is gone), a
// message is dropped and the game runs on instead of being ended by
// SIGPIPE.
void initConsole()
{
    reopenClosedStandardFiles();
    signal(SIGPIPE, SIG_IGN);
    setvbuf(stdout, nullptr, _IOLBF, 0);
}

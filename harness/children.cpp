#include "children.h"

#include <csignal>
#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>

// A child started by a test ends with the test, even when the test itself
// is killed (a time limit of CTest, a broken pipe) before it can clean up.
void dieWithParent(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(125);
}

int coresToRunOn()
{
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

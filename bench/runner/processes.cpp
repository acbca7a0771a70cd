/*
 * Starts child programs by fork and exec and reads their CPU time from /proc. runToEnd is spawn
 * followed by a wait; whoever calls spawn directly has to reap the child with waitpid.
 */
#include "processes.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

pid_t spawn(const std::vector<std::string>& args, const std::string& logPath, const CpuSet& cpus)
{
    pid_t pid = fork();
    if (pid != 0) return pid;
    // Appending lets several children write to one log without overwriting each other.
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0) {
        dup2(log, 1);
        dup2(log, 2);
    }
    // The affinity mask survives execv and is inherited by the threads the program starts.
    if (!cpus.empty()) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : cpus) CPU_SET(cpu, &set);
        if (sched_setaffinity(0, sizeof set, &set) != 0) perror("sched_setaffinity");
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit leaves the parent's copied stdio buffers unflushed, and
    // 127 makes runToEnd report a failure.
    _exit(127);
}

bool runToEnd(const std::vector<std::string>& args, const std::string& logPath, const CpuSet& cpus)
{
    pid_t pid = spawn(args, logPath, cpus);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    fprintf(stderr, "%s failed (status %d), see %s\n", args[0].c_str(), status, logPath.c_str());
    return false;
}

// Fields 14 and 15 of /proc/PID/stat, user and system time in clock ticks;
// the command name before them is in parentheses and may hold blanks.
double processCpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last parenthesis, as the command name may itself contain one.
    size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    // Skipping the parenthesis and the blank makes the first field read number 3, hence the loop's
    // start.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; i++) {
        if (i == 14) user = std::stoll(field);
        if (i == 15) system = std::stoll(field);
    }
    // At 100 ticks per second, 150 user and 50 system ticks give 2.0 seconds.
    return (double)(user + system) / (double)sysconf(_SC_CLK_TCK);
}

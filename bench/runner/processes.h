#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The benchmark programs and the game as child processes: standard output
// and standard error appended to a log, optionally held to some CPUs.

// The CPUs a child may run on; empty for all of them.
using CpuSet = std::vector<int>;

pid_t spawn(const std::vector<std::string>& args, const std::string& logPath,
            const CpuSet& cpus = {});
// Runs to the end; true on exit status 0, else the failure is printed.
bool runToEnd(const std::vector<std::string>& args, const std::string& logPath,
              const CpuSet& cpus = {});
// CPU seconds a running process has used so far, its threads included.
double processCpuSeconds(pid_t pid);

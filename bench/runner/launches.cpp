/*
 * Starts a program, polls the display until its window shows a picture, plays a fixed run of keys,
 * samples its CPU time while unmapped, then ends it and collects its peak memory. The child is
 * reaped on every way out, and ok turns true only at the very end, so an early return leaves the
 * unmeasured fields NaN.
 */
#include "launches.h"

#include <X11/keysym.h>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>

#include "processes.h"
#include "stats.h"
#include "window_watch.h"

const double kPatienceMs = 30000.0;
const double kMinimisedSeconds = 2.0;

// Minimising, as a window manager does it: the window is unmapped. (No
// window manager runs on the benchmark's display.)
static double minimisedCores(Display* display, Window window, pid_t pid)
{
    XUnmapWindow(display, window);
    XFlush(display);
    // Gives the program time to settle after the unmapping before the sample starts.
    waitMs(500);
    double used = processCpuSeconds(pid), start = clockMs();
    waitMs(kMinimisedSeconds * 1000.0);
    // Divides by the time that really passed, not the nominal two seconds: 0.1 CPU seconds over 2
    // s gives 0.05.
    double cores = (processCpuSeconds(pid) - used) / ((clockMs() - start) / 1000.0);
    XMapWindow(display, window);
    XFlush(display);
    waitMs(300);
    return cores;
}

Launch LaunchWatch::watch(const std::vector<std::string>& args, const char* caption,
                          const char* questionTitle)
{
    Launch launch;
    launch.questionShownMs = launch.firstFrameMs = launch.peakRssMiB = launch.minimisedCores = NAN;
    double start = clockMs();
    pid_t pid = spawn(args, logPath);
    // Far enough in the past that the first question seen is answered at once.
    double lastAnswer = -1e9;
    Window window = 0;
    while (clockMs() - start < kPatienceMs) {
        int status;
        // Notices an early exit without blocking, instead of polling on until the patience runs
        // out.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "%s ended before its first frame\n", args[0].c_str());
            return launch;
        }
        if (*questionTitle) {
            Window question = x.findWindow(questionTitle);
            if (question) {
                if (std::isnan(launch.questionShownMs)) launch.questionShownMs = clockMs() - start;
                // Escape is repeated while the question stays up, in case an earlier press was
                // lost, but no more often than every 20 ms.
                if (clockMs() - lastAnswer > 20.0) {
                    pressKey(x.display, question, XK_Escape);
                    lastAnswer = clockMs();
                }
            }
        }
        window = x.findWindow(caption);
        if (window && showsPicture(x, window)) {
            launch.firstFrameMs = clockMs() - start;
            break;
        }
        // This pause limits how finely both times can be resolved.
        waitMs(0.5);
    }
    if (std::isnan(launch.firstFrameMs)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        fprintf(stderr, "%s showed no frame within %.0f s\n", args[0].c_str(), kPatienceMs / 1000);
        return launch;
    }

    // Into the menu, a level, 40 pieces and the drive; the bare loop gets
    // the same keys and the same time.
    waitMs(1000);
    pressKey(x.display, window, XK_space);
    waitMs(200);
    pressKey(x.display, window, XK_space);
    waitMs(100);
    for (int i = 0; i < 40; i++) {
        pressKey(x.display, window, XK_space);
        waitMs(25);
    }
    pressKey(x.display, window, XK_Return);
    waitMs(1000);
    launch.minimisedCores = minimisedCores(x.display, window, pid);

    kill(pid, SIGTERM);
    rusage usage;
    int status = 0;
    double asked = clockMs();
    while (true) {
        // wait4 hands back the resource usage of this one child as it reaps it, and WNOHANG keeps
        // the loop free to check the deadline.
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        // A program that has not ended 5 s after SIGTERM is killed, so that the loop can finish.
        if (clockMs() - asked > 5000.0) kill(pid, SIGKILL);
        waitMs(5);
    }
    // Linux reports this peak in KiB, so 204800 becomes 200 MiB.
    launch.peakRssMiB = usage.ru_maxrss / 1024.0;
    launch.ok = true;
    return launch;
}

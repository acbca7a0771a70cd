#include "launches.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

#include "processes.h"
#include "stats.h"

const double kPatienceMs = 30000.0;
const double kMinimisedSeconds = 2.0;

static double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

static void sleepMs(double ms)
{
    std::this_thread::sleep_for(std::chrono::microseconds((long)(ms * 1000.0)));
}

// True when the middle row of the window holds a pixel that is not black:
// the root window is black, and so is a window that has not drawn yet.
static bool showsPicture(XSession& x, Window window)
{
    Snapshot row = x.grab(window, 0, 300, 800, 1);
    for (const Rgb& p : row.pixels)
        if (p.r || p.g || p.b) return true;
    return false;
}

// Straight through the XTest extension, with no program started in
// between, so that answering the question costs the start-up nothing.
static void pressKey(Display* display, Window window, KeySym key)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

// Minimising, as a window manager does it: the window is unmapped. (No
// window manager runs on the benchmark's display.)
static double minimisedCores(Display* display, Window window, pid_t pid)
{
    XUnmapWindow(display, window);
    XFlush(display);
    sleepMs(500);
    double used = processCpuSeconds(pid), start = nowMs();
    sleepMs(kMinimisedSeconds * 1000.0);
    double cores = (processCpuSeconds(pid) - used) / ((nowMs() - start) / 1000.0);
    XMapWindow(display, window);
    XFlush(display);
    sleepMs(300);
    return cores;
}

Launch LaunchWatch::watch(const std::vector<std::string>& args, const char* caption,
                          const char* questionTitle)
{
    Launch launch;
    launch.questionShownMs = launch.firstFrameMs = launch.peakRssMiB = launch.minimisedCores = NAN;
    double start = nowMs();
    pid_t pid = spawn(args, logPath);
    double lastAnswer = -1e9;
    Window window = 0;
    while (nowMs() - start < kPatienceMs) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "%s ended before its first frame\n", args[0].c_str());
            return launch;
        }
        if (*questionTitle) {
            Window question = x.findWindow(questionTitle);
            if (question) {
                if (std::isnan(launch.questionShownMs)) launch.questionShownMs = nowMs() - start;
                if (nowMs() - lastAnswer > 20.0) {
                    pressKey(x.display, question, XK_Escape);
                    lastAnswer = nowMs();
                }
            }
        }
        window = x.findWindow(caption);
        if (window && showsPicture(x, window)) {
            launch.firstFrameMs = nowMs() - start;
            break;
        }
        sleepMs(0.5);
    }
    if (std::isnan(launch.firstFrameMs)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        fprintf(stderr, "%s showed no frame within %.0f s\n", args[0].c_str(), kPatienceMs / 1000);
        return launch;
    }

    // Into the menu, a level, 40 pieces and the drive; the bare loop gets
    // the same keys and the same time.
    sleepMs(1000);
    pressKey(x.display, window, XK_space);
    sleepMs(200);
    pressKey(x.display, window, XK_space);
    sleepMs(100);
    for (int i = 0; i < 40; i++) {
        pressKey(x.display, window, XK_space);
        sleepMs(25);
    }
    pressKey(x.display, window, XK_Return);
    sleepMs(1000);
    launch.minimisedCores = minimisedCores(x.display, window, pid);

    kill(pid, SIGTERM);
    rusage usage;
    int status = 0;
    double asked = nowMs();
    while (true) {
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (nowMs() - asked > 5000.0) kill(pid, SIGKILL);
        sleepMs(5);
    }
    launch.peakRssMiB = usage.ru_maxrss / 1024.0;
    launch.ok = true;
    return launch;
}

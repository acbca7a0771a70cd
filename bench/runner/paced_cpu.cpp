#include "paced_cpu.h"

#include <X11/keysym.h>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/wait.h>

#include "screens.h"
#include "window_watch.h"

const double kPatienceMs = 30000.0;
const int kRounds = 4;
const double kTurnSeconds = 1.25;
const double kSettleMs = 300.0;   // after the other program stops or starts
const double kHoldMs = 60.0;      // a key held down for ten frames
const char* const kBareCaption = "bare loop";
const char* const kScreenNames[] = {"menu", "build", "drive"};

static double coresOver(pid_t pid, double seconds)
{
    double used = processCpuSeconds(pid), start = clockMs();
    waitMs(seconds * 1000.0);
    return (processCpuSeconds(pid) - used) / ((clockMs() - start) / 1000.0);
}

// Each round both take a turn, the program first in every other round.
static PacedCpu takeTurns(pid_t program, pid_t bare)
{
    PacedCpu result;
    for (int round = 0; round < kRounds; round++) {
        for (int turn = 0; turn < 2; turn++) {
            bool programsTurn = (turn == 0) == (round % 2 == 0);
            pid_t measured = programsTurn ? program : bare, held = programsTurn ? bare : program;
            kill(held, SIGSTOP);
            waitMs(kSettleMs);
            double cores = coresOver(measured, kTurnSeconds);
            kill(held, SIGCONT);
            (programsTurn ? result.cores : result.bareCores) += cores / kRounds;
        }
    }
    result.ok = result.cores > 0.0 && result.bareCores > 0.0;
    return result;
}

static void end(pid_t pid)
{
    kill(pid, SIGCONT);
    kill(pid, SIGTERM);
    double asked = clockMs();
    while (waitpid(pid, nullptr, WNOHANG) != pid) {
        if (clockMs() - asked > 5000.0) kill(pid, SIGKILL);
        waitMs(5);
    }
}

// The program's window once it shows a picture, a question named
// questionTitle answered No on the way (empty for none); 0 when it never
// showed one or the program ended.
static Window waitForPicture(XSession& x, pid_t pid, const char* caption, const char* questionTitle)
{
    double start = clockMs(), lastAnswer = -1e9;
    while (clockMs() - start < kPatienceMs) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return 0;
        Window question = *questionTitle ? x.findWindow(questionTitle) : 0;
        if (question && clockMs() - lastAnswer > 20.0) {
            pressKey(x.display, question, XK_Escape);
            lastAnswer = clockMs();
        }
        Window window = x.findWindow(caption);
        if (window && showsPicture(x, window)) return window;
        waitMs(5);
    }
    return 0;
}

// The game's window on top of the bare loop's, which opened at the same
// place, so that what it shows can be read.
static Snapshot lookAt(XSession& x, const char* caption)
{
    Window w = x.findWindow(caption);
    if (!w) return Snapshot();
    XRaiseWindow(x.display, w);
    XSync(x.display, False);
    waitMs(50);
    return x.grab(w);
}

// A key pressed until the game's picture passes the test, for a change of
// screen: a press the game missed on a loaded machine is repeated.
static bool pressUntil(XSession& x, KeySym key, const std::function<bool(const Snapshot&)>& test,
                       Snapshot& last)
{
    for (int attempt = 0; attempt < 3; attempt++) {
        Window w = x.findWindow(kGameCaption);
        if (w) pressKey(x.display, w, key, kHoldMs);
        double start = clockMs();
        while (clockMs() - start < 3000.0) {
            last = lookAt(x, kGameCaption);
            if (test(last)) return true;
        }
    }
    return false;
}

// Into the menu once the title has faded in, a level's build with a few
// pieces placed, then the drive.
static bool reachScreen(XSession& x, const std::string& screen, Snapshot& last)
{
    if (screen == "menu") {
        double start = clockMs();
        while (clockMs() - start < 10000.0) {
            last = lookAt(x, kGameCaption);
            if (looksLikeMenu(last)) return true;
        }
        return false;
    }
    if (screen == "build") {
        if (!pressUntil(x, XK_space, looksLikeIntro, last)) return false;
        if (!pressUntil(x, XK_space, looksLikeBuild, last)) return false;
        for (int i = 0; i < 12; i++) {
            Window w = x.findWindow(kGameCaption);
            if (w) pressKey(x.display, w, XK_space, kHoldMs);
            waitMs(40);
        }
        waitMs(300);
        last = lookAt(x, kGameCaption);
        return looksLikeBuild(last);
    }
    return pressUntil(x, XK_Return, looksLikeDriving, last);
}

bool PacedCpuWatch::measure(std::map<std::string, PacedCpu>& benchFrames,
                            std::map<std::string, PacedCpu>& realGame)
{
    std::vector<std::string> bareArgs = {benchDir + "/bare_loop"};
    if (fullScreen) bareArgs.push_back("--full-screen");
    pid_t bare = spawn(bareArgs, logPath, cpus);
    if (!waitForPicture(x, bare, kBareCaption, "")) {
        fprintf(stderr, "the bare loop showed no picture\n");
        end(bare);
        return false;
    }
    bool ok = true;
    for (const char* screen : kBenchScreens) {
        std::vector<std::string> args = {benchDir + "/frame_bench", "--paced", screen};
        if (fullScreen) args.insert(args.begin() + 1, "--full-screen");
        pid_t frames = spawn(args, logPath, cpus);
        if (waitForPicture(x, frames, kGameCaption, "")) {
            waitMs(500);
            benchFrames[screen] = takeTurns(frames, bare);
        }
        end(frames);
        ok = ok && benchFrames[screen].ok;
    }

    if (fullScreen) {
        end(bare);
        return ok;
    }
    pid_t pid = spawn({game}, logPath, cpus);
    if (waitForPicture(x, pid, kGameCaption, kDialogTitle)) {
        for (const char* screen : kScreenNames) {
            kill(bare, SIGSTOP);
            Snapshot last;
            bool reached = reachScreen(x, screen, last);
            kill(bare, SIGCONT);
            if (!reached) {
                std::string picture = logPath + "." + screen + ".ppm";
                last.writePpm(picture);
                fprintf(stderr, "the game did not show its %s screen (see %s)\n", screen,
                        picture.c_str());
                break;
            }
            realGame[screen] = takeTurns(pid, bare);
        }
    } else {
        fprintf(stderr, "the game showed no picture\n");
    }
    end(pid);
    end(bare);
    for (const char* screen : kScreenNames) ok = ok && realGame[screen].ok;
    return ok;
}

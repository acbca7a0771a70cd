/*
 * Starts the benchmark programs as child processes, waits for them or watches them, and turns what
 * they leave behind into one list of figures. main is the path through it: runToEnd and
 * watchLaunch start programs through spawn, the readers parse result files, and addFigure collects
 * gFigures, which writeJson and printTable then write out. startXvfb has to come before every
 * program that opens a window and before XOpenDisplay, because it sets DISPLAY, which the children
 * inherit. A start-up or memory figure that could not be taken travels on as NaN and is written as
 * null or a dash.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "frame_samples.h"

// Runs every benchmark of the game in one go and prints one table: the
// logic micro-benchmarks, the frame cost of each screen against a bare
// clear-and-swap loop, and the start-up time and peak memory of the real
// game against the bare loop's. Everything with a window runs on a private
// Xvfb display with Mesa's software OpenGL. Writes summary.json, summary.md,
// the frame-time data and its picture, and the drawing time of each part of
// each screen (draw-parts.txt) beside itself.
//
// Run from the game's folder (it reads data/ from the working directory).

const int kFramesPerScreen = 1000;
const int kLaunches = 5;
// findWindow compares whole titles, so these have to equal the window titles of the programs to
// the letter.
const char* kGameCaption = "Glidonaut | 48 hour game for KX#9";
const char* kQuestionTitle = "GLIDONAUT";
const char* kBareCaption = "bare loop";

// main sets both to the folder of this program before anything uses them: results and logs go to
// one, the sibling programs come from the other.
static std::string gOutDir;
static std::string gBinDir;

static void sleepMs(double ms)
{
    std::this_thread::sleep_for(std::chrono::microseconds((long)(ms * 1000.0)));
}

// Returns in the parent at once with the child's process id; the caller has to wait for it.
// args[0] must be a path, since execv does not search PATH.
static pid_t spawn(const std::vector<std::string>& args, const std::string& logPath)
{
    pid_t pid = fork();
    if (pid != 0) return pid;
    // Appending lets all the launches share one launch.log without wiping each other's output.
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0) {
        dup2(log, 1);
        dup2(log, 2);
    }
    // The pointers reach into the strings of args, which stay alive until execv replaces the
    // process. execv needs the null pointer at the end.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit leaves without flushing the stdio buffers copied from
    // the parent, which would print their text twice.
    _exit(127);
}

// True only for a normal exit with status 0; death by a signal counts as failure too. The printed
// status is the raw wait status, so an exit code of 1 shows as 256.
static bool runToEnd(const std::vector<std::string>& args, const std::string& logPath)
{
    pid_t pid = spawn(args, logPath);
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is taken up again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    fprintf(stderr, "%s failed (status %d), see %s\n", args[0].c_str(), status, logPath.c_str());
    return false;
}

// Xvfb picks a free display number and writes it to the pipe once it takes
// clients. A black root window, so that a window shows black until its
// program has swapped its first frame.
static pid_t startXvfb()
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        // The write end of the pipe stays open across exec, so Xvfb can be told its number and
        // write to it.
        std::string fd = std::to_string(fds[1]);
        // With -noreset the server keeps running unchanged when its last client leaves, as happens
        // here between one program and the next.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-br",
               "-nolisten", "tcp", "-noreset", "+extension", "GLX", (char*)nullptr);
        _exit(127);
    }
    // The parent must close its own copy of the write end, or read would never report the end of
    // the pipe if Xvfb died early.
    close(fds[1]);
    std::string number;
    pollfd p = {fds[0], POLLIN, 0};
    // Collects the digits up to the newline, waiting at most 20 s for each further byte.
    while (poll(&p, 1, 20000) > 0) {
        char c;
        if (read(fds[0], &c, 1) <= 0 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    std::string display = ":" + number;
    // The programs started later and XOpenDisplay(nullptr) both find the server through this
    // variable.
    setenv("DISPLAY", display.c_str(), 1);
    return pid;
}

// Nearest rank: the smallest value that at least p percent of the values do not exceed. For 5
// values and p = 50, 2.5 rounds up to rank 3, which is index 2. It sorts its own copy, so the
// caller's order stays; an empty list gives NaN.
static double percentile(std::vector<double> values, double p)
{
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    size_t rank = (size_t)std::ceil(p / 100.0 * values.size());
    return values[std::min(values.size(), std::max<size_t>(rank, 1)) - 1];
}

static double median(const std::vector<double>& values)
{
    return percentile(values, 50.0);
}

// The same index means the same frame in all four lists. Sorting is done on copies, so that this
// stays true.
class ScreenFrames {
public:
    std::vector<double> total, update, draw, swap;
};

static bool readFrames(const std::string& path, std::map<std::string, ScreenFrames>& screens)
{
    std::ifstream in(path);
    if (!in) return false;
    std::string screen;
    FrameSample s;
    while (in >> screen >> s.update >> s.draw >> s.swap) {
        ScreenFrames& f = screens[screen];
        f.total.push_back(s.update + s.draw + s.swap);
        f.update.push_back(s.update);
        f.draw.push_back(s.draw);
        f.swap.push_back(s.swap);
    }
    return true;
}

// Xlib's default handler ends the process on an error. A watched window can vanish between being
// found and being used, as the question does once answered, and that must not stop the benchmark.
static int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Looks only at direct children of the root window, which is enough here because no window manager
// runs on the display to put frames around them. Returns 0 when no window that is mapped and
// viewable has exactly this title.
static Window findWindow(Display* display, const char* name)
{
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; i++) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title) {
            XWindowAttributes attributes;
            if (strcmp(title, name) == 0 && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                found = children[i];
            }
            // Xlib allocates each title and the list of children, and the caller has to free them.
            XFree(title);
        }
    }
    if (children) XFree(children);
    return found;
}

// True when the middle row of the window holds a pixel that is not black.
static bool showsPicture(Display* display, Window window)
{
    // One row of 800 pixels at y = 300. XGetImage gives null when the window is not viewable or is
    // smaller than that, which counts as no picture yet.
    XImage* row = XGetImage(display, window, 0, 300, 800, 1, AllPlanes, ZPixmap);
    if (!row) return false;
    bool lit = false;
    // The mask keeps the 24 colour bits, so anything set above them does not pass for a lit pixel.
    for (int x = 0; x < 800 && !lit; x++) lit = (XGetPixel(row, x, 0) & 0xffffff) != 0;
    XDestroyImage(row);
    return lit;
}

// XTest events go to the window that has the focus, and with no window manager nobody else hands
// it out, so it is set before every key.
static void pressKey(Display* display, Window window, KeySym key)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    // Nothing here waits for an answer from the server, so without the flush the key could sit in
    // Xlib's buffer.
    XFlush(display);
}

// The outcome of one launch. ok turns true only after the whole session has run; until then
// medianOf leaves the launch out, whatever times it already holds.
class Launch {
public:
    bool ok = false;
    double questionShownMs = NAN;   // the start-up question's window appeared
    double firstFrameMs = NAN;      // the main window showed its first frame
    double peakRssMiB = NAN;
};

// Starts the program and watches its windows: answers the start-up question
// with No (Escape) the moment its window is there, takes the time at which
// the main window first shows a picture, then plays a short session (into
// the menu, a level, 40 pieces, a drive) and asks the program to quit. The
// bare loop gets the same keys and the same time.
static Launch watchLaunch(Display* display, const std::vector<std::string>& args,
                          const char* caption, bool asksQuestion)
{
    Launch launch;
    // Taken before the fork, so that creating and loading the process is part of the start-up
    // time.
    double start = monotonicMs();
    pid_t pid = spawn(args, gOutDir + "/launch.log");
    // Far enough in the past that the first sight of the question is answered at once.
    double lastAnswer = -1e9;
    Window window = 0;
    while (monotonicMs() - start < 30000.0) {
        int status;
        // With WNOHANG this returns 0 while the program runs, and its id once it has ended, which
        // here means too early. The call has then also reaped it, so nothing is left to kill.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            fprintf(stderr, "%s ended before its first frame\n", args[0].c_str());
            return launch;
        }
        if (asksQuestion) {
            Window question = findWindow(display, kQuestionTitle);
            if (question) {
                if (std::isnan(launch.questionShownMs)) launch.questionShownMs = monotonicMs() - start;
                // One Escape may come before the window is ready for keys, so it is sent again
                // every 20 ms or so for as long as the question stays up.
                if (monotonicMs() - lastAnswer > 20.0) {
                    pressKey(display, question, XK_Escape);
                    lastAnswer = monotonicMs();
                }
            }
        }
        window = findWindow(display, caption);
        if (window && showsPicture(display, window)) {
            launch.firstFrameMs = monotonicMs() - start;
            break;
        }
        // The pause between looks limits how finely both times are resolved: an event can be
        // noticed half a millisecond or more after it happened.
        sleepMs(0.5);
    }
    // Still NaN means the loop ran out its 30 s. The program is killed and reaped, so that it does
    // not burden the launches after it.
    if (std::isnan(launch.firstFrameMs)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        fprintf(stderr, "%s showed no frame within 30 s\n", args[0].c_str());
        return launch;
    }

    sleepMs(1000);
    pressKey(display, window, XK_space);
    sleepMs(200);
    pressKey(display, window, XK_space);
    sleepMs(100);
    // 40 presses 25 ms apart take a second; with the pauses around them the session lasts about
    // 3.3 s.
    for (int i = 0; i < 40; i++) {
        pressKey(display, window, XK_space);
        sleepMs(25);
    }
    pressKey(display, window, XK_Return);
    sleepMs(1000);

    // SDL turns SIGTERM into an SDL_QUIT event, so a program that handles its events leaves its
    // loop in the ordinary way.
    kill(pid, SIGTERM);
    rusage usage;
    int status = 0;
    double asked = monotonicMs();
    while (true) {
        // wait4 rather than waitpid, because it also hands over the resource usage of this one
        // child.
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        // A program that has not gone 5 s after being asked is killed; its peak memory is still
        // taken.
        if (monotonicMs() - asked > 5000.0) kill(pid, SIGKILL);
        sleepMs(5);
    }
    // Linux gives ru_maxrss in KiB: 51200 becomes 50 MiB.
    launch.peakRssMiB = usage.ru_maxrss / 1024.0;
    launch.ok = true;
    return launch;
}

class LogicResult {
public:
    double microseconds = NAN;
};

// Microseconds, and any unit not listed, pass through unchanged; 2500 ns gives 2.5.
static double toMicroseconds(double value, const std::string& unit)
{
    if (unit == "ns") return value / 1000.0;
    if (unit == "ms") return value * 1000.0;
    if (unit == "s") return value * 1.0e6;
    return value;
}

// Google Benchmark's JSON puts one field on a line; the medians of the
// repetitions are the objects whose aggregate_name is "median".
static std::map<std::string, double> readLogicMedians(const std::string& path)
{
    std::map<std::string, double> medians;
    std::ifstream in(path);
    std::string line, name, aggregate, unit;
    double realTime = NAN;
    // Takes what follows the key on the line, then strips the trailing comma and the quotes:
    // "real_time": 12.5, gives 12.5. It leaves out alone and returns false when the key is not
    // there.
    auto field = [](const std::string& l, const char* key, std::string& out) {
        std::string k = std::string("\"") + key + "\": ";
        size_t at = l.find(k);
        if (at == std::string::npos) return false;
        out = l.substr(at + k.size());
        while (!out.empty() && (out.back() == ',' || out.back() == ' ')) out.pop_back();
        if (!out.empty() && out.front() == '"') out = out.substr(1, out.size() - 2);
        return true;
    };
    while (std::getline(in, line)) {
        std::string value;
        if (field(line, "run_name", value)) name = value;
        else if (field(line, "aggregate_name", value)) aggregate = value;
        else if (field(line, "real_time", value)) realTime = atof(value.c_str());
        else if (field(line, "time_unit", value)) unit = value;
        // A closing brace ends a record. Name and aggregate are cleared with it, so that nothing
        // carries over into the next one; braces met before any run_name are passed over.
        if (line.find('}') != std::string::npos && !name.empty()) {
            if (aggregate == "median") medians[name] = toMicroseconds(realTime, unit);
            name.clear();
            aggregate.clear();
        }
    }
    return medians;
}

class Figure {
public:
    std::string name;
    double value;
    std::string unit;
    double bare = NAN;     // the bare loop's counterpart, if any
    std::string goal;      // as printed in the table
    bool met = true;
    bool hasGoal = false;
};

static std::vector<Figure> gFigures;

// A ratio goal wins over a value goal, and NaN for both means no goal. With a limit of 1.25, a
// value of 1.2 against a bare 1.0 is met. Comparing with NaN is false, so a missing measurement
// counts as a missed goal rather than a met one.
static void addFigure(const std::string& name, double value, const std::string& unit, double bare,
                      double maxRatio, double maxValue = NAN)
{
    Figure f;
    f.name = name;
    f.value = value;
    f.unit = unit;
    f.bare = bare;
    char goal[64] = "";
    if (!std::isnan(maxRatio)) {
        snprintf(goal, sizeof goal, "ratio <= %.2f", maxRatio);
        f.met = value / bare <= maxRatio;
        f.hasGoal = true;
    } else if (!std::isnan(maxValue)) {
        snprintf(goal, sizeof goal, "<= %g %s", maxValue, unit.c_str());
        f.met = value <= maxValue;
        f.hasGoal = true;
    }
    f.goal = goal;
    gFigures.push_back(f);
}

// JSON has no NaN, so a missing number becomes null.
static std::string jsonNumber(double v)
{
    if (std::isnan(v)) return "null";
    char text[32];
    snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// Names and units go out unescaped, so they must hold no quote or backslash. The bare value and
// the ratio are written only for figures that have a counterpart.
static void writeJson(const std::string& path)
{
    FILE* out = fopen(path.c_str(), "w");
    if (!out) return;
    fprintf(out, "[\n");
    for (size_t i = 0; i < gFigures.size(); i++) {
        const Figure& f = gFigures[i];
        fprintf(out, "  {\"name\": \"%s\", \"value\": %s, \"unit\": \"%s\"", f.name.c_str(),
                jsonNumber(f.value).c_str(), f.unit.c_str());
        if (!std::isnan(f.bare)) {
            fprintf(out, ", \"bare\": %s, \"ratio\": %s", jsonNumber(f.bare).c_str(),
                    jsonNumber(f.value / f.bare).c_str());
        }
        fprintf(out, "}%s\n", i + 1 < gFigures.size() ? "," : "");
    }
    fprintf(out, "]\n");
    fclose(out);
}

// Fewer decimals for larger numbers: 250 gives 250.0, 2.5 gives 2.500 and 0.25 gives 0.2500.
static std::string formatValue(double v)
{
    if (std::isnan(v)) return "-";
    char text[32];
    snprintf(text, sizeof text, v >= 100 ? "%.1f" : v >= 1 ? "%.3f" : "%.4f", v);
    return text;
}

// The core count is that of the processors online. The model stays "unknown CPU" where
// /proc/cpuinfo has no "model name" line.
static std::string machineLine()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line, model = "unknown CPU";
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) == 0) {
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    return model + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores";
}

// The same table twice: plain for the terminal, Markdown for the README.
static void printTable(FILE* out, bool markdown)
{
    // Both formats take six strings in the same order, so one set of calls serves both tables; a
    // new column has to go into both.
    const char* row = markdown ? "| %s | %s | %s | %s | %s | %s |\n" : "%-28s %10s %-4s %10s %7s  %s\n";
    fprintf(out, row, "figure", "value", "unit", "bare", "ratio", "goal");
    if (markdown) fprintf(out, "|---|---:|---|---:|---:|---|\n");
    for (const Figure& f : gFigures) {
        std::string ratio = std::isnan(f.bare) ? "-" : formatValue(f.value / f.bare);
        std::string goal = f.hasGoal ? f.goal + (f.met ? ", met" : ", MISSED") : "";
        fprintf(out, row, f.name.c_str(), formatValue(f.value).c_str(), f.unit.c_str(),
                formatValue(f.bare).c_str(), ratio.c_str(), goal.c_str());
    }
}

// Each screen's frame times in order of size, beside the bare loop's: the
// share of frames that took at most that long.
static void drawPicture(std::map<std::string, ScreenFrames>& screens, const std::string& machine)
{
    const char* order[] = {"bare", "menu", "build", "drive"};
    std::string dataPath = gOutDir + "/frame-times.dat";
    FILE* data = fopen(dataPath.c_str(), "w");
    if (!data) return;
    std::vector<std::vector<double>> sorted;
    size_t rows = 0;
    for (const char* s : order) {
        // Copies the times, so only the copy is sorted. The [] adds an empty entry for a screen
        // without data, which is why the map is not const.
        sorted.push_back(screens[s].total);
        std::sort(sorted.back().begin(), sorted.back().end());
        rows = std::max(rows, sorted.back().size());
    }
    fprintf(data, "# share bare menu build drive (frame ms)\n");
    for (size_t i = 0; i < rows; i++) {
        fprintf(data, "%.5f", (i + 1.0) / rows);
        for (const std::vector<double>& v : sorted) {
            // A shorter list is stretched over all rows: with 1000 rows and 500 values, row 999
            // takes value 999 * 500 / 1000 = 499. Each curve therefore ends at its own slowest
            // frame.
            fprintf(data, "\t%.5f", v.empty() ? NAN : v[std::min(v.size() - 1, i * v.size() / rows)]);
        }
        fprintf(data, "\n");
    }
    fclose(data);

    std::string scriptPath = gOutDir + "/frame-times.gp";
    FILE* script = fopen(scriptPath.c_str(), "w");
    if (!script) return;
    fprintf(script,
            "set terminal pngcairo size 900,540 font 'DejaVu Sans,10'\n"
            "set output '%s/frame-times.png'\n"
            "set title \"Frame cost per screen (update + draw + swap), Xvfb + Mesa software GL\\n%s\"\n"
            "set xlabel 'frame time (ms, log scale)'\n"
            "set ylabel 'share of frames at most this long'\n"
            "set logscale x\n"
            "set grid\n"
            "set key bottom right\n"
            "set yrange [0:1]\n"
            "plot '%s' using 2:1 with lines lw 3 lc rgb '#555555' title 'bare loop (clear + swap)', \\\n"
            "     '' using 3:1 with lines lw 2 lc rgb '#1f77b4' title 'Menu', \\\n"
            "     '' using 4:1 with lines lw 2 lc rgb '#2ca02c' title 'Build, full track', \\\n"
            "     '' using 5:1 with lines lw 2 lc rgb '#d62728' title 'Drive, full track'\n",
            gOutDir.c_str(), machine.c_str(), dataPath.c_str());
    // The script has to be closed, and so written out, before gnuplot reads it.
    fclose(script);
    std::string command = "gnuplot '" + scriptPath + "'";
    if (system(command.c_str()) != 0) fprintf(stderr, "gnuplot could not draw the picture\n");
}

// Everything before the last slash: "/g/bench/run_bench" gives "/g/bench". A bare file name gives
// ".".
static std::string directoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// field picks the member of Launch to take. Launches that did not finish are left out, and if none
// did the result is NaN.
static double medianOf(const std::vector<Launch>& launches, double Launch::*field)
{
    std::vector<double> values;
    for (const Launch& l : launches) {
        if (l.ok) values.push_back(l.*field);
    }
    return median(values);
}

int main()
{
    char self[4096];
    // readlink does not end the text with a zero, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    self[n] = 0;
    gBinDir = directoryOf(self);
    gOutDir = gBinDir;
    // The game's program is expected one folder above the benchmarks.
    std::string game = directoryOf(gBinDir) + "/glidonaut";
    std::string frames = std::to_string(kFramesPerScreen);
    // spawn appends to its logs, so these two would otherwise still hold the lines of the last
    // run.
    unlink((gOutDir + "/launch.log").c_str());
    unlink((gOutDir + "/draw-parts.txt").c_str());

    printf("Logic micro-benchmarks ...\n");
    fflush(stdout);
    std::string logicJson = gOutDir + "/logic.json";
    // Only the aggregates of the five repetitions are reported; readLogicMedians later takes the
    // medians from the JSON file.
    bool logicOk = runToEnd({gBinDir + "/logic_bench", "--benchmark_repetitions=5",
                             "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.2",
                             "--benchmark_out=" + logicJson, "--benchmark_out_format=json"},
                            gOutDir + "/logic.txt");

    pid_t xvfb = startXvfb();
    if (xvfb < 0) {
        fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // Set before the programs with windows start, since a child gets the environment as it is at
    // the fork. The dummy audio driver lets the game run without a sound device.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    printf("Frames of the bare loop and of each screen (%d each) ...\n", kFramesPerScreen);
    fflush(stdout);
    std::string framesPath = gOutDir + "/frames.tsv";
    std::string barePath = gOutDir + "/frames-bare.tsv";
    bool framesOk = runToEnd({gBinDir + "/bare_loop", frames, barePath}, gOutDir + "/bare.log") &&
                    runToEnd({gBinDir + "/frame_bench", frames, framesPath}, gOutDir + "/frame_bench.log");

    printf("Drawing time of each part of each screen ...\n");
    fflush(stdout);
    // The result is not used: a failure here is reported on stderr but leaves the table and the
    // exit status as they are.
    runToEnd({gBinDir + "/draw_parts"}, gOutDir + "/draw-parts.txt");

    printf("Start-up and memory of the game and of the bare loop (%d launches each) ...\n", kLaunches);
    fflush(stdout);
    std::vector<Launch> gameLaunches, bareLaunches;
    // Without a connection both lists stay empty, and the start-up and memory figures come out as
    // NaN.
    Display* display = XOpenDisplay(nullptr);
    if (display) {
        XSetErrorHandler(ignoreXErrors);
        for (int i = 0; i < kLaunches; i++) {
            // The two programs take turns, so that a slow spell of the machine falls on both.
            bareLaunches.push_back(watchLaunch(display, {gBinDir + "/bare_loop"}, kBareCaption, false));
            gameLaunches.push_back(watchLaunch(display, {game}, kGameCaption, true));
        }
        XCloseDisplay(display);
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);

    std::map<std::string, ScreenFrames> screens;
    if (framesOk) framesOk = readFrames(barePath, screens) && readFrames(framesPath, screens);
    if (framesOk) {
        ScreenFrames& bare = screens["bare"];
        for (const char* s : {"menu", "build", "drive"}) {
            ScreenFrames& f = screens[s];
            std::string name = s;
            addFigure("frame_median_" + name, median(f.total), "ms", median(bare.total), 1.25);
            addFigure("frame_p99_" + name, percentile(f.total, 99), "ms", percentile(bare.total, 99), 2.0);
        }
        for (const char* s : {"menu", "build", "drive"}) {
            ScreenFrames& f = screens[s];
            std::string name = s;
            // No limit is passed for these rows; they show which part of the frame the time goes
            // to.
            addFigure("update_median_" + name, median(f.update), "ms", median(bare.update), NAN);
            addFigure("draw_median_" + name, median(f.draw), "ms", median(bare.draw), NAN);
            addFigure("swap_median_" + name, median(f.swap), "ms", median(bare.swap), NAN);
        }
    }
    addFigure("startup_first_frame", medianOf(gameLaunches, &Launch::firstFrameMs), "ms",
              medianOf(bareLaunches, &Launch::firstFrameMs), 1.5);
    addFigure("startup_question_shown", medianOf(gameLaunches, &Launch::questionShownMs), "ms", NAN,
              NAN);
    addFigure("peak_rss", medianOf(gameLaunches, &Launch::peakRssMiB), "MiB",
              medianOf(bareLaunches, &Launch::peakRssMiB), 1.2);
    // After a failed run the logic rows are left out, so that a logic.json from an earlier run is
    // not taken for a new one.
    if (logicOk) {
        std::map<std::string, double> logic = readLogicMedians(logicJson);
        const struct {
            const char* name;
            double goal;
        } logicFigures[] = {
            {"collide_cursor_250", NAN},       {"collide_floor_250", NAN},
            {"collide_zigzag_250", 10.0},       {"vehicle_fast_cursor_250", NAN},
            {"vehicle_fast_zigzag_250", NAN},  {"drive_update_stage10_250", 100.0},
            {"generate_stage10", NAN},         {"generate_random", NAN},
        };
        for (const auto& l : logicFigures) {
            // The count check matters: [] on a missing name would add a 0, and 0 us would meet any
            // goal.
            if (logic.count(l.name)) addFigure(l.name, logic[l.name], "us", NAN, NAN, l.goal);
        }
    }

    std::string machine = machineLine();
    writeJson(gOutDir + "/summary.json");
    FILE* md = fopen((gOutDir + "/summary.md").c_str(), "w");
    if (md) {
        fprintf(md, "Measured on %s.\n\n", machine.c_str());
        printTable(md, true);
        fclose(md);
    }
    if (framesOk) drawPicture(screens, machine);

    printf("\nGlidonaut benchmarks on %s (Xvfb, Mesa software OpenGL)\n\n", machine.c_str());
    printTable(stdout, false);
    printf("\nFigures in %s/summary.json, picture in %s/frame-times.png, drawing time by part\n"
           "in %s/draw-parts.txt\n", gOutDir.c_str(), gOutDir.c_str(), gOutDir.c_str());
    // The status tells whether the logic and frame measurements were made. A missed goal shows in
    // the table but does not change it.
    return logicOk && framesOk ? 0 : 1;
}

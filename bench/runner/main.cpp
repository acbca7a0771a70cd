#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "browser_figures.h"
#include "children.h"
#include "figures.h"
#include "frame_results.h"
#include "launches.h"
#include "logic_results.h"
#include "paced_cpu.h"
#include "processes.h"
#include "reports.h"
#include "screens.h"
#include "stats.h"
#include "text_files.h"
#include "window_watch.h"
#include "x_session.h"
#include "xvfb.h"

#include "services/clock.h"

// Runs every benchmark of the game in one go and prints one table: the
// logic micro-benchmarks; the frame cost of each screen against the bare
// clear-and-swap measured with it, in the same window, on all cores and on
// two; the CPU each screen keeps busy at the game's pace, the benchmark's
// frames and the real game read from outside, against the bare program's,
// on all cores and on two; the picture check; the start-up time, peak
// memory and CPU use while minimised of the real game against a bare SDL
// program's; the browser game's frame against a bare WebGL clear in the
// same page, its first frame after the page's load and its whole download
// gzipped, in a headless Chromium. Everything else with a window runs on a
// private Xvfb display with Mesa's software OpenGL. Writes summary.json,
// summary.md, the frame-time data and its picture, the pictures of every
// scene, the drawing time of each part of each screen (draw-parts.txt) and
// each screen against its clear and grid alone (frame-floor.txt) beside
// itself.
//
// Run from the game's folder (it reads data/ from the working directory).

const int kFramesPerScreen = 1000;
const int kLaunches = 5;
const std::string kPictureCheck = GLIDONAUT_PICTURE_CHECK;
const CpuSet kTwoCores = {0, 1};
// The full-screen sizes measured: a wide screen (bars left and right) and a
// 5:4 one (bars above and below).
const int kFullScreenSizes[][2] = {{1920, 1080}, {1280, 1024}};

static std::string directoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

static void say(const char* text)
{
    printf("%s ...\n", text);
    fflush(stdout);
}

static double medianOf(const std::vector<Launch>& launches, double Launch::*field)
{
    std::vector<double> values;
    for (const Launch& l : launches)
        if (l.ok) values.push_back(l.*field);
    return median(values);
}

// Each screen's frames against the bare frame measured beside them.
static void addScreenFigures(FigureTable& table, std::map<std::string, ScreenFrames>& screens,
                             const std::string& prefix, bool twoCores)
{
    for (const char* s : kBenchScreens) {
        ScreenFrames& f = screens[s];
        ScreenFrames& bare = screens[std::string("bare-") + s];
        table.addRatioGoal(prefix + "frame_median_" + s, median(f.total), "ms", median(bare.total), 1.3);
        table.addValueGoal(prefix + "frame_p99_" + s, percentile(f.total, 99), "ms",
                           percentile(bare.total, 99), kFrameFloorMs);
    }
    if (twoCores) return;
    for (const char* s : kBenchScreens) {
        ScreenFrames& f = screens[s];
        ScreenFrames& bare = screens[std::string("bare-") + s];
        table.add(prefix + "update_median_" + s, median(f.update), "ms", median(bare.update));
        table.add(prefix + "draw_median_" + s, median(f.draw), "ms", median(bare.draw));
        table.add(prefix + "swap_median_" + s, median(f.swap), "ms", median(bare.swap));
    }
}

// The CPU each screen keeps busy at the game's pace against the bare
// program's: the benchmark's game frames and the real game, from outside.
static void addPacedFigures(FigureTable& table, std::map<std::string, PacedCpu>& benchFrames,
                            std::map<std::string, PacedCpu>& realGame, const std::string& prefix)
{
    for (const char* s : kBenchScreens) {
        if (benchFrames[s].ok)
            table.addRatioGoal(prefix + "cpu_paced_" + s, benchFrames[s].cores, "core",
                               benchFrames[s].bareCores, 1.0);
        if (realGame[s].ok)
            table.addRatioGoal(prefix + "cpu_game_" + s, realGame[s].cores, "core",
                               realGame[s].bareCores, 1.0);
    }
}

// picture_check prints "NAME N differing pixels" for every scene.
static int differingScenes(const std::string& logPath, int& scenes)
{
    std::ifstream in(logPath);
    std::string line;
    long pixels;
    int differing = 0;
    scenes = 0;
    while (std::getline(in, line)) {
        char scene[64];
        if (sscanf(line.c_str(), "%63s %ld differing pixels", scene, &pixels) == 2) {
            scenes++;
            differing += pixels > 0;
        }
    }
    return differing;
}

// Scenes whose pictures in the two folders differ, the most pixels that
// differ in one scene and the largest difference of one colour channel.
class PictureDifference {
public:
    int compared = 0;
    int scenes = 0;
    long mostPixels = 0;
    int mostLevels = 0;
};

static PictureDifference comparePictures(const std::string& folder, const std::string& otherFolder)
{
    PictureDifference d;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return d;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ppm") != 0) continue;
        std::string a = readFile(folder + "/" + name), b = readFile(otherFolder + "/" + name);
        if (a.empty() || a.size() != b.size()) continue;
        d.compared++;
        long pixels = 0;
        // The pixels, three bytes each, follow the header's third line.
        size_t start = 0;
        for (int line = 0; line < 3 && start != std::string::npos; line++) start = a.find('\n', start) + 1;
        for (size_t i = start; i + 2 < a.size(); i += 3) {
            int most = 0;
            for (size_t c = i; c < i + 3; c++) most = std::max(most, std::abs((int)(unsigned char)a[c] - (int)(unsigned char)b[c]));
            pixels += most > 0;
            d.mostLevels = std::max(d.mostLevels, most);
        }
        d.scenes += pixels > 0;
        d.mostPixels = std::max(d.mostPixels, pixels);
    }
    closedir(dir);
    return d;
}

// Waits for a window manager to mark the root window as its own.
static bool windowManagerUp(XSession& x)
{
    Atom check = XInternAtom(x.display, "_NET_SUPPORTING_WM_CHECK", False);
    double start = clockMs();
    while (clockMs() - start < 15000.0) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        bool found = XGetWindowProperty(x.display, DefaultRootWindow(x.display), check, 0, 1, False,
                                        AnyPropertyType, &type, &format, &count, &after,
                                        &data) == Success && data && count == 1;
        if (data) XFree(data);
        if (found) return true;
        waitMs(50);
    }
    return false;
}

// Full screen on a screen of the given size, with a window manager
// (openbox) that makes the bare loop's window full screen too, as on a
// desktop: each screen's frames against the bare frame in the game's
// full-screen window, on all cores and on two, and the CPU of the
// benchmark's frames at the game's pace against the bare loop full screen.
// With withPictures also the scaled picture check: every scene as the
// game draws it full screen against the same drawn through the
// compatibility layer's copy. False when something did not run.
static bool measureFullScreen(FigureTable& table, int width, int height, bool withPictures,
                              const std::string& bin, const std::string& game, const std::string& out)
{
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::string prefix = "full_" + size + "_";
    XvfbDisplay xvfb;
    if (!xvfb.start(width, height)) return false;
    XSession x;
    if (!x.open()) return false;
    std::string log = out + "/full-" + size + ".log";
    pid_t manager = spawn({"/usr/bin/env", "openbox", "--sm-disable"}, log);
    bool ok = windowManagerUp(x);
    if (!ok) fprintf(stderr, "openbox did not come up on %s\n", xvfb.name.c_str());

    if (ok && withPictures) {
        std::string drawn = out + "/pictures-full-screen", copied = out + "/pictures-full-screen-copied";
        mkdir(drawn.c_str(), 0755);
        mkdir(copied.c_str(), 0755);
        runToEnd({kPictureCheck, "--full-screen", drawn}, log);
        setenv("SDL12COMPAT_OPENGL_SCALING", "1", 1);
        runToEnd({kPictureCheck, "--full-screen", copied}, log);
        unsetenv("SDL12COMPAT_OPENGL_SCALING");
        PictureDifference d = comparePictures(drawn, copied);
        table.add("full_picture_vs_copied_scenes", d.scenes, "of " + std::to_string(d.compared), NAN);
        table.add("full_picture_vs_copied_pixels", d.mostPixels, "px", NAN);
        table.add("full_picture_vs_copied_levels", d.mostLevels, "of 255", NAN);
    }

    std::string frames = std::to_string(kFramesPerScreen);
    std::map<std::string, ScreenFrames> screens, twoCores;
    std::string tsv = out + "/frames-full-" + size + ".tsv", twoTsv = out + "/frames-full-" + size + "-2cores.tsv";
    bool framesOk = ok && runToEnd({bin + "/frame_bench", "--full-screen", frames, tsv}, log) &&
                    readFrameResults(tsv, screens);
    bool twoOk = ok && runToEnd({bin + "/frame_bench", "--full-screen", frames, twoTsv}, log, kTwoCores) &&
                 readFrameResults(twoTsv, twoCores);
    if (framesOk) addScreenFigures(table, screens, prefix, false);
    if (twoOk) addScreenFigures(table, twoCores, "2cores_" + prefix, true);

    std::map<std::string, PacedCpu> paced, twoPaced, none;
    PacedCpuWatch watch{x, log, bin, game, {}, true};
    bool pacedOk = ok && watch.measure(paced, none);
    PacedCpuWatch twoWatch{x, log, bin, game, kTwoCores, true};
    bool twoPacedOk = ok && twoWatch.measure(twoPaced, none);
    addPacedFigures(table, paced, none, prefix);
    addPacedFigures(table, twoPaced, none, "2cores_" + prefix);

    kill(manager, SIGTERM);
    waitpid(manager, nullptr, 0);
    x.close();
    xvfb.stop();
    return ok && framesOk && twoOk && pacedOk && twoPacedOk;
}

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
    // The cores the runs "on all cores" have: those this process may run on.
    return model + ", " + std::to_string(coresToRunOn()) + " cores";
}

// run_bench --browser: only the browser's figures, printed, and its log
// in browser.log, for measuring a change to the page alone.
static int browserFiguresOnly(const std::string& out)
{
    FigureTable browser;
    bool ok = addBrowserFigures(browser, out + "/browser.log");
    printTable(browser, stdout, false);
    return ok ? 0 : 1;
}

int main(int argc, char** argv)
{
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    self[n] = 0;
    std::string bin = directoryOf(self), out = bin;
    std::string game = directoryOf(bin) + "/glidonaut";
    if (argc == 2 && strcmp(argv[1], "--browser") == 0) return browserFiguresOnly(out);
    for (const char* log : {"/launch.log", "/draw-parts.txt", "/frame-floor.txt",
                            "/frame-floor-2cores.txt", "/pictures.txt", "/pictures-copied.txt",
                            "/paced.log", "/paced-2cores.log", "/browser.log"})
        unlink((out + log).c_str());

    say("Logic micro-benchmarks");
    std::string logicJson = out + "/logic.json";
    bool logicOk = runToEnd({bin + "/logic_bench", "--benchmark_repetitions=5",
                             "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.2",
                             "--benchmark_out=" + logicJson, "--benchmark_out_format=json"},
                            out + "/logic.txt");

    XvfbDisplay xvfb;
    if (!xvfb.start()) return 1;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    XSession x;
    if (!x.open()) {
        fprintf(stderr, "cannot open the display %s\n", xvfb.name.c_str());
        return 1;
    }
    // A black root window, so that a window shows black until its program
    // has swapped its first frame.
    XSetWindowBackground(x.display, DefaultRootWindow(x.display), BlackPixel(x.display, 0));
    XClearWindow(x.display, DefaultRootWindow(x.display));
    XSync(x.display, False);

    say("Every scene drawn as the game draws it and through the glyph lists");
    mkdir((out + "/pictures").c_str(), 0755);
    runToEnd({kPictureCheck, out + "/pictures"}, out + "/pictures.txt");
    int scenes = 0;
    int differing = differingScenes(out + "/pictures.txt", scenes);
    // The same scenes drawn through the picture copy of SDL's compatibility
    // layer, which the game's window goes without, for how much of the
    // picture drawing at the screen's size changes.
    mkdir((out + "/pictures-copied").c_str(), 0755);
    setenv("SDL12COMPAT_OPENGL_SCALING", "1", 1);
    runToEnd({kPictureCheck, out + "/pictures-copied"}, out + "/pictures-copied.txt");
    unsetenv("SDL12COMPAT_OPENGL_SCALING");
    PictureDifference copied = comparePictures(out + "/pictures", out + "/pictures-copied");

    char text[160];
    snprintf(text, sizeof text, "Each screen interleaved with the bare frame (%d frames each)",
             kFramesPerScreen);
    say(text);
    std::string frames = std::to_string(kFramesPerScreen);
    bool framesOk = runToEnd({bin + "/frame_bench", frames, out + "/frames.tsv"}, out + "/frame_bench.log");
    say("The same on two cores");
    bool twoOk = runToEnd({bin + "/frame_bench", frames, out + "/frames-2cores.tsv"},
                          out + "/frame_bench-2cores.log", kTwoCores);

    say("CPU at the game's pace, the benchmark's frames and the real game, against the bare loop");
    std::map<std::string, PacedCpu> pacedFrames, pacedGame, twoPacedFrames, twoPacedGame;
    PacedCpuWatch paced{x, out + "/paced.log", bin, game, {}};
    bool pacedOk = paced.measure(pacedFrames, pacedGame);
    say("The same on two cores");
    PacedCpuWatch twoPaced{x, out + "/paced-2cores.log", bin, game, kTwoCores};
    bool twoPacedOk = twoPaced.measure(twoPacedFrames, twoPacedGame);

    say("Drawing time of each part of each screen");
    runToEnd({bin + "/draw_parts"}, out + "/draw-parts.txt");
    say("Each screen against its clear and grid alone, all cores and two");
    runToEnd({bin + "/frame_floor", "10"}, out + "/frame-floor.txt");
    runToEnd({bin + "/frame_floor", "10"}, out + "/frame-floor-2cores.txt", kTwoCores);

    snprintf(text, sizeof text, "Start-up, memory and minimised CPU of the game and of a bare program (%d launches each)",
             kLaunches);
    say(text);
    std::vector<Launch> gameLaunches, bareLaunches;
    LaunchWatch watch{x, out + "/launch.log"};
    for (int i = 0; i < kLaunches; i++) {
        bareLaunches.push_back(watch.watch({bin + "/bare_loop"}, "bare loop", ""));
        gameLaunches.push_back(watch.watch({game}, kGameCaption, kDialogTitle));
    }
    x.close();
    xvfb.stop();

    bool fullOk = true;
    FigureTable full;
    for (const auto& size : kFullScreenSizes) {
        // The scaled picture check on the first, wide, screen.
        bool first = &size == &kFullScreenSizes[0];
        snprintf(text, sizeof text, "Full screen at %d x %d under a window manager: frames, CPU at the game's pace%s",
                 size[0], size[1], first ? ", the scaled picture" : "");
        say(text);
        fullOk = measureFullScreen(full, size[0], size[1], first, bin, game, out) && fullOk;
    }

    say("The browser game in headless Chromium: each screen against a bare WebGL clear, first frame, download");
    FigureTable browser;
    bool browserOk = addBrowserFigures(browser, out + "/browser.log");
    if (!browserOk) fprintf(stderr, "the browser figures are missing: see %s/browser.log\n", out.c_str());

    FigureTable table;
    std::map<std::string, ScreenFrames> screens, twoCores;
    framesOk = framesOk && readFrameResults(out + "/frames.tsv", screens);
    twoOk = twoOk && readFrameResults(out + "/frames-2cores.tsv", twoCores);
    if (framesOk) addScreenFigures(table, screens, "", false);
    if (twoOk) addScreenFigures(table, twoCores, "2cores_", true);
    addPacedFigures(table, pacedFrames, pacedGame, "");
    addPacedFigures(table, twoPacedFrames, twoPacedGame, "2cores_");
    table.addValueGoal("picture_differing_scenes", differing, "of " + std::to_string(scenes), NAN, 0);
    table.add("picture_vs_copied_scenes", copied.scenes, "of " + std::to_string(copied.compared), NAN);
    table.add("picture_vs_copied_pixels", copied.mostPixels, "px", NAN);
    table.add("picture_vs_copied_levels", copied.mostLevels, "of 255", NAN);
    table.addRatioGoal("startup_first_frame", medianOf(gameLaunches, &Launch::firstFrameMs), "ms",
                       medianOf(bareLaunches, &Launch::firstFrameMs), 1.5);
    table.add("startup_question_shown", medianOf(gameLaunches, &Launch::questionShownMs), "ms", NAN);
    table.addRatioGoal("peak_rss", medianOf(gameLaunches, &Launch::peakRssMiB), "MiB",
                       medianOf(bareLaunches, &Launch::peakRssMiB), 1.2);
    table.addValueGoal("cpu_minimised", medianOf(gameLaunches, &Launch::minimisedCores), "core",
                       medianOf(bareLaunches, &Launch::minimisedCores), 0.2);
    table.figures.insert(table.figures.end(), full.figures.begin(), full.figures.end());
    table.figures.insert(table.figures.end(), browser.figures.begin(), browser.figures.end());
    if (logicOk) {
        std::map<std::string, double> logic = readLogicMedians(logicJson);
        const struct {
            const char* name;
            double goal;
        } logicFigures[] = {
            {"collide_cursor_250", NAN},      {"collide_floor_250", NAN},
            {"collide_zigzag_250", 10.0},     {"vehicle_fast_cursor_250", NAN},
            {"vehicle_fast_zigzag_250", NAN}, {"drive_update_stage10_250", 100.0},
            {"generate_stage10", NAN},        {"generate_random", NAN},
        };
        for (const auto& l : logicFigures) {
            if (!logic.count(l.name)) continue;
            if (std::isnan(l.goal))
                table.add(l.name, logic[l.name], "us", NAN);
            else
                table.addValueGoal(l.name, logic[l.name], "us", NAN, l.goal);
        }
    }

    std::string machine = machineLine();
    writeJson(table, out + "/summary.json");
    if (FILE* md = fopen((out + "/summary.md").c_str(), "w")) {
        fprintf(md, "Measured on %s.\n\n", machine.c_str());
        printTable(table, md, true);
        fclose(md);
    }
    if (framesOk) plotFrameTimes(screens, machine, out);

    printf("\nGlidonaut benchmarks on %s (Xvfb, Mesa software OpenGL)\n\n", machine.c_str());
    printTable(table, stdout, false);
    printf("\nFigures in %s/summary.json, picture in %s/frame-times.png, drawing time by part\n"
           "in %s/draw-parts.txt, the frame's floor in %s/frame-floor*.txt, every scene in\n"
           "%s/pictures/, the browser's loads in %s/browser.log\n", out.c_str(), out.c_str(), out.c_str(),
           out.c_str(), out.c_str(), out.c_str());
    return logicOk && framesOk && twoOk && pacedOk && twoPacedOk && fullOk && browserOk &&
                   differing == 0
               ? 0
               : 1;
}

#include "browser_figures.h"

#include <cmath>
#include <fstream>
#include <map>
#include <vector>

#include "browser.h"
#include "screens.h"
#include "stats.h"
#include "waiting.h"

const int kPageLoads = 5;
const int kBenchMs = 300000;   // the page to measure every screen
const int kPacedMs = 4000;     // the whole browser watched on each screen
// These names serve three uses at once: keys in the page's benchmark object, keys in the paced
// map, and endings of the row names. A changed name must change in the page and in pacedFrames
// too.
const char* const kWebScreens[] = {"menu", "build", "drive"};

// Anything but a JSON number becomes NaN, so a reading that failed passes through the arithmetic
// instead of throwing from get.
static double number(const nlohmann::json& value)
{
    return value.is_number() ? value.get<double>() : NAN;
}

// The whole browser's CPU time per frame while the page runs as it is,
// one frame per animation frame, for kPacedMs; NaN when no frame ran.
static double cpuMsPerFrame(BrowserPage& page, const std::string& frames, std::ofstream& log, const char* what)
{
    // Both counters are running totals, so only the differences across the sleep matter.
    double cpu0 = number(page.call({{"cmd", "cpu"}})), frames0 = number(page.eval(frames));
    long long start = nowMs();
    sleepMs(kPacedMs);
    double cpu1 = number(page.call({{"cmd", "cpu"}})), frames1 = number(page.eval(frames));
    double seconds = (nowMs() - start) / 1000.0, ran = frames1 - frames0;
    log << what << ": " << ran << " frames in " << seconds << " s, the browser used " << cpu1 - cpu0
        << " CPU s\n";
    // A NaN count fails this comparison as well as zero does. With 1.2 CPU seconds over 240 frames
    // the result is 5 ms.
    return ran > 0 ? (cpu1 - cpu0) * 1000 / ran : NAN;
}

// Tries longer holds in turn, for a page too slow to notice a short press. The next press goes out
// only after polling for the wanted screen has given up, and false means that all three holds
// failed.
static bool pressUntil(BrowserPage& page, const char* key, bool (*shows)(const Snapshot&))
{
    for (int hold : {120, 400, 1000}) {
        page.press(key, hold);
        if (pollUntil([&] { return shows(page.canvas()); }, 10000, 40)) return true;
    }
    return false;
}

// Where the whole browser's CPU is measured: a window of the desktop's
// with the game in its 800 x 600 canvas, full screen on a 1920 x 1080
// screen (the picture 1440 x 1080), and a phone held sideways at density
// 3 (the canvas 520 x 390 CSS pixels, 1560 x 1170 of the screen's). The
// bare page's canvas takes the same place in the screen's pixels.
class CpuWindow {
public:
    const char* suffix;   // of the figures' names
    int width, height;
    double scale;
    bool fullScreen;
    int cssWidth, cssHeight;   // the game's canvas there
};

const CpuWindow kCpuWindows[] = {{"", 800, 600, 1, false, 800, 600},
                                 {"_1920x1080", 1920, 1080, 1, true, 1440, 1080},
                                 {"_844x390_density3", 844, 390, 3, false, 520, 390}};

// The game played to each screen, and the bare clear before and after.
static std::map<std::string, double> pacedFrames(BrowserPage& page, const CpuWindow& w, std::ofstream& log)
{
    std::map<std::string, double> cpu;
    const std::string gameFrames = "window.glidonautTestCalls.animationFrames";
    const nlohmann::json bare = {{"cmd", "bare"}, {"width", w.width}, {"height", w.height}, {"scale", w.scale},
                                 {"cssWidth", w.cssWidth}, {"cssHeight", w.cssHeight}};
    log << "the whole browser's CPU in a window of " << w.width << " x " << w.height << " at density " << w.scale
        << (w.fullScreen ? ", full screen" : "") << ":\n";
    page.call(bare);
    double bareBefore = cpuMsPerFrame(page, "window.bareFrames", log, "bare clear");
    bool ok = page.open("index.html", {{"width", w.width}, {"height", w.height}, {"scale", w.scale}}) &&
              page.waitFor(kQuestionShown, 60000) && page.click(w.fullScreen ? "#yes" : "#no") &&
              pollUntil([&] { return looksLikeMenu(page.canvas()); }, 60000, 40);
    if (ok) {
        nlohmann::json buffer = page.eval("[canvas.width, canvas.height]");
        log << "the game's drawing buffer: " << buffer.dump() << "\n";
        cpu["menu"] = cpuMsPerFrame(page, gameFrames, log, "menu");
    }
    ok = ok && pressUntil(page, "space", looksLikeIntro) && pressUntil(page, "space", looksLikeBuild);
    if (ok) cpu["build"] = cpuMsPerFrame(page, gameFrames, log, "build");
    ok = ok && pressUntil(page, "Return", looksLikeDriving);
    if (ok) cpu["drive"] = cpuMsPerFrame(page, gameFrames, log, "drive");
    if (!ok) log << "the game could not be played to every screen: " << page.error << "\n";
    page.call(bare);
    cpu["bare"] = (bareBefore + cpuMsPerFrame(page, "window.bareFrames", log, "bare clear")) / 2;
    return cpu;
}

bool addBrowserFigures(FigureTable& table, const std::string& logPath)
{
    std::ofstream log(logPath);
    BrowserPage page;
    if (!page.start(kWebFolder, true)) {
        log << "the browser game cannot run: " << page.error << "\n";
        return false;
    }

    // Each load is a fresh tab on a fresh server log: the first frame from
    // the start of the navigation, with the question answered as soon as
    // it shows, and the whole download of that load.
    std::vector<double> firstFrames, afterAnswers;
    double download = NAN, gzipped = NAN;
    for (int i = 0; i < kPageLoads; i++) {
        bool ok = page.open("index.html") && page.waitFor(kQuestionShown, 60000);
        double answeredAt = ok ? number(page.eval("performance.now()")) : NAN;
        ok = ok && page.click("#no") && page.waitFor("window.glidonautFirstFrameMs !== undefined", 60000);
        if (!ok) {
            log << "load " << i << ": " << page.error << "\n";
            continue;
        }
        firstFrames.push_back(number(page.eval("window.glidonautFirstFrameMs")));
        afterAnswers.push_back(firstFrames.back() - answeredAt);
        nlohmann::json served = page.call({{"cmd", "served"}});
        download = gzipped = 0;
        for (const auto& file : served) {
            log << "load " << i << " fetched " << file["path"].get<std::string>() << ": " << file["bytes"]
                << " bytes, " << file["gzipBytes"] << " gzipped\n";
            download += file["bytes"].get<double>() / 1024;
            gzipped += file["gzipBytes"].get<double>() / 1024;
        }
        log << "load " << i << ": question answered at " << answeredAt << " ms, first frame at "
            << firstFrames.back() << " ms\n";
    }

    // The first frame on a dense screen (two or three device pixels to a
    // CSS pixel, the picture drawn at the screen's pixels) and in a window
    // smaller than the picture.
    struct Window {
        const char* figure;
        nlohmann::json size;
    };
    const Window windows[] = {{"web_first_frame_density2", {{"scale", 2}}},
                              {"web_first_frame_density3", {{"scale", 3}}},
                              {"web_first_frame_small_window", {{"width", 640}, {"height", 480}}}};
    std::map<std::string, std::vector<double>> windowFirstFrames;
    for (const Window& w : windows)
        for (int i = 0; i < kPageLoads; i++) {
            bool ok = page.open("index.html", w.size) && page.waitFor(kQuestionShown, 60000) && page.click("#no") &&
                      page.waitFor("window.glidonautFirstFrameMs !== undefined", 60000);
            if (!ok) {
                log << w.figure << " load " << i << ": " << page.error << "\n";
                continue;
            }
            windowFirstFrames[w.figure].push_back(number(page.eval("window.glidonautFirstFrameMs")));
            log << w.figure << " load " << i << ": first frame at " << windowFirstFrames[w.figure].back()
                << " ms\n";
        }

    bool measured = page.open("index.html?bench=1") && page.waitFor("window.glidonautBench", kBenchMs);
    nlohmann::json bench = measured ? page.eval("window.glidonautBench") : nlohmann::json();
    if (!measured) log << "the page's own benchmark: " << page.error << "\n";
    log << "the page's own benchmark: " << bench.dump() << "\n";
    std::map<std::string, std::map<std::string, double>> paced;
    for (const CpuWindow& w : kCpuWindows) paced[w.suffix] = pacedFrames(page, w, log);
    for (const std::string& problem : page.problems()) log << "on the page: " << problem << "\n";
    page.stop();

    if (bench.is_object()) {
        double bareMedian = number(bench["bare"]["medianMs"]), bareP99 = number(bench["bare"]["p99Ms"]);
        for (const char* s : kWebScreens)
            table.addRatioGoal(std::string("web_frame_median_") + s, number(bench[s]["medianMs"]), "ms",
                               bareMedian, 1.5);
        for (const char* s : kWebScreens)
            table.add(std::string("web_frame_p99_") + s, number(bench[s]["p99Ms"]), "ms", bareP99);
    }
    for (const CpuWindow& w : kCpuWindows)
        for (const char* s : kWebScreens)
            if (paced[w.suffix].count(s))
                table.addRatioGoal(std::string("web_browser_cpu_frame_") + s + w.suffix, paced[w.suffix][s], "ms",
                                   paced[w.suffix]["bare"], 1.2);
    if (!firstFrames.empty()) {
        table.addValueGoal("web_first_frame", median(firstFrames), "ms", NAN, 1000);
        table.add("web_first_frame_after_answer", median(afterAnswers), "ms", NAN);
    }
    for (const Window& w : windows)
        if (!windowFirstFrames[w.figure].empty())
            table.addValueGoal(w.figure, median(windowFirstFrames[w.figure]), "ms", NAN, 1000);
    if (!std::isnan(gzipped)) {
        table.addValueGoal("web_download_gzip", gzipped, "KiB", NAN, 600);
        table.add("web_download", download, "KiB", NAN);
    }
    return bench.is_object() && !firstFrames.empty();
}

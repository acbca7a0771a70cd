#include "browser_figures.h"

#include <cmath>
#include <fstream>
#include <vector>

#include "browser.h"
#include "stats.h"

const int kPageLoads = 5;
const int kBenchMs = 300000;   // the page to measure every screen
const char* const kWebScreens[] = {"menu", "build", "drive"};

static double number(const nlohmann::json& value)
{
    return value.is_number() ? value.get<double>() : NAN;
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

    bool measured = page.open("index.html?bench=1") && page.waitFor("window.glidonautBench", kBenchMs);
    nlohmann::json bench = measured ? page.eval("window.glidonautBench") : nlohmann::json();
    if (!measured) log << "the page's own benchmark: " << page.error << "\n";
    log << "the page's own benchmark: " << bench.dump() << "\n";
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
    if (!firstFrames.empty()) {
        table.addValueGoal("web_first_frame", median(firstFrames), "ms", NAN, 1000);
        table.add("web_first_frame_after_answer", median(afterAnswers), "ms", NAN);
    }
    if (!std::isnan(gzipped)) {
        table.addValueGoal("web_download_gzip", gzipped, "KiB", NAN, 600);
        table.add("web_download", download, "KiB", NAN);
    }
    return bench.is_object() && !firstFrames.empty();
}

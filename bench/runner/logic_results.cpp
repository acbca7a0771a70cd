/*
 * Reads a Google Benchmark report into a map of medians in microseconds. The text is patched into
 * valid JSON first, then parsed, and just the median rows are kept. An unreadable report gives an
 * empty map and a message, never an exception from the parser.
 */
#include "logic_results.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

static double toMicroseconds(double value, const std::string& unit)
{
    if (unit == "ns") return value / 1000.0;
    if (unit == "ms") return value * 1000.0;
    if (unit == "s") return value * 1.0e6;
    return value;
}

std::map<std::string, double> readLogicMedians(const std::string& path)
{
    std::map<std::string, double> medians;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Google Benchmark writes a counter that has no value (0 / 0) as a bare
    // NaN, which JSON does not have.
    static const std::regex kNoNumber(R"(:\s*-?(NaN|nan|inf|Infinity)\b)");
    std::string json = std::regex_replace(text.str(), kNoNumber, ": null");
    // With exceptions off a failed parse gives a discarded value. A missing file reads as empty
    // text and ends up there too.
    nlohmann::json report = nlohmann::json::parse(json, nullptr, false);
    if (report.is_discarded() || !report.contains("benchmarks")) {
        fprintf(stderr, "%s holds no benchmark results\n", path.c_str());
        return medians;
    }
    for (const nlohmann::json& b : report["benchmarks"]) {
        // Repetitions also yield rows such as mean and stddev. run_name lacks the aggregate's
        // suffix, so it serves as the key.
        if (b.value("aggregate_name", "") != "median") continue;
        medians[b.value("run_name", "")] =
            toMicroseconds(b.value("real_time", 0.0), b.value("time_unit", "ns"));
    }
    return medians;
}

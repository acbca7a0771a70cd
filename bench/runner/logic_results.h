#pragma once

#include <map>
#include <string>

// The medians of the logic micro-benchmarks' repetitions, in microseconds,
// by benchmark name, from Google Benchmark's JSON output.
std::map<std::string, double> readLogicMedians(const std::string& path);

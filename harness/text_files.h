#pragma once

#include <string>
#include <vector>

// Files the tests and the benchmarks read whole: the game's output, its
// pictures kept on disk, the build's lists.

// A file's whole contents, byte for byte; empty where it cannot be read.
std::string readFile(const std::string& path);
// A text's lines, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

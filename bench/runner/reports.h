#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "figures.h"
#include "frame_results.h"

// The table as JSON (summary.json), as plain text for the terminal and as
// Markdown (summary.md), and the frame times drawn as a picture.
void writeJson(const FigureTable& table, const std::string& path);
void printTable(const FigureTable& table, FILE* out, bool markdown);
// FOLDER/frame-times.dat, .gp and, through gnuplot, .png.
void plotFrameTimes(std::map<std::string, ScreenFrames>& screens, const std::string& machine,
                    const std::string& folder);

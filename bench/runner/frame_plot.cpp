/*
 * Writes the sorted frame times to a data file, then a gnuplot script that refers to it, and runs
 * gnuplot on the script. If either file cannot be opened, it returns without a picture.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "reports.h"

// Each screen's frame times in order of size, beside the bare loop's
// measured with it: the share of frames that took at most that long.
void plotFrameTimes(std::map<std::string, ScreenFrames>& screens, const std::string& machine,
                    const std::string& folder)
{
    // This order fixes the data columns: the share is column 1 and these follow as 2 to 5, which
    // the plot commands below name by number.
    const char* order[] = {"bare-menu", "menu", "build", "drive"};
    std::string dataPath = folder + "/frame-times.dat";
    FILE* data = fopen(dataPath.c_str(), "w");
    if (!data) return;
    std::vector<std::vector<double>> sorted;
    size_t rows = 0;
    for (const char* s : order) {
        // Sorting a copy leaves the caller's frames in the order they were measured. A screen that
        // is absent gains an empty entry in the map.
        sorted.push_back(screens[s].total);
        std::sort(sorted.back().begin(), sorted.back().end());
        rows = std::max(rows, sorted.back().size());
    }
    fprintf(data, "# share bare menu build drive (frame ms)\n");
    // The longest list sets the row count and shorter ones are stretched over it: with 100 frames
    // against 200 rows, row 50 reads entry 25. An empty list prints NaN, which gnuplot leaves
    // undrawn.
    for (size_t i = 0; i < rows; i++) {
        fprintf(data, "%.5f", (i + 1.0) / rows);
        for (const std::vector<double>& v : sorted)
            fprintf(data, "\t%.5f", v.empty() ? NAN : v[std::min(v.size() - 1, i * v.size() / rows)]);
        fprintf(data, "\n");
    }
    fclose(data);

    std::string scriptPath = folder + "/frame-times.gp";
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
            folder.c_str(), machine.c_str(), dataPath.c_str());
    // Closing flushes the script to disk, which must happen before gnuplot reads it.
    fclose(script);
    std::string command = "gnuplot '" + scriptPath + "'";
    if (system(command.c_str()) != 0) fprintf(stderr, "gnuplot could not draw the picture\n");
}

/*
 * Prints the figure table as aligned text or Markdown. Both row formats take the same six strings,
 * so one set of calls serves either; a new column has to go into both formats, the Markdown rule
 * and both calls.
 */
#include <cmath>
#include <string>

#include "reports.h"

static std::string formatValue(double v)
{
    if (std::isnan(v)) return "-";
    char text[32];
    // Fewer decimals for larger values: 123.456 prints as 123.5, 12.3456 as 12.346 and 0.01234 as
    // 0.0123.
    snprintf(text, sizeof text, v >= 100 ? "%.1f" : v >= 1 ? "%.3f" : "%.4f", v);
    return text;
}

void printTable(const FigureTable& table, FILE* out, bool markdown)
{
    const char* row = markdown ? "| %s | %s | %s | %s | %s | %s |\n" : "%-32s %10s %-4s %10s %7s  %s\n";
    fprintf(out, row, "figure", "value", "unit", "bare", "ratio", "goal");
    if (markdown) fprintf(out, "|---|---:|---|---:|---:|---|\n");
    for (const Figure& f : table.figures) {
        std::string ratio = std::isnan(f.bare) ? "-" : formatValue(f.ratio());
        std::string goal = f.goal.empty() ? "" : f.goal + (f.met ? ", met" : ", MISSED");
        fprintf(out, row, f.name.c_str(), formatValue(f.value).c_str(), f.unit.c_str(),
                formatValue(f.bare).c_str(), ratio.c_str(), goal.c_str());
    }
}

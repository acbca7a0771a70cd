/*
 * Writes the figures as a JSON array in table order. The keys bare and ratio appear only with a
 * bare value, goal and met only with a goal, so readers must expect them to be absent.
 */
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "reports.h"

static nlohmann::json number(double v)
{
    // JSON has no NaN; a default-constructed value is written as null.
    return std::isnan(v) ? nlohmann::json() : nlohmann::json(v);
}

void writeJson(const FigureTable& table, const std::string& path)
{
    nlohmann::json rows = nlohmann::json::array();
    for (const Figure& f : table.figures) {
        nlohmann::json row = {{"name", f.name}, {"value", number(f.value)}, {"unit", f.unit}};
        if (!std::isnan(f.bare)) {
            row["bare"] = number(f.bare);
            row["ratio"] = number(f.ratio());
        }
        if (!f.goal.empty()) {
            row["goal"] = f.goal;
            row["met"] = f.met;
        }
        rows.push_back(row);
    }
    std::ofstream(path) << rows.dump(2) << "\n";
}

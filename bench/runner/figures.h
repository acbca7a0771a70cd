#pragma once

#include <string>
#include <vector>

// One row of the benchmark table: a measured value, the bare loop's
// counterpart where there is one, and the goal it is held to.
class Figure {
public:
    std::string name;
    double value;
    std::string unit;
    double bare;          // NaN when the figure has no bare counterpart
    std::string goal;     // as printed, empty for no goal
    bool met = true;

    double ratio() const { return value / bare; }
};

class FigureTable {
public:
    std::vector<Figure> figures;

    // A figure without a goal, one held to a ratio against the bare value,
    // one held to an upper bound of its own.
    void add(const std::string& name, double value, const std::string& unit, double bare);
    void addRatioGoal(const std::string& name, double value, const std::string& unit, double bare,
                      double maxRatio);
    void addValueGoal(const std::string& name, double value, const std::string& unit,
                      double bare, double maxValue);
    bool allGoalsMet() const;
};

/*
 * Collects figures as table rows and settles each goal at the moment its row is added; the closing
 * check only reads the stored results.
 */
#include "figures.h"

#include <cmath>
#include <cstdio>

void FigureTable::add(const std::string& name, double value, const std::string& unit, double bare)
{
    figures.push_back(Figure{name, value, unit, bare, "", true});
}

void FigureTable::addRatioGoal(const std::string& name, double value, const std::string& unit,
                               double bare, double maxRatio)
{
    char goal[64];
    snprintf(goal, sizeof goal, "ratio <= %.2f", maxRatio);
    // NaN on either side compares false, so a failed measurement misses its goal. With a bare
    // value of 2 and a limit of 1.5, 3 passes and 3.1 does not.
    figures.push_back(Figure{name, value, unit, bare, goal, value / bare <= maxRatio});
}

void FigureTable::addValueGoal(const std::string& name, double value, const std::string& unit,
                               double bare, double maxValue)
{
    char goal[64];
    snprintf(goal, sizeof goal, "<= %g %s", maxValue, unit.c_str());
    figures.push_back(Figure{name, value, unit, bare, goal, value <= maxValue});
}

bool FigureTable::allGoalsMet() const
{
    for (const Figure& f : figures)
        if (!f.met) return false;
    return true;
}

/*
 * Nearest-rank percentiles, computed on a sorted copy.
 */
#include "stats.h"

#include <algorithm>
#include <cmath>

double percentile(std::vector<double> values, double p)
{
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    // Four values at 50 per cent give rank 2, the lower middle one, without averaging.
    size_t rank = (size_t)std::ceil(p / 100.0 * values.size());
    return values[std::min(values.size(), std::max<size_t>(rank, 1)) - 1];
}

double median(const std::vector<double>& values)
{
    return percentile(values, 50.0);
}

#pragma once

#include <vector>

// The value at or below which the given share (per cent) of the values
// lie, nearest-rank; NaN for no values.
double percentile(std::vector<double> values, double p);
double median(const std::vector<double>& values);

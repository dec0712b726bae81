#pragma once

#include <cmath>
#include <utility>
#include <vector>

// The least-squares slope of log(time) over log(events), from (events, time) points: 1 is linear.
inline double exponent(const std::vector<std::pair<double, double>> &points)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto &[n, t] : points) {
        const double x = std::log(n), y = std::log(t);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double k = static_cast<double>(points.size());
    return (k * sxy - sx * sy) / (k * sxx - sx * sx);
}

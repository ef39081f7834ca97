#pragma once

// Timing for the benchmarks: the median of several runs, so one noisy run does not decide.

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace velmora::bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median wall time of `runs` calls of f, in milliseconds.
template <typename F> double medianMs(F &&f, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(std::move(times));
}

} // namespace velmora::bench

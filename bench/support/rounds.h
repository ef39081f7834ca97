#pragma once

// Rounds for the benchmarks: the two sides of a comparison run by turns, round after round after
// a warm-up, so a busy spell of the machine falls on both sides alike. Each round gives one ratio;
// the median ratio and the spread of the ratios are printed, and the headline ratio goes on a
// last line of its own ("ratio: X") for scripts to read.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace velmora::bench {

constexpr int kRounds = 7;
constexpr int kWarmUps = 1;

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Wall time of one call of f, in milliseconds.
template <typename F> double timeMs(F &&f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return double(timer.nsecsElapsed()) / 1e6;
}

// What each side measured in every round, in the order of the rounds.
struct Rounds {
    std::vector<double> first;
    std::vector<double> second;

    std::vector<double> ratios() const
    {
        std::vector<double> r;
        for (size_t i = 0; i < first.size() && i < second.size(); ++i)
            r.push_back(second[i] > 0 ? first[i] / second[i] : 0.0);
        return r;
    }
    double medianRatio() const { return median(ratios()); }
};

// Runs `warmUps` unrecorded rounds, then `rounds` recorded ones; each round runs both sides, the
// one that goes first changing from round to round. Each side returns its measure (a time, a
// size).
template <typename First, typename Second>
Rounds interleave(First &&first, Second &&second, int rounds = kRounds, int warmUps = kWarmUps)
{
    Rounds result;
    for (int i = 0; i < warmUps + rounds; ++i) {
        double a = 0;
        double b = 0;
        if (i % 2 == 0) {
            a = first();
            b = second();
        } else {
            b = second();
            a = first();
        }
        if (i >= warmUps) {
            result.first.push_back(a);
            result.second.push_back(b);
        }
    }
    return result;
}

// Timed variant: each side is a callable whose wall time is the measure.
template <typename First, typename Second>
Rounds interleaveTimes(First &&first, Second &&second, int rounds = kRounds, int warmUps = kWarmUps)
{
    return interleave([&] { return timeMs(first); }, [&] { return timeMs(second); }, rounds,
                      warmUps);
}

// One line per side (its median) and one for the ratio: its median and the lowest and highest
// ratio of a round.
inline void printComparison(const char *firstLabel, const char *secondLabel, const char *unit,
                            const Rounds &rounds)
{
    const std::vector<double> ratios = rounds.ratios();
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%-52s %10.2f %s (median of %zu rounds)\n", firstLabel, median(rounds.first), unit,
                rounds.first.size());
    std::printf("%-52s %10.2f %s\n", secondLabel, median(rounds.second), unit);
    std::printf("%-52s %10.2f (spread %.2f to %.2f)\n", "median ratio", rounds.medianRatio(),
                ratios.empty() ? 0.0 : *low, ratios.empty() ? 0.0 : *high);
}

inline void printRatioLine(double ratio)
{
    std::printf("ratio: %.2f\n", ratio);
    std::fflush(stdout);
}

} // namespace velmora::bench

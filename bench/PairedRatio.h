#pragma once

// Each measured run paired with a run of its baseline right beside it, the order turning round
// from one pair to the next, so that the ratio holds while the machine's speed drifts and neither
// side always runs on what the other left in the caches. The benchmark reports the subject's
// time, and the medians of the subject's times, of the baseline's and of the pairs' ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

template <class F>
double secondsOf(F &&run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The medians of a paired run, as counters of the benchmark.
struct Pairs {
    std::vector<double> subject, baseline, ratio;

    void add(double measured, double base)
    {
        subject.push_back(measured);
        baseline.push_back(base);
        ratio.push_back(measured / base);
    }
    void report(benchmark::State &state) const
    {
        state.counters["median_ms"] = median(subject) * 1e3;
        state.counters["baseline_ms"] = median(baseline) * 1e3;
        state.counters["x_baseline"] = median(ratio);
    }
};

// Runs the subject and the baseline once each, the subject first in even pairs.
template <class Subject, class Baseline>
void runPair(Pairs &pairs, Subject &&subject, Baseline &&baseline)
{
    double measured = 0, base = 0;
    if (pairs.subject.size() % 2 == 0) {
        measured = secondsOf(subject);
        base = secondsOf(baseline);
    } else {
        base = secondsOf(baseline);
        measured = secondsOf(subject);
    }
    pairs.add(measured, base);
}

// `prepare` runs before each pair, outside the time measured.
template <class Subject, class Baseline, class Prepare>
void runPaired(benchmark::State &state, Subject &&subject, Baseline &&baseline, Prepare &&prepare)
{
    Pairs pairs;
    for (auto _ : state) {
        prepare();
        runPair(pairs, subject, baseline);
        state.SetIterationTime(pairs.subject.back());
    }
    pairs.report(state);
}

template <class Subject, class Baseline>
void runPaired(benchmark::State &state, Subject &&subject, Baseline &&baseline)
{
    runPaired(state, subject, baseline, [] {});
}

} // namespace bench

#pragma once

// Each measured run paired with a run of its baseline right beside it, so that the ratio holds
// while the machine's speed drifts; the benchmark reports the subject's time and the median of
// the pairs' ratios.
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

// `prepare` runs before each pair, outside the time measured.
template <class Subject, class Baseline, class Prepare>
void runPaired(benchmark::State &state, Subject &&subject, Baseline &&baseline, Prepare &&prepare)
{
    std::vector<double> ratios;
    for (auto _ : state) {
        prepare();
        const double measured = secondsOf(subject);
        const double base = secondsOf(baseline);
        state.SetIterationTime(measured);
        ratios.push_back(measured / base);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["x_baseline"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
}

template <class Subject, class Baseline>
void runPaired(benchmark::State &state, Subject &&subject, Baseline &&baseline)
{
    runPaired(state, subject, baseline, [] {});
}

} // namespace bench

#pragma once

// The main of a benchmark that drives a program's forms: the runtime on the offscreen platform
// (unless the caller chose another), then every benchmark of the program.
#include "forms/hosting/Application.h"

#include <benchmark/benchmark.h>

namespace bench {

inline int runOnRuntime(int argc, char **argv, const QString &title)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application runtime(argc, argv, title);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

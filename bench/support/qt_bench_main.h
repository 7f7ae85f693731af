// The entry point of a benchmark program that needs Qt: one QApplication on the offscreen platform (unless the
// run chose one), then every registered benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

inline int RunQtBenchmarks(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The benchmarks' own entry: Google Benchmark's run, then the figures that
// stand against a goal, each with its verdict.
#include <benchmark/benchmark.h>

#include "bench/goals.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintGoalFigures();
    return 0;
}

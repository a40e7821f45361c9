// The start-up the benchmarks share: the kit on the headless backend with the
// fonts and input a run has, and for the world benchmarks the sample world's
// vocabulary and master data on top.
#pragma once

#include <benchmark/benchmark.h>

// Starts the kit on the headless backend in the game folder, rasterising on
// or off, with the shared fonts, the input tables and the program's wiring.
// False, the benchmark skipped, when the kit does not start.
bool StartBenchKit(benchmark::State& state, const char* folder, bool rasterising);

// Starts the kit in the sample world with rasterising off, so figures are
// the rules and not pixels, and loads the vocabulary and the master data.
// requiredFile, under the world, shows the world is built; without it (or a
// kit) the benchmark is skipped and the answer is false.
bool OpenSampleWorld(benchmark::State& state, const char* requiredFile);

// Rasterising on, full screen (the game's own cursor), black transparent,
// with the interface sheet and the window pictures a scene frame draws.
void StartSceneRasterising();

// Wall-clock milliseconds, for the figures a benchmark reports itself. Not
// <chrono>: it does not build under the game's text flags (see
// TORVANE_TEXT_FLAGS in the top CMakeLists.txt).
double BenchNowMs();

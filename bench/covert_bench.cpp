// The questions the computer's covert turn asks of every person in play of
// the sample world's busiest scenario (3): how loyal he is, and what an
// agent's attempt to turn him would score. Goal: under 2 ms for the whole pass.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_world.h"
#include "diplomacy/covert.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "world/person.h"
#include "world/scenario_loader.h"

namespace {

const int kScenario = 3;

// The agent of the first daimyo in play, standing in his castle.
int FindDaimyo() {
    for (int p = 1; p < personLimit; ++p) {
        const Person& d = persons[p];
        if (d.state == personActive && d.injury != injuryDead && d.status == statusDaimyo) return p;
    }
    return 0;
}

void BM_CovertLoyaltyPass(benchmark::State& state) {
    if (!OpenSampleWorld(state, "sdata/sdata3/sdata00.dat")) return;
    KitSrand(1);
    if (LoadScenario(kScenario) != 0) {
        state.SkipWithError("scenario 3 does not load");
        ShutDownKit();
        return;
    }
    const int daimyo = FindDaimyo();
    uiState.actingPerson = daimyo;
    uiState.selectedCastle = persons[daimyo].location;
    int inPlay = 0;
    for (auto _ : state) {
        int64_t sum = 0;
        inPlay = 0;
        for (int p = 1; p < personLimit; ++p) {
            const Person& person = persons[p];
            if (person.state != personActive || person.injury == injuryDead) continue;
            ++inPlay;
            CovertOrder order{};
            order.agent = daimyo;
            order.targetPerson = p;
            order.targetCastle = person.location;
            order.ownHouse = persons[daimyo].house;
            order.cost = kCovertCostPlot;
            sum += ComputeLoyaltyScore(p);
            sum += ComputeCovertOperationScore(order, covertDefection);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel("scenario 3, " + std::to_string(inPlay) + " persons in play");
    ShutDownKit();
}
BENCHMARK(BM_CovertLoyaltyPass)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

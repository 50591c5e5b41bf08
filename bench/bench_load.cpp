// Loading a shipped level by name, headless: the first time (its files read and checked) and
// again (cached), each with the new scene's first frame (its objects set up). LEVEL199 and
// the level with the most objects are measured, and apart the engine's start with the data.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/ShippedGame.h"

namespace df::bench {
namespace {

bool LoadAndStart(Engine& engine, const std::string& level) {
    int index = engine.scenes().IndexOf(level);
    if (index < 0 || !engine.LoadSceneNow(index)) return false;
    engine.Frame(1.0f / 60);
    return true;
}

// One engine at a time: the game's class-wide instances belong to the engine that made them.
void LoadLevel(benchmark::State& state, const std::string& level, bool cached) {
    try {
        auto game = std::make_unique<ShippedGame>();
        if (!LoadAndStart(game->engine, level)) {
            state.SkipWithError(("no scene " + level).c_str());
            return;
        }
        size_t objects = game->engine.objects().size();
        for (auto _ : state) {
            if (!cached) {
                state.PauseTiming();
                game.reset();
                game = std::make_unique<ShippedGame>();  // a fresh library reads and checks the files
                state.ResumeTiming();
            }
            LoadAndStart(game->engine, level);
        }
        if (game->engine.objects().size() != objects) state.SkipWithError("the level's objects differ between loads");
        state.counters["objects"] = static_cast<double>(objects);
    } catch (const DataError& e) {
        state.SkipWithError(e.what());
    }
}

// What a level's first load does not pay: the engine's start, reading the build list and the
// designer table (the templates and clips a scene uses are read with its first load).
void BM_OpenShippedData(benchmark::State& state) {
    try {
        for (auto _ : state) {
            Engine engine(ShippedOptions());
            benchmark::DoNotOptimize(engine.scenes().count());
        }
    } catch (const DataError& e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace
}  // namespace df::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string largest;
    try {
        largest = df::bench::LevelWithMostObjects(0);
    } catch (const df::DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    std::vector<std::string> levels = {"LEVEL199"};
    if (!largest.empty() && largest != "LEVEL199") levels.push_back(largest);
    for (const std::string& level : levels)
        for (bool cached : {false, true})
            benchmark::RegisterBenchmark(("BM_LoadLevel/" + level + (cached ? "/cached" : "/first")).c_str(),
                                         [level, cached](benchmark::State& s) { df::bench::LoadLevel(s, level, cached); })
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OpenShippedData", df::bench::BM_OpenShippedData)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

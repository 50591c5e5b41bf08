// The level verifier's speed: a small run (levels 1-40, two attempts each) in this process and
// across worker processes, beside its floor: every attempt of the run played once here from
// fresh games that share one reading of the scene data, their time shared out among the workers.
// The floor is measured in each iteration before the run, so that a busy moment slows both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/ShippedGame.h"
#include "bot/FreshGame.h"
#include "bot/LevelVerifier.h"

namespace df::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLevels = 40, kAttempts = 2;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Every attempt of the run played once in this process: their seconds, one by one.
std::vector<double> AttemptSeconds(const VerifyOptions& o) {
    FreshGames games(o.dataDir);
    const std::vector<ChallengeRow> rows = ReadChallengeRows(games);
    std::vector<double> seconds;
    for (int level : o.levels)
        for (int attempt = 0; attempt < o.attempts; ++attempt) {
            const auto start = Clock::now();
            PlayAttempt(games, level, attempt, AttemptSeed(o.seed, level, attempt), LastFoodOf(rows, level), Hand{o.finger});
            seconds.push_back(Seconds(start));
        }
    return seconds;
}

void BM_VerifyRun(benchmark::State& state) {
    VerifyOptions o;
    for (int level = 1; level <= kLevels; ++level) o.levels.push_back(level);
    o.attempts = kAttempts;
    o.jobs = static_cast<int>(state.range(0));
    o.dataDir = ShippedOptions().dataDir;
    o.outDir = (std::filesystem::temp_directory_path() / "drakefeast-bench-verify").string();
    o.exe = DRAKEFEAST_EXE;
    std::vector<double> runs, floors, attempts;
    for (auto _ : state) {
        const std::vector<double> each = AttemptSeconds(o);
        double played = 0;
        for (double s : each) played += s;
        floors.push_back(played / o.jobs);
        attempts.push_back(Median(each));
        std::ostringstream table, progress;
        const auto start = Clock::now();
        VerifyLevels(o, table, progress);
        runs.push_back(Seconds(start));
        if (progress.str().find("did not report") != std::string::npos) {
            state.SkipWithError(progress.str().c_str());
            return;
        }
    }
    const double run = Median(runs), floor = Median(floors);
    state.SetLabel(std::to_string(kLevels) + " levels x " + std::to_string(kAttempts) + " attempts, jobs " +
                   std::to_string(o.jobs));
    state.counters["run_s"] = run;
    state.counters["floor_s"] = floor;
    state.counters["ratio"] = floor > 0 ? run / floor : 0;
    state.counters["attempt_ms"] = Median(attempts) * 1000;
}
BENCHMARK(BM_VerifyRun)
    ->Arg(1)
    ->Arg(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8))
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace df::bench

BENCHMARK_MAIN();

// Real play in the shipped game, headless: the time of a frame in the busiest two-dragon level
// against a bare physics floor, and the heap allocations of steady play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BareWorld.h"
#include "bench/ShippedGame.h"
#include "platform/SpriteRenderer.h"

namespace df::bench {
namespace {

using Clock = std::chrono::steady_clock;

double MedianMicroseconds(std::vector<double>& samples) {
    if (samples.empty()) return 0;
    auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// The level and a game playing it with a food in hand, or null with the reason given to `state`.
std::unique_ptr<ShippedGame> StartPlay(benchmark::State& state, std::string& level) {
    try {
        static const std::string busiest = LevelWithMostObjects(2);
        level = busiest;
        if (level.empty()) {
            state.SkipWithError("no level has two dragons");
            return nullptr;
        }
        auto game = std::make_unique<ShippedGame>();
        if (game->Load(level) && game->StartPlay()) return game;
        level = "cannot start play in " + level;
    } catch (const DataError& e) {
        level = e.what();
    }
    state.SkipWithError(level.c_str());
    return nullptr;
}

int ShownDots(const Engine& engine) {
    int n = 0;
    if (GameObject* dots = engine.FindWithTag("DOTS"))
        for (GameObject* dot : dots->children())
            if (auto* sprite = dot->GetComponent<SpriteRenderer>(); sprite && sprite->enabled) ++n;
    return n;
}

// Two dragons patrolling, a food held partway through its aim with its dots showing, and a
// points popup rising (a new one whenever the last is gone).
void BM_BusiestLevelFrame(benchmark::State& state) {
    std::string level;
    auto started = StartPlay(state, level);
    if (!started) return;
    ShippedGame& game = *started;
    Engine& engine = game.engine;
    Template popup = engine.scenes().FindTemplate("pontos3");
    GameObject* mouth = FirstMouth(engine);
    if (!popup || !mouth) {
        state.SkipWithError("no points popup template, or no dragon with a mouth");
        return;
    }
    const Vec2 aimEnd = kAimStart - Vec2{75, 60};
    game.Pointer(true, kAimStart);
    for (int i = 1; i <= 10; ++i) game.Pointer(true, kAimStart + (aimEnd - kAimStart) * (i / 10.0f));
    Shoot_Script* food = game.FoodInHand();
    if (!food || !food->mirando) {
        state.SkipWithError("the drag did not start an aim");
        return;
    }

    Ref<GameObject> rising;
    auto keepScene = [&] {
        food->tempoJogar = 20;  // the throw timer never runs out: the aim goes on
        if (!rising) rising = engine.Instantiate(popup, mouth->transform.position()).Handle();
    };
    for (int i = 0; i < 240; ++i) {  // warm up: every path taken once, every buffer grown
        keepScene();
        engine.Frame(1.0f / 60);
    }

    // Frame and floor take turns, so that a busy moment of the machine slows both alike.
    BareWorld floor(engine);
    for (int i = 0; i < 240; ++i) floor.Frame(1.0f / 60);
    std::vector<double> frames, floorFrames;
    frames.reserve(static_cast<size_t>(state.max_iterations));
    floorFrames.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        keepScene();
        auto start = Clock::now();
        engine.Frame(1.0f / 60);
        auto middle = Clock::now();
        floor.Frame(1.0f / 60);
        auto end = Clock::now();
        frames.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
        floorFrames.push_back(std::chrono::duration<double, std::micro>(end - middle).count());
    }

    double frame = MedianMicroseconds(frames), bare = MedianMicroseconds(floorFrames);
    state.SetLabel(level);
    state.counters["frame_us"] = frame;
    state.counters["floor_us"] = bare;
    state.counters["ratio"] = bare > 0 ? frame / bare : 0;
    state.counters["objects"] = static_cast<double>(engine.objects().size());
    state.counters["bodies"] = floor.bodies();
    state.counters["dots"] = ShownDots(engine);
}
BENCHMARK(BM_BusiestLevelFrame)->Iterations(12000)->Unit(benchmark::kMicrosecond);

// Throw after throw: an aim held, a lob onto the floor, the flight and the fall, the dragons
// patrolling all along. Frames that make objects (a new food) and the first frame of what they
// made are counted apart.
void BM_SteadyPlayAllocations(benchmark::State& state) {
    std::string level;
    auto started = StartPlay(state, level);
    if (!started) return;
    ShippedGame& game = *started;
    Engine& engine = game.engine;
    long steadyFrames = 0, steadyAllocations = 0, newFoodAllocations = 0;
    bool counting = false, madeObjects = false;
    auto frame = [&](bool held, Vec2 at) {
        const GameObject* last = engine.objects().back().get();
        size_t count = engine.objects().size();
        long before = allocations.load();
        game.Pointer(held, at);
        long made = allocations.load() - before;
        // A frame that made objects, and the next (their first steps), belong to the new food.
        bool madeBefore = std::exchange(madeObjects, engine.objects().size() > count || engine.objects().back().get() != last);
        if (!counting) return;
        if (madeBefore || madeObjects) {
            newFoodAllocations += made;
        } else {
            ++steadyFrames;
            steadyAllocations += made;
        }
    };
    // One throw: press, drag over ten frames, hold half a second, release, then play on until
    // the next food is in hand.
    auto cycle = [&] {
        GameManager_Script::instance->numJogadas = 100;  // the throws never run out: play goes on
        const Vec2 end = kAimStart - Vec2{150, 120};
        frame(true, kAimStart);
        for (int i = 1; i <= 10; ++i) frame(true, kAimStart + (end - kAimStart) * (i / 20.0f));
        for (int i = 0; i < 30; ++i) frame(true, kAimStart + (end - kAimStart) * 0.5f);
        frame(false, kAimStart + (end - kAimStart) * 0.5f);
        for (int i = 0; i < 60 * 6 && !game.FoodInHand(); ++i) frame(false, kAimStart);
        frame(false, kAimStart);  // the new food's first frame
    };
    for (int i = 0; i < 20; ++i) cycle();  // warm up: every buffer grown
    counting = true;
    for (auto _ : state) {
        cycle();
        if (!GameManager_Script::instance || !GameManager_Script::instance->jogoExecutando) {
            state.SkipWithError("the level ended");
            return;
        }
    }
    state.SetLabel(level);
    state.counters["allocs_per_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0;
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["allocs_per_new_food"] = static_cast<double>(newFoodAllocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyPlayAllocations)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace df::bench

BENCHMARK_MAIN();

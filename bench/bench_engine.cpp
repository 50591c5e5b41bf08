// The engine's own frame loop: a scene of 200 objects, 20 of them with bodies, stepped headless.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "platform/Behaviour.h"
#include "platform/Collider2D.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"

namespace df {
namespace {

// A little per-frame work, as a typical behaviour does.
class Spinner : public Behaviour {
public:
    void Update() override { transform().localRotation += 90 * deltaTime(); }
};
DF_COMPONENT(Spinner);

void BuildScene(Engine& engine) {
    auto& camera = engine.CreateObject("Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>();
    auto& floor = engine.CreateObject("Floor");
    floor.transform.localPosition = {0, -4.5f, 0};
    floor.AddComponent<BoxCollider2D>().size = {40, 1};
    for (int i = 0; i < 200; ++i) {
        auto& o = engine.CreateObject("Thing" + std::to_string(i));
        o.transform.localPosition = {static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) * 0.6f, 0};
        o.AddComponent<SpriteRenderer>();
        o.AddComponent<Spinner>();
        if (i % 10 == 0) {
            o.AddComponent<Rigidbody2D>();
            o.AddComponent<CircleCollider2D>().radius = 0.25f;
        }
    }
}

void BM_HeadlessFrame200Objects20Bodies(benchmark::State& state) {
    Engine engine;
    BuildScene(engine);
    for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60);  // settle, warm caches
    long before = bench::allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.Frame(1.0f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_HeadlessFrame200Objects20Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace df

BENCHMARK_MAIN();

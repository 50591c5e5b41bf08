// The engine's own frame loop: a scene of 200 objects, 20 of them with bodies, stepped headless;
// the same with bursts of particles going all the time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/AllocationCounter.h"
#include "platform/Behaviour.h"
#include "platform/Collider2D.h"
#include "platform/Particles.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"

namespace df {
namespace {

// A little per-frame work, as a typical behaviour does.
class Spinner : public Behaviour {
public:
    // Scaling by the frame time makes the turn independent of the frame rate: at 1/60 s a frame
    // adds 1.5, and 60 frames add 90.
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
        std::string name = "Thing";
        name += std::to_string(i);
        auto& o = engine.CreateObject(name);
        // Twenty columns by ten rows. The row comes from integer division before the cast, so i =
        // 47 gives column 7 and row 2, at x = -3, y = 1.2.
        o.transform.localPosition = {static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) * 0.6f, 0};
        o.AddComponent<SpriteRenderer>();
        o.AddComponent<Spinner>();
        // Every tenth object falls in column 0 or 10, so the 20 bodies form two stacks at x = -10
        // and x = 0. Rows are 0.6 apart and a circle is 0.5 across, so neighbours start without
        // touching.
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
    // Read only after the settling frames, so that building the scene and first-time buffer growth
    // stay out of the per-frame figure.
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

// A confetti burst every ten frames, a few hundred particles alive: the pool moves them and
// allocates nothing, however many come and go.
void BM_HeadlessFrameWithParticles(benchmark::State& state) {
    Engine engine;
    BuildScene(engine);
    ParticleBurst confetti;
    confetti.sprites = {Sprite("effects/confetti0.svg"), Sprite("effects/confetti1.svg"), Sprite("effects/confetti2.svg")};
    confetti.count = 90;
    confetti.life = 2.6f;
    confetti.gravity = 260;
    confetti.spin = 540;
    confetti.screen = true;
    long frames = 0;
    auto frame = [&] {
        if (frames++ % 10 == 0) engine.particles().Emit(confetti, {640, 620});
        engine.Frame(1.0f / 60);
    };
    for (int i = 0; i < 240; ++i) frame();  // settle: the pool holds its steady number
    long before = bench::allocations.load();
    long measured = 0;
    for (auto _ : state) {
        frame();
        ++measured;
    }
    state.counters["particles"] = static_cast<double>(engine.particles().live());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(measured);
}
BENCHMARK(BM_HeadlessFrameWithParticles)->Unit(benchmark::kMicrosecond);

// A data folder with one scene of 300 objects: sprites, bodies, colliders and widgets.
std::string WriteLargeScene() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "drakefeast-bench-scene";
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "assets");
    std::ofstream(dir / "assets" / "dot.svg") << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'/>";
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": [{"name": "Large", "file": "large.json"}]})";
    // Unlike the temporaries above, which close at the end of their statements, this stream stays
    // open until the function returns. The caller must therefore have the returned path before it
    // opens an engine on the folder.
    std::ofstream scene(dir / "scenes" / "large.json");
    scene << R"({"objects": [{"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]})";
    // Starts at 1 because the camera is already the first of the 300 objects; each later entry can
    // then begin with its separating comma.
    for (int i = 1; i < 300; ++i) {
        scene << ",\n{\"name\": \"Thing" << i << "\", \"position\": [" << (i % 20) << ", " << (i / 20)
              << "], \"components\": [{\"type\": \"SpriteRenderer\", \"sprite\": \"dot.svg\", \"sortingOrder\": " << i % 7 << "}";
        if (i % 10 == 0) scene << R"(, {"type": "Rigidbody2D", "mass": 2}, {"type": "CircleCollider2D", "radius": 0.3})";
        scene << "]}";
    }
    scene << "]}\n";
    return dir.string();
}

void BM_LoadScene300Objects(benchmark::State& state) {
    EngineOptions options;
    options.dataDir = WriteLargeScene();
    Engine engine(options);
    bool first = state.range(0) == 0;
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            Engine fresh(options);  // a fresh library parses and checks the file again
            state.ResumeTiming();
            fresh.LoadSceneNow(0);
            // Stops the clock before the closing brace destroys the engine, so its teardown is not
            // timed.
            state.PauseTiming();
        } else {
            engine.LoadSceneNow(0);
        }
        // Must stay outside the block above: by now the fresh engine is gone, and the timer has to
        // be running again when the iteration ends.
        if (first) state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene300Objects)->Arg(0)->Arg(1)->ArgNames({"cached"})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace df

BENCHMARK_MAIN();

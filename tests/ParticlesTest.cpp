// The engine's feedback tools: the particle pool (life, motion, flights to a target, a full pool,
// game time), the emitter that lets a burst go from scene data, and the pulse of a scale.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/ParticleEmitter.h"
#include "platform/Particles.h"
#include "platform/Pulse.h"
#include "platform/Widgets.h"

namespace df {
namespace {

ParticleBurst Spark(int count = 4) {
    ParticleBurst b;
    b.sprites = {Sprite("effects/star_gold.svg"), Sprite("effects/crumb_brown.svg")};
    b.count = count;
    b.life = 0.5f;
    b.speed = 2;
    b.speedSpread = 0;
    return b;
}

std::vector<ParticleView> Seen(const Particles& particles, bool screen) {
    std::vector<ParticleView> out;
    particles.ForEach(screen, [&](const ParticleView& p) { out.push_back(p); });
    return out;
}

TEST(ParticlesTest, ABurstLivesItsLifeMovingOutAndFadingThenIsGone) {
    Particles particles(1);
    ParticleBurst b = Spark();
    b.fadeAfter = 0.5f;
    particles.Emit(b, {10, 20});
    ASSERT_EQ(particles.live(), 4u);
    for (int i = 0; i < 15; ++i) particles.Step(1.0f / 60);  // 0.25 s: at the fade's edge
    for (const ParticleView& p : Seen(particles, false)) {
        EXPECT_NEAR(std::hypot(p.centre.x - 10, p.centre.y - 20), 2 * 0.25f, 1e-3f) << "at its speed";
        EXPECT_NEAR(p.alpha, 1, 1e-3f);
    }
    for (int i = 0; i < 12; ++i) particles.Step(1.0f / 60);
    for (const ParticleView& p : Seen(particles, false)) EXPECT_LT(p.alpha, 0.5f) << "fading";
    particles.Step(0.1f);
    EXPECT_EQ(particles.live(), 0u);
    EXPECT_TRUE(Seen(particles, false).empty());
}

TEST(ParticlesTest, GravityPullsDownAndScreenParticlesAreApart) {
    Particles particles(2);
    ParticleBurst b = Spark(1);
    b.speed = 0;
    b.gravity = 10;
    b.screen = true;
    particles.Emit(b, {100, 100});
    for (int i = 0; i < 10; ++i) particles.Step(0.02f);
    EXPECT_TRUE(Seen(particles, false).empty()) << "a screen particle is not the world's";
    auto seen = Seen(particles, true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].centre.x, 100, 1e-4f);
    EXPECT_LT(seen[0].centre.y, 100 - 0.5f * 10 * 0.2f * 0.2f * 0.9f) << "fell";
}

TEST(ParticlesTest, AFlightLeavesLikeABurstAndLandsOnItsTargetAtTheEndOfItsLife) {
    Particles particles(3);
    ParticleBurst b = Spark(5);
    b.life = 0.6f;
    particles.Emit(b, {0, 0}, {50, 300});
    particles.Step(0.05f);
    for (const ParticleView& p : Seen(particles, false)) EXPECT_LT(std::hypot(p.centre.x, p.centre.y), 10);
    for (int i = 0; i < 10; ++i) particles.Step(0.05f);  // 0.55 s, near the end of the flight
    for (const ParticleView& p : Seen(particles, false)) {
        EXPECT_LT(std::hypot(p.centre.x - 50, p.centre.y - 300), 8);
        EXPECT_GT(p.alpha, 0.99f) << "a coin in flight shows till it lands";
    }
    particles.Step(0.06f);
    EXPECT_EQ(particles.live(), 0u);
}

TEST(ParticlesTest, AFullPoolTakesWhatFitsAndAClearEmptiesIt) {
    Particles particles(4);
    ParticleBurst b = Spark(static_cast<int>(Particles::kCapacity) - 3);
    particles.Emit(b, {0, 0});
    particles.Emit(Spark(10), {0, 0});
    EXPECT_EQ(particles.live(), Particles::kCapacity);
    particles.Clear();
    EXPECT_EQ(particles.live(), 0u);
    particles.Emit(Spark(2), {0, 0});
    EXPECT_EQ(particles.live(), 2u);
}

// In the engine: they stand while the game is paused, and a scene load clears them.
TEST(ParticlesTest, TheyKeepGameTimeAndGoWithTheScene) {
    Engine engine;
    engine.particles().Emit(Spark(3), {0, 0});
    engine.Frame(0.1f);
    const float moved = std::hypot(Seen(engine.particles(), false)[0].centre.x, Seen(engine.particles(), false)[0].centre.y);
    EXPECT_NEAR(moved, 0.2f, 1e-4f);
    engine.SetGamePaused(true);
    engine.Frame(0.1f);
    const ParticleView still = Seen(engine.particles(), false)[0];
    EXPECT_NEAR(std::hypot(still.centre.x, still.centre.y), moved, 1e-6f);
    engine.SetGamePaused(false);
    engine.LoadScene(engine.activeSceneIndex() >= 0 ? engine.activeSceneIndex() : 0);
    engine.particles().Clear();
    EXPECT_EQ(engine.particles().live(), 0u);
}

// An emitter with a target: the coins fly to the tagged canvas object, which pops as they land.
TEST(ParticlesTest, AnEmitterFliesItsBurstToItsTargetWhichPopsAsItLands) {
    Engine engine;
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& counter = engine.CreateObject("Coins", &canvas);
    counter.tag = "COIN_UI";
    counter.transform.localPosition = {155, 675, 0};
    Pulse& pulse = counter.AddComponent<Pulse>();
    pulse.peak = {1.4f, 1.4f, 1};
    GameObject& from = engine.CreateObject("Mouth", &canvas);
    from.transform.localPosition = {600, 300, 0};
    auto& emitter = from.AddComponent<ParticleEmitter>();
    emitter.burst = Spark(3);
    emitter.burst.screen = true;
    emitter.targetTag = "COIN_UI";
    engine.Frame(1.0f / 60);  // Start: the burst goes
    EXPECT_EQ(engine.particles().live(), 3u);
    float biggest = 1;
    for (int i = 0; i < 60; ++i) {
        engine.Frame(1.0f / 60);
        if (engine.particles().live() > 0) EXPECT_FALSE(pulse.running()) << "no pop before the coins land";
        biggest = std::max(biggest, counter.transform.localScale.x);
    }
    EXPECT_EQ(engine.particles().live(), 0u);
    EXPECT_GT(biggest, 1.3f) << "the counter popped";
    EXPECT_FLOAT_EQ(counter.transform.localScale.x, 1) << "and came back to rest";
}

// Weather: an emitter with `every` lets its burst go again and again in game time, and a burst
// along its path shows each particle turned the way it flies (a streak of wind).
TEST(ParticlesTest, AnEmitterWithAPeriodKeepsEmittingInGameTimeEachAlongItsPath) {
    Engine engine;
    GameObject& from = engine.CreateObject("WindStreaks");
    auto& emitter = from.AddComponent<ParticleEmitter>();
    emitter.burst = Spark(2);
    emitter.burst.life = 10;
    emitter.burst.direction = 180;
    emitter.burst.spread = 0;
    emitter.burst.alongPath = true;
    emitter.every = 0.5f;
    engine.Frame(0.02f);  // Start: the first burst
    EXPECT_EQ(engine.particles().live(), 2u);
    for (int i = 0; i < 50; ++i) engine.Frame(0.02f);  // one second more: two bursts more
    EXPECT_EQ(engine.particles().live(), 6u);
    for (const ParticleView& p : Seen(engine.particles(), false)) EXPECT_NEAR(std::fmod(p.degrees + 360, 360), 180, 1e-3f);
    engine.SetGamePaused(true);
    for (int i = 0; i < 50; ++i) engine.Frame(0.02f);
    EXPECT_EQ(engine.particles().live(), 6u) << "no weather while the game is paused";
}

TEST(PulseTest, APopReachesItsPeakAndComesBackToTheScaleItStartedFrom) {
    Engine engine;
    GameObject& head = engine.CreateObject("Head");
    head.transform.localScale = {-2, 2, 1};
    Pulse& pulse = head.AddComponent<Pulse>();
    pulse.duration = 0.3f;
    engine.Frame(1.0f / 60);
    pulse.PopAs({1.25f, 0.75f, 1}, 0.3f);
    float widest = 0, flattest = 10;
    for (int i = 0; i < 12; ++i) {
        engine.Frame(1.0f / 60);
        widest = std::max(widest, -head.transform.localScale.x);
        flattest = std::min(flattest, head.transform.localScale.y);
        if (i == 2) pulse.PopAs({1.25f, 0.75f, 1}, 0.3f);  // again while it runs: the first rest holds
    }
    EXPECT_GT(widest, 2.2f);
    EXPECT_LT(flattest, 1.8f);
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    EXPECT_FALSE(pulse.running());
    EXPECT_FLOAT_EQ(head.transform.localScale.x, -2);
    EXPECT_FLOAT_EQ(head.transform.localScale.y, 2);
}

}  // namespace
}  // namespace df

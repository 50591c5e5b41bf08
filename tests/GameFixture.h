#pragma once
// The shipped game, running headless from its title scene, for tests that play it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Ui.h"
#include "platform/Rigidbody2D.h"
#include "throwing/Shoot_Script.h"

namespace df {

inline EngineOptions GameOptions(uint64_t seed = EngineOptions{}.seed) {
    EngineOptions o;
    o.dataDir = DRAKEFEAST_SOURCE_DATA;
    o.ads = "none";
    o.seed = seed;
    return o;
}

// The food waiting to be thrown (held still until a throw), or null.
inline GameObject* RestingFood(Engine& engine) {
    for (GameObject* f : engine.FindAllWithTag("FOOD"))
        if (auto* body = f->GetComponent<Rigidbody2D>(); body && body->bodyType == BodyType::Kinematic) return f;
    return nullptr;
}

// The pointer's way back from the press (canvas pixels) that throws a food of mass 1 from `food`
// through `target` after `t` seconds: the force per pixel is held for one physics step.
inline Vec2 DragFor(Engine& engine, Vec3 food, Vec3 target, float t) {
    const float g = engine.physics().gravity().y, dt = engine.fixedDeltaTime, mass = 1;
    Vec2 velocity{(target.x - food.x) / t, (target.y - food.y - 0.5f * g * t * t) / t};
    return velocity * (mass / dt) / Shoot_Script::forca;
}

// Class-wide fields outlive an engine: every test starts from their defaults.
struct GameFixture : ::testing::Test {
    GameFixture() : GameFixture(EngineOptions{}.seed) {}
    // A game of its own random numbers: the dragons' moods, the foods' places.
    explicit GameFixture(uint64_t seed) : GameFixture(GameOptions(seed)) {}
    explicit GameFixture(EngineOptions options) : engine((ResetClassWideFields(), std::move(options))) {
        engine.LoadSceneNow(0);
        Frames(1);
    }
    Engine engine;

    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    void Wait(double seconds) {
        double until = engine.time() + seconds;
        while (engine.time() < until) Frames(1);
    }
    // The load, then the first frame of the new scene.
    void Load(const std::string& scene) {
        ASSERT_TRUE(engine.LoadScene(scene));
        Frames(2);
    }
    // A finger's tap on the button of the active object tagged `tag`, as the pointer gives it:
    // up over it, down, up. False when there is none to tap.
    bool Tap(const std::string& tag) {
        GameObject* button = engine.FindWithTag(tag);
        Vec2 at;
        if (!button || !button->activeInHierarchy() || !engine.ui().ClickPointOf(*button, at)) return false;
        for (bool held : {false, true, false}) {
            engine.pointer().deviceHeld = held;
            engine.pointer().devicePosition = at;
            Frames(1);
        }
        return true;
    }
    // A level that teaches something opens with its hint over the challenge panel: tapped away.
    void TapAwayHint() { Tap("BTN_DICA"); }
};

}  // namespace df

#pragma once
// The shipped game, running headless from its title scene, for tests that play it.
#include <gtest/gtest.h>

#include <string>

#include "bot/FreshGame.h"
#include "flight/FoodMorte_Script.h"
#include "flight/SegueFood_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Engine.h"
#include "throwing/Shoot_Script.h"

namespace df {

inline EngineOptions GameOptions() {
    EngineOptions o;
    o.dataDir = DRAKEFEAST_SOURCE_DATA;
    o.ads = "none";
    return o;
}

// Class-wide flags outlive an engine: every test starts from their defaults.
struct GameFixture : ::testing::Test {
    GameFixture() : engine((ResetClassWideFlags(), GameOptions())) {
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
};

}  // namespace df

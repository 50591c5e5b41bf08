#pragma once
// The shipped game driven headless the way a finger does it, for benchmarks of real play.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "flow/GameManager_Script.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Rigidbody2D.h"
#include "platform/SceneData.h"
#include "platform/Ui.h"
#include "throwing/Shoot_Script.h"

namespace df::bench {

// The source tree's data, or the folder named by DRAKEFEAST_BENCH_DATA.
inline EngineOptions ShippedOptions() {
    EngineOptions o;
    const char* data = std::getenv("DRAKEFEAST_BENCH_DATA");
    o.dataDir = data && *data ? data : DRAKEFEAST_SOURCE_DATA;
    o.ads = "none";
    return o;
}


inline int CountDragons(const Engine& engine) {
    int n = 0;
    for (const auto& o : engine.objects())
        for (const auto& c : o->components())
            if (std::string_view(c->type().name).starts_with("DragonAnimation")) ++n;
    return n;
}

// The mouth of the first dragon in the scene, or null.
inline GameObject* FirstMouth(const Engine& engine) {
    for (const auto& o : engine.objects())
        for (const auto& c : o->components())
            if (std::string_view(c->type().name).starts_with("DragonAnimation"))
                if (GameObject* mouth = o->FindChild("Mouth")) return mouth;
    return nullptr;
}

struct ShippedGame {
    // From the title scene, as the game starts: it makes the managers that live across loads.
    ShippedGame() : engine((ResetClassWideFields(), ShippedOptions())) {
        engine.LoadSceneNow(0);
        Frames(1);
    }
    Engine engine;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    // The load, then the new scene's first frame.
    bool Load(std::string_view scene) {
        if (!engine.LoadScene(scene)) return false;
        Frames(2);
        return true;
    }
    void Pointer(bool held, Vec2 at) {
        engine.pointer().deviceHeld = held;
        engine.pointer().devicePosition = at;
        engine.Frame(1.0f / 60);
    }
    bool Click(const char* tagOrName) {
        GameObject* o = engine.FindWithTag(tagOrName);
        if (!o) o = engine.Find(tagOrName);
        Vec2 at;
        if (!o || !engine.ui().ClickPointOf(*o, at)) return false;
        Pointer(true, at);
        Pointer(false, at);
        return true;
    }
    // The food waiting to be thrown (kinematic until launched).
    Shoot_Script* FoodInHand() const {
        for (GameObject* f : engine.FindAllWithTag("FOOD"))
            if (auto* body = f->GetComponent<Rigidbody2D>(); body && body->bodyType == BodyType::Kinematic)
                if (auto* shoot = f->GetComponent<Shoot_Script>(); shoot && !shoot->tiro) return shoot;
        return nullptr;
    }
    // Confirms the level's panel and waits out the countdown until a food is in hand.
    bool StartPlay() {
        if (!Click("BTN_ENTENDI")) return false;
        for (int i = 0; i < 60 * 10; ++i) {
            if (GameManager_Script::instance && GameManager_Script::instance->jogoExecutando && FoodInHand())
                return true;
            Frames(1);
        }
        return false;
    }
};

// Open sky in every level: no collider under it, so a press there aims.
inline constexpr Vec2 kAimStart{400, 420};

// The level with at least `dragons` dragons and the most objects after its first frame (the
// first of equals), or "".
inline std::string LevelWithMostObjects(int dragons) {
    ShippedGame game;
    std::string best;
    size_t most = 0;
    for (int i = 0; i < game.engine.scenes().count(); ++i) {
        const std::string& name = game.engine.scenes().NameOf(i);
        if (!name.starts_with("LEVEL")) continue;
        try {
            game.engine.LoadSceneNow(i);
        } catch (const DataError& e) {
            std::fprintf(stderr, "%s: %s (left out)\n", name.c_str(), e.what());
            continue;
        }
        game.Frames(1);
        if (CountDragons(game.engine) >= dragons && game.engine.objects().size() > most) {
            most = game.engine.objects().size();
            best = name;
        }
    }
    return best;
}

}  // namespace df::bench

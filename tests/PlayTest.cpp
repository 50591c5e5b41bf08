// A level played to the end through the pointer alone, the way a player's finger does it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flow/GameManager_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Rigidbody2D.h"
#include "platform/Store.h"
#include "platform/Ui.h"

namespace df {
namespace {

struct PlayTest : ::testing::Test {
    PlayTest() : engine(Options()) {
        UiManager_Script::varEstouLoja = false;
        engine.LoadSceneNow(0);
        Frames(1);
    }
    static EngineOptions Options() {
        EngineOptions o;
        o.dataDir = DRAKEFEAST_SOURCE_DATA;
        o.ads = "none";
        return o;
    }
    Engine engine;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    void Pointer(bool held, Vec2 at) {
        engine.pointer().deviceHeld = held;
        engine.pointer().devicePosition = at;
        Frames(1);
    }
    void Click(const char* tag) {
        Vec2 at;
        ASSERT_TRUE(engine.ui().ClickPointOf(*engine.FindWithTag(tag), at));
        Pointer(true, at);
        Pointer(false, at);
    }
    GameObject* RestingFood() {
        for (GameObject* f : engine.FindAllWithTag("FOOD"))
            if (auto* body = f->GetComponent<Rigidbody2D>(); body && body->bodyType == BodyType::Kinematic) return f;
        return nullptr;
    }
    // The drag that throws the food at `food` through `target` after `t` seconds of flight.
    void ThrowAt(Vec3 food, Vec3 target, float t) {
        const float g = engine.physics().gravity().y, dt = engine.fixedDeltaTime, forca = 2, mass = 1;
        Vec2 velocity{(target.x - food.x) / t, (target.y - food.y - 0.5f * g * t * t) / t};
        Vec2 force = velocity * (mass / dt);
        Vec2 start{400, 420};  // open sky: no collider under it
        Vec2 end = start - force / forca;
        Pointer(true, start);
        for (int i = 1; i <= 10; ++i) Pointer(true, start + (end - start) * (i / 10.0f));
        Pointer(false, end);
    }
};

TEST_F(PlayTest, LevelOneIsWonByThrowingIntoTheOpenMouth) {
    engine.LoadScene("LEVEL1");
    Frames(2);
    Click("BTN_ENTENDI");
    for (int i = 0; i < 220; ++i) Frames(1);  // the countdown
    auto& game = *GameManager_Script::instance;
    ASSERT_TRUE(game.jogoExecutando);
    GameObject* dragon = engine.Find("Dragon1");
    ASSERT_NE(dragon, nullptr);
    GameObject* mouth = dragon->FindChild("Mouth");
    ASSERT_NE(mouth, nullptr);
    auto* anim = dragon->GetComponent<Animator>();
    const float flight = 0.7f;
    for (int frames = 0; frames < 60 * 90 && game.jogoExecutando; ++frames) {
        GameObject* food = RestingFood();
        bool open = anim && anim->currentState().find("Aberto") != std::string::npos;
        if (!food || !open) {
            Frames(1);
            continue;
        }
        // Lead the mouth by its current motion, as a player would.
        Vec3 before = mouth->transform.position();
        Frames(1);
        Vec3 now = mouth->transform.position();
        Vec3 ahead = now + (now - before) * (flight * 60);
        ThrowAt(food->transform.position(), ahead, flight);
    }
    EXPECT_FALSE(game.jogoExecutando);
    for (int i = 0; i < 90; ++i) Frames(1);
    EXPECT_EQ(UiManager_Script::instance->txtWL->text, "YOU WIN - GO NEXT");
    EXPECT_EQ(engine.store().Get("LEVEL2"), 1);
    EXPECT_GE(engine.store().Get("LEVEL1estrelas"), 2);
}

}  // namespace
}  // namespace df

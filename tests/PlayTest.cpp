// A level played to the end through the pointer alone, the way a player's finger does it.
#include <gtest/gtest.h>

#include "tests/GameFixture.h"

#include <cmath>
#include <string>

#include "flow/GameManager_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/Dump.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Rigidbody2D.h"
#include "platform/Store.h"
#include "platform/Ui.h"

namespace df {
namespace {

struct PlayTest : GameFixture {
    void Pointer(bool held, Vec2 at) {
        engine.pointer().deviceHeld = held;
        engine.pointer().devicePosition = at;
        Frames(1);
    }
    // Presses and releases on a widget found by tag or by name.
    void Click(const char* tagOrName) {
        GameObject* o = engine.FindWithTag(tagOrName);
        if (!o) o = engine.Find(tagOrName);
        ASSERT_NE(o, nullptr) << tagOrName;
        Vec2 at;
        ASSERT_TRUE(engine.ui().ClickPointOf(*o, at));
        Pointer(true, at);
        Pointer(false, at);
    }
    // The drag that throws the food at `food` through `target` after `t` seconds of flight.
    void ThrowAt(Vec3 food, Vec3 target, float t) {
        Vec2 start{400, 420};  // open sky: no collider under it
        Vec2 end = start - DragFor(engine, food, target, t);
        Pointer(true, start);
        for (int i = 1; i <= 10; ++i) Pointer(true, start + (end - start) * (i / 10.0f));
        Pointer(false, end);
    }

    // Confirms the panel, waits for the countdown, then throws at the open mouth until the end.
    void PlayToTheEnd() {
        Click("BTN_ENTENDI");
        Frames(220);
        auto& game = *GameManager_Script::instance;
        ASSERT_TRUE(game.jogoExecutando);
        GameObject* dragon = engine.Find("Dragon1");
        ASSERT_NE(dragon, nullptr);
        GameObject* mouth = dragon->FindChild("Mouth");
        ASSERT_NE(mouth, nullptr);
        auto* anim = dragon->GetComponent<Animator>();
        const float flight = 0.7f;
        for (int frames = 0; frames < 60 * 90 && game.jogoExecutando; ++frames) {
            GameObject* food = RestingFood(engine);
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
        Frames(90);  // the end panel
    }
};

TEST_F(PlayTest, LevelOneIsWonByThrowingIntoTheOpenMouth) {
    engine.LoadScene("LEVEL1");
    Frames(2);
    PlayToTheEnd();
    EXPECT_EQ(UiManager_Script::instance->txtWL->text, "YOU WIN - GO NEXT");
    EXPECT_EQ(engine.store().Get("LEVEL2"), 1);
    EXPECT_GE(engine.store().Get("LEVEL1estrelas"), 2);
}

// The food in flight and the camera that follows it move on every drawn frame: the physics steps
// at 50 Hz, the frames come at 60 Hz, and what is drawn lies between the last two steps.
TEST_F(PlayTest, AThrownFoodAndTheFollowingCameraMoveOnEveryFrame) {
    Load("LEVEL1");
    Click("BTN_ENTENDI");
    Frames(220);
    ASSERT_TRUE(GameManager_Script::instance->jogoExecutando);
    GameObject* food = RestingFood(engine);
    ASSERT_NE(food, nullptr);
    ThrowAt(food->transform.position(), {5, 3, 0}, 1.0f);  // far to the right: the camera goes along
    GameObject* camera = engine.Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    const Ref<GameObject> thrown = food->Handle();
    auto drawnAt = [&] {
        const nlohmann::json dump = Dump(engine);
        for (const auto& o : dump["objects"])
            if (o["name"] == food->name) return Vec2{o["position"][0].get<float>(), o["position"][1].get<float>()};
        ADD_FAILURE() << "no " << food->name << " in the dump";
        return Vec2{};
    };
    Vec2 before = drawnAt();
    float cameraBefore = camera->transform.position().x;
    int followed = 0;
    for (int frame = 0; frame < 40 && thrown; ++frame) {
        Frames(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        Vec2 now = drawnAt();
        EXPECT_EQ(now, food->transform.position().xy());
        EXPECT_NE(now, before);
        float cameraNow = camera->transform.position().x;
        if (now.x > 0.05f && now.x < 6) {  // between the camera's bounds in this level
            EXPECT_NE(cameraNow, cameraBefore);
            ++followed;
        }
        before = now;
        cameraBefore = cameraNow;
    }
    EXPECT_GE(followed, 6);
}

// Title, first level won, map with its stars, the shop, a purchase with the coins earned, and the
// bought food chosen and thrown in the next level: every step a click or a drag.
TEST_F(PlayTest, TheWholeLoopThroughThePointer) {
    Frames(60 * 7);  // the loading overlay
    Click("Play");    // a first start goes straight to the first level
    Frames(2);
    ASSERT_EQ(engine.activeSceneName(), "LEVEL1");
    PlayToTheEnd();
    ASSERT_EQ(engine.store().Get("LEVEL2"), 1);
    int32_t coins = engine.store().Get("MOEDAS");
    ASSERT_GE(coins, 5);
    Click("BTN_AVANCAR");
    Frames(2);
    ASSERT_EQ(engine.activeSceneName(), "LEVEL2");
    engine.LoadScene("Menu_Fases");  // as the end panel's map button does
    Frames(2);
    Click("Shop");
    Frames(2);
    ASSERT_EQ(engine.activeSceneName(), "Loja");
    Click("BTN_COMPRA1");
    EXPECT_EQ(engine.store().Get("MOEDAS"), coins - 5);
    EXPECT_EQ(engine.store().Get("Bola1"), 1);
    Click("Back");
    Frames(2);
    ASSERT_EQ(engine.activeSceneName(), "Menu_Fases");
    engine.LoadScene("LEVEL2");
    Frames(2);
    Click("BTN_ENTENDI");
    Frames(220);
    Click("BTN_BAIXO");  // the selector: food 1 comes next
    EXPECT_EQ(UiManager_Script::instance->aux, 1);
    // The food in hand was made before the choice; once it is thrown the next one is food 1.
    GameObject* first = RestingFood(engine);
    ASSERT_NE(first, nullptr);
    ThrowAt(first->transform.position(), first->transform.position() + Vec3{0.5f, 0, 0}, 0.5f);
    Frames(60 * 3);
    GameObject* next = RestingFood(engine);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name, "Food1(Clone)");
}

}  // namespace
}  // namespace df

// A level played to the end through the pointer alone, the way a player's finger does it.
#include <gtest/gtest.h>

#include "tests/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bot/Flight.h"
#include "flow/GameManager_Script.h"
#include "interface/ControllerTutorial_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/Dump.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Rigidbody2D.h"
#include "platform/Store.h"
#include "platform/Ui.h"

namespace df {
namespace {

struct PlayTest : GameFixture {
    using GameFixture::GameFixture;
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

// ---- the tutorial's throw, copied by a player ----

// The tutorial hand's gesture as its scene data draws it: where it presses and where it lets go
// (canvas pixels), and how long it drags from one to the other.
struct HandPath {
    Vec2 press, end;
    float seconds = 0;
};

struct TutorialThrowTest : PlayTest, ::testing::WithParamInterface<uint64_t> {
    TutorialThrowTest() : PlayTest(GetParam()) {}

    ControllerTutorial_Script* Hint() {
        GameObject* hint = engine.Find("Tutorial");
        return hint ? hint->GetComponent<ControllerTutorial_Script>() : nullptr;
    }

    // The hand's point (the hint's Mao object) plus the keys of the position its clip animates.
    void ReadHand(HandPath& out) {
        ControllerTutorial_Script* hint = Hint();
        ASSERT_TRUE(hint && hint->maoTutorial) << "level 1 shows the tutorial's hand";
        GameObject* mao = hint->maoTutorial.get();
        GameObject* hand = mao->FindChild("Hand");
        ASSERT_NE(hand, nullptr);
        auto* animator = hand->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        const AnimationClip* clip = nullptr;
        for (const AnimatorState& state : animator->states)
            if (state.name == animator->defaultState) clip = state.clip.get();
        ASSERT_NE(clip, nullptr);
        const AnimationTrack* track = nullptr;
        for (const AnimationTrack& t : clip->tracks)
            if (t.path.empty() && t.property == "position") track = &t;
        ASSERT_TRUE(track && !track->keys.empty());
        // The press is the first key; the release the key farthest from it, reached from the last
        // key still at the press.
        const std::vector<Keyframe>& keys = track->keys;
        const Vec2 pressed = keys.front().vector.xy();
        size_t far = 0;
        for (size_t i = 1; i < keys.size(); ++i)
            if ((keys[i].vector.xy() - pressed).Length() > (keys[far].vector.xy() - pressed).Length()) far = i;
        size_t from = 0;
        for (size_t i = 0; i < far; ++i)
            if ((keys[i].vector.xy() - pressed).Length() < 0.5f) from = i;
        const Vec2 point = mao->transform.position().xy();
        out.press = point + pressed;
        out.end = point + keys[far].vector.xy();
        out.seconds = keys[far].time - keys[from].time;
    }

    // Press, drag in a straight line over `seconds`, let go: a finger copying the hand.
    void Drag(const HandPath& path) {
        Pointer(true, path.press);
        Pointer(true, path.press);
        const int frames = std::max(1, static_cast<int>(std::lround(path.seconds * 60)));
        for (int i = 1; i <= frames; ++i)
            Pointer(true, path.press + (path.end - path.press) * (static_cast<float>(i) / static_cast<float>(frames)));
        Pointer(false, path.end);
    }
};

constexpr float kAboveTheGround = 140;  // canvas pixels: the floor and its grass reach about 120
constexpr float kFingertip = 20;        // canvas pixels around a release that the finger covers
constexpr float kThumbsDrag = 250;      // canvas pixels: a drag a thumb makes without strain

// The hint shows the throw that feeds the first dragon: copied as play begins (press where the
// hand presses, drag to where it lets go, let go), it is caught by the dragon standing at its first
// patrol point with its mouth open, as these games begin. The seeds are such games.
TEST_P(TutorialThrowTest, TheHandsDragCopiedAsPlayBeginsIsCaught) {
    Load("LEVEL1");
    HandPath hand;
    ASSERT_NO_FATAL_FAILURE(ReadHand(hand));
    Camera* camera = engine.mainCamera();
    ASSERT_NE(camera, nullptr);
    GameObject* food = RestingFood(engine);
    ASSERT_NE(food, nullptr);
    const Vec3 foodAt = food->transform.position();
    const Vec2 foodOnScreen = camera->WorldToScreenPoint(foodAt);
    const float radius = food->GetComponent<CircleCollider2D>()->radius;
    const float radiusOnScreen = camera->WorldToScreenPoint(foodAt + Vec3{radius, 0, 0}).x - foodOnScreen.x;
    EXPECT_LE((hand.press - foodOnScreen).Length(), radiusOnScreen)
        << "the hand presses on the food: " << hand.press.x << ", " << hand.press.y;
    EXPECT_GE(hand.seconds, 0.3f);
    EXPECT_LE(hand.seconds, 0.8f);
    EXPECT_LE((hand.end - hand.press).Length(), kThumbsDrag);

    // The hint's dots lie on the flight that drag gives.
    auto* shoot = food->GetComponent<Shoot_Script>();
    auto* body = food->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(shoot && body);
    const Flight flight{foodAt.xy(), engine.physics().gravity(), engine.fixedDeltaTime};
    const Vec2 launch = (hand.press - hand.end) * (shoot->forca * engine.fixedDeltaTime / body->mass);
    GameObject* dots = Hint()->bolinhasTutorial.get();
    ASSERT_TRUE(dots && !dots->children().empty());
    for (GameObject* dot : dots->children()) {
        const Vec2 at = camera->ScreenToWorldPoint(dot->transform.position().xy()).xy();
        float nearest = 1e9f;
        for (int n = 0; n <= 150; ++n) nearest = std::min(nearest, (flight.At(launch, n) - at).Length());
        EXPECT_LT(nearest, 0.15f) << dot->name << " is off the flight";
    }

    Click("BTN_ENTENDI");
    auto& game = *GameManager_Script::instance;
    for (int i = 0; i < 60 * 10 && !game.jogoExecutando; ++i) Frames(1);
    ASSERT_TRUE(game.jogoExecutando);

    // Where the hand lets go, a release throws: no restricted area and no floor under the finger.
    auto clear = [&](Vec2 at) {
        EXPECT_FALSE(engine.physics().OverlapPoint(camera->ScreenToWorldPoint(at).xy()))
            << "a collider under the release, at " << at.x << ", " << at.y;
    };
    clear(hand.end);
    for (int i = 0; i < 16; ++i) {
        const float turn = static_cast<float>(i) * 3.14159265f / 8;
        clear(hand.end + Vec2{std::cos(turn), std::sin(turn)} * kFingertip);
    }
    EXPECT_GE(hand.end.y, kAboveTheGround) << "the release is clear of the ground";

    GameObject* dragon = engine.Find("Dragon1");
    ASSERT_NE(dragon, nullptr);
    auto* mood = dragon->GetComponent<Animator>();
    ASSERT_NE(mood, nullptr);
    const int32_t needed = game.desafioNum1;
    Drag(hand);
    ASSERT_EQ(mood->currentState(), "Idle_Aberto") << "this seed's game begins otherwise now: choose another";
    for (int i = 0; i < 60 * 3 && game.desafioNum1 == needed; ++i) Frames(1);
    EXPECT_EQ(game.desafioNum1, needed - 1) << "the food was not caught";
}

INSTANTIATE_TEST_SUITE_P(Seeds, TutorialThrowTest, ::testing::Values(3, 8, 9, 20, 21));

}  // namespace
}  // namespace df

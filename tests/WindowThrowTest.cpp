// A throw through the real window's mouse and touch events: pulled from the middle of level 1 and
// let go over the level's controls (the food selector's column, Pause, Shop), beside them, or
// outside the window, every drag throws as it lifts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "flow/GameManager_Script.h"
#include "platform/Input.h"
#include "platform/Rigidbody2D.h"
#include "platform/Ui.h"
#include "platform/backend/WindowBackend.h"
#include "tests/GameFixture.h"
#include "throwing/Shoot_Script.h"

namespace df {
namespace {

// Mouse motion the test pushes carries this; the X server's own mouse is not the test's.
constexpr Uint32 kPushedMouse = 0x7e57;

int OnlyTheTestsMouse(void*, SDL_Event* e) { return e->type != SDL_MOUSEMOTION || e->motion.which == kPushedMouse; }

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// The window is the canvas's size: a canvas point is a window pixel, y turned over.
void Mouse(Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(at.x), y = static_cast<int>(kCanvasHeight - at.y);
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = kPushedMouse;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    Push(e);
}

void Finger(Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 1;
    e.tfinger.x = at.x / kCanvasWidth;
    e.tfinger.y = 1 - at.y / kCanvasHeight;
    Push(e);
}

struct WindowThrowTest : GameFixture {
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        std::string error;
        auto made = WindowBackend::Create(engine, error);
        ASSERT_TRUE(made) << error;
        window = made.get();
        engine.SetBackend(std::move(made));
        SDL_SetEventFilter(OnlyTheTestsMouse, nullptr);
    }
    void TearDown() override { SDL_SetEventFilter(nullptr, nullptr); }

    // A frame as the window runs it: its events, then the frame.
    void WindowFrame() {
        window->BeginFrame(engine, engine.pointer());
        engine.Frame(1.0f / 60);
    }
    // Level 1 in play, its first food resting.
    void StartLevel() {
        Load("LEVEL1");
        Vec2 ok;
        ASSERT_TRUE(engine.ui().ClickPointOf(*engine.FindWithTag("BTN_ENTENDI"), ok));
        for (bool held : {true, false}) {
            engine.pointer().deviceHeld = held;
            engine.pointer().devicePosition = ok;
            Frames(1);
        }
        Frames(40, 0.1f);  // the countdown in few frames
        ASSERT_TRUE(GameManager_Script::instance->jogoExecutando);
    }

    WindowBackend* window = nullptr;
};

TEST_F(WindowThrowTest, EveryDragThrowsWhereverItLifts) {
    struct Case {
        Vec2 lift;
        const char* over;
    };
    const Case cases[] = {
        {{25, 222}, "the selector"}, {{60, 210}, "the selector"}, {{100, 222}, "the selector"},
        {{60, 135}, "the selector"}, {{60, 60}, "the selector"},  {{1049, 52}, "Pause"},
        {{1190, 50}, "Shop"},        {{120, 120}, "open ground"}, {{200, 100}, "open ground"},
        {{-40, 200}, "left of the window"}, {{300, -30}, "below the window"},
    };
    const Vec2 press{500, 300};
    for (bool touch : {false, true}) {
        for (const Case& c : cases) {
            if (touch && (c.lift.x < 0 || c.lift.y < 0)) continue;  // a finger lifts on the screen
            SCOPED_TRACE(testing::Message() << (touch ? "finger" : "mouse") << " lifted at " << c.lift.x << ","
                                            << c.lift.y << " (" << c.over << ")");
            StartLevel();
            GameObject* resting = RestingFood(engine);
            ASSERT_NE(resting, nullptr);
            Shoot_Script& food = *resting->GetComponent<Shoot_Script>();
            const auto input = touch ? Finger : Mouse;
            input(touch ? SDL_FINGERDOWN : SDL_MOUSEBUTTONDOWN, press);
            WindowFrame();
            WindowFrame();
            ASSERT_TRUE(food.mirando);
            for (int i = 1; i <= 4; ++i) {
                input(touch ? SDL_FINGERMOTION : SDL_MOUSEMOTION, press + (c.lift - press) * (i / 4.0f));
                WindowFrame();
            }
            input(touch ? SDL_FINGERUP : SDL_MOUSEBUTTONUP, c.lift);
            for (int i = 0; i < 3; ++i) WindowFrame();
            EXPECT_TRUE(food.tiro);
            EXPECT_FALSE(food.mirando);
            EXPECT_EQ(food.myRBody->bodyType, BodyType::Dynamic);
            EXPECT_FALSE(engine.gamePaused());
            EXPECT_EQ(engine.activeSceneName(), "LEVEL1");
        }
    }
}

}  // namespace
}  // namespace df

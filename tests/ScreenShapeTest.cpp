// Screens of other shapes than 16:9, drawn headless: from 16:9 to 21:9 what is drawn reaches the
// screen's edges (the world beside the canvas, backdrops behind the menus), the widgets anchored
// to a side keep to the screen's corners and are clicked where they are drawn, and the rules see
// the same 1280x720 canvas, so a level plays out the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bot/Autoplay.h"
#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Dump.h"
#include "platform/Particles.h"
#include "platform/Screen.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "throwing/Shoot_Script.h"
#include "flow/GameManager_Script.h"
#include "tests/GameFixture.h"
#include "sound/AudioManager_Script.h"
#include "tests/Picture.h"

namespace df {
namespace {

TEST(ScreenTest, TheMarginsGrowWithTheShapeFrom16By9To21By9) {
    struct Case {
        float w, h, margin;
    };
    const Case cases[] = {
        {1280, 720, 0},     {2560, 1440, 0},   // 16:9, any size
        {1000, 800, 0},     {640, 480, 0},     // narrower: bars above and below, no margin
        {844, 390, 139},    {1688, 780, 139},  // a phone of 19.5:9, in css or device pixels
        {2520, 1080, 200},  {1680, 720, 200},  // 21:9
        {3440, 1000, 200},                     // wider still: bars at the sides
        {0, 0, 0},          {100, 0, 0},       // no screen at all
    };
    for (const Case& c : cases) {
        const Screen screen = Screen::OfShape(c.w, c.h);
        EXPECT_EQ(screen.margin, c.margin) << c.w << "x" << c.h;
        EXPECT_EQ(screen.left(), -c.margin);
        EXPECT_EQ(screen.right(), kCanvasWidth + c.margin);
    }
}

EngineOptions OnScreen(int w, int h) {
    EngineOptions o = GameOptions();
    o.screenWidth = w;
    o.screenHeight = h;
    return o;
}

// The phone of 19.5:9, in its device pixels.
struct PhoneScreenTest : GameFixture {
    PhoneScreenTest() : GameFixture(OnScreen(1688, 780)) {}
    void TearDown() override {
        for (const std::string& path : shots_) std::remove(path.c_str());
    }
    std::string Shot() {
        std::string path = testing::TempDir() + "drakefeast-screen-" + std::to_string(getpid()) + "-" +
                           std::to_string(shots_.size()) + ".png";
        shots_.push_back(path);
        EXPECT_TRUE(engine.backend().Screenshot(engine, path));
        return path;
    }
    std::vector<std::string> shots_;
};

bool NearlyBlack(Rgb c) { return c.r + c.g + c.b < 40; }
bool Same(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }

TEST_F(PhoneScreenTest, EveryScreenIsDrawnOutToItsEdges) {
    const float margin = engine.screen().margin;
    ASSERT_EQ(margin, 139);
    // The menus, and the first level of each world (each draws its own backdrop).
    std::vector<std::string> scenes = {"Title", "Menu_Fases", "Loja"};
    for (int level = 1; level <= 199; level += 20) scenes.push_back("LEVEL" + std::to_string(level));
    for (const std::string& scene : scenes) {
        Load(scene);
        Wait(0.5);
        Picture shot(Shot());
        ASSERT_TRUE(shot.loaded()) << scene;
        EXPECT_NEAR(shot.width(), 1688, 1) << scene << ": the picture is the screen";
        const Camera* camera = engine.mainCamera();
        ASSERT_NE(camera, nullptr) << scene;
        const Color bg = camera->backgroundColor;
        const Rgb plain{static_cast<int>(bg.r * 255 + 0.5f), static_cast<int>(bg.g * 255 + 0.5f),
                        static_cast<int>(bg.b * 255 + 0.5f)};
        int black = 0, bare = 0, samples = 0;
        // The outer columns of both margins, top to bottom.
        for (float x : {-margin + 1, -margin / 2, kCanvasWidth + margin / 2, kCanvasWidth + margin - 2})
            for (float y = 4; y < kCanvasHeight; y += 8) {
                const Rgb c = shot.At(x, y);
                ++samples;
                black += NearlyBlack(c);
                bare += Same(c, plain);
            }
        EXPECT_EQ(black, 0) << scene << ": black at the screen's sides (of " << samples << ")";
        EXPECT_EQ(bare, 0) << scene << ": the camera's plain colour beside the canvas, where the backdrop should be";
    }
}

// A widget's rectangle on the 16:9 screen and on this one.
struct Rects {
    Vec2 min16, max16, min, max;
};
Rects RectsOf(Engine& engine, const std::string& tag) {
    Rects r;
    GameObject* o = engine.FindWithTag(tag);
    EXPECT_NE(o, nullptr) << tag;
    if (!o) return r;
    Widget* widget = o->GetComponent<Widget>();
    const Screen wide = engine.screen();
    engine.SetScreen({});
    widget->ScreenRect(r.min16, r.max16);
    engine.SetScreen(wide);
    widget->ScreenRect(r.min, r.max);
    return r;
}

TEST_F(PhoneScreenTest, TheScoreLineKeepsToTheScreensTopCornersAndIsDrawnThere) {
    Load("LEVEL1");
    const Screen screen = engine.screen();
    for (const char* left : {"COIN_UI", "NUMFOOD"}) {
        Rects r = RectsOf(engine, left);
        EXPECT_FLOAT_EQ(r.min.x - screen.left(), r.min16.x) << left << ": as far from the screen's left as on 16:9";
        EXPECT_FLOAT_EQ(r.min.y, r.min16.y) << left;
    }
    for (const char* right : {"DESAFIO_1", "TOGG_1", "DESAFIO_2", "TOGG_2"}) {
        Rects r = RectsOf(engine, right);
        EXPECT_FLOAT_EQ(screen.right() - r.max.x, kCanvasWidth - r.max16.x) << right;
    }
    // The selector keeps to the bottom left corner, Shop and Pause to the bottom right; the timer
    // stays in the middle.
    for (const char* left : {"BTN_CIMA", "BTN_BAIXO", "IMG_BOLAS_LOJA"})
        EXPECT_FLOAT_EQ(RectsOf(engine, left).min.x - screen.left(), RectsOf(engine, left).min16.x) << left;
    for (const char* right : {"BTN_LOJA", "BTN_PAUSA", "SETA_LOJA"})
        EXPECT_FLOAT_EQ(screen.right() - RectsOf(engine, right).max.x, kCanvasWidth - RectsOf(engine, right).max16.x)
            << right;
    Rects timer = RectsOf(engine, "TXT_TEMPOJOGAR");
    EXPECT_FLOAT_EQ(timer.min.x, timer.min16.x);
    // The coin icon is drawn at the screen's corner: gold there, the sky where it stood on 16:9.
    Picture shot(Shot());
    auto gold = [](Rgb c) { return c.r > 200 && c.g > 140 && c.b < 110; };
    EXPECT_GT(shot.Count({50 - screen.margin - 15, 660}, {50 - screen.margin + 15, 690}, gold), 100);
    EXPECT_LT(shot.Count({35, 660}, {65, 690}, gold), 10);
}

// A catch's coins fly to the coin icon where the wide screen shows it, not to its 16:9 place.
TEST_F(PhoneScreenTest, ACatchsCoinsLandOnTheCounterWhereItIsDrawn) {
    Load("LEVEL6");
    Wait(0.5);
    engine.particles().Clear();
    const Vec2 counter = RectsOf(engine, "COIN_ICON").min + RectsOf(engine, "COIN_ICON").max;
    engine.Instantiate(engine.scenes().FindTemplate("pontos5"), {1, 0, 0});
    ParticleView last{};
    for (int frame = 0; frame < 90 && (frame < 2 || engine.particles().live() > 0); ++frame) {
        Frames(1);
        engine.particles().ForEach(true, [&](const ParticleView& p) { last = p; });
    }
    ASSERT_NE(last.sprite, nullptr) << "the coins flew";
    EXPECT_LT(std::hypot(last.centre.x - counter.x / 2, last.centre.y - counter.y / 2), 20)
        << "the last coin landed at (" << last.centre.x << ", " << last.centre.y << ")";
}

// On a wide screen the selector, Pause and Shop are drawn at the screen's corners, away from the
// level's restricted areas: a press on one still only works the control and never aims the food.
TEST_F(PhoneScreenTest, APressOnAControlAtTheCornerNeverAims) {
    auto& pointer = engine.pointer();
    auto press = [&](const char* tag) {
        Vec2 at;
        EXPECT_TRUE(engine.ui().ClickPointOf(*engine.FindWithTag(tag), at)) << tag;
        pointer.deviceHeld = true;
        pointer.devicePosition = at;
        Frames(3);
        return at;
    };
    auto lift = [&] {
        pointer.deviceHeld = false;
        Frames(2);
    };
    Load("LEVEL1");
    press("BTN_ENTENDI");
    lift();
    Wait(4);
    ASSERT_TRUE(GameManager_Script::instance->jogoExecutando);
    Shoot_Script* food = nullptr;
    for (const auto& o : engine.objects())
        if (o->tag == "FOOD") food = o->GetComponent<Shoot_Script>();
    ASSERT_NE(food, nullptr);
    for (const char* control : {"BTN_CIMA", "BTN_BAIXO", "BTN_LOJA"}) {
        const Vec2 at = press(control);
        EXPECT_LT(at.x < 640 ? at.x : kCanvasWidth - at.x, 0) << control << " is drawn in the margin";
        EXPECT_FALSE(food->mirando) << control;
        lift();
        if (engine.activeSceneName() != "LEVEL1") break;  // Shop opened, as its press asked: the food is gone
        EXPECT_FALSE(food->tiro) << control;
    }
    EXPECT_EQ(engine.activeSceneName(), "Loja");
}

TEST_F(PhoneScreenTest, AnAnchoredButtonIsClickedWhereItIsDrawn) {
    // The title's effects switch keeps to the top right corner.
    GameObject* effects = engine.Find("FxSwitch");
    ASSERT_NE(effects, nullptr);
    Vec2 at;
    ASSERT_TRUE(engine.ui().ClickPointOf(*effects, at));
    EXPECT_FLOAT_EQ(at.x, 1224 + engine.screen().margin);
    EXPECT_EQ(engine.ui().ButtonAt(at), effects->GetComponent<Button>());
    EXPECT_NE(engine.ui().ButtonAt({1224, 660}), effects->GetComponent<Button>()) << "not where 16:9 has it";

    // Through the pointer, as a finger pressing it there.
    auto effectsOn = [this] {
        const Store& store = engine.store();
        return !store.Has(AudioManager_Script::kFxKey) || store.Get(AudioManager_Script::kFxKey) != 0;
    };
    const bool before = effectsOn();
    auto& pointer = engine.pointer();
    pointer.deviceHeld = true;
    pointer.devicePosition = at;
    Frames(1);
    pointer.deviceHeld = false;
    Frames(2);
    EXPECT_NE(effectsOn(), before) << "the switch turned";
}

// What the rules see is the canvas: the bot's game of a level ends in the same state on either screen.
TEST(ScreenRulesTest, ALevelPlaysTheSameOnAWideScreen) {
    auto play = [](EngineOptions options) {
        ResetClassWideFields();
        Engine engine(std::move(options));
        engine.LoadSceneNow(0);
        engine.Frame(1.0f / 60);
        EXPECT_TRUE(engine.LoadScene("LEVEL7"));
        engine.Frame(1.0f / 60);
        engine.Frame(1.0f / 60);
        Autoplay bot(engine, Autoplay::DirectFrames(engine));
        LevelOutcome outcome = bot.PlayLevel();
        EXPECT_TRUE(outcome.ended) << outcome.why;
        EXPECT_GE(outcome.throws, 1);
        nlohmann::json dump = Dump(engine);
        dump["throws"] = outcome.throws;
        return dump;
    };
    const nlohmann::json narrow = play(OnScreen(1280, 720)), wide = play(OnScreen(2520, 1080));
    EXPECT_EQ(narrow, wide);
}

}  // namespace
}  // namespace df

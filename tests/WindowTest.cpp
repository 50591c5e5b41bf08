#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/SpriteRenderer.h"
#include "platform/Widgets.h"
#include "platform/WindowBackend.h"

namespace df {
namespace {

struct Rgb {
    int r, g, b;
};

// A screenshot read back, addressed in canvas pixels (origin bottom-left, y up) whatever its size.
class Picture {
public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }

    Rgb At(float x, float y) const {
        int px = std::clamp(static_cast<int>(x * surface_->w / kCanvasWidth), 0, surface_->w - 1);
        int py = std::clamp(static_cast<int>((kCanvasHeight - y) * surface_->h / kCanvasHeight), 0, surface_->h - 1);
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch + px * 3;
        return {p[0], p[1], p[2]};
    }

    bool Flat() const {
        Rgb first = At(0, kCanvasHeight - 1);
        for (float y = 0; y < kCanvasHeight; y += 3)
            for (float x = 0; x < kCanvasWidth; x += 3) {
                Rgb c = At(x, y);
                if (c.r != first.r || c.g != first.g || c.b != first.b) return false;
            }
        return true;
    }

    int Count(Vec2 min, Vec2 max, const std::function<bool(Rgb)>& match) const {
        int n = 0;
        for (float y = min.y; y < max.y; y += 1)
            for (float x = min.x; x < max.x; x += 1) n += match(At(x, y));
        return n;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

std::string ShotPath(const std::string& name) {
    return testing::TempDir() + "drakefeast-" + name + "-" + std::to_string(getpid()) + ".png";
}

EngineOptions WithData() {
    EngineOptions options;
    options.dataDir = DRAKEFEAST_SOURCE_DATA;
    return options;
}

const Color kBackground{0.2f, 0.3f, 0.8f, 1};

GameObject& AddCamera(Engine& engine) {
    GameObject& o = engine.CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.transform.localPosition = {0, 0, -10};
    auto& camera = o.AddComponent<Camera>();
    camera.orthographicSize = 5;  // 72 canvas pixels per unit
    camera.backgroundColor = kBackground;
    return o;
}

SpriteRenderer& AddSprite(Engine& engine, const char* name, const char* path, Vec3 at, float size) {
    GameObject& o = engine.CreateObject(name);
    o.transform.localPosition = at;
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite = Sprite(path);
    s.size = {size, size};
    return s;
}

// Camera; an apple 216 px across centred on canvas (352, 360); a canvas with a white title around
// (640, 620), an orange play button at (900, 200) with a label, a green panel at (150, 650) and
// a ticked toggle at (1150, 650).
void BuildDemoScene(Engine& engine) {
    AddCamera(engine);
    AddSprite(engine, "apple", "demo/apple.svg", {-4, 0, 0}, 3);

    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& title = engine.CreateObject("Title", &canvas);
    title.transform.localPosition = {640, 620, 0};
    auto& text = title.AddComponent<Text>();
    text.text = "Drakefeast";
    text.fontSize = 64;
    text.size = {600, 100};
    text.color = {1, 1, 1, 1};

    GameObject& play = engine.CreateObject("Play", &canvas);
    play.transform.localPosition = {900, 200, 0};
    auto& image = play.AddComponent<Image>();
    image.sprite = Sprite("demo/button.svg");
    image.size = {300, 110};
    play.AddComponent<Button>().size = {300, 110};
    GameObject& label = engine.CreateObject("Label", &play);
    auto& caption = label.AddComponent<Text>();
    caption.text = "PLAY";
    caption.fontSize = 40;
    caption.size = {280, 90};
    caption.color = {1, 1, 1, 1};

    GameObject& panel = engine.CreateObject("Panel", &canvas);
    panel.transform.localPosition = {150, 650, 0};
    auto& plain = panel.AddComponent<Image>();
    plain.size = {200, 100};
    plain.color = {0, 1, 0, 1};

    GameObject& option = engine.CreateObject("Sound", &canvas);
    option.transform.localPosition = {1150, 650, 0};
    auto& toggle = option.AddComponent<Toggle>();
    toggle.size = {80, 80};
    toggle.isOn = true;
    toggle.color = {1, 0, 0, 1};
}

void ExpectDemoScene(const std::string& path) {
    Picture shot(path);
    ASSERT_TRUE(shot.loaded()) << path << ": " << IMG_GetError();
    EXPECT_FALSE(shot.Flat());
    Rgb bg = shot.At(640, 20);
    EXPECT_NEAR(bg.r, 51, 2);
    EXPECT_NEAR(bg.g, 77, 2);
    EXPECT_NEAR(bg.b, 204, 2);
    Rgb apple = shot.At(352, 350);
    EXPECT_GT(apple.r, 150) << "the apple is red";
    EXPECT_LT(apple.g, 100);
    Rgb button = shot.At(790, 200);
    EXPECT_GT(button.r, 200) << "the button is orange";
    EXPECT_GT(button.g, 90);
    EXPECT_LT(button.b, 100);
    Rgb panel = shot.At(150, 650);
    EXPECT_TRUE(panel.r < 10 && panel.g > 245 && panel.b < 10) << "a plain green panel";
    auto white = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    EXPECT_GT(shot.Count({340, 570}, {940, 670}, white), 400) << "the title's letters";
    EXPECT_GT(shot.Count({850, 170}, {950, 230}, white), 100) << "the button's label";
    auto red = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    EXPECT_GT(shot.Count({1115, 615}, {1185, 685}, red), 50) << "the toggle's tick";
}

bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

// ---- headless ----

TEST(HeadlessScreenshotTest, ShowsTheCameraSpritesAndWidgets) {
    Engine engine{WithData()};
    BuildDemoScene(engine);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    std::string path = ShotPath("headless");
    ASSERT_TRUE(engine.backend().Screenshot(engine, path));
    ExpectDemoScene(path);
    std::remove(path.c_str());
}

TEST(HeadlessScreenshotTest, AMissingSpriteIsAMagentaBoxReportedOnce) {
    Engine engine{WithData()};
    AddCamera(engine);
    AddSprite(engine, "ghost", "demo/no-such-food.svg", {0, 0, 0}, 2);
    std::string path = ShotPath("missing");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(engine.backend().Screenshot(engine, path));
    ASSERT_TRUE(engine.backend().Screenshot(engine, path));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no-such-food.svg"), std::string::npos) << err;
    EXPECT_EQ(err.find("no-such-food.svg"), err.rfind("no-such-food.svg")) << "once: " << err;
    Picture shot(path);
    ASSERT_TRUE(shot.loaded());
    Rgb c = shot.At(640, 360);
    EXPECT_TRUE(c.r == 255 && c.g == 0 && c.b == 255) << c.r << "," << c.g << "," << c.b;
    std::remove(path.c_str());
}

TEST(HeadlessScreenshotTest, SpritesPaintInSortingOrderThenFarthestFirst) {
    struct Case {
        int appleOrder;
        float appleZ;
        int skyOrder;
        float skyZ;
        float appleAlpha;
        bool appleShows;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1, false},    // same order and depth: the later one (sky) is on top
        {1, 0, 0, 0, 1, true},     // higher sorting order on top
        {0, 0, 0, 5, 1, true},     // the sky is farther away
        {0, 5, 0, 0, 1, false},    // the apple is farther away
        {-1, -5, 0, 5, 1, false},  // sorting order before depth
        {1, 0, 0, 0, 0, false},    // on top but fully transparent
    };
    for (const Case& c : cases) {
        Engine engine{WithData()};
        AddCamera(engine);
        auto& apple = AddSprite(engine, "apple", "demo/apple.svg", {0, 0, c.appleZ}, 3);
        apple.sortingOrder = c.appleOrder;
        apple.color.a = c.appleAlpha;
        AddSprite(engine, "sky", "demo/sky.svg", {0, 0, c.skyZ}, 3).sortingOrder = c.skyOrder;
        std::string path = ShotPath("order");
        ASSERT_TRUE(engine.backend().Screenshot(engine, path));
        Picture shot(path);
        ASSERT_TRUE(shot.loaded());
        Rgb centre = shot.At(640, 350);
        bool red = centre.r > 150 && centre.b < 100;
        EXPECT_EQ(red, c.appleShows) << "apple order " << c.appleOrder << " z " << c.appleZ << " alpha "
                                     << c.appleAlpha << ", sky order " << c.skyOrder << " z " << c.skyZ;
        std::remove(path.c_str());
    }
}

TEST(HeadlessScreenshotTest, SpritesTurnAndMirror) {
    // The leaf sits at the apple's upper right; canvas pixels from the sprite's centre.
    struct Case {
        bool flipX;
        float scaleX, degrees;
        Vec2 leaf;
    };
    const Case cases[] = {
        {false, 1, 0, {44, 74}},
        {true, 1, 0, {-44, 74}},
        {false, -1, 0, {-44, 74}},
        {true, -1, 0, {44, 74}},    // mirrored twice
        {false, 1, 180, {-44, -74}},
        {false, 1, 90, {-74, 44}},  // a quarter turn counter-clockwise
    };
    for (const Case& c : cases) {
        Engine engine{WithData()};
        AddCamera(engine);
        auto& apple = AddSprite(engine, "apple", "demo/apple.svg", {0, 0, 0}, 3);
        apple.flipX = c.flipX;
        apple.transform().localScale = {c.scaleX, 1, 1};
        apple.transform().localRotation = c.degrees;
        std::string path = ShotPath("turn");
        ASSERT_TRUE(engine.backend().Screenshot(engine, path));
        Picture shot(path);
        ASSERT_TRUE(shot.loaded());
        Rgb leaf = shot.At(640 + c.leaf.x, 360 + c.leaf.y);
        EXPECT_TRUE(leaf.g > 120 && leaf.r < 150 && leaf.b < 100)
            << "flipX " << c.flipX << " scale " << c.scaleX << " turned " << c.degrees << ": " << leaf.r << ","
            << leaf.g << "," << leaf.b;
        std::remove(path.c_str());
    }
}

// ---- window ----

TEST(WindowTest, OpensDrawsTheSceneAndTakesAScreenshot) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
    Engine engine{WithData()};
    std::string error;
    auto window = WindowBackend::Create(engine, error);
    ASSERT_TRUE(window) << error;
    EXPECT_TRUE(window->windowed());
    engine.SetBackend(std::move(window));
    BuildDemoScene(engine);
    engine.Run(5);
    std::string path = ShotPath("window");
    ASSERT_TRUE(engine.backend().Screenshot(engine, path));
    ExpectDemoScene(path);
    std::remove(path.c_str());
}

TEST(WindowTest, MouseAndFirstFingerBecomeTheDevicePointer) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
    Engine engine{EngineOptions{}};
    std::string error;
    auto window = WindowBackend::Create(engine, error);
    ASSERT_TRUE(window) << error;
    Pointer& pointer = engine.pointer();
    for (int i = 0; i < 3; ++i) window->BeginFrame(engine, pointer);  // whatever the server sent
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    auto mouse = [](Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };

    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    float dt = window->BeginFrame(engine, pointer);
    EXPECT_GE(dt, 0);
    EXPECT_LE(dt, 0.1f);
    EXPECT_TRUE(pointer.deviceHeld);
    EXPECT_EQ(pointer.devicePosition, (Vec2{100, 620})) << "y goes up from the bottom";
    push(mouse(SDL_MOUSEBUTTONUP, 300, 700));
    window->BeginFrame(engine, pointer);
    EXPECT_FALSE(pointer.deviceHeld);
    EXPECT_EQ(pointer.devicePosition, (Vec2{300, 20}));

    push(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));  // made from a touch: ignored
    window->BeginFrame(engine, pointer);
    EXPECT_FALSE(pointer.deviceHeld);

    push(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    push(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));  // a second finger does not count
    window->BeginFrame(engine, pointer);
    EXPECT_TRUE(pointer.deviceHeld);
    EXPECT_EQ(pointer.devicePosition, (Vec2{640, 540}));
    push(finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    push(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
    window->BeginFrame(engine, pointer);
    EXPECT_TRUE(pointer.deviceHeld);
    EXPECT_EQ(pointer.devicePosition, (Vec2{320, 360}));
    push(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    window->BeginFrame(engine, pointer);
    EXPECT_FALSE(pointer.deviceHeld);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(window->closeRequested());
    window->BeginFrame(engine, pointer);
    EXPECT_TRUE(window->closeRequested());
}

}  // namespace
}  // namespace df

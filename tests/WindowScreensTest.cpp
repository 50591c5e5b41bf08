// Every screen of the shipped game through the real window: the title, the level map, the shop, a
// level at its start, a level while aiming, a level paused, and the end panel after a win. Each screenshot is
// checked for what a player would miss if it broke: a picture that is not blank, the key widgets
// and sprites drawn where the scene data puts them, and the aiming dots showing while the finger
// is down and gone once it lifts. No golden images: what an object draws is the difference
// between the picture with it and without it, and that difference has to lie in the object's own
// rectangle.
//
// With DRAKEFEAST_SCREENSHOTS=DIR the pictures are kept as DIR/{title,map,shop,aiming,paused,end}.png,
// and a level of each of the ten worlds side by side as DIR/worlds.png (`make screenshots`).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bot/Autoplay.h"
#include "flow/GameManager_Script.h"
#include "flow/LevelTable.h"
#include "interface/UiManager_Script.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "platform/backend/WindowBackend.h"
#include "tests/GameFixture.h"
#include "tests/Picture.h"

namespace df {
namespace {

struct Area {
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    void Add(Vec2 lo, Vec2 hi) {
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y)};
    }
    bool empty() const { return min.x > max.x; }
    bool Contains(Vec2 p, float margin) const {
        return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin && p.y <= max.y + margin;
    }
};

// The parts of an object that draw (its widgets, or its sprites) with those of its children,
// and the canvas rectangle they cover. `all` takes hidden parts too.
struct Drawing {
    std::vector<Component*> parts;
    Area area;
};

void Collect(Engine& engine, GameObject& o, bool all, Drawing& out) {
    if (!o.activeSelf()) return;
    for (const auto& c : o.components()) {
        if (!all && !c->enabled) continue;
        if (auto* widget = dynamic_cast<Widget*>(c.get())) {
            Vec2 lo, hi;
            if (!widget->ScreenRect(lo, hi)) continue;
            out.parts.push_back(widget);
            out.area.Add(lo, hi);
        } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(c.get()); sprite && sprite->sprite) {
            Camera* camera = engine.mainCamera();
            if (!camera) continue;
            Vec3 scale = o.transform.lossyScale();
            float ppu = camera->PixelsPerUnit();
            // Half the diagonal: the sprite may be turned.
            float r = 0.5f * std::hypot(sprite->size.x * scale.x, sprite->size.y * scale.y) * ppu;
            Vec2 centre = camera->WorldToScreenPoint(o.transform.position());
            out.parts.push_back(sprite);
            out.area.Add(centre - Vec2{r, r}, centre + Vec2{r, r});
        }
    }
    for (GameObject* child : o.children()) Collect(engine, *child, all, out);
}

// How the picture changes when the parts are hidden: changed canvas points (every second pixel)
// inside their rectangle and outside it.
struct Change {
    int inside = 0, outside = 0, area = 0;
};

class WindowScreensTest : public GameFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: run under xvfb-run";
    }
    void TearDown() override {
        for (auto& path : temporary_) std::remove(path.c_str());
    }

    void OpenWindow() {
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // frames as fast as they can go
        std::string error;
        auto made = WindowBackend::Create(engine, error);
        ASSERT_TRUE(made) << error;
        window = made.get();
        engine.SetBackend(std::move(made));
    }

    // Frames through the window: its events, then the frame, drawn. The test's pointer stays:
    // the X server's own mouse does not move it.
    void WindowFrames(int n) {
        for (int i = 0; i < n; ++i) {
            window->BeginFrame(engine, engine.pointer());
            engine.pointer().deviceHeld = held_;
            engine.pointer().devicePosition = at_;
            engine.Frame(1.0f / 60);
        }
    }

    std::string Capture() {
        std::string path = testing::TempDir() + "drakefeast-screen-" + std::to_string(getpid()) + "-" +
                           std::to_string(temporary_.size()) + ".png";
        temporary_.push_back(path);
        EXPECT_TRUE(window->Screenshot(engine, path));
        return path;
    }

    // The picture of this screen, kept when asked to; checked not to be blank.
    void Keep(const char* name) {
        std::string path = Capture();
        Picture shot(path);
        ASSERT_TRUE(shot.loaded()) << path;
        EXPECT_FALSE(shot.Flat()) << name;
        std::set<int> colours;
        for (float y = 5; y < kCanvasHeight; y += 20)
            for (float x = 5; x < kCanvasWidth; x += 20) {
                Rgb c = shot.At(x, y);
                colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | c.b / 16);
            }
        EXPECT_GT(colours.size(), 40u) << name << ": a screen of a few colours only";
        if (const char* dir = std::getenv("DRAKEFEAST_SCREENSHOTS")) {
            std::filesystem::create_directories(dir);
            std::filesystem::copy_file(path, std::filesystem::path(dir) / (std::string(name) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }

    // Pictures side by side, `columns` to a row, each shrunk to a quarter of its size (four by four
    // pixels averaged), kept as one picture when asked to.
    static void KeepSideBySide(const char* name, const std::vector<std::string>& shots, int columns) {
        const char* dir = std::getenv("DRAKEFEAST_SCREENSHOTS");
        if (!dir || shots.empty()) return;
        constexpr int kShrink = 4;
        const int w = static_cast<int>(kCanvasWidth) / kShrink, h = static_cast<int>(kCanvasHeight) / kShrink;
        const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w * columns, h * rows, 24, SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(out, nullptr) << SDL_GetError();
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 255, 255, 255));
        for (size_t i = 0; i < shots.size(); ++i) {
            Picture shot(shots[i]);
            ASSERT_TRUE(shot.loaded()) << shots[i];
            const int left = static_cast<int>(i) % columns * w, top = static_cast<int>(i) / columns * h;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int sum[3] = {0, 0, 0};
                    for (int dy = 0; dy < kShrink; ++dy)
                        for (int dx = 0; dx < kShrink; ++dx) {
                            const Rgb c = shot.Pixel((x * kShrink + dx) * shot.width() / static_cast<int>(kCanvasWidth),
                                                     (y * kShrink + dy) * shot.height() / static_cast<int>(kCanvasHeight));
                            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
                        }
                    auto* p = static_cast<Uint8*>(out->pixels) + (top + y) * out->pitch + (left + x) * 3;
                    for (int k = 0; k < 3; ++k) p[k] = static_cast<Uint8>(sum[k] / (kShrink * kShrink));
                }
        }
        std::filesystem::create_directories(dir);
        const std::string path = (std::filesystem::path(dir) / (std::string(name) + ".png")).string();
        EXPECT_EQ(IMG_SavePNG(out, path.c_str()), 0) << path << ": " << IMG_GetError();
        SDL_FreeSurface(out);
    }

    GameObject* Named(const std::string& nameOrTag) {
        GameObject* o = engine.FindWithTag(nameOrTag);
        return o ? o : engine.Find(nameOrTag);
    }

    Change Hide(const Drawing& d) {
        Picture with(Capture());
        std::vector<bool> was;
        for (Component* c : d.parts) {
            was.push_back(c->enabled);
            c->enabled = false;
        }
        Picture without(Capture());
        for (size_t i = 0; i < d.parts.size(); ++i) d.parts[i]->enabled = was[i];
        Change change;
        for (float y = 0.5f; y < kCanvasHeight; y += 2)
            for (float x = 0.5f; x < kCanvasWidth; x += 2) {
                Rgb a = with.At(x, y), b = without.At(x, y);
                int diff = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                if (diff <= 24) continue;
                if (d.area.Contains({x, y}, 4)) ++change.inside;
                else ++change.outside;
            }
        change.area = static_cast<int>((d.area.max.x - d.area.min.x) * (d.area.max.y - d.area.min.y) / 4);
        return change;
    }

    // The object draws, and draws only where its widgets' or sprites' rectangles are.
    void ExpectDrawnInPlace(const std::string& nameOrTag) { ExpectDrawnInPlace(Named(nameOrTag), nameOrTag); }
    void ExpectDrawnInPlace(GameObject* o, const std::string& nameOrTag) {
        ASSERT_NE(o, nullptr) << nameOrTag;
        ASSERT_TRUE(o->activeInHierarchy()) << nameOrTag;
        Drawing d;
        Collect(engine, *o, false, d);
        ASSERT_FALSE(d.parts.empty()) << nameOrTag << " has nothing to draw";
        Change c = Hide(d);
        EXPECT_GT(c.inside, std::max(20, c.area / 50))
            << nameOrTag << ": hardly drawn in its rectangle (" << d.area.min.x << "," << d.area.min.y << ")-("
            << d.area.max.x << "," << d.area.max.y << ")";
        EXPECT_LE(c.outside, (c.inside + c.outside) / 20) << nameOrTag << ": drawn outside its rectangle";
    }

    // The aiming dots (children of the object tagged "DOTS"), drawn or hidden.
    Drawing Dots(bool all) {
        Drawing d;
        GameObject* dots = engine.FindWithTag("DOTS");
        EXPECT_NE(dots, nullptr);
        if (dots) Collect(engine, *dots, all, d);
        return d;
    }

    // Pointer frames through the engine, the way a finger does it.
    void Pointer(bool held, Vec2 at) {
        held_ = held;
        at_ = at;
        engine.pointer().deviceHeld = held;
        engine.pointer().devicePosition = at;
        engine.Frame(1.0f / 60);
    }
    void Click(const char* tagOrName) {
        GameObject* o = Named(tagOrName);
        ASSERT_NE(o, nullptr) << tagOrName;
        Vec2 at;
        ASSERT_TRUE(engine.ui().ClickPointOf(*o, at));
        Pointer(true, at);
        Pointer(false, at);
    }
    // Confirms the challenge panel and waits out the countdown.
    void StartPlay() {
        Click("BTN_ENTENDI");
        Frames(220);
        ASSERT_TRUE(GameManager_Script::instance->jogoExecutando);
    }

    static constexpr Vec2 kAimFrom{400, 420};  // open sky: no collider under it
    WindowBackend* window = nullptr;

private:
    std::vector<std::string> temporary_;
    bool held_ = false;
    Vec2 at_{640, 360};
};

TEST_F(WindowScreensTest, Title) {
    OpenWindow();
    WindowFrames(60 * 7);  // the loading overlay
    ASSERT_EQ(engine.activeSceneName(), "Title");
    EXPECT_EQ(engine.Find("Loading"), nullptr) << "the loading overlay is gone";
    Keep("title");
    for (const char* part : {"Title", "Ribbon", "Play", "MusicSwitch", "DragonGR", "Castle"}) ExpectDrawnInPlace(part);
}

TEST_F(WindowScreensTest, LevelMap) {
    // A player partway through the third world: the map opens on its page, in its sky.
    for (int n = 1; n <= 47; ++n) {
        engine.store().Set("LEVEL" + std::to_string(n), 1);
        if (n < 47) engine.store().Set("LEVEL" + std::to_string(n) + "estrelas", n % 3 ? 3 : 2);
    }
    OpenWindow();
    Load("Menu_Fases");
    WindowFrames(30);
    ASSERT_EQ(engine.Find("Heading")->GetComponent<Text>()->text, "Sunny Beach");
    Keep("map");
    for (const char* part : {"Heading", "Board", "Continue", "Shop", "PageText"}) ExpectDrawnInPlace(part);
    GameObject* grid = engine.Find("Grid");
    ASSERT_NE(grid, nullptr);
    ExpectDrawnInPlace(grid->children()[46], "the button of level 47");
}

TEST_F(WindowScreensTest, TheTenWorlds) {
    // Each world's first level, in the journey's order, past its hint and the countdown: the idea
    // the world brings (the throw, a heavy food, a bumper, a sliding block, a gate, a ledge, a
    // flying and a sleeping dragon, the wind, a lighter pull) in its own art, with its ring of stars.
    OpenWindow();
    std::vector<std::string> shots;
    for (int level = 1; level <= LevelTable::kLevels; level += 20) {
        const std::string name = "LEVEL" + std::to_string(level);
        SCOPED_TRACE(name);
        Load(name);
        if (GameObject* hint = Named("BTN_DICA"); hint && hint->activeInHierarchy()) Click("BTN_DICA");
        Click("BTN_ENTENDI");
        Frames(40, 0.1f);  // the countdown in few frames: each one is drawn in the window
        ASSERT_TRUE(GameManager_Script::instance->jogoExecutando);
        WindowFrames(2);
        shots.push_back(Capture());
        Picture shot(shots.back());
        ASSERT_TRUE(shot.loaded());
        EXPECT_FALSE(shot.Flat());
        // Art the renderer cannot draw comes out as a magenta box.
        EXPECT_EQ(shot.Count({0, 0}, {kCanvasWidth, kCanvasHeight}, [](Rgb c) { return c.r == 255 && c.g == 0 && c.b == 255; }), 0);
    }
    ExpectDrawnInPlace("SkyZone");  // the last world's ring of stars, in its own art
    KeepSideBySide("worlds", shots, 5);
}

TEST_F(WindowScreensTest, WindowsOfTodaysPhoneShapesAreFilledToTheirEdges) {
    // 19.5:9 and 21:9: the world and the menus' backdrops reach both sides, no black bars.
    OpenWindow();
    struct Size {
        int w, h;
    };
    for (Size size : {Size{844, 390}, Size{1260, 540}}) {
        window->Resize(size.w, size.h);
        for (const char* scene : {"Title", "Menu_Fases", "Loja", "LEVEL1"}) {
            const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h) + " " + scene;
            Load(scene);
            WindowFrames(10);
            Picture shot(Capture());
            ASSERT_TRUE(shot.loaded()) << name;
            EXPECT_NEAR(shot.width(), size.w, 1) << name << ": the picture is the whole window";
            EXPECT_NEAR(shot.height(), size.h, 1) << name;
            int black = 0;
            for (int px : {0, 1, shot.width() - 2, shot.width() - 1})
                for (int py = 0; py < shot.height(); py += 3) {
                    const Rgb c = shot.Pixel(px, py);
                    black += c.r + c.g + c.b < 40;
                }
            EXPECT_EQ(black, 0) << name << ": black at the window's sides";
        }
        // The quit question (Esc on the title) dims the whole window, its sides too.
        Load("Title");
        WindowFrames(10);
        Picture open(Capture());
        window->PressKey(engine, KeyCode::Escape);
        ASSERT_TRUE(window->askingToQuit());
        Picture asking(Capture());
        window->PressKey(engine, KeyCode::Escape);
        for (int px : {1, open.width() - 2}) {
            const Rgb before = open.Pixel(px, open.height() / 3), after = asking.Pixel(px, asking.height() / 3);
            EXPECT_LT(after.r + after.g + after.b, (before.r + before.g + before.b) * 3 / 4)
                << size.w << "x" << size.h << ": not dimmed at x " << px;
        }
    }
}

TEST_F(WindowScreensTest, Shop) {
    OpenWindow();
    Load("Loja");
    WindowFrames(30);
    Keep("shop");
    for (const char* part : {"Title", "BTN_COMPRA1", "BTN_COMPRA52", "COIN_UILOJA", "Back"}) ExpectDrawnInPlace(part);
}

TEST_F(WindowScreensTest, LevelAtItsStart) {
    OpenWindow();
    Load("LEVEL1");
    WindowFrames(30);
    Keep("level");
    for (const char* part : {"TELA_DESAFIO", "BTN_ENTENDI", "NUM_LEVEL", "NUMFOOD", "COIN_UI", "FOOD", "Dragon1"})
        ExpectDrawnInPlace(part);
    EXPECT_TRUE(Dots(false).parts.empty()) << "no dots before aiming";
}

TEST_F(WindowScreensTest, WhileAimingTheDotsShowAndVanishOnRelease) {
    OpenWindow();
    Load("LEVEL1");
    StartPlay();
    GameObject* food = RestingFood(engine);
    ASSERT_NE(food, nullptr);
    // Partway through the drag of a throw to the right.
    Vec2 end = kAimFrom - DragFor(engine, food->transform.position(), food->transform.position() + Vec3{6, 1, 0}, 0.8f);
    Pointer(true, kAimFrom);
    for (int i = 1; i <= 6; ++i) Pointer(true, kAimFrom + (end - kAimFrom) * (i / 10.0f));
    WindowFrames(2);  // held still, drawn
    Keep("aiming");
    Drawing shown = Dots(false);
    EXPECT_GE(shown.parts.size(), 5u) << "the dots show while aiming";
    ExpectDrawnInPlace("DOTS");

    Pointer(false, kAimFrom + (end - kAimFrom) * 0.6f);
    WindowFrames(1);
    EXPECT_TRUE(Dots(false).parts.empty()) << "every dot hidden once the finger lifts";
    Drawing all = Dots(true);
    ASSERT_FALSE(all.parts.empty());
    Change c = Hide(all);
    EXPECT_EQ(c.inside + c.outside, 0) << "nothing of the dots is drawn after the release";
}

// A key as the keyboard or a phone's back button gives it to the window.
void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Esc pauses a level in play under its panel, the back key resumes it; on the level map the same
// key goes up to the title, and only there asks before quitting.
TEST_F(WindowScreensTest, PausedLevelByEscAndBackKey) {
    OpenWindow();
    Load("LEVEL1");
    StartPlay();
    PushKey(SDLK_ESCAPE);
    WindowFrames(30);
    ASSERT_TRUE(engine.gamePaused());
    EXPECT_FALSE(window->askingToQuit()) << "in a level in play, Esc pauses";
    Keep("paused");
    for (const char* part : {"Panel", "Paused", "BTN_CONTINUAR", "BTN_PAUSA_NOVAMENTE", "BTN_PAUSA_MAPA", "MusicButton",
                             "FxButton"})
        ExpectDrawnInPlace(part);
    PushKey(SDLK_AC_BACK);
    WindowFrames(1);
    EXPECT_FALSE(engine.gamePaused());
    EXPECT_FALSE(window->askingToQuit());

    Load("Menu_Fases");
    PushKey(SDLK_AC_BACK);
    WindowFrames(2);
    EXPECT_FALSE(window->askingToQuit()) << "on the map, the back key goes up to the title";
    EXPECT_EQ(engine.activeSceneName(), "Title");
    PushKey(SDLK_AC_BACK);
    WindowFrames(1);
    EXPECT_TRUE(window->askingToQuit()) << "on the title, the back key asks before quitting";
    PushKey(SDLK_ESCAPE);
    WindowFrames(1);
    EXPECT_FALSE(window->askingToQuit());
}

TEST_F(WindowScreensTest, EndPanelAfterAWin) {
    // Played headless, at full speed; the window opens on the end panel.
    Load("LEVEL1");
    Autoplay bot(engine, [this](bool held, Vec2 at) {
        Pointer(held, at);
        return true;
    });
    ASSERT_TRUE(bot.PlayLevel().won);
    ASSERT_EQ(UiManager_Script::instance->txtWL->text, "YOU WIN - GO NEXT");
    OpenWindow();
    WindowFrames(100);  // the stars come one by one
    Keep("end");
    for (const char* part : {"TELA_WL", "TXT_WL", "BTN_AVANCAR"}) ExpectDrawnInPlace(part);
}

}  // namespace
}  // namespace df

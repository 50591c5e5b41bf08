// Keys reach the game by the names the input layer gives them: the window hands over what it does
// not keep for itself (F11, the quit question's answers), and a back key closes the local
// advertisement once it can be closed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/backend/LocalAds.h"
#include "platform/backend/WindowBackend.h"
#include "tests/GameFixture.h"

namespace df {
namespace {

EngineOptions LocalAdsGame() {
    EngineOptions o = GameOptions();
    o.ads = "local";
    return o;
}

TEST(KeysTest, ABackKeyClosesTheAdvertisementOnceItCanBeClosed) {
    struct Case {
        const char* key;
        double shownFor;
        bool closes;
    };
    const Case cases[] = {{"Escape", LocalAds::kVideoClosableAfter + 0.1, true},
                          {"AC Back", LocalAds::kVideoClosableAfter + 0.1, true},
                          {"Escape", LocalAds::kVideoClosableAfter - 0.5, false},
                          {"Return", LocalAds::kVideoClosableAfter + 0.1, false}};
    for (const Case& c : cases) {
        Engine engine{LocalAdsGame()};
        AdsService& ads = engine.ads();
        ads.Initialize("1", true);
        for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60);
        ads.Show("video");
        for (double t = 0; t < c.shownFor; t += 1.0 / 60) engine.Frame(1.0f / 60);
        ASSERT_TRUE(ads.takesInput());
        engine.keys().pressed.push_back(c.key);
        engine.Frame(1.0f / 60);
        EXPECT_EQ(!ads.takesInput(), c.closes) << c.key << " after " << c.shownFor << " s";
        EXPECT_TRUE(engine.keys().pressed.empty()) << "the frame took the keys";
    }
}

bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

TEST(KeysTest, TheWindowHandsTheGameTheKeysItDoesNotKeep) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
    Engine engine{LocalAdsGame()};
    std::string error;
    auto made = WindowBackend::Create(engine, error);
    ASSERT_TRUE(made) << error;
    WindowBackend& window = *made;
    engine.SetBackend(std::move(made));
    auto press = [&](SDL_Keycode key) {
        engine.keys().pressed.clear();
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        window.BeginFrame(engine, engine.pointer());
    };
    using Names = std::vector<std::string>;
    press(SDLK_a);
    EXPECT_EQ(engine.keys().pressed, Names{"A"});
    press(SDLK_RETURN);
    EXPECT_EQ(engine.keys().pressed, Names{"Return"}) << "no question to answer";
    press(SDLK_ESCAPE);
    EXPECT_EQ(engine.keys().pressed, Names{}) << "nothing over the game: the window asks";
    ASSERT_TRUE(window.askingToQuit());
    press(SDLK_a);
    EXPECT_EQ(engine.keys().pressed, Names{}) << "the question holds the keys";
    press(SDLK_ESCAPE);
    ASSERT_FALSE(window.askingToQuit());

    engine.ads().Initialize("1", true);
    for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60);
    engine.ads().Show("video");
    engine.Frame(1.0f / 60);
    press(SDLK_ESCAPE);
    EXPECT_EQ(engine.keys().pressed, Names{"Escape"}) << "over the advertisement Esc is the game's";
    EXPECT_FALSE(window.askingToQuit());
    press(SDLK_AC_BACK);
    EXPECT_EQ(engine.keys().pressed, Names{"AC Back"});
}

}  // namespace
}  // namespace df

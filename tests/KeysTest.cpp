// Esc and the back key act as they are pressed (Engine::PressKey): over the local advertisement
// they click its Close button once it can be clicked; the window maps its keyboard's Esc and a
// phone's back key onto them; and whatever pressed a key, the engine hears it for a recording.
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

using Keys = std::vector<KeyCode>;

EngineOptions LocalAdsGame() {
    EngineOptions o = GameOptions();
    o.ads = "local";
    return o;
}

TEST(KeysTest, EscAndBackCloseTheAdvertisementOnceItCanBeClosed) {
    struct Case {
        KeyCode key;
        double shownFor;
        bool closes;
    };
    const Case cases[] = {{KeyCode::Escape, LocalAds::kVideoClosableAfter + 0.1, true},
                          {KeyCode::Back, LocalAds::kVideoClosableAfter + 0.1, true},
                          {KeyCode::Escape, LocalAds::kVideoClosableAfter - 0.5, false},
                          {KeyCode::Back, LocalAds::kVideoClosableAfter - 0.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOfKey(c.key)) + " after " + std::to_string(c.shownFor) + " s");
        Engine engine{LocalAdsGame()};
        AdsService& ads = engine.ads();
        ads.Initialize("1", true);
        for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60);
        ads.Show("video");
        for (double t = 0; t < c.shownFor; t += 1.0 / 60) engine.Frame(1.0f / 60);
        ASSERT_TRUE(ads.takesInput());
        EXPECT_TRUE(engine.PressKey(c.key)) << "the advertisement takes the key, closing or not";
        EXPECT_EQ(engine.keysHeard(), Keys{c.key});
        engine.Frame(1.0f / 60);
        EXPECT_EQ(!ads.takesInput(), c.closes);
        EXPECT_TRUE(engine.keysHeard().empty()) << "the frame's end empties the list";
    }
}

bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

// Esc and the back key reach the game as KeyCode::Escape and KeyCode::Back, and no other key does;
// a key that closes the quit question is the window's alone, and a replay's window keeps them all.
TEST(KeysTest, TheWindowPressesEscAndBackOnlyAndTheGameHearsThem) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
    Engine engine{LocalAdsGame()};
    std::string error;
    auto made = WindowBackend::Create(engine, error);
    ASSERT_TRUE(made) << error;
    WindowBackend& window = *made;
    engine.SetBackend(std::move(made));
    auto press = [&](SDL_Keycode key) {
        engine.Frame(1.0f / 60);  // empties what was heard
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        window.BeginFrame(engine, engine.pointer());
    };
    press(SDLK_a);
    press(SDLK_RETURN);
    EXPECT_EQ(engine.keysHeard(), Keys{}) << "only Esc and back are the game's";
    press(SDLK_ESCAPE);
    EXPECT_EQ(engine.keysHeard(), Keys{KeyCode::Escape}) << "heard, though nothing took it";
    ASSERT_TRUE(window.askingToQuit()) << "nothing took it: the window asks";
    press(SDLK_AC_BACK);
    EXPECT_EQ(engine.keysHeard(), Keys{}) << "the key that closes the question is the window's";
    ASSERT_FALSE(window.askingToQuit());
    press(SDLK_AC_BACK);
    EXPECT_EQ(engine.keysHeard(), Keys{KeyCode::Back});
    ASSERT_TRUE(window.askingToQuit());
    press(SDLK_ESCAPE);

    window.KeepKeysFromGame();
    engine.ads().Initialize("1", true);
    for (double t = 0; t < LocalAds::kReadyDelay + 0.1; t += 1.0 / 60) engine.Frame(1.0f / 60);
    engine.ads().Show("rewardedVideo");  // closable at once
    press(SDLK_ESCAPE);
    EXPECT_EQ(engine.keysHeard(), Keys{}) << "a replay's window keeps its keys from the game";
    EXPECT_TRUE(engine.ads().takesInput()) << "so the advertisement stays";
    EXPECT_TRUE(window.askingToQuit()) << "and Esc asks before quitting the replay";
}

}  // namespace
}  // namespace df

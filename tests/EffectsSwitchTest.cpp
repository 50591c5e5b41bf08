// The effects switch of the title, the level map, the shop and a level's pause panel, played as a
// script plays it (the pointer, the dump's audio): it silences every effect and not the music, it
// is kept in the save file, and the full reset turns the effects back on. The music switch beside
// it is not kept.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Script.h"
#include "platform/Store.h"
#include "platform/Widgets.h"
#include "sound/AudioManager_Script.h"
#include "tests/GameFixture.h"
#include "tests/TempFolder.h"

namespace df {
namespace {

using nlohmann::json;

struct Screen {
    const char* name;
    const char* open;   // script lines from the title to the screen
    const char* fx;     // its two switches
    const char* music;
    const char* fxOn;   // the effects switch's pictures
    const char* fxOff;
};
const Screen kScreens[] = {
    {"title", "frames 30\n", "FxSwitch", "MusicSwitch", "ui/map/effects_on.svg", "ui/map/effects_off.svg"},
    {"map", "load Menu_Fases\n", "FxButton", "MusicButton", "ui/map/effects_on.svg", "ui/map/effects_off.svg"},
    {"shop", "load Menu_Fases\nclick Shop\nframes 2\n", "FxButton", "MusicButton", "ui/map/effects_on.svg",
     "ui/map/effects_off.svg"},
    {"a level's pause panel", "load LEVEL1\nclick BTN_ENTENDI\nwait 3.6\nclick BTN_PAUSA\n", "FxButton", "MusicButton",
     "ui/map/effects_on.svg", "ui/map/effects_off.svg"},
};

// One run of the game on the test's save file, from its title scene.
struct Game {
    explicit Game(const std::string& save) {
        ResetClassWideFields();
        EngineOptions o = GameOptions();
        o.savePath = save;
        engine = std::make_unique<Engine>(std::move(o));
        engine->LoadSceneNow(0);
        engine->Frame(1.0f / 60);
    }
    // Runs the lines, ending with a dump; returns the clips played since the last dump as
    // "source:clip".
    std::vector<std::string> Played(const std::string& lines) {
        std::ostringstream out, errors;
        std::istringstream in(lines + "dump\n");
        EXPECT_EQ(ScriptRunner(*engine, errors).Run(in, "switch.script", out), ScriptRunner::kDone) << errors.str();
        std::string last, line;
        for (std::istringstream dumps(out.str()); std::getline(dumps, line);) last = line;
        std::vector<std::string> played;
        if (last.empty()) return played;
        const json dump = json::parse(last);
        for (const json& p : dump["audio"])
            played.push_back(p["source"].get<std::string>() + ":" + p["clip"].get<std::string>());
        return played;
    }
    std::string Picture(const char* name) { return engine->Find(name)->GetComponent<Image>()->sprite.path(); }
    bool MusicPlays() { return AudioManager_Script::instance->musicaBG->isPlaying(); }

    std::unique_ptr<Engine> engine;
};

// The clips of the effects' source (the music plays from its own).
size_t Effects(const std::vector<std::string>& played) {
    size_t n = 0;
    for (const std::string& p : played) n += p.starts_with("Effects:");
    return n;
}

TEST(EffectsSwitch, MutesTheEffectsAcrossARestartTillTheFullReset) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        TempFolder folder;
        const std::string save = folder / "save.db";
        const std::string music = std::string("click ") + s.music + "\n", fx = std::string("click ") + s.fx + "\n";
        {
            Game game(save);
            game.Played(s.open);
            EXPECT_EQ(game.Picture(s.fx), s.fxOn);
            EXPECT_EQ(Effects(game.Played(music + music)), 2u) << "the music switch off and on again, each click heard";
            EXPECT_EQ(Effects(game.Played(fx)), 0u) << "switching the effects off is silent";
            EXPECT_EQ(game.Picture(s.fx), s.fxOff);
            EXPECT_EQ(game.engine->store().Get(AudioManager_Script::kFxKey), 0);
            EXPECT_EQ(Effects(game.Played(music)), 0u);
            EXPECT_FALSE(game.MusicPlays());
            const std::vector<std::string> back = game.Played(music);
            EXPECT_EQ(Effects(back), 0u);
            EXPECT_EQ(back.size(), 1u) << "the music starts again, alone";
            EXPECT_TRUE(game.MusicPlays());
            game.Played(music);  // the music ends this run off
        }
        {
            Game game(save);
            game.Played(s.open);
            EXPECT_TRUE(game.MusicPlays()) << "the music's switch is not kept";
            EXPECT_EQ(game.Picture(s.fx), s.fxOff) << "the effects' switch is";
            EXPECT_EQ(Effects(game.Played(music + music)), 0u);
            const std::vector<std::string> after = game.Played("erase-all\n" + music);
            EXPECT_EQ(after, std::vector<std::string>{"Effects:click"}) << "erased, the effects play again";
        }
        Game game(save);
        game.Played(s.open);
        EXPECT_EQ(game.Picture(s.fx), s.fxOn);
        // Off and on again from the button: only the click of switching them on is heard.
        EXPECT_EQ(game.Played(fx + fx), std::vector<std::string>{"Effects:click"});
        EXPECT_EQ(game.Picture(s.fx), s.fxOn);
    }
}

// A player finds the pair the same wherever it shows: the same pictures and size, music on the
// left and effects on its right, on one row, as far apart.
TEST(EffectsSwitch, ThePairLooksAndStandsAlikeOnEveryScreen) {
    struct Seen {
        std::string music, effects;  // pictures
        Vec2 musicMin, musicMax, effectsMin, effectsMax;
    };
    std::vector<Seen> seen;
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        Game game(":memory:");
        game.Played(s.open);
        Seen one{game.Picture(s.music), game.Picture(s.fx), {}, {}, {}, {}};
        ASSERT_TRUE(game.engine->Find(s.music)->GetComponent<Image>()->ScreenRect(one.musicMin, one.musicMax));
        ASSERT_TRUE(game.engine->Find(s.fx)->GetComponent<Image>()->ScreenRect(one.effectsMin, one.effectsMax));
        seen.push_back(one);
    }
    const Seen& first = seen.front();
    const Vec2 size = first.musicMax - first.musicMin;
    const float apart = first.effectsMin.x - first.musicMin.x;
    EXPECT_GT(first.effectsMin.x, first.musicMax.x) << "the effects right of the music, clear of it";
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(kScreens[i].name);
        const Seen& s = seen[i];
        EXPECT_EQ(s.music, first.music);
        EXPECT_EQ(s.effects, first.effects);
        for (Vec2 extent : {s.musicMax - s.musicMin, s.effectsMax - s.effectsMin}) {
            EXPECT_FLOAT_EQ(extent.x, size.x);
            EXPECT_FLOAT_EQ(extent.y, size.y);
        }
        EXPECT_FLOAT_EQ(s.effectsMin.y, s.musicMin.y) << "one row";
        EXPECT_FLOAT_EQ(s.effectsMin.x - s.musicMin.x, apart) << "music first, then effects, as far apart";
    }
}

// Whatever plays an effect goes through the manager: a dragon's bite, a floor's knock.
TEST(EffectsSwitch, SilencesEveryEffectOfTheManager) {
    Game game(":memory:");
    auto& audio = *AudioManager_Script::instance;
    const AudioClip AudioManager_Script::*clips[] = {
        &AudioManager_Script::fxClickButton, &AudioManager_Script::fxClickComprar, &AudioManager_Script::fxClickPerdeu,
        &AudioManager_Script::fxAvancar,     &AudioManager_Script::fxBateuBoca,    &AudioManager_Script::fxComer,
        &AudioManager_Script::fxBolaKick,    &AudioManager_Script::fxError,        &AudioManager_Script::fxVitoria};
    game.Played("");
    audio.SetFxOn(false);
    for (auto clip : clips) audio.PlayFx(audio.*clip);
    EXPECT_EQ(Effects(game.Played("")), 0u);
    audio.SetFxOn(true);
    for (auto clip : clips) audio.PlayFx(audio.*clip);
    EXPECT_EQ(Effects(game.Played("")), std::size(clips));
}

// Switched off while an effect plays, that effect stops too.
TEST(EffectsSwitch, CutsTheEffectUnderWay) {
    Game game(":memory:");
    auto& audio = *AudioManager_Script::instance;
    audio.PlayFx(audio.fxAvancar);
    ASSERT_TRUE(audio.clickSound->isPlaying());
    audio.SetFxOn(false);
    EXPECT_FALSE(audio.clickSound->isPlaying());
}

}  // namespace
}  // namespace df

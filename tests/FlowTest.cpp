// Game flow through the shipped scenes: managers, stored progress, the level rules, the countdown.
#include <gtest/gtest.h>

#include "tests/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bot/Autoplay.h"
#include "flight/FoodMorte_Script.h"
#include "flight/SegueFood_Script.h"
#include "flow/ControllerLevel_Script.h"
#include "flow/DragonSlots.h"
#include "flow/GameManager_Script.h"
#include "flow/LevelTable.h"
#include "flow/OndeEstou_Script.h"
#include "flow/ScoreManager_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Behaviour.h"
#include "platform/Dump.h"
#include "platform/Input.h"
#include "platform/Particles.h"
#include "platform/Pulse.h"
#include "platform/Registry.h"
#include "platform/SceneData.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "sound/AudioManager_Script.h"
#include "throwing/Shoot_Script.h"

namespace df {
namespace {

// Drives the shipped scenes through the engine and checks what the managers, widgets, stored keys,
// sounds and particles show afterwards. A typical test loads a level, taps the challenge panel
// away, sits out the countdown, then lets the bot throw or writes the game's counters by hand and
// runs a frame so the rules react. Results are read from the manager singletons, the store or the
// engine's dump, which the end panel's derived fixture wraps. The game manager and the binder
// exist once a level has been loaded, so Game() and Binder() need a Load first. The store and the
// class-wide flags outlive a scene load, so a test that loops over cases has to reset what the
// next one must not inherit.
struct FlowTest : GameFixture {
    size_t Count(const ComponentType& type) { return engine.CountComponents(type); }
    GameManager_Script& Game() { return *GameManager_Script::instance; }
    UiManager_Script& Binder() { return *UiManager_Script::instance; }
    // Presses and releases on a widget found by tag or by name, through the real pointer.
    void Click(const std::string& tag) {
        GameObject* o = engine.FindWithTag(tag);
        // The tag wins over the name, so a widget whose name equals another object's tag is not
        // reached this way. Widgets such as "Shop" and "Back" are clicked through the same call.
        if (!o) o = engine.Find(tag);
        // An ASSERT here leaves Click and not the calling test, which runs on with the failure
        // recorded.
        ASSERT_NE(o, nullptr) << tag;
        Vec2 at;
        ASSERT_TRUE(engine.ui().ClickPointOf(*o, at)) << tag;
        engine.pointer().devicePosition = at;
        engine.pointer().deviceHeld = true;
        // The press needs a frame of its own: with held set and cleared between two frames, the
        // engine would see no press at all.
        Frames(1);
        engine.pointer().deviceHeld = false;
        Frames(1);
    }
    // Skips the challenge panel and the countdown.
    void StartPlay() {
        Click("BTN_ENTENDI");
        // The countdown ends between 2.5 and 3.5 seconds after the tap, as
        // ConfirmingThePanelPlaysTheCountdownThenPlayRuns pins down, so a longer countdown breaks
        // the tests that start here.
        Wait(3.5);
        ASSERT_TRUE(Game().jogoExecutando);
    }
    // The bot plays the loaded level up to the frame play stops; the end panel is still to come.
    void PlayUntilTheEnd(bool aimForSky = false) {
        PointerFrame direct = Autoplay::DirectFrames(engine);
        bool began = false;
        // The bot hands its pointer to this callback, and a false answer ends its run. The flag
        // began latches once play is seen running, so the frames before play do not count as the
        // end; after that the first frame with jogoExecutando false stops the bot.
        Autoplay bot(engine, [&](bool held, Vec2 at) {
            if (!direct(held, at)) return false;
            began |= Game().jogoExecutando;
            return !began || Game().jogoExecutando;
        });
        bot.aimForSky = aimForSky;
        bot.PlayLevel();
        // Without this check a level that never got into play would pass the next line, since
        // jogoExecutando is false before play as well.
        ASSERT_TRUE(began);
        ASSERT_FALSE(Game().jogoExecutando);
        // The bot may stop in the middle of a throw with the pointer held, so it is let go and a
        // frame run, or the next Click would start from a held pointer.
        engine.pointer().deviceHeld = false;
        Frames(1);
    }
};

TEST_F(FlowTest, TitleHoldsThePersistentManagersOnly) {
    EXPECT_EQ(OndeEstou_Script::instance->fase, 0);
    EXPECT_TRUE(ScoreManager_Script::instance);
    EXPECT_TRUE(AudioManager_Script::instance);
    // The binder and the controller come with the first level, so on the title they must be absent
    // while the score and audio managers are already there.
    EXPECT_EQ(Count(TypeOf<UiManager_Script>()), 0u);
    EXPECT_EQ(Count(TypeOf<GameManager_Script>()), 0u);
}

// The game's class-wide flags as play leaves them: a fresh game (a test, a bot run) starts with
// none of them.
TEST_F(FlowTest, ResetClearsTheGamesClassWideFlags) {
    Load("LEVEL1");
    // The real way into the shop is used to set the two shop fields, so the asserts below prove
    // they were dirty before the reset. Level 1 has build index 3, which is the value varVimDe
    // then holds.
    ControllerLevel_Script::instance->VaiJogoParaLoja();
    Frames(2);
    ASSERT_TRUE(UiManager_Script::varEstouLoja);
    ASSERT_EQ(UiManager_Script::varVimDe, BuildIndex::OfLevel(1));
    // Holds a reference to the static field, so writing through value changes the game's own flag,
    // even from a const Flag.
    struct Flag {
        const char* name;
        bool& value;
    };
    const Flag flags[] = {{"Shoot_Script::fezPonto", Shoot_Script::fezPonto},
                          {"Shoot_Script::fezEspecialPonto", Shoot_Script::fezEspecialPonto},
                          {"Shoot_Script::fezEspecialPonto3", Shoot_Script::fezEspecialPonto3},
                          {"FoodMorte_Script::tocouPiso", FoodMorte_Script::tocouPiso},
                          {"FoodMorte_Script::tocouPonto", FoodMorte_Script::tocouPonto},
                          {"SegueFood_Script::alvoInvisivel", SegueFood_Script::alvoInvisivel}};
    // Raising the flags by hand first keeps the check from passing on flags that were false
    // anyway.
    for (const Flag& f : flags) f.value = true;
    ResetClassWideFields();
    for (const Flag& f : flags) EXPECT_FALSE(f.value) << f.name;
    EXPECT_FALSE(UiManager_Script::varEstouLoja);
    EXPECT_EQ(UiManager_Script::varVimDe, 0);
}

TEST_F(FlowTest, FirstLevelCreatesOneBinderAndOneControllerAndLaterLoadsKeepThem) {
    Load("Menu_Fases");
    EXPECT_EQ(Count(TypeOf<UiManager_Script>()), 0u);
    Load("LEVEL1");
    EXPECT_EQ(OndeEstou_Script::instance->fase, 3);
    EXPECT_EQ(Count(TypeOf<UiManager_Script>()), 1u);
    EXPECT_EQ(Count(TypeOf<GameManager_Script>()), 1u);
    // The raw addresses are kept because a count of one would also hold if each load destroyed the
    // manager and made a new one.
    auto* binder = UiManager_Script::instance.get();
    auto* controller = GameManager_Script::instance.get();
    // LEVEL5 appears twice to cover reloading the scene that is already open, as a retry does.
    for (const char* scene : {"LEVEL2", "Menu_fases", "LEVEL5", "LEVEL5"}) {
        Load(scene);
        EXPECT_EQ(Count(TypeOf<UiManager_Script>()), 1u) << scene;
        EXPECT_EQ(Count(TypeOf<GameManager_Script>()), 1u) << scene;
        EXPECT_EQ(UiManager_Script::instance.get(), binder) << scene;
        EXPECT_EQ(GameManager_Script::instance.get(), controller) << scene;
    }
    // The scene index of a level is its number plus two, so LEVEL5 gives 7 just as LEVEL1 gave 3.
    EXPECT_EQ(OndeEstou_Script::instance->fase, 7);
}

TEST_F(FlowTest, ShopFirstCreatesOnlyTheBinder) {
    Load("Menu_Fases");
    // These are the fields the game sets on its way to the shop. They are written by hand here
    // because the shop is opened before any level, when there is no controller yet to do it.
    UiManager_Script::varEstouLoja = true;
    UiManager_Script::varVimDe = 1;
    Load("Loja");
    EXPECT_EQ(Count(TypeOf<UiManager_Script>()), 1u);
    EXPECT_EQ(Count(TypeOf<GameManager_Script>()), 0u);
    EXPECT_EQ(Binder().compraBtn.size(), 52u);
    // Loading a scene does not clear this class-wide flag, so it is put back before the level is
    // opened.
    UiManager_Script::varEstouLoja = false;
    Load("LEVEL1");
    EXPECT_EQ(Count(TypeOf<GameManager_Script>()), 1u);
}

TEST_F(FlowTest, FirstRunWritesTheOwnedFoodKeysOnce) {
    Store& store = engine.store();
    EXPECT_FALSE(store.Has("Bola0"));
    Load("LEVEL1");
    // Has is checked apart from Get because a missing key also reads as 0, and food 0 is stored as
    // 0.
    EXPECT_TRUE(store.Has("Bola0"));
    EXPECT_EQ(store.Get("Bola0"), 0);
    EXPECT_EQ(store.Get("LIST_COUNT"), 1);
    EXPECT_EQ(Binder().bolas, std::vector<int32_t>{0});
    EXPECT_EQ(Binder().menuIMG->sprite, Binder().imagemSp[0]);
}

TEST_F(FlowTest, OwnedListIsRebuiltFromTheStore) {
    Store& store = engine.store();
    // The store is filled before the first level load, since the binder builds its list when it is
    // created. LIST_COUNT says how many Bola keys to read: 3 means Bola0 to Bola2.
    store.Set("Bola0", 0);
    store.Set("LIST_COUNT", 3);
    store.Set("Bola1", 1);
    store.Set("Bola2", 2);
    Load("LEVEL4");
    EXPECT_EQ(Binder().bolas, (std::vector<int32_t>{0, 1, 2}));
    // The selector steps one position at a time and does not wrap.
    Click("BTN_BAIXO");
    Click("BTN_BAIXO");
    Click("BTN_BAIXO");
    EXPECT_EQ(Binder().aux, 2);
    EXPECT_EQ(Binder().menuIMG->sprite, Binder().imagemSp[2]);
    Load("LEVEL5");
    EXPECT_EQ(Binder().aux, 0);  // every level starts with food 0
}

TEST_F(FlowTest, ADuplicateManagerLeavesNoTrace) {
    Load("LEVEL1");
    // Every later level load makes copies from the templates; each must vanish without binding.
    Load("LEVEL2");
    // A copy that bound its handlers before removing itself would leave a second listener here,
    // and one tap would then run the handler twice.
    EXPECT_EQ(Binder().entendiBTN->listenerCount(), 1u);
    EXPECT_EQ(Binder().sobe->listenerCount(), 1u);
    GameObject* title = engine.FindWithTag("TELA_DESAFIO");
    ASSERT_TRUE(title->activeSelf());
    Click("BTN_ENTENDI");
    EXPECT_FALSE(title->activeSelf());
    // A manager placed in a later scene removes itself and the first keeps working.
    auto& extra = engine.CreateObject("ExtraScore");
    extra.AddComponent<ScoreManager_Script>();
    // The duplicate is gone after a frame, so the lookup by name has to come after this step.
    Frames(1);
    EXPECT_EQ(engine.Find("ExtraScore"), nullptr);
    EXPECT_NE(ScoreManager_Script::instance.get(), nullptr);
    EXPECT_EQ(Count(TypeOf<ScoreManager_Script>()), 1u);
}

TEST_F(FlowTest, LevelSetUpShowsItsChallengeEntry) {
    Load("LEVEL1");
    // The list is indexed from 0 while levels count from 1, so entry 0 belongs to level 1.
    const DesafiosTxt& entry = Game().desafiosList[0];
    EXPECT_FALSE(Game().jogoExecutando);
    EXPECT_EQ(Game().desafioNum1, entry.desafioInt1Qtd);
    EXPECT_EQ(Game().numJogadas, entry.numeroJogadas);
    // The HUD shows the throws left behind the food already in hand: an entry with 9 throws reads
    // "8".
    EXPECT_EQ(Binder().numFood->text, std::to_string(entry.numeroJogadas - 1));
    EXPECT_EQ(Binder().desafioNumLevel->text, "1");
    EXPECT_EQ(Binder().desafio3UIEspecial->text, entry.desafio1Simples);
    EXPECT_EQ(Binder().menuImgFoodSimplesMenu->sprite, Binder().imagemSp[static_cast<size_t>(FoodPictureNumber(entry.desafio1Simples))]);
}

TEST_F(FlowTest, ListaAddWithoutEntryKeepsWhatWasShownAndFirstEntryWins) {
    Load("LEVEL1");
    auto& game = Game();
    // The first field is the scene index, so both entries claim level 1. The first asks for 4 and
    // 2 catches in 9 throws; had the second won, the numbers would all read 7.
    game.desafiosList = {{3, "Food(Clone)", "Food(Clone)", 4, 2, 9}, {3, "Food1(Clone)", "Food2(Clone)", 7, 7, 7}};
    game.ListaAdd();
    EXPECT_EQ(game.desafioNum1, 4);
    EXPECT_EQ(game.numJogadas, 9);
    OndeEstou_Script::instance->fase = 50;  // no entry for this one
    // With no entry for scene 50 the call must leave the counters and the HUD as they were, so 4
    // catches and the text "8" from the first call still stand.
    game.ListaAdd();
    OndeEstou_Script::instance->fase = 3;
    EXPECT_EQ(game.desafioNum1, 4);
    EXPECT_EQ(Binder().numFood->text, "8");
}

TEST_F(FlowTest, FoodPictureNumbers) {
    // A name counts only as "Food", an optional number without a leading zero, and "(Clone)". The
    // rest fall back to 53: "Food07(Clone)" for its zero, "Food7" for the absent ending,
    // "food7(Clone)" for its case. "Food53(Clone)" reaches the same value by its own number.
    const std::pair<const char*, int32_t> cases[] = {
        {"Food(Clone)", 0}, {"Food1(Clone)", 1}, {"Food52(Clone)", 52}, {"Food53(Clone)", 53}, {"Food07(Clone)", 53},
        {"Food7", 53},      {"food7(Clone)", 53}, {"", 53},             {"Food-1(Clone)", 53}, {"FoodX(Clone)", 53}};
    for (auto [name, number] : cases) EXPECT_EQ(FoodPictureNumber(name), number) << name;
}

TEST_F(FlowTest, WinWithThrowsLeftShowsThePanelAfterTheDelayAndStoresProgress) {
    engine.store().Set("MOEDAS", 7);
    Load("LEVEL2");
    StartPlay();
    auto& game = Game();
    game.moedasIntSave = 12;
    game.estrelasNum = 2;
    // Throws are left over, so it is the two counts at zero that end the level here. The single
    // frame below lets the rule see them.
    game.desafioNum1 = 0;
    game.desafioNum2 = 0;
    Frames(1);
    EXPECT_FALSE(game.jogoExecutando);
    // The coins are stored in the frame play ends, before the panel is up, so 12 has already
    // replaced the 7 set at the start.
    EXPECT_EQ(engine.store().Get("MOEDAS"), 12);
    GameObject* panel = engine.FindWithTag("TELA_WL");
    // The panel is due 1.2 seconds after the end: at about 1.1 it must still be hidden and at
    // about 1.3 it must show.
    Wait(1.1);
    EXPECT_FALSE(panel->activeSelf());
    Wait(0.2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Binder().txtWL->text, "YOU WIN - GO NEXT");
    EXPECT_TRUE(Binder().avancarBtn->gameObject().activeSelf());
    // Winning level 2 opens level 3 by writing that level's key, while the stars go under the
    // level that was played.
    EXPECT_EQ(engine.store().Get("LEVEL3"), 1);
    EXPECT_EQ(engine.store().Get("LEVEL2estrelas"), 2);
}

// The rule's numbers, through the stored key: both challenges met give two stars, and the sky
// bonus, earned in flight by the bot, a third.
TEST_F(FlowTest, AWonLevelOneRecordsTwoStarsAndThreeAfterTheSkyBonus) {
    for (const bool sky : {false, true}) {
        SCOPED_TRACE(sky ? "through the ring" : "straight at the mouth");
        // The sky run needs an empty record: stars left by the first run could otherwise decide
        // what is stored.
        engine.store().EraseAll();
        Load("LEVEL1");
        PlayUntilTheEnd(sky);
        // Checks the bot's own throws first, so that a missed ring shows up as the bot's failure
        // and not as a wrong star rule.
        ASSERT_EQ(Game().estrelasEspecial, sky ? 1 : 0) << "the bot's throws earned the bonus or not";
        Wait(1.5);
        ASSERT_TRUE(engine.store().Has("LEVEL1estrelas"));
        EXPECT_EQ(engine.store().Get("LEVEL1estrelas"), sky ? 3 : 2);
    }
}

TEST_F(FlowTest, StarRecordIsNeverLoweredAndIsWrittenAtZero) {
    struct Case { bool stored; int32_t before, won, after; };
    // The stored value ends as the larger of the two: 1 then 3 gives 3, 3 then 2 stays 3. The
    // first case has no key before, and winning with 0 stars must still create it.
    const Case cases[] = {{false, 0, 0, 0}, {true, 1, 3, 3}, {true, 3, 2, 3}, {true, 2, 2, 2}};
    Load("LEVEL2");
    for (const auto& c : cases) {
        Load("LEVEL2");
        // The record is put in place after the load and before the win, so YouWin meets the value
        // of this case and not the one left by the case before.
        if (c.stored) engine.store().Set("LEVEL2estrelas", c.before);
        else engine.store().EraseAll();
        StartPlay();
        Game().estrelasNum = c.won;
        Game().YouWin();
        Wait(1.3);
        EXPECT_TRUE(engine.store().Has("LEVEL2estrelas"));
        EXPECT_EQ(engine.store().Get("LEVEL2estrelas"), c.after) << c.before << " then " << c.won;
    }
}

TEST_F(FlowTest, ThrowsUsedUpWinOnlyWithTheCountsMet) {
    struct Case { int32_t d1, d2; bool won; };
    // A count at or below zero is met, so -1, one catch more than asked, still wins. One open
    // count is enough to lose, whichever of the two it is.
    const Case cases[] = {{0, 0, true}, {-1, 0, true}, {1, 0, false}, {0, 2, false}};
    for (const auto& c : cases) {
        Load("LEVEL6");
        StartPlay();
        Game().desafioNum1 = c.d1;
        Game().desafioNum2 = c.d2;
        Game().numJogadas = 0;
        Frames(1);
        Wait(1.3);
        EXPECT_EQ(Binder().txtWL->text, c.won ? "YOU WIN - GO NEXT" : "NOT COMPLETED") << c.d1 << "," << c.d2;
        EXPECT_EQ(Binder().avancarBtn->gameObject().activeSelf(), c.won);
        EXPECT_EQ(engine.store().Has("LEVEL7"), c.won);
        // A win writes LEVEL7, so the store is emptied or the losing cases that follow would find
        // the key and fail.
        engine.store().EraseAll();
    }
}

TEST_F(FlowTest, NothingEndsBeforePlayStarts) {
    Load("LEVEL1");
    // No throws left and five catches lacking would be a loss if play were running. The challenge
    // panel is still up, so the rule must not act on it, even after the time an end panel takes to
    // appear.
    Game().numJogadas = 0;
    Game().desafioNum1 = 5;
    Frames(10);
    Wait(1.5);
    EXPECT_FALSE(engine.FindWithTag("TELA_WL")->activeSelf());
}

TEST_F(FlowTest, AdvancingFromTheLastLevelGoesToLevelOne) {
    Load("LEVEL199");
    EXPECT_EQ(OndeEstou_Script::instance->fase, 201);
    // Level 199 is the last, at scene index 201, so there is no next scene and the step goes round
    // to level 1 at index 3. The second call shows that an ordinary step follows the wrap.
    Game().Avancar();
    Frames(2);
    EXPECT_EQ(engine.activeSceneName(), "LEVEL1");
    EXPECT_EQ(OndeEstou_Script::instance->fase, 3);
    Game().Avancar();
    Frames(2);
    EXPECT_EQ(engine.activeSceneName(), "LEVEL2");
}

// The end panel waits 1.2 s, and the HUD's shop button works all that time. The result stays the
// played level's; a panel the player has left is never shown, and no advertisement counts it.
TEST_F(FlowTest, AnEndLeftBeforeItsPanelBelongsToTheLevelPlayedAndShowsNothing) {
    struct Case { const char* what; bool win; std::vector<const char*> route; const char* scene; };
    const Case cases[] = {{"win, then the shop", true, {"Shop"}, "Loja"},
                          {"loss, then the shop", false, {"Shop"}, "Loja"},
                          {"win, then the shop and back into the level", true, {"Shop", "Back"}, "LEVEL1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store& store = engine.store();
        store.EraseAll();
        // Both advertisement counters start at 3, so a change in either direction would show at
        // the end of the case.
        store.Set("AdsZarvoVitoria", 3);
        store.Set("AdsZarvoDerrota", 3);
        // An earlier case may have ended in the shop with this flag still raised, and loading a
        // level does not lower it.
        UiManager_Script::varEstouLoja = false;
        Load("LEVEL1");
        if (c.win) {
            PlayUntilTheEnd();
            ASSERT_LE(Game().desafioNum1, 0);
            ASSERT_LE(Game().desafioNum2, 0);
        } else {
            StartPlay();
            Game().desafioNum1 = 2;
            Game().numJogadas = 0;
            Frames(1);
            ASSERT_FALSE(Game().jogoExecutando);
        }
        // Read before the route is taken, because going back into the level starts a new attempt
        // with its own star count.
        const int32_t stars = Game().estrelasNum;
        for (const char* widget : c.route) {
            Click(widget);
            Frames(1);
        }
        ASSERT_EQ(engine.activeSceneName(), c.scene);
        // Longer than the 1.2 seconds the panel waits, so an end still pending from the level left
        // behind would have fired by now.
        Wait(1.5);
        EXPECT_EQ(engine.activeSceneName(), c.scene);
        EXPECT_EQ(store.Has("LEVEL2"), c.win);
        EXPECT_EQ(store.Get("LEVEL2"), c.win ? 1 : 0);
        EXPECT_EQ(store.Has("LEVEL1estrelas"), c.win);
        if (c.win) {
            EXPECT_EQ(store.Get("LEVEL1estrelas"), stars);
        }
        // If the result were worked out from a scene other than the one played, it could land
        // under a wrong level's keys. Level 1 was played, so the win may write LEVEL2 and
        // LEVEL1estrelas and neither of these.
        EXPECT_FALSE(store.Has("LEVEL0estrelas"));
        EXPECT_FALSE(store.Has("LEVEL1"));
        EXPECT_EQ(store.Get("AdsZarvoVitoria"), 3);
        EXPECT_EQ(store.Get("AdsZarvoDerrota"), 3);
        // The shop has no end panel, so this runs for the route that returns to the level: the new
        // attempt must show its challenge panel and not the old result.
        if (GameObject* panel = engine.FindWithTag("TELA_WL")) {
            EXPECT_FALSE(panel->activeSelf()) << "the new attempt shows no end";
            EXPECT_TRUE(engine.FindWithTag("TELA_DESAFIO")->activeSelf());
        }
    }
}

TEST_F(FlowTest, EndPanelButtonsNavigate) {
    Load("LEVEL3");
    StartPlay();
    // The loss is called directly, as only the buttons are under test. The retry button reloads
    // the same level, so StartPlay has to be gone through again before the second loss.
    Game().YouLose();
    Wait(1.3);
    Click("BTN_NOVAMENTE");
    Frames(1);
    EXPECT_EQ(engine.activeSceneName(), "LEVEL3");
    StartPlay();
    Game().YouLose();
    Wait(1.3);
    Click("BTN_VOLTAR");
    Frames(1);
    EXPECT_EQ(engine.activeSceneName(), "Menu_Fases");
}

// ---- the end panel's result ----

// The end panel's widgets as the dump shows them, by tag. The dump also hands over the sounds
// played since the last one.
struct EndPanelTest : FlowTest {
    // Takes a fresh dump for each call, and with it the sounds gathered since the last one. A test
    // that counts sounds must not call this or Shown between a frame and StarsAndSounds, or it
    // loses the notes of that frame.
    nlohmann::json Tagged(const std::string& tag) { return Dump(engine)["tags"][tag]; }
    bool Shown(const std::string& tag) { return Tagged(tag)["active"].get<bool>(); }
    // The stars lit, left to right (a lit star after an unlit one is a fault), and the star notes
    // played since the last look, each a note higher than the last ("star1", "star2", "star3").
    std::vector<std::string> notes;
    std::pair<int, int> StarsAndSounds() {
        // One dump serves both the stars and the sounds, so the two numbers describe the same
        // frame.
        const nlohmann::json dump = Dump(engine);
        int lit = 0, sounds = 0;
        bool gap = false;
        for (int i = 1; i <= 3; ++i) {
            const bool on = dump["tags"]["ESTRELA_WL" + std::to_string(i)]["active"].get<bool>();
            // ADD_FAILURE is used because the fatal ASSERT macros return without a value and do
            // not compile in a function that returns a pair.
            if (on && gap) ADD_FAILURE() << "star " << i << " lit after an unlit one";
            gap |= !on;
            lit += on;
        }
        for (const auto& played : dump["audio"]) {
            const std::string clip = played["clip"];
            if (!clip.starts_with("star")) continue;
            ++sounds;
            notes.push_back(clip);
        }
        return {lit, sounds};
    }
    // Level 6 lost with these catches still lacking, looked at in the frame its panel shows: no
    // frame, and no tap, finds a button where it stood before.
    void LoseLevel6(int32_t left1, int32_t left2) {
        Load("LEVEL6");
        StartPlay();
        Game().desafioNum1 = left1;
        Game().desafioNum2 = left2;
        Game().numJogadas = 0;
        for (int frame = 0; frame < 120 && !Shown("TELA_WL"); ++frame) Frames(1);
    }
};

// The bot wins level 1 through the pointer; the panel then lights this play's stars one at a time,
// each with its own rising note, says the coins the level earned (the sky's bonus, saved during
// play, counted in) and the stored record only when it beats this play.
TEST_F(EndPanelTest, AWinShowsThisPlaysStarsOneAfterAnotherTheCoinsEarnedAndABetterRecord) {
    const int noRecord = -1;
    bool sawBest = false, sawNoBest = false;
    // The direct bot earns two stars on level 1, so records 1 and 2 are not better and show
    // nothing, while 3 shows "Best: 3 stars". The two saw flags make the test fail if the bot's
    // result ever moves to one side of all the records.
    for (int record : {noRecord, 1, 2, 3}) {
        SCOPED_TRACE("record before: " + std::to_string(record));
        Store& store = engine.store();
        store.EraseAll();
        store.Set("MOEDAS", 40);
        if (record != noRecord) store.Set("LEVEL1estrelas", record);
        Load("LEVEL1");
        PlayUntilTheEnd();
        ASSERT_LE(Game().desafioNum1, 0);
        ASSERT_LE(Game().desafioNum2, 0);
        const int32_t stars = Game().estrelasNum;
        // The store held 40 coins before the load, so the earnings are the difference: a total of
        // 55 would read "+15 coins".
        const int32_t earned = Game().moedasIntSave - 40;
        ASSERT_GE(stars, 1);
        ASSERT_GT(earned, 0);
        engine.audio().TakePlayed();
        for (int frame = 0; frame < 120 && !Shown("TELA_WL"); ++frame) Frames(1);
        ASSERT_TRUE(Shown("TELA_WL"));
        auto [lit, sounds] = StarsAndSounds();
        EXPECT_EQ(lit, 0) << "no star in the panel's first frame";
        // Looks at each frame so that two stars lighting together, or a note sounding a frame away
        // from its star, is caught. No other dump is taken inside the loop, since it would swallow
        // the notes.
        for (int frame = 0; frame < 150; ++frame) {
            Frames(1);
            const auto [now, played] = StarsAndSounds();
            EXPECT_TRUE(now == lit || now == lit + 1) << "from " << lit << " to " << now << " stars in a frame";
            lit = now;
            sounds += played;
            EXPECT_EQ(sounds, lit) << "one note a star";
        }
        EXPECT_EQ(lit, stars);
        std::vector<std::string> rising;
        for (int i = 1; i <= lit; ++i) rising.push_back("star" + std::to_string(i));
        EXPECT_EQ(notes, rising);
        // The list gathers over the whole fixture, so it is emptied before the next record is
        // tried.
        notes.clear();
        if (record == noRecord) {
            EXPECT_EQ(lit, store.Get("LEVEL1estrelas")) << "the stars stored for this play";
        }
        EXPECT_EQ(Tagged("TXT_MOEDAS_WL")["text"], "+" + std::to_string(earned) + " coins");
        EXPECT_TRUE(Shown("TXT_MOEDAS_WL"));
        const bool best = record > stars;
        EXPECT_EQ(Shown("TXT_RECORDE_WL"), best);
        if (best) {
            EXPECT_EQ(Tagged("TXT_RECORDE_WL")["text"], "Best: " + std::to_string(record) + " stars");
        }
        (best ? sawBest : sawNoBest) = true;
        EXPECT_FALSE(Shown("TXT_FALTA1_WL"));
        EXPECT_FALSE(Shown("TXT_FALTA2_WL"));
    }
    EXPECT_TRUE(sawBest && sawNoBest) << "the records tried lie on both sides of the bot's stars";
}

// Every star place shows, the missing ones as empty outlines under no star; a win without the
// sky's star says how to earn it, one with it says nothing more.
TEST_F(EndPanelTest, AWinShowsThreeStarPlacesAndHowToEarnAMissedSkyStar) {
    for (const bool sky : {false, true}) {
        SCOPED_TRACE(sky ? "with the sky's star" : "without it");
        Load("LEVEL6");
        StartPlay();
        Game().desafioNum1 = 0;
        Game().desafioNum2 = 0;
        // This call turns the two met counts into two stars. The sky's star is kept apart in
        // estrelasEspecial and is added to them at the win, giving 2 or 3.
        Game().DesafioDeFase(BuildIndex::OfLevel(6));
        Game().estrelasEspecial = sky ? 1 : 0;
        Game().YouWin();
        for (int frame = 0; frame < 120 + 150; ++frame) Frames(1);
        ASSERT_TRUE(Shown("TELA_WL"));
        int lit = 0;
        for (int i = 1; i <= 3; ++i) {
            GameObject* place = engine.Find("Place" + std::to_string(i));
            GameObject* star = engine.FindWithTag("ESTRELA_WL" + std::to_string(i));
            ASSERT_TRUE(place && star);
            EXPECT_TRUE(place->activeInHierarchy()) << "place " << i;
            // The lit star must lie exactly over its outline, which is compared for unlit stars
            // too, so the layout is checked whatever the result.
            EXPECT_EQ(place->transform.position(), star->transform.position()) << "star " << i << " lights its place";
            lit += star->activeInHierarchy();
        }
        EXPECT_EQ(lit, sky ? 3 : 2);
        EXPECT_EQ(Shown("TXT_DICA_CEU"), !sky);
        if (!sky) {
            EXPECT_EQ(Tagged("TXT_DICA_CEU")["text"], "Throw through the star ring, then feed the dragon!");
        }
    }
}

// A loss names each challenge still open by its food's icon and the catches it lacked.
TEST_F(EndPanelTest, ALossShowsWhatEachOpenChallengeLacked) {
    struct Case { int32_t left1, left2; };
    // The last case has one catch too many on the first challenge and four lacking on the second,
    // so the panel shows the second row alone, with "4 more".
    const Case cases[] = {{2, 1}, {3, 0}, {-1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left1) + "," + std::to_string(c.left2));
        LoseLevel6(c.left1, c.left2);
        ASSERT_EQ(Binder().txtWL->text, "NOT COMPLETED");
        const std::pair<const char*, const char*> foods[] = {{"FOOD_SIMPLES", "1"}, {"FOOD_ESPECIAL", "2"}};
        const int32_t left[] = {c.left1, c.left2};
        for (size_t i = 0; i < 2; ++i) {
            const std::string n = foods[i].second;
            EXPECT_EQ(Shown("TXT_FALTA" + n + "_WL"), left[i] > 0) << "challenge " << n;
            EXPECT_EQ(Shown("IMG_FALTA" + n + "_WL"), left[i] > 0) << "challenge " << n;
            if (left[i] <= 0) continue;
            EXPECT_EQ(Tagged("TXT_FALTA" + n + "_WL")["text"], std::to_string(left[i]) + " more");
            // The icon is compared with the HUD's picture for the same challenge, so the test
            // holds whatever food the level asks for.
            EXPECT_EQ(Tagged("IMG_FALTA" + n + "_WL")["sprite"], Tagged(foods[i].first)["sprite"]);
        }
        EXPECT_EQ(StarsAndSounds().first, 0);
        EXPECT_FALSE(Shown("TXT_MOEDAS_WL"));
        EXPECT_FALSE(Shown("TXT_RECORDE_WL"));
    }
}

// A win has a fanfare of its own, then confetti falls over the panel as it shows and each star
// pops as it lights; a loss has its sting, and neither fanfare nor confetti.
TEST_F(EndPanelTest, AWinPlaysItsFanfareAndConfettiFallsOverThePanelAsItsStarsPop) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "a win" : "a loss");
        Load("LEVEL6");
        StartPlay();
        // Sounds and particles from the load and the countdown are dropped here, so that what is
        // counted below belongs to the end alone.
        engine.audio().TakePlayed();
        engine.particles().Clear();
        Game().desafioNum1 = win ? 0 : 1;
        Game().desafioNum2 = 0;
        Game().estrelasNum = 2;
        // Both runs end by running out of throws; the first count alone, 0 or 1, makes the one a
        // win and the other a loss.
        Game().numJogadas = 0;
        Frames(1);
        std::vector<std::string> played;
        // The end sound is collected before the loop, because Shown takes a dump there and would
        // carry it off.
        for (const auto& p : engine.audio().TakePlayed()) played.push_back(p.clip);
        EXPECT_EQ(played, std::vector<std::string>{win ? "win" : "lost"});
        size_t confetti = 0;
        bool overThePanel = false, popped = false;
        Vec2 min, max;
        for (int frame = 0; frame < 60 * 3; ++frame) {
            Frames(1);
            if (!Shown("TELA_WL")) {
                EXPECT_EQ(engine.particles().live(), 0u) << "nothing before the panel";
                continue;
            }
            engine.FindWithTag("TELA_WL")->GetComponent<Widget>()->ScreenRect(min, max);
            // Keeps the largest number seen, as the pieces die off before the loop is over.
            confetti = std::max(confetti, engine.particles().live());
            engine.particles().ForEach(true, [&](const ParticleView& p) {
                overThePanel |= p.centre.x > min.x && p.centre.x < max.x && p.centre.y > min.y && p.centre.y < max.y;
            });
            for (int i = 1; i <= 2; ++i)
                popped |= engine.FindWithTag("ESTRELA_WL" + std::to_string(i))->transform.localScale.x > 1.3f;
        }
        EXPECT_EQ(confetti >= 50, win) << confetti << " pieces";
        EXPECT_EQ(overThePanel, win);
        EXPECT_EQ(popped, win) << "a star pops as it lights";
        // After the pops the scale must be back at exactly 1, for the unlit star as well, or a
        // star would stay enlarged.
        for (int i = 1; i <= 3; ++i)
            EXPECT_FLOAT_EQ(engine.FindWithTag("ESTRELA_WL" + std::to_string(i))->transform.localScale.x, 1);
    }
}

// The coins of a challenge catch fly from the mouth to the coin counter, which pops as they land;
// a challenge met pops its tick with a sparkle.
TEST_F(FlowTest, CoinsFlyToTheirCounterAndAMetChallengePopsItsTick) {
    Load("LEVEL6");
    StartPlay();
    engine.particles().Clear();
    GameObject& counter = *engine.FindWithTag("COIN_ICON");
    // The template stands for a catch worth five coins and makes five particles, so no throw is
    // needed.
    engine.Instantiate(engine.scenes().FindTemplate("pontos5"), {1, 0, 0});
    Frames(2);
    size_t coins = 0;
    ParticleView near{};
    // Leaves near holding the last particle visited. Once the particles are gone the loop below no
    // longer writes it, so it keeps the last place a coin was seen, which is then compared with
    // the counter.
    engine.particles().ForEach(true, [&](const ParticleView& p) { ++coins, near = p; });
    EXPECT_EQ(coins, 5u);
    bool popped = false;
    for (int frame = 0; frame < 70; ++frame) {
        Frames(1);
        engine.particles().ForEach(true, [&](const ParticleView& p) { near = p; });
        popped |= counter.transform.localScale.x > 1.2f;
    }
    EXPECT_EQ(engine.particles().live(), 0u);
    EXPECT_LT(std::hypot(near.centre.x - counter.transform.position().x, near.centre.y - counter.transform.position().y),
              20) << "the last coin seen was about to land on the counter";
    EXPECT_TRUE(popped);

    Transform& tick = engine.FindWithTag("TOGG_1")->transform;
    EXPECT_FALSE(tick.gameObject().GetComponent<Pulse>()->running());
    Game().desafioNum1 = 0;
    Game().DesafioDeFase(OndeEstou_Script::Current());
    Frames(10);
    EXPECT_GT(tick.localScale.x, 1.3f);
    EXPECT_GT(engine.particles().live(), 0u) << "a sparkle";
    // The count is still met, so this second call and the third one below must not start another
    // pop. The wait between them lets the first pop finish, which makes a new one visible as a
    // scale other than 1.
    Game().DesafioDeFase(OndeEstou_Script::Current());
    Wait(1);
    EXPECT_FLOAT_EQ(tick.localScale.x, 1);
    Game().DesafioDeFase(OndeEstou_Script::Current());
    Frames(10);
    EXPECT_FLOAT_EQ(tick.localScale.x, 1) << "only the moment it is met";
}

// Each world plays its own track from its first level on; a retry goes on with the track under
// way; with the music off a world's track waits for the switch.
TEST_F(FlowTest, EveryWorldPlaysItsOwnTrack) {
    AudioManager_Script& sound = *AudioManager_Script::instance;
    // Counts the starts of the music source and empties the list of sounds, so each call answers
    // for the time since the last.
    auto musicPlayed = [&] {
        int n = 0;
        for (const auto& p : engine.audio().TakePlayed()) n += p.source == "Music";
        return n;
    };
    std::vector<std::string> tracks;
    for (int world = 0; world < 10; ++world) {
        const std::string theme = LevelTable::kThemes[world];
        SCOPED_TRACE(theme);
        // Worlds are twenty levels long: world 0 opens with level 1, world 2 with level 41 and
        // world 9 with level 181.
        Load("LEVEL" + std::to_string(world * 20 + 1));
        EXPECT_EQ(sound.musicaBG->clip.path(), "sound/music/" + theme + ".ogg");
        EXPECT_TRUE(sound.musicaBG->isPlaying());
        tracks.push_back(sound.musicaBG->clip.path());
        // Called to throw away the start of the new track, so that the next count is about the
        // second level alone.
        musicPlayed();
        Load("LEVEL" + std::to_string(world * 20 + 2));
        EXPECT_EQ(musicPlayed(), 0) << "the next level of the world goes on with its track";
    }
    // std::unique compares neighbours only, so the paths are sorted first; reaching the end means
    // no two worlds share a track.
    std::sort(tracks.begin(), tracks.end());
    EXPECT_EQ(std::unique(tracks.begin(), tracks.end()), tracks.end()) << "ten tracks, one a world";

    sound.StopBgMusic();
    // Level 41 opens world 2, whose theme is beach. With the switch off the load must start
    // nothing, yet turning the music on must play this world's track and not the one that was
    // stopped.
    Load("LEVEL41");
    EXPECT_FALSE(sound.musicaBG->isPlaying());
    EXPECT_EQ(musicPlayed(), 0);
    sound.PlayBgMusic();
    EXPECT_EQ(sound.musicaBG->clip.path(), "sound/music/beach.ogg");
    EXPECT_TRUE(sound.musicaBG->isPlaying());
}

// A catch and a win buzz the phone, the win longer; with the effects switched off, neither does.
TEST_F(FlowTest, ACatchAndAWinBuzzThePhoneUnlessTheEffectsAreOff) {
    for (const bool effects : {true, false}) {
        SCOPED_TRACE(effects ? "effects on" : "effects off");
        Load("LEVEL6");
        StartPlay();
        AudioManager_Script::instance->SetFxOn(effects);
        // Empties the list so that a buzz from starting the level is not taken for the catch.
        engine.TakeVibrations();
        GameObject& food = engine.CreateObject("Food(Clone)");
        food.tag = "FOOD";
        // The trigger is handed straight to the mouth's components, so the catch depends on the
        // food's tag and name and not on a flight.
        for (const auto& c : engine.Find("Mouth")->components()) c->OnTriggerEnter2D(food);
        ASSERT_TRUE(Shoot_Script::fezPonto);
        // Taken before the win so the two buzzes come back as separate lists, whose lengths can
        // then be compared.
        const std::vector<int> caught = engine.TakeVibrations();
        Game().desafioNum1 = Game().desafioNum2 = 0;
        Game().YouWin();
        const std::vector<int> won = engine.TakeVibrations();
        if (effects) {
            ASSERT_EQ(caught.size(), 1u);
            ASSERT_EQ(won.size(), 1u);
            EXPECT_GT(won[0], caught[0]);
        } else {
            EXPECT_TRUE(caught.empty());
            EXPECT_TRUE(won.empty());
        }
        engine.Destroy(food);
    }
}

// What a loss panel shows stands centred on the panel: one open challenge in the middle, two
// side by side about it (a row is its icon and its count's box), and its two buttons, from the
// panel's first frame.
TEST_F(EndPanelTest, ALossPanelCentresTheRowsItShows) {
    struct Case { int32_t left1, left2; };
    const Case cases[] = {{2, 0}, {0, 3}, {2, 1}};
    auto box = [&](const char* tag, Vec2& min, Vec2& max) {
        GameObject* o = engine.FindWithTag(tag);
        ASSERT_NE(o, nullptr) << tag;
        ASSERT_TRUE(o->GetComponent<Widget>()->ScreenRect(min, max)) << tag;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left1) + "," + std::to_string(c.left2));
        LoseLevel6(c.left1, c.left2);
        ASSERT_EQ(Binder().txtWL->text, "NOT COMPLETED");
        // Starts as an inside-out range, so the first visible widget sets both ends and the later
        // ones widen it. The result spans the visible rows from the left edge of the first to the
        // right edge of the last.
        float left = 1e9f, right = -1e9f;
        for (const char* tag : {"IMG_FALTA1_WL", "TXT_FALTA1_WL", "IMG_FALTA2_WL", "TXT_FALTA2_WL"}) {
            if (!Shown(tag)) continue;
            Vec2 min, max;
            box(tag, min, max);
            left = std::min(left, min.x);
            right = std::max(right, max.x);
        }
        Vec2 panelMin, panelMax;
        box("TELA_WL", panelMin, panelMax);
        const float centre = (panelMin.x + panelMax.x) / 2;
        EXPECT_NEAR((left + right) / 2, centre, 2) << "from " << left << " to " << right;
        // No "Next" after a loss: Map and Retry stand either side of the middle.
        ASSERT_FALSE(Shown("BTN_AVANCAR"));
        Vec2 mapMin, mapMax, retryMin, retryMax;
        box("BTN_VOLTAR", mapMin, mapMax);
        box("BTN_NOVAMENTE", retryMin, retryMax);
        // The outer edges of the two buttons must lie evenly about the panel's centre, and the
        // check below adds that Map is on the left and the two do not overlap.
        EXPECT_NEAR((mapMin.x + retryMax.x) / 2, centre, 2);
        EXPECT_GT(retryMin.x, mapMax.x);
    }
}

// The celebration's stars pop beside the panel: over a long look at a won panel none ever lies
// on a button or on a star's place, lit or not (an unlit place under a roaming star reads as a
// star won).
TEST_F(EndPanelTest, TheCelebrationNeverCoversAButtonOrAStarPlace) {
    Load("LEVEL1");
    PlayUntilTheEnd();
    for (int frame = 0; frame < 120 && !Shown("TELA_WL"); ++frame) Frames(1);
    ASSERT_TRUE(Shown("TELA_WL"));
    struct Box { std::string what; Vec2 min, max; };
    std::vector<Box> kept;
    engine.ui().ForEachWidget([&](Widget& w, const Canvas* canvas) {
        // Widgets outside a canvas or hidden are skipped, so what is kept here is the visible
        // buttons and the stars already lit.
        if (!canvas || !w.gameObject().activeInHierarchy()) return;
        const bool star = w.gameObject().tag.starts_with("ESTRELA_WL");
        if (!star && !w.gameObject().GetComponent<Button>()) return;
        Box b{w.gameObject().name, {}, {}};
        if (w.ScreenRect(b.min, b.max)) kept.push_back(b);
    });
    // The unlit stars were skipped above, so the three places are added whatever their state. A
    // lit star may then be listed twice, which does no harm to an overlap check.
    for (int i = 1; i <= 3; ++i) {
        Box b{"star place " + std::to_string(i), {}, {}};
        engine.FindWithTag("ESTRELA_WL" + std::to_string(i))->GetComponent<Widget>()->ScreenRect(b.min, b.max);
        kept.push_back(b);
    }
    ASSERT_GE(kept.size(), 6u) << "three buttons and three star places at least";
    Vec2 retryMin, retryMax, panelMin, panelMax;
    engine.FindWithTag("BTN_NOVAMENTE")->GetComponent<Widget>()->ScreenRect(retryMin, retryMax);
    engine.FindWithTag("TELA_WL")->GetComponent<Widget>()->ScreenRect(panelMin, panelMax);
    // Sums of edges are compared and not centres, so a tolerance of 2 allows the centres to differ
    // by 1.
    EXPECT_NEAR(retryMin.x + retryMax.x, panelMin.x + panelMax.x, 2) << "a win's three buttons: Retry in the middle";
    int seen = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        Frames(1);
        for (GameObject* o : engine.FindAllWithTag("Untagged")) {
            if (o->name != "EndEffect(Clone)" || o->destroyed()) continue;
            auto* star = o->GetComponent<Widget>();
            // Its box as it pops (up to 1.15 times), turned any way.
            const float reach = star->size.x * 1.15f * 0.71f;
            const Vec2 at = o->transform.position().xy();
            ++seen;
            // Two boxes overlap when they overlap on both axes; with strict comparisons, boxes
            // that merely touch are allowed.
            for (const Box& b : kept)
                ASSERT_FALSE(at.x + reach > b.min.x && at.x - reach < b.max.x && at.y + reach > b.min.y &&
                             at.y - reach < b.max.y)
                    << "a star at " << at.x << "," << at.y << " covers " << b.what;
        }
    }
    // Guards against an empty pass: with no celebration star found, the loop above would have
    // checked nothing.
    EXPECT_GT(seen, 0);
}

TEST_F(FlowTest, RewardedRestartContinuesWithTheCountsLeft) {
    engine.store().Set("MOEDAS", 20);
    Load("LEVEL6");
    StartPlay();
    auto& game = Game();
    // Level 6 is entry 5 of the list, which gives the full number of throws the restart has to
    // hand out again.
    const DesafiosTxt& entry = game.desafiosList[5];
    game.moedasIntSave = 35;  // coins of the lost attempt are dropped
    game.desafioNum1 = 2;
    game.desafioNum2 = -1;
    game.numJogadas = 0;
    Frames(1);
    Wait(1.3);
    EXPECT_EQ(Binder().txtWL->text, "NOT COMPLETED");
    // Counted before the restart, so that the food it creates shows as exactly one more after the
    // frame below.
    size_t foodsBefore = engine.FindAllWithTag("FOOD").size();
    game.ReIniciaJogoPublicidade();
    EXPECT_TRUE(SegueFood_Script::alvoInvisivel);  // a new food starts unseen
    EXPECT_FALSE(engine.FindWithTag("TELA_WL")->activeSelf());
    EXPECT_TRUE(game.jogoExecutando);
    // A challenge still open keeps its count of 2, while the overshoot of -1 is raised to 0, so
    // the HUD shows no negative number. Throws go back to the full number and coins to the stored
    // 20, not the 35 of the lost attempt.
    EXPECT_EQ(game.desafioNum1, 2);
    EXPECT_EQ(game.desafioNum2, 0);
    EXPECT_EQ(game.numJogadas, entry.numeroJogadas);
    EXPECT_EQ(game.moedasIntSave, 20);
    EXPECT_EQ(Binder().moedasUI->text, "20");
    EXPECT_EQ(Binder().desafio2->text, "0");
    Frames(1);
    EXPECT_EQ(engine.FindAllWithTag("FOOD").size(), foodsBefore + 1);
}

TEST_F(FlowTest, ChallengeStarsAndSoundComeOncePerChallenge) {
    Load("LEVEL6");
    StartPlay();
    auto& game = Game();
    engine.audio().TakePlayed();
    game.desafioNum1 = 0;
    game.desafioNum2 = 3;
    game.DesafioDeFase(6);  // another scene's idea: ignored
    EXPECT_EQ(game.estrelasNum, 0);
    // Level 6 has scene index 8, so this call counts where the one with 6 did not. The repeat with
    // the count at -1 must add neither a second star nor a second sound.
    game.DesafioDeFase(8);
    game.desafioNum1 = -1;
    game.DesafioDeFase(8);
    EXPECT_EQ(game.estrelasNum, 1);
    EXPECT_TRUE(Binder().desafio1T->isOn);
    EXPECT_FALSE(Binder().desafio2T->isOn);
    auto played = engine.audio().TakePlayed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "buy");
}

// ---- the countdown and the dragons it starts ----

int started[10];
// The slot is a template parameter because the table takes a plain function pointer, which can't
// carry the number along.
template <int Slot>
void CountStart() { ++started[Slot]; }

TEST_F(FlowTest, CountdownStartsPlayThenTheNamedDragonSlots) {
    // The table outlives the test, so the real starters are kept here and put back at the end. A
    // fatal ASSERT in between would skip that and leave the counters plugged in for later tests.
    const DragonStarter real3 = DragonSlotStarter(3), real7 = DragonSlotStarter(7);
    PlugDragonSlot(3, &CountStart<3>);
    PlugDragonSlot(7, &CountStart<7>);
    struct Case { int32_t first, second; int s3, s7; };
    // Zero in either field names no slot. Slot 10 must start neither 3 nor 7, and naming 7 twice
    // starts it twice.
    const Case cases[] = {{3, 0, 1, 0}, {3, 7, 1, 1}, {0, 7, 0, 1}, {10, 0, 0, 0}, {7, 7, 0, 2}};
    Load("LEVEL1");
    for (const auto& c : cases) {
        std::fill(std::begin(started), std::end(started), 0);
        auto& level = *ControllerLevel_Script::instance;
        level.numDragonScript = c.first;
        level.numDragonScript2 = c.second;
        // Play is switched off again for each case, or the check after the first one would pass on
        // the old value.
        Game().jogoExecutando = false;
        level.EventoContagem();
        EXPECT_TRUE(Game().jogoExecutando);
        EXPECT_FALSE(level.TxtContador->enabled);
        EXPECT_EQ(started[3], c.s3) << c.first << "," << c.second;
        EXPECT_EQ(started[7], c.s7) << c.first << "," << c.second;
    }
    PlugDragonSlot(3, real3);
    PlugDragonSlot(7, real7);
}

TEST_F(FlowTest, ConfirmingThePanelPlaysTheCountdownThenPlayRuns) {
    Load("LEVEL1");
    Click("BTN_ENTENDI");
    EXPECT_FALSE(engine.FindWithTag("TELA_DESAFIO")->activeSelf());
    // The two waits bracket the end of the countdown, still running at 2.5 seconds and over by
    // 3.5. Tapping the panel away is not enough to start play.
    Wait(2.5);
    EXPECT_FALSE(Game().jogoExecutando);
    Wait(1.0);
    EXPECT_TRUE(Game().jogoExecutando);
}

// ---- sound ----

TEST_F(FlowTest, MusicSwitchAndOneEffectAtATime) {
    auto& audio = *AudioManager_Script::instance;
    EXPECT_TRUE(audio.isMusicOn);
    EXPECT_TRUE(audio.musicaBG->isPlaying());
    AudioClip track = audio.musicaBG->clip;
    // Asking for music that is already playing must keep the track and not pick another.
    audio.PlayBgMusic();
    EXPECT_EQ(audio.musicaBG->clip, track);
    audio.StopBgMusic();
    EXPECT_FALSE(audio.isMusicOn);
    EXPECT_FALSE(audio.musicaBG->isPlaying());
    audio.PlayBgMusic();
    EXPECT_TRUE(audio.isMusicOn);
    audio.PlayFx(audio.fxComer);
    // Both effects go through the one clickSound source, so the second takes the place of the
    // first.
    audio.PlayFx(audio.fxError);
    EXPECT_EQ(audio.clickSound->clip, audio.fxError);
    EXPECT_TRUE(audio.clickSound->isPlaying());
    Load("Menu_Fases");
    EXPECT_EQ(AudioManager_Script::instance.get(), &audio);
    EXPECT_EQ(audio.musicaBG->clip, track);
}

// The scene indices the game names are where the shipped build list puts those scenes.
TEST(BuildIndexTest, NamesTheShippedBuildList) {
    // Needs just the list of scenes, so it makes its own engine and goes without the fixture and
    // its title scene.
    Engine engine(GameOptions());
    const SceneLibrary& scenes = engine.scenes();
    EXPECT_EQ(scenes.IndexOf("Title"), BuildIndex::kTitle);
    EXPECT_EQ(scenes.IndexOf("Menu_Fases"), BuildIndex::kLevelMap);
    EXPECT_EQ(scenes.IndexOf("Loja"), BuildIndex::kShop);
    // Both ends of the range are tried: an index shifted by one, or a list a scene too long or
    // short, would show there or in the count below.
    for (int level : {1, 2, 3, 4, 198, 199}) {
        const int index = scenes.IndexOf("LEVEL" + std::to_string(level));
        EXPECT_EQ(index, BuildIndex::OfLevel(level)) << level;
        EXPECT_EQ(BuildIndex::LevelNumber(index), level);
        EXPECT_TRUE(BuildIndex::IsLevel(index)) << level;
    }
    EXPECT_FALSE(BuildIndex::IsLevel(BuildIndex::kShop));
    EXPECT_EQ(scenes.count(), BuildIndex::kPastLastLevel);
}

}  // namespace
// ---- a challenge food not bought yet ----

// Level 4's special challenge is food 1. Without it the panel says to buy it and an arrow points
// at the shop button; the shop opened from there marks food 1's card. Owning it shows neither.
struct UnownedFoodTest : EndPanelTest, ::testing::WithParamInterface<bool> {};

TEST_P(UnownedFoodTest, AChallengeFoodNotBoughtPointsAtTheShopWhichMarksItsCard) {
    const bool owned = GetParam();
    if (owned) {
        // Written before the level loads, since the owned foods are read from the store when the
        // binder is created. LIST_COUNT is 2 because food 0 comes first in the list.
        engine.store().Set("Bola0", 0);
        engine.store().Set("LIST_COUNT", 2);
        engine.store().Set("Bola1", 1);
    }
    Load("LEVEL4");
    EXPECT_EQ(Shown("AVISO_COMPRA"), !owned);
    EXPECT_EQ(Shown("SETA_LOJA"), !owned);
    Click("BTN_LOJA");
    Frames(2);
    ASSERT_EQ(engine.activeSceneName(), "Loja");
    EXPECT_EQ(Shown("MARCA_LOJA"), !owned);
    if (!owned) {
        const nlohmann::json dump = Dump(engine);
        // The mark must sit exactly on food 1's buy button, so a mark on another card fails even
        // though it is shown. Both positions come from one dump and so from the same frame.
        EXPECT_EQ(dump["tags"]["MARCA_LOJA"]["position"], dump["tags"]["BTN_COMPRA1"]["position"]);
    }
}
INSTANTIATE_TEST_SUITE_P(Flow, UnownedFoodTest, ::testing::Bool());

}  // namespace df

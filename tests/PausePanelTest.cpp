// A level's pause, played through the pointer and the keys and read through the dump: the pause
// button and its restricted area, the panel over the frozen game, its ways out, its switches, and
// Esc and the back key, which pause a level in play and elsewhere go one screen up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "dragons/DragonAnimation.h"
#include "flow/GameManager_Script.h"
#include "platform/Dump.h"
#include "platform/Input.h"
#include "platform/Notices.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "sound/AudioManager_Script.h"
#include "tests/GameFixture.h"
#include "throwing/Shoot_Script.h"

namespace df {
namespace {

using nlohmann::json;

constexpr Vec2 kFree{400, 420};  // open sky in the first levels: nothing solid under it
constexpr int32_t kWalking = 3;  // a dragon's animation number: walking, mouth open

struct PausePanelTest : GameFixture {
    GameManager_Script& Game() { return *GameManager_Script::instance; }

    GameObject* Named(const std::string& tagOrName) {
        GameObject* o = engine.FindWithTag(tagOrName);
        return o ? o : engine.Find(tagOrName);
    }
    bool Shows(const std::string& tagOrName) {
        GameObject* o = Named(tagOrName);
        return o && o->activeInHierarchy();
    }
    void Pointer(bool held, Vec2 at) {
        engine.pointer().deviceHeld = held;
        engine.pointer().devicePosition = at;
        Frames(1);
    }
    // A press held for `frames` frames, then the release, on the middle of a widget.
    void Tap(const std::string& tagOrName, int frames = 1) {
        GameObject* o = Named(tagOrName);
        ASSERT_NE(o, nullptr) << tagOrName;
        Vec2 at;
        ASSERT_TRUE(engine.ui().ClickPointOf(*o, at)) << tagOrName;
        for (int i = 0; i < frames; ++i) Pointer(true, at);
        Pointer(false, at);
    }
    // Past the challenge panel and the countdown.
    void StartPlay() {
        Tap("BTN_ENTENDI");
        Wait(3.5);
        ASSERT_TRUE(Game().jogoExecutando);
    }
    // A key the way a backend presses it, then a frame; whether something took it.
    bool Key(KeyCode key) {
        const bool taken = engine.PressKey(key);
        Frames(1);
        return taken;
    }
    bool Paused() { return Dump(engine)["gamePaused"].get<bool>(); }
    // What the dump shows of the game, but the frames counted and the sounds just played.
    json GameState() {
        json d = Dump(engine);
        d.erase("frame");
        d.erase("audio");
        return d;
    }
    std::string Picture(const char* name) { return engine.Find(name)->GetComponent<Image>()->sprite.path(); }
};

Shoot_Script& Food(Engine& engine) {
    GameObject* food = RestingFood(engine);
    EXPECT_NE(food, nullptr);
    return *food->GetComponent<Shoot_Script>();
}

size_t DotsShown(Engine& engine) {
    size_t n = 0;
    for (GameObject* dot : engine.FindWithTag("DOTS")->children()) n += dot->GetComponent<SpriteRenderer>()->enabled;
    return n;
}

// ---- the button ----

// A finger resting on the button, then lifting: the panel opens, and no food is aimed, then or
// after Resume.
TEST_F(PausePanelTest, ATapOnPauseNeverAimsOrThrows) {
    Load("LEVEL1");
    StartPlay();
    Shoot_Script& food = Food(engine);
    GameObject* pause = engine.FindWithTag("BTN_PAUSA");
    ASSERT_TRUE(pause && pause->activeInHierarchy());
    Vec2 at;
    ASSERT_TRUE(engine.ui().ClickPointOf(*pause, at));
    for (int i = 0; i < 5; ++i) Pointer(true, at);
    EXPECT_FALSE(food.mirando) << "no aim while the finger rests on it";
    EXPECT_EQ(DotsShown(engine), 0u);
    Pointer(false, at);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shows("TELA_PAUSA"));
    EXPECT_FALSE(food.mirando);
    EXPECT_EQ(DotsShown(engine), 0u);
    Tap("BTN_CONTINUAR");
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Shows("TELA_PAUSA"));
    Frames(60);
    EXPECT_FALSE(food.mirando);
    EXPECT_FALSE(food.tiro);
    EXPECT_EQ(food.myRBody->bodyType, BodyType::Kinematic);
    EXPECT_EQ(DotsShown(engine), 0u);
}

// ---- the frozen game ----

// The dragon patrolling, the food resting with its throw timer running or in flight, a notice
// shown: ten seconds of paused frames change nothing the dump shows, and Resume goes on from there.
TEST_F(PausePanelTest, NothingMovesWhilePausedAndResumeGoesOn) {
    for (bool thrown : {false, true}) {
        SCOPED_TRACE(thrown ? "a food in flight" : "a food resting");
        Load("LEVEL1");
        StartPlay();
        Wait(1);
        GameObject& food = Food(engine).gameObject();
        if (thrown) {
            const Vec3 from = food.transform.position();
            const Vec2 back = kFree - DragFor(engine, from, from + Vec3{7, 3, 0}, 1.5f);
            Pointer(true, kFree);
            Pointer(true, back);
            Pointer(false, back);
            Frames(20);
            ASSERT_EQ(food.GetComponent<Rigidbody2D>()->bodyType, BodyType::Dynamic);
        }
        DragonAnimation1_Script::instance->AnimationsDragonNumero(kWalking);  // not one of its rests
        engine.notices().Show("A notice for six seconds of play.");
        Tap("BTN_PAUSA");
        ASSERT_TRUE(Paused());
        const json held = GameState();
        const Vec3 dragon = engine.Find("Dragon1")->transform.position(), at = food.transform.position();
        Frames(600);
        EXPECT_EQ(GameState(), held);
        ASSERT_FALSE(GameState()["notices"].empty()) << "the notice waits with the game";

        Tap("BTN_CONTINUAR");
        ASSERT_FALSE(Paused());
        Frames(90);
        EXPECT_GT(engine.time(), held["time"].get<double>() + 1.4);
        EXPECT_FALSE(engine.Find("Dragon1")->transform.position() == dragon) << "the dragon walks on";
        if (thrown) {
            EXPECT_FALSE(food.transform.position() == at) << "the food flies on";
        } else {
            EXPECT_NE(engine.FindWithTag("TXT_TEMPOJOGAR")->GetComponent<Text>()->text,
                      held["tags"]["TXT_TEMPOJOGAR"]["text"].get<std::string>())
                << "the throw timer counts on";
        }
        Wait(6.0 - 1.5 - 2 / 60.0 - 0.1);  // the frames of play since the notice: Pause's press, Resume's release
        EXPECT_FALSE(GameState()["notices"].empty());
        Wait(0.2);
        EXPECT_TRUE(GameState()["notices"].empty()) << "six seconds of play, the pause not counted";
    }
}

// An aim under way is dropped when the game pauses: its release, made over the panel, throws
// nothing, and a finger held through the pause aims nothing until it lifts.
TEST_F(PausePanelTest, AnAimUnderWayWhenTheGamePausesIsDropped) {
    for (bool heldThrough : {false, true}) {
        SCOPED_TRACE(heldThrough ? "the finger held through the pause" : "the finger lifted during the pause");
        Load("LEVEL1");
        StartPlay();
        Shoot_Script& food = Food(engine);
        const Vec2 back = kFree - Vec2{80, 80};
        Pointer(true, kFree);
        Pointer(true, back);
        ASSERT_TRUE(food.mirando);
        ASSERT_GT(DotsShown(engine), 0u);
        EXPECT_TRUE(Key(KeyCode::Escape));
        EXPECT_FALSE(food.mirando);
        EXPECT_EQ(DotsShown(engine), 0u);
        if (heldThrough) {
            EXPECT_TRUE(Key(KeyCode::Escape));
            Pointer(true, back - Vec2{20, 20});
            Pointer(true, back - Vec2{40, 40});
            EXPECT_FALSE(food.mirando);
            Pointer(false, back - Vec2{40, 40});
        } else {
            Pointer(false, back);
            Frames(5);
            Tap("BTN_CONTINUAR");
        }
        Frames(30);
        EXPECT_FALSE(food.tiro);
        EXPECT_EQ(food.myRBody->bodyType, BodyType::Kinematic);
        Pointer(true, kFree);
        EXPECT_TRUE(food.mirando) << "a new press aims as ever";
        Pointer(false, kFree);
    }
}

// ---- the ways out ----

TEST_F(PausePanelTest, RetryAndMapGoWhereTheySayAndEndThePause) {
    struct Way { const char* button; const char* scene; };
    for (const Way& way : {Way{"BTN_PAUSA_NOVAMENTE", "LEVEL3"}, Way{"BTN_PAUSA_MAPA", "Menu_Fases"}}) {
        SCOPED_TRACE(way.button);
        Load("LEVEL3");
        StartPlay();
        Tap("BTN_PAUSA");
        ASSERT_TRUE(Paused());
        Tap(way.button);
        Frames(1);
        EXPECT_EQ(engine.activeSceneName(), way.scene);
        ASSERT_FALSE(Paused()) << "the load ends the pause";
        const double time = engine.time();
        Frames(2);
        EXPECT_GT(engine.time(), time) << "game time runs again";
        if (std::string(way.scene) == "LEVEL3") {
            EXPECT_TRUE(Shows("TELA_DESAFIO")) << "the level from its start";
            EXPECT_FALSE(Shows("TELA_PAUSA"));
        }
    }
}

// ---- the switches ----

TEST_F(PausePanelTest, TheSwitchesWorkFromThePanelAndTheGameStaysPaused) {
    Load("LEVEL1");
    StartPlay();
    Tap("BTN_PAUSA");
    auto& audio = *AudioManager_Script::instance;
    EXPECT_EQ(Picture("MusicButton"), "ui/map/music_on.svg");
    Tap("MusicButton");
    EXPECT_FALSE(audio.musicaBG->isPlaying());
    EXPECT_EQ(Picture("MusicButton"), "ui/map/music_off.svg");
    Tap("FxButton");
    EXPECT_EQ(engine.store().Get(AudioManager_Script::kFxKey), 0);
    EXPECT_EQ(Picture("FxButton"), "ui/map/effects_off.svg");
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shows("TELA_PAUSA"));
    Tap("MusicButton");
    EXPECT_TRUE(audio.musicaBG->isPlaying()) << "the music plays on while paused";
    EXPECT_EQ(Picture("MusicButton"), "ui/map/music_on.svg");
    EXPECT_TRUE(Paused());
}

// ---- the player away ----

// A phone turned upright under the page's notice: a level in play waits under its pause panel
// when the player is back, and a second notice does not close it; elsewhere nothing opens.
TEST_F(PausePanelTest, APlayerAwayFindsAPausedLevelWaiting) {
    struct Where {
        const char* what;
        std::function<void(PausePanelTest&)> go;
        bool pauses;
    };
    const Where places[] = {
        {"the map", [](PausePanelTest& t) { t.Load("Menu_Fases"); }, false},
        {"a level's challenge panel", [](PausePanelTest& t) { t.Load("LEVEL2"); }, false},
        {"a level in play",
         [](PausePanelTest& t) {
             t.Load("LEVEL2");
             t.StartPlay();
         },
         true},
    };
    for (const Where& where : places) {
        SCOPED_TRACE(where.what);
        where.go(*this);
        const std::string scene = engine.activeSceneName();
        EXPECT_EQ(engine.PlayerAway(), where.pauses);
        EXPECT_EQ(Paused(), where.pauses);
        EXPECT_EQ(Shows("TELA_PAUSA"), where.pauses);
        Frames(30);
        EXPECT_EQ(engine.PlayerAway(), where.pauses);
        Frames(1);
        EXPECT_EQ(Paused(), where.pauses) << "a second time away leaves it paused";
        EXPECT_EQ(Shows("TELA_PAUSA"), where.pauses);
        EXPECT_EQ(engine.activeSceneName(), scene);
    }
}

// ---- the keys ----

// Esc and the back key go one screen up, as a phone's back does: a level in play opens its pause
// panel and the second press closes it; the challenge panel and the end panel go to the map, the
// map to the title, the shop back to where it was opened from, and the full reset's "are you
// sure?" closes as Keep does. The countdown and the moment before the end panel hold the key.
// Only the title takes nothing (the window then asks before quitting), and the pause button is
// offered only in play.
TEST_F(PausePanelTest, EscAndBackGoOneScreenUp) {
    enum class Then { Pauses, GoesUp, Closes, Holds, Asks };
    struct Where {
        const char* what;
        std::function<void(PausePanelTest&)> go;
        Then then;
        const char* up;  // the scene one screen up, or the panel that closes
    };
    auto askingToReset = [](PausePanelTest& t) {
        t.engine.Find("ResetPanel")->SetActive(true);
        t.Frames(1);
    };
    const Where places[] = {
        {"the title", [](PausePanelTest& t) { t.Load("Title"); }, Then::Asks, nullptr},
        {"the map", [](PausePanelTest& t) { t.Load("Menu_Fases"); }, Then::GoesUp, "Title"},
        {"the map asking before the full reset",
         [&](PausePanelTest& t) {
             t.Load("Menu_Fases");
             askingToReset(t);
         },
         Then::Closes, "ResetPanel"},
        {"a level's challenge panel", [](PausePanelTest& t) { t.Load("LEVEL2"); }, Then::GoesUp, "Menu_Fases"},
        {"a level's countdown",
         [](PausePanelTest& t) {
             t.Load("LEVEL2");
             t.Tap("BTN_ENTENDI");
             t.Frames(60);
         },
         Then::Holds, nullptr},
        {"a level in play",
         [](PausePanelTest& t) {
             t.Load("LEVEL2");
             t.StartPlay();
         },
         Then::Pauses, nullptr},
        {"a level just lost, before its end panel",
         [](PausePanelTest& t) {
             t.Load("LEVEL2");
             t.StartPlay();
             t.Game().YouLose();
             t.Wait(0.5);
             ASSERT_FALSE(t.Shows("TELA_WL"));
         },
         Then::Holds, nullptr},
        {"a level's end panel",
         [](PausePanelTest& t) {
             t.Load("LEVEL2");
             t.StartPlay();
             t.Game().YouLose();
             t.Wait(1.3);
             ASSERT_TRUE(t.Shows("TELA_WL"));
         },
         Then::GoesUp, "Menu_Fases"},
        {"the shop opened from the map",
         [](PausePanelTest& t) {
             t.Load("Menu_Fases");
             t.Tap("Shop");
             t.Frames(1);
             ASSERT_EQ(t.engine.activeSceneName(), "Loja");
         },
         Then::GoesUp, "Menu_Fases"},
        {"the shop asking before the full reset",
         [&](PausePanelTest& t) {
             t.Load("Loja");
             askingToReset(t);
         },
         Then::Closes, "ResetPanel"},
        {"the shop opened from a level",
         [](PausePanelTest& t) {
             t.Load("LEVEL2");
             t.Tap("BTN_LOJA");
             t.Frames(1);
             ASSERT_EQ(t.engine.activeSceneName(), "Loja");
         },
         Then::GoesUp, "LEVEL2"},
    };
    for (const Where& where : places) {
        for (KeyCode key : {KeyCode::Escape, KeyCode::Back}) {
            SCOPED_TRACE(std::string(where.what) + (key == KeyCode::Escape ? ", Esc" : ", back"));
            where.go(*this);
            const std::string scene = engine.activeSceneName();
            const bool pauses = where.then == Then::Pauses;
            EXPECT_EQ(Shows("BTN_PAUSA"), pauses);
            EXPECT_EQ(Key(key), where.then != Then::Asks);
            EXPECT_EQ(Paused(), pauses);
            EXPECT_EQ(Shows("TELA_PAUSA"), pauses);
            if (where.then == Then::GoesUp) {
                Frames(1);
                EXPECT_EQ(engine.activeSceneName(), where.up);
                continue;
            }
            if (where.then == Then::Closes) {
                EXPECT_FALSE(Shows(where.up));
                EXPECT_EQ(engine.activeSceneName(), scene);
                continue;
            }
            EXPECT_EQ(Key(key), where.then != Then::Asks) << "the second press";
            ASSERT_FALSE(Paused());
            EXPECT_FALSE(Shows("TELA_PAUSA"));
            EXPECT_EQ(engine.activeSceneName(), scene);
        }
    }
}

}  // namespace
}  // namespace df

// The title screen (first-start rule, intro, music switch, the dragon's falling foods), the
// loading overlay and the end screen's stream of effects.
#include <gtest/gtest.h>

#include "tests/GameFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "screens/DragonGr_PulaSolta_Script.h"
#include "screens/Loading_Script.h"
#include "screens/MenuInicialContrl_Script.h"
#include "screens/TelaEndController_Script.h"
#include "sound/AudioManager_Script.h"

namespace df {
namespace {

// Runs engines inside the test process in steps of 1/60 s and reads the outcome from scene names,
// the store, sprites, animator states and the object list. The title tests load the shipped scene
// and click through the pointer; the other fixtures build the component under test on bare
// objects, so its inputs are known exactly. Things that come and go are caught by looking after
// every frame, and are dated by the engine time at which that frame began. Class-wide fields
// outlive an engine, so tests that depend on them reset them before the first frame.
constexpr float kFrame = 1.0f / 60;

// `time` is a point on the engine's clock, not a duration: a time already reached runs no frame.
// The 1e-9 absorbs the rounding of many summed frames, which could otherwise cost one frame too
// many. The last frame run begins before `time`.
void RunUntil(Engine& engine, double time) {
    while (engine.time() + 1e-9 < time) engine.Frame(kFrame);
}

// ---- the title scene as shipped ----

struct TitleScreen {
    // `stored`: the "PRIMEIRO_INICIO" the store holds before the title opens, or none.
    explicit TitleScreen(const int* stored = nullptr) : engine((ResetClassWideFields(), GameOptions())) {
        // Must come before the load: the title reads the mark as it opens, and writes one if the
        // store has none.
        if (stored) engine.store().Set("PRIMEIRO_INICIO", *stored);
        // Scene 0 is the title. The frame after the load lets its scripts start, so tests find the
        // mark written and the menu set up.
        engine.LoadSceneNow(0);
        engine.Frame(kFrame);
    }
    // The comma expression in the constructor resets the class-wide fields before this member is
    // built, so nothing of an earlier test's run, such as a finished loading, reaches this one.
    Engine engine;

    // Looked up on each call because loading the title again builds a new menu; a reference taken
    // before the load must not be used after it. The title has to be the open scene.
    MenuInicialContrl_Script& Menu() { return *engine.FindComponent<MenuInicialContrl_Script>(); }
    // A press and a release on an object's widget through the real pointer.
    void Click(const std::string& name) {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on and
        // fails at its own checks.
        GameObject* o = engine.Find(name);
        ASSERT_NE(o, nullptr) << name;
        Vec2 at;
        ASSERT_TRUE(engine.ui().ClickPointOf(*o, at)) << name;
        engine.pointer().devicePosition = at;
        // Press and release need a frame each, as the pointer's state is looked at once per frame;
        // setting both before one frame would show no press.
        engine.pointer().deviceHeld = true;
        engine.Frame(kFrame);
        engine.pointer().deviceHeld = false;
        engine.Frame(kFrame);
        engine.Frame(kFrame);  // the new scene's first frame, if one was asked for
    }
    void PastTheLoading() { RunUntil(engine, Loading_Script::kSeconds + 0.1); }
};

TEST(TitleScreenTest, PlayGoesToLevelOneOnlyTheFirstTimeEver) {
    // `value` counts only when `stored` is true. `scene` is where Play leads and `after` is the
    // mark left in the store. With 7, neither 0 nor 1, Play leads nowhere and the mark is kept.
    struct Case { const char* what; bool stored; int value; const char* scene; int after; };
    const Case cases[] = {
        {"erased store", false, 0, "LEVEL1", 1},
        {"marked, never played", true, 0, "LEVEL1", 1},
        {"played before", true, 1, "Menu_Fases", 1},
        {"a foreign mark", true, 7, "Title", 7},
    };
    for (const Case& c : cases) {
        // A null pointer leaves the key out of the store, which differs from storing 0; the next
        // check shows that opening the title fills it in either way.
        TitleScreen title(c.stored ? &c.value : nullptr);
        EXPECT_TRUE(title.engine.store().Has("PRIMEIRO_INICIO")) << c.what << ": written when the title opens";
        title.PastTheLoading();
        title.Click("Play");
        // A second request would win over the first: the scene shows that only one was made.
        EXPECT_EQ(title.engine.activeSceneName(), c.scene) << c.what;
        EXPECT_EQ(title.engine.store().Get("PRIMEIRO_INICIO"), c.after) << c.what;
    }
}

TEST(TitleScreenTest, TheMarkTakesEffectWhenTheTitleOpensAgain) {
    TitleScreen title;
    title.PastTheLoading();
    auto& menu = title.Menu();
    // Called directly, since Click runs frames and the first request would already have changed
    // the scene before the second was made.
    menu.CarregamentoInicial();
    menu.CarregamentoInicial();  // pressed again before the load: still the first start
    EXPECT_EQ(menu.primeiroInicio, 0);
    title.engine.Frame(kFrame);
    EXPECT_EQ(title.engine.activeSceneName(), "LEVEL1");

    ASSERT_TRUE(title.engine.LoadScene("Title"));
    // The first frame carries out the requested load and the second is the new title's own first
    // frame, in which its menu reads the mark.
    title.engine.Frame(kFrame);
    title.engine.Frame(kFrame);
    EXPECT_EQ(title.Menu().primeiroInicio, 1);
    EXPECT_EQ(title.engine.Find("Loading"), nullptr) << "the run's loading is over";
    title.Click("Play");
    EXPECT_EQ(title.engine.activeSceneName(), "Menu_Fases");
}

TEST(TitleScreenTest, PlayIsLockedUnderTheLoadingOverlayForSixSeconds) {
    TitleScreen title;
    RunUntil(title.engine, 3);
    // At 3 s the overlay has half of its six seconds left, so the click must neither change the
    // scene nor be kept for later.
    title.Click("Play");
    EXPECT_EQ(title.engine.activeSceneName(), "Title");
    EXPECT_NE(title.engine.Find("Loading"), nullptr);
    title.PastTheLoading();
    EXPECT_EQ(title.engine.Find("Loading"), nullptr);
    EXPECT_TRUE(title.engine.Find("Play")->GetComponent<Button>()->interactable);
}

// Sprite 0 stands for music on and sprite 1 for music off. The clicks come in the run's first
// frames, without PastTheLoading: the loading overlay holds back Play but not this switch.
TEST(TitleScreenTest, MusicButtonSwitchesTheMusicAndItsPicture) {
    TitleScreen title;
    auto& menu = title.Menu();
    auto& audio = *AudioManager_Script::instance;
    Image& picture = *menu.musicBtn->image();
    ASSERT_EQ(menu.musicBtnSprites.size(), 2u);
    EXPECT_EQ(picture.sprite, menu.musicBtnSprites[0]);
    // Empties the list of played clips, so that the count at the end covers the two clicks alone.
    title.engine.audio().TakePlayed();

    title.Click("MusicSwitch");
    EXPECT_EQ(picture.sprite, menu.musicBtnSprites[1]);
    EXPECT_FALSE(audio.isMusicOn);
    EXPECT_FALSE(audio.musicaBG->isPlaying());
    title.Click("MusicSwitch");
    EXPECT_EQ(picture.sprite, menu.musicBtnSprites[0]);
    EXPECT_TRUE(audio.isMusicOn);
    EXPECT_TRUE(audio.musicaBG->isPlaying());

    auto played = title.engine.audio().TakePlayed();
    EXPECT_EQ(std::count_if(played.begin(), played.end(), [](const auto& p) { return p.clip == "click"; }), 2);
}

TEST(TitleScreenTest, TheMusicPictureFollowsTheSwitchWhenTheTitleOpens) {
    TitleScreen title;
    // The music is stopped while the first title is open; the switch's state has to survive the
    // load, and the new menu has to choose its picture from it instead of assuming music on.
    AudioManager_Script::instance->StopBgMusic();
    ASSERT_TRUE(title.engine.LoadScene("Title"));
    title.engine.Frame(kFrame);
    title.engine.Frame(kFrame);
    auto& menu = title.Menu();
    EXPECT_EQ(menu.musicBtn->image()->sprite, menu.musicBtnSprites[1]);
}

TEST(TitleScreenTest, TheStompDropsFiveFoodsThatFallAndFade) {
    TitleScreen title;
    auto& dragon = *title.engine.FindComponent<DragonGr_PulaSolta_Script>();
    // The castle at 1 s, the dragon 1.8 s later; the dragon's stomp comes within its clip.
    RunUntil(title.engine, 2.0);
    EXPECT_EQ(title.Menu().animCastle->currentState(), "Anim_CasteloInicial");
    // The dragon is asked for at 2.8 s (1 + 1.8), so 5.2 s is 2.4 s into its turn: late enough for
    // all five drops, early enough that none has gone.
    RunUntil(title.engine, 5.2);
    EXPECT_EQ(title.Menu().animDragon->currentState(), "Anim_DragonGR");
    EXPECT_EQ(dragon.animStone->currentState(), "Anim_PedraInicial");
    size_t foods = 0;
    // Each match adds 1. A destroyed object can still be in the list, so it is left out of the
    // count.
    for (const auto& o : title.engine.objects()) foods += o->name.starts_with("FoodInicial") && !o->destroyed();
    EXPECT_EQ(foods, DragonGr_PulaSolta_Script::kFoods);
    // The dragon's next turn comes at 8.6 s (2.8 + 5.8), so at 8.5 s a food still in the list
    // could only be left over from the first stomp.
    RunUntil(title.engine, 8.5);  // fallen, faded on the floor, gone before the next stomp
    for (const auto& o : title.engine.objects()) EXPECT_FALSE(o->name.starts_with("FoodInicial")) << o->name;
}

// ---- the intro loop, on animators built in code ----

struct IntroFixture : ::testing::Test {
    IntroFixture() {
        rest.length = 1;
        playing.length = 1;
        menu = &engine.CreateObject("Menu").AddComponent<MenuInicialContrl_Script>();
        menu->animCastle = RefTo(&Player("Castle", "Anim_CasteloInicial"));
        menu->animDragon = RefTo(&Player("Dragon", "Anim_DragonGR"));
    }
    // Builds an animator that waits in "Rest" and knows one intro state. Any state other than
    // "Rest" therefore means that the menu has asked for the intro.
    Animator& Player(const char* name, const char* state) {
        auto& animator = engine.CreateObject(name).AddComponent<Animator>();
        animator.states = {{"Rest", Clip("rest", &rest)}, {state, Clip("playing", &playing)}};
        animator.Play("Rest");
        return animator;
    }
    // Runs until `until`, noting when each animator is asked for its intro state and sending it
    // back to rest, so the next request shows again.
    void Watch(double until) {
        while (engine.time() + 1e-9 < until) {
            engine.Frame(kFrame);
            double at = engine.time() - kFrame;  // the frame that just ran began then
            // The pairs hold pointers to the fixture's own lists, so the times are stored there.
            // Without the return to "Rest", one request would be logged again in each frame it
            // lasts, and a repeated request could not be told apart.
            for (auto [animator, log] : {std::pair{menu->animCastle.get(), &castle}, std::pair{menu->animDragon.get(), &dragon}})
                if (animator->currentState() != "Rest") {
                    log->push_back(at);
                    animator->Play("Rest");
                }
        }
    }
    // The sizes are asserted first so that the loop never reads past the shorter list. A wait can
    // only end on a frame, hence the tolerance of one and a half frames, 0.025 s.
    static void ExpectTimes(const std::vector<double>& seen, const std::vector<double>& expected, const char* what) {
        ASSERT_EQ(seen.size(), expected.size()) << what;
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1.5 * kFrame) << what << " #" << i;
    }

    Engine engine;
    AnimationClip rest, playing;
    MenuInicialContrl_Script* menu = nullptr;
    // Both lists keep growing over several Watch calls, so expected times cover the whole run from
    // time zero, not just the last call.
    std::vector<double> castle, dragon;
};

// The dragon follows the castle by 1.8 s and the next castle follows the dragon by 4 s, which
// makes the 5.8 s turn. Fifteen seconds hold three turns; the fourth castle would come at 18.4 s.
// Stopping at 0.98 s first shows that the castle is not early.
TEST_F(IntroFixture, CastleAtOneSecondDragonAtTwoPointEightThenEveryFivePointEight) {
    Watch(0.98);
    EXPECT_TRUE(castle.empty());
    Watch(15);
    ExpectTimes(castle, {1.0, 6.8, 12.6}, "castle");
    ExpectTimes(dragon, {2.8, 8.6, 14.4}, "dragon");
}

TEST_F(IntroFixture, ClearingAnimEndsTheIntroAtTheStartOfTheNextTurn) {
    Watch(1.5);
    // Cleared between the castle at 1.0 s and the dragon at 2.8 s. The flag counts only when a
    // turn begins, so this dragon still comes, while the castle due at 6.8 s does not.
    menu->anim = false;
    Watch(15);
    ExpectTimes(castle, {1.0}, "castle");
    ExpectTimes(dragon, {2.8}, "dragon: the turn under way finishes");
}

// ---- the big dragon's foods ----

struct DropFixture : ::testing::Test {
    DropFixture() : engine(GameOptions()) {
        auto& stone = engine.CreateObject("Stone").AddComponent<Animator>();
        stoneClip.length = 1;
        stone.states = {{"Anim_PedraInicial", Clip("stone", &stoneClip)}};
        dragon = &engine.CreateObject("DragonGR").AddComponent<DragonGr_PulaSolta_Script>();
        dragon->animStone = RefTo(&stone);
        for (int i = 0; i < 5; ++i) {
            auto& point = engine.CreateObject("Point" + std::to_string(i));
            // The points lie at x = -4, -2, 0, 2, 4 and y = 30 to 34, all different, so a food's
            // position tells which point it came from.
            point.transform.localPosition = {-4.0f + 2 * i, 30.0f + i, 0};  // high above: nothing lands meanwhile
            dragon->pointsFood.push_back(point.Handle());
            dragon->foodsPrefab.push_back(engine.scenes().FindTemplate("FoodInicial" + std::to_string(i + 1)));
        }
        // Runs the dragon's first frame, where its lists are checked; both must hold five entries
        // by now or the frame throws DataError.
        engine.Frame(kFrame);
    }
    struct Drop { double at; std::string name; Vec3 position; };
    // Runs `seconds`, noting every food as it appears.
    std::vector<Drop> Watch(double seconds) {
        std::vector<Drop> drops;
        double until = engine.time() + seconds;
        while (engine.time() + 1e-9 < until) {
            engine.Frame(kFrame);
            for (const auto& o : engine.objects())
                if (o->name.starts_with("FoodInicial") &&
                    std::none_of(seen.begin(), seen.end(), [&](auto& w) { return w.lock() == o; })) {
                    seen.push_back(o);
                    // The clock has already moved on by one frame here, so kFrame is taken off to
                    // get the frame's start. Watch must therefore keep to frames of that length.
                    drops.push_back({engine.time() - kFrame, o->name, o->transform.position()});
                }
        }
        return drops;
    }
    Engine engine;
    AnimationClip stoneClip;
    DragonGr_PulaSolta_Script* dragon = nullptr;
    // Kept between Watch calls, so a food is reported once. Weak pointers do not keep a destroyed
    // food alive, and an expired one locks to null, so it cannot be mistaken for a new object at
    // the same address.
    std::vector<std::weak_ptr<GameObject>> seen;
};

TEST_F(DropFixture, PulaSoltaHopsTheStoneAndDropsFiveFoodsInTurnAtTheirPoints) {
    double start = engine.time();
    dragon->PulaSolta();
    EXPECT_EQ(dragon->animStone->currentState(), "Anim_PedraInicial");
    // Five waits of at most 0.2 s, each ending up to a frame late, take about 1.08 s, so two
    // seconds would also show a sixth food.
    auto drops = Watch(2);
    ASSERT_EQ(drops.size(), 5u);
    // Starting from the stomp makes the loop check the first food's wait too: it may not fall in
    // the same instant as the stomp.
    double previous = start;
    for (size_t i = 0; i < drops.size(); ++i) {
        EXPECT_EQ(drops[i].name, "FoodInicial" + std::to_string(i + 1) + "(Clone)");
        EXPECT_EQ(drops[i].position, dragon->pointsFood[i]->transform.position()) << i;
        EXPECT_GT(drops[i].at, previous) << i << ": at least 0.01 s after the one before";
        EXPECT_LE(drops[i].at - previous, 0.2 + kFrame + 1e-6) << i;
        previous = drops[i].at;
    }
}

TEST_F(DropFixture, TwoStompsCloseTogetherDropTenFoods) {
    dragon->PulaSolta();
    engine.Frame(kFrame);
    // One frame later the first series is still running. The second must neither replace nor stop
    // it, and as the two interleave, the foods are counted by name instead of by order.
    dragon->PulaSolta();
    auto drops = Watch(2);
    EXPECT_EQ(drops.size(), 10u);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(std::count_if(drops.begin(), drops.end(),
                                [&](const Drop& d) { return d.name == "FoodInicial" + std::to_string(i) + "(Clone)"; }),
                  2)
            << i;
}

TEST(DropDataTest, FewerThanFivePointsOrFoodsIsADataError) {
    struct Case { size_t points, foods; };
    for (const Case c : {Case{4, 5}, Case{5, 4}, Case{5, 0}}) {
        Engine engine(GameOptions());
        auto& dragon = engine.CreateObject("DragonGR").AddComponent<DragonGr_PulaSolta_Script>();
        for (size_t i = 0; i < c.points; ++i) dragon.pointsFood.push_back(engine.CreateObject("p").Handle());
        // The same template is used for all entries, because only the number of entries matters
        // here. The error comes from the first frame, not from adding the component, which is why
        // the lists can be filled afterwards.
        for (size_t i = 0; i < c.foods; ++i) dragon.foodsPrefab.push_back(engine.scenes().FindTemplate("FoodInicial1"));
        EXPECT_THROW(engine.Frame(kFrame), DataError) << c.points << " points, " << c.foods << " foods";
    }
}

// ---- the loading overlay ----

struct LoadingFixture : ::testing::Test {
    // Sets up the least an overlay needs: a button that starts locked, since the overlay only
    // unlocks it, and a child "Bar" to show that removal reaches what lies below. `btnPlay` is set
    // before the first frame runs the script.
    LoadingFixture() {
        ResetClassWideFields();  // a fresh run: its loading not yet over
        auto& play = engine.CreateObject("Play");
        button = &play.AddComponent<Button>();
        button->interactable = false;
        overlay = &engine.CreateObject("Overlay");
        engine.CreateObject("Bar", overlay);
        overlay->AddComponent<Loading_Script>().btnPlay = play.Handle();
    }
    Engine engine;
    Button* button = nullptr;
    GameObject* overlay = nullptr;
};

TEST_F(LoadingFixture, LockedAtFiveNineUnlockedAndGoneAtSix) {
    RunUntil(engine, 5.9);
    EXPECT_FALSE(button->interactable);
    EXPECT_NE(engine.Find("Overlay"), nullptr);
    RunUntil(engine, 6.0 + kFrame);  // the frame that begins at 6 s has run
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(engine.Find("Overlay"), nullptr);
    EXPECT_EQ(engine.Find("Bar"), nullptr) << "everything under the overlay goes with it";
}

TEST_F(LoadingFixture, AnOverlayRemovedEarlyLeavesTheButtonLocked) {
    RunUntil(engine, 3);
    // Half-way through the wait. The pending unlock goes with the overlay, so even at 8 s, two
    // seconds after it was due, the button stays locked and the loading does not count as done.
    engine.Destroy(*overlay);
    RunUntil(engine, 8);
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(Loading_Script::carregou) << "the next overlay waits its six seconds";
}

// The loading is the run's: an overlay that opens after one has ended unlocks its button at once.
TEST_F(LoadingFixture, AnOverlayAfterTheRunsLoadingGoesAtOnce) {
    RunUntil(engine, 6.0 + kFrame);
    ASSERT_TRUE(button->interactable);
    auto& again = engine.CreateObject("Again");
    auto& locked = again.AddComponent<Button>();
    locked.interactable = false;
    // The first overlay has set the class-wide `carregou`, so this one needs a single frame and
    // not another six seconds.
    engine.CreateObject("Overlay2").AddComponent<Loading_Script>().btnPlay = again.Handle();
    engine.Frame(kFrame);
    EXPECT_TRUE(locked.interactable);
    EXPECT_EQ(engine.Find("Overlay2"), nullptr);
}

// ---- the end screen's effects ----

struct EndScreen {
    explicit EndScreen(Vec2 left = {-2, 0}, Vec2 right = {3, 0}, Vec2 top = {0, 4}, Vec2 bottom = {0, 1})
        : engine(GameOptions()) {
        screen = &engine.CreateObject("EndScreen").AddComponent<TelaEndController_Script>();
        screen->effectPrefab = engine.scenes().FindTemplate("EndEffect");
        // The four markers must exist before Place, which goes through these references. They have
        // no parent, so their local positions are also their world positions.
        screen->posDireita = Marker("Right");
        screen->posEsquerda = Marker("Left");
        screen->posCima = Marker("Top");
        screen->posBaixo = Marker("Bottom");
        Place(left, right, top, bottom);
    }
    Ref<GameObject> Marker(const char* name) { return engine.CreateObject(name).Handle(); }
    void Place(Vec2 left, Vec2 right, Vec2 top, Vec2 bottom) {
        screen->posEsquerda->transform.localPosition = Vec3(left);
        screen->posDireita->transform.localPosition = Vec3(right);
        screen->posCima->transform.localPosition = Vec3(top);
        screen->posBaixo->transform.localPosition = Vec3(bottom);
    }
    struct Effect { double at; Vec3 position; };
    // Runs `seconds` in frames of `frame`, noting every effect as it appears.
    std::vector<Effect> Watch(double seconds, float frame = kFrame) {
        std::vector<Effect> effects;
        double until = engine.time() + seconds;
        while (engine.time() + 1e-9 < until) {
            // Read before the frame, as the frame length is a parameter here and this gives the
            // start for whatever length is used.
            double at = engine.time();
            engine.Frame(frame);
            for (const auto& o : engine.objects())
                if (o->name == "EndEffect(Clone)" &&
                    std::none_of(seen.begin(), seen.end(), [&](auto& w) { return w.lock() == o; })) {
                    seen.push_back(o);
                    effects.push_back({at, o->transform.position()});
                }
        }
        return effects;
    }
    Engine engine;
    TelaEndController_Script* screen = nullptr;
    // Also kept between calls: after a change to the screen, Watch returns only effects that
    // appeared since, even if older ones are still alive.
    std::vector<std::weak_ptr<GameObject>> seen;
};

TEST(EndScreenTest, EffectsStayBetweenTheBoundsWhicheverWayRoundTheyAre) {
    // Only the x of left and right and the y of top and bottom should count; the other coordinates
    // are there to mislead. The second case has x from 3 to -2 and y from 1 to 4, the same
    // rectangle as the first with its sides swapped.
    struct Case { const char* what; Vec2 left, right, top, bottom; };
    const Case cases[] = {
        {"in order", {-2, 0}, {3, 0}, {0, 4}, {0, 1}},
        {"left right of right, top below bottom", {3, 9}, {-2, -9}, {7, 1}, {-7, 4}},
        {"one vertical line", {1.5f, 0}, {1.5f, 5}, {0, 4}, {0, 1}},
    };
    for (const Case& c : cases) {
        EndScreen end(c.left, c.right, c.top, c.bottom);
        auto effects = end.Watch(30);
        // At one effect each 0.9 s, starting at 0, thirty seconds give 34, enough for the spread
        // check below to be meaningful with random places.
        ASSERT_GE(effects.size(), 30u) << c.what;
        float xMin = std::min(c.left.x, c.right.x), xMax = std::max(c.left.x, c.right.x);
        float yMin = std::min(c.top.y, c.bottom.y), yMax = std::max(c.top.y, c.bottom.y);
        float xSeenMin = 1e9f, xSeenMax = -1e9f;
        for (const auto& e : effects) {
            EXPECT_GE(e.position.x, xMin) << c.what;
            EXPECT_LE(e.position.x, xMax) << c.what;
            EXPECT_GE(e.position.y, yMin) << c.what;
            EXPECT_LE(e.position.y, yMax) << c.what;
            EXPECT_EQ(e.position.z, 0) << c.what;
            xSeenMin = std::min(xSeenMin, e.position.x);
            xSeenMax = std::max(xSeenMax, e.position.x);
        }
        // Skipped for the vertical line, whose width and spread are both 0. For a width of 5 the
        // effects must cover more than 2.5, which a fixed place would fail.
        if (xMin < xMax) {
            EXPECT_GT(xSeenMax - xSeenMin, (xMax - xMin) / 2) << c.what << ": spread over the width";
        }
    }
}

TEST(EndScreenTest, FirstEffectInTheFirstFrameThenEachWaitCountedFromTheFrameOfTheLast) {
    // Frames of 0.07 s end a wait of 0.9 s after 13 frames, 0.91 s: the extra is not made good.
    struct Case { float frame; double gap; };
    for (const Case c : {Case{kFrame, 0.9}, Case{0.07f, 0.91}}) {
        EndScreen end;
        auto effects = end.Watch(10, c.frame);
        ASSERT_GE(effects.size(), 10u) << c.frame;
        EXPECT_EQ(effects[0].at, 0) << c.frame << ": the first in the first frame";
        // With frames of 0.07 s, 12 frames make only 0.84 s, so the effects come at 0, 0.91, 1.82
        // and so on, not at 1.8. The tolerance is far below one frame, so a wait one frame off
        // fails.
        for (size_t i = 1; i < effects.size(); ++i)
            EXPECT_NEAR(effects[i].at - effects[i - 1].at, c.gap, 1e-4) << c.frame << " #" << i;
    }
}

TEST(EndScreenTest, MovedMarkersMoveTheRectangle) {
    EndScreen end({-2, 0}, {-1, 0}, {0, 4}, {0, 3});
    end.Watch(2);
    end.Place({5, 0}, {6, 0}, {0, -3}, {0, -4});
    // The new rectangle shares no point with the old one (x -2 to -1, y 3 to 4), so an effect
    // placed by bounds remembered from the start would fail both checks.
    auto effects = end.Watch(5);
    ASSERT_FALSE(effects.empty());
    for (const auto& e : effects) {
        EXPECT_GE(e.position.x, 5);
        EXPECT_LE(e.position.y, -3);
    }
}

TEST(EndScreenTest, TheStreamEndsWhenTheScreenIsHiddenAndDoesNotStartAgain) {
    EndScreen end;
    end.Watch(2);
    end.screen->gameObject().SetActive(false);
    // Three seconds would hold at least three effects of a running stream, so an empty list means
    // it has ended and is not merely between two effects. Showing the screen again must not revive
    // it.
    EXPECT_TRUE(end.Watch(3).empty());
    end.screen->gameObject().SetActive(true);
    EXPECT_TRUE(end.Watch(3).empty());
}

TEST(EffectsDataTest, AMissingTemplateOrMarkerIsADataError) {
    Engine engine(GameOptions());
    auto& screen = engine.CreateObject("EndScreen").AddComponent<TelaEndController_Script>();
    screen.effectPrefab = engine.scenes().FindTemplate("EndEffect");
    // Three markers share one object and `posBaixo` stays unset; that one gap is enough to make
    // the first frame throw.
    screen.posDireita = screen.posEsquerda = screen.posCima = engine.CreateObject("marker").Handle();
    EXPECT_THROW(engine.Frame(kFrame), DataError);
}

}  // namespace
}  // namespace df

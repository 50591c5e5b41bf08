// Dragons and scoring: the patrol and its eight states, the timed state changes and the relay,
// the mouth's catch sequence, the points popup, and the shipped dragon and effect templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dragons/DragonAnimation.h"
#include "dragons/DragonNumberAnim.h"
#include "dragons/IdentificaPontos.h"
#include "dragons/MovePontos_Script.h"
#include "flight/FoodMorte_Script.h"
#include "flow/DragonSlots.h"
#include "flow/GameManager_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/Collider2D.h"
#include "platform/Particles.h"
#include "platform/SpriteRenderer.h"
#include "platform/Rigidbody2D.h"
#include "platform/SceneData.h"
#include "platform/Widgets.h"
#include "sound/AudioManager_Script.h"
#include "throwing/Shoot_Script.h"

namespace df {
namespace {

// The order matters: the entry at index i is the state that animation number i + 1 plays, so
// number 3 plays "Walk_Aberto" and number 8 "Walk_Fechado_Ponto". The template test also compares
// the shipped animators with this list index by index.
const char* const kStates[] = {"Idle_Aberto", "Voar_Up", "Walk_Aberto", "Idle_Fechado",
                               "Walk_Fechado", "Idle_Boca_Fecha", "Voar_Down", "Walk_Fechado_Ponto"};
// Those of a dragon that always flies, and of one that sleeps.
const char* const kFlierAndSleeperStates[] = {"Voar_Aberto", "Voar_Fechado", "Voar_Ponto", "Bocejar", "Dormir"};

// One static clip shared by the states built in code, so the address handed to Clip stays valid
// for the whole run. Nothing is set in it but the loop flag, so in a code-built dragon no clip
// asks for the next state; changes come from the dragon, its relay or the mouth.
const AnimationClip& StillClip() {
    static const AnimationClip clip = [] {
        AnimationClip c;
        c.loop = true;
        return c;
    }();
    return clip;
}

EngineOptions ShippedData() {
    EngineOptions o;
    o.dataDir = DRAKEFEAST_SOURCE_DATA;  // for the shipped templates and clips; no scene is loaded
    o.ads = "none";
    return o;
}

// The managers the dragons and mouths talk to, as plain holders of their fields (their objects
// stay inactive, so none of their own steps run), and dragons built in code.
struct DragonsTest : ::testing::Test {
    // The catch flags are static and outlive a test, so they are cleared here; otherwise a catch
    // in one test would show up in the next. The managers' instances are set by hand, because
    // their object is inactive and they get no step in which to do it themselves.
    DragonsTest() : engine(ShippedData()) {
        Shoot_Script::fezPonto = Shoot_Script::fezEspecialPonto = Shoot_Script::fezEspecialPonto3 = false;
        FoodMorte_Script::tocouPonto = false;

        GameObject& managers = engine.CreateObject("Managers");
        managers.SetActive(false);
        game = &managers.AddComponent<GameManager_Script>();
        GameManager_Script::instance = RefTo(game);
        // Tests begin before play. Those that need the dragons to move or change state set this to
        // true themselves, and the dragon must already be told to start or change after that
        // point, because requests made earlier are ignored.
        game->jogoExecutando = false;
        ui = &managers.AddComponent<UiManager_Script>();
        UiManager_Script::instance = RefTo(ui);
        special = &engine.CreateObject("SpecialName").AddComponent<Text>();
        simple = &engine.CreateObject("SimpleName").AddComponent<Text>();
        coins = &engine.CreateObject("Coins").AddComponent<Text>();
        ui->desafio2UIEspecial = RefTo(special);
        ui->desafio3UIEspecial = RefTo(simple);
        ui->moedasUI = RefTo(coins);
        audio = &managers.AddComponent<AudioManager_Script>();
        AudioManager_Script::instance = RefTo(audio);
        // The sound source sits on an active object of its own, apart from the inactive managers.
        // The mouth test reads this source's clip to learn whether the eating sound was chosen.
        audio->clickSound = RefTo(&engine.CreateObject("Effects").AddComponent<AudioSource>());
        audio->fxComer = AudioClip("sound/eat.wav");
        audio->fxRonco = AudioClip("sound/snore.wav");
    }

    Engine engine;
    GameManager_Script* game;
    UiManager_Script* ui;
    AudioManager_Script* audio;
    Text* special;
    Text* simple;
    Text* coins;

    // Fixed steps of 1/60 s keep distances predictable: at a speed of 1, thirty frames move a
    // dragon half a unit.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    // Runs whole frames until the engine's clock has reached the target, so it can overshoot by up
    // to a frame. Expectations near a timed change therefore keep a margin, such as checking 0.2 s
    // after a waking and not at it.
    void Wait(double seconds) {
        double until = engine.time() + seconds;
        while (engine.time() < until) Frames(1);
    }

    // A dragon at `at` patrolling from `a` to `b`, standing in "Idle_Fechado", started (first frame run).
    template <int Slot>
    DragonAnimation<Slot>& Dragon(Vec3 at = {0, 0, 0}, Vec3 a = {-2, 0, 0}, Vec3 b = {2, 0, 0}) {
        // The end points are handed over as handles before the first frame runs, so the patrol has
        // both ends from its start. Two dragons built here never share points, although the points
        // share their names.
        GameObject& pa = engine.CreateObject("PointA");
        pa.transform.localPosition = a;
        GameObject& pb = engine.CreateObject("PointB");
        pb.transform.localPosition = b;
        GameObject& o = engine.CreateObject("Dragon");
        o.transform.localPosition = at;
        auto& dragon = o.AddComponent<DragonAnimation<Slot>>();
        dragon.pointA = pa.Handle();
        dragon.pointB = pb.Handle();
        auto& anim = o.AddComponent<Animator>();
        for (const char* s : kStates) anim.states.push_back({s, Clip(s, &StillClip())});
        for (const char* s : kFlierAndSleeperStates) anim.states.push_back({s, Clip(s, &StillClip())});
        // The shut standing state is the known starting point: tests of a dragon left alone expect
        // to find exactly this state again.
        anim.Play("Idle_Fechado");
        o.AddComponent<DragonNumberAnim<Slot>>();
        // After this frame the dragon is registered as its slot's instance if the slot was free.
        // Callers rely on that, since the slot starter and the mouth reach a dragon through the
        // instance and not through this reference.
        Frames(1);
        return dragon;
    }
    template <int Slot>
    IdentificaPontos<Slot>& Mouth(DragonAnimation<Slot>& dragon) {
        // The mouth has no collider here. Tests call its OnTriggerEnter2D themselves, which makes
        // a catch happen at once, without a frame of physics in between.
        GameObject& m = engine.CreateObject("Mouth", &dragon.gameObject());
        m.transform.localPosition = {1, 1.5f, 0};
        auto& mouth = m.AddComponent<IdentificaPontos<Slot>>();
        mouth.pontos3 = engine.scenes().FindTemplate("pontos3");
        mouth.pontos5 = engine.scenes().FindTemplate("pontos5");
        mouth.efeitoFx = engine.scenes().FindTemplate("efeitoFx");
        return mouth;
    }
    // A bare object with a name and a tag, the two things the scoring tests vary. It has no body
    // or collider, so a test that wants it to reach a mouth through the physics must add them.
    GameObject& Food(const std::string& name, const std::string& tag = "FOOD") {
        GameObject& f = engine.CreateObject(name);
        f.tag = tag;
        return f;
    }
    // Returns a reference to the animator's own string, so it follows later state changes. Copy it
    // when a state has to be compared with a later one.
    static const std::string& State(const Behaviour& dragon) {
        return dragon.gameObject().GetComponent<Animator>()->currentState();
    }
    // Counts the routines running on the dragon's object. A chain is one pending timed change: it
    // waits, picks the next state and goes on, or ends when its wait runs out in a walker's flight
    // or after play has stopped.
    size_t Chains(const Behaviour& dragon) const { return engine.RoutineCount(&dragon.gameObject()); }
    size_t Count(const std::string& name) const {
        size_t n = 0;
        // Destroyed objects are skipped, as they may still be listed until the engine has dropped
        // them.
        for (auto& o : engine.objects())
            if (!o->destroyed() && o->name == name) ++n;
        return n;
    }
};

// ---- states, movement, timed changes ----

TEST_F(DragonsTest, EachAnimationNumberPlaysItsStateWithItsMotionGroupAndMovement) {
    // The group is the kind of motion: 1 standing, 2 in the air, 3 walking. It doesn't settle
    // movement by itself: 2 and 7 are both in group 2, yet 7 holds the dragon still. Numbers
    // outside 1 to 8, here 0, 9 and -4, fall back to state 1.
    struct Case { int number; const char* state; int group; bool moves; };
    const Case cases[] = {
        {1, "Idle_Aberto", 1, false},     {2, "Voar_Up", 2, true},          {3, "Walk_Aberto", 3, true},
        {4, "Idle_Fechado", 1, false},    {5, "Walk_Fechado", 3, true},     {6, "Idle_Boca_Fecha", 1, false},
        {7, "Voar_Down", 2, false},       {8, "Walk_Fechado_Ponto", 3, true}, {0, "Idle_Aberto", 1, false},
        {9, "Idle_Aberto", 1, false},     {-4, "Idle_Aberto", 1, false},
    };
    auto& dragon = Dragon<1>();
    game->jogoExecutando = true;
    for (const Case& c : cases) {
        dragon.AnimationsDragonNumero(5);  // a state unlike the expected one first
        dragon.AnimationsDragonNumero(c.number);
        EXPECT_EQ(State(dragon), c.state) << c.number;
        EXPECT_EQ(dragon._animValor, c.group) << c.number;
        EXPECT_EQ(dragon._animPodeMover, c.moves) << c.number;
    }
}

// Three ways in are tried, the starter, a direct number and the relay's named operation, and all
// are held off by jogoExecutando being false. The relay call still reports Done, because the
// operation exists and ran; it is the dragon that declines the change.
TEST_F(DragonsTest, BeforePlayRunsADragonNeitherMovesNorChangesState) {
    auto& dragon = Dragon<1>({0.5f, 0, 0});
    dragon.StartAnimation();
    dragon.AnimationsDragonNumero(3);
    ASSERT_TRUE(engine.FindComponent<DragonNumberAnim<1>>()->Call("ChamarAnimNumero", {}) == CallResult::Done);
    Wait(1);
    EXPECT_EQ(State(dragon), "Idle_Fechado");
    EXPECT_FALSE(dragon._animPodeMover);
    EXPECT_EQ(dragon.transform().position(), Vec3(0.5f, 0, 0));
    EXPECT_EQ(Chains(dragon), 0u);
    // The draw of StartAnimation stays until the next state change.
    EXPECT_GE(dragon._animValor, 1);
    // Until the first state change _animValor holds the drawn animation number, 1 to 5, and not a
    // motion group of 1 to 3. Code that reads it as a group must run after a change of state.
    EXPECT_LE(dragon._animValor, 5);
    EXPECT_GE(dragon.tempoTrocar, 6);
    EXPECT_LE(dragon.tempoTrocar, 20);
}

TEST_F(DragonsTest, ADragonMirrorsOnceOnEveryArrivalAndHeadsForTheOtherEnd) {
    // leftEnds lists the x at which the dragon stood just before each mirroring. Starting on A it
    // turns at once and then about every 60 frames, near frames 0, 60, 120 and 180, giving 0, 1,
    // 0, 1. From 0.5 it first walks 30 frames to B without turning, so it has only three turns in
    // 200 frames.
    struct Case { const char* where; float startX; std::vector<float> leftEnds; float firstStepX; };
    // Points A at x 0 and B at x 1, one unit per second, 1/60 s frames: 200 frames cross three times.
    const Case cases[] = {
        {"on A", 0, {0, 1, 0, 1}, 1.0f / 60},
        {"on B", 1, {1, 0, 1, 0}, 1 - 1.0f / 60},
        {"between", 0.5f, {1, 0, 1}, 0.5f + 1.0f / 60},
    };
    for (const Case& c : cases) {
        auto& dragon = Dragon<1>({c.startX, 0, 0}, {0, 0, 0}, {1, 0, 0});
        game->jogoExecutando = true;
        dragon.AnimationsDragonNumero(3);
        std::vector<float> leftEnds;
        for (int frame = 0; frame < 200; ++frame) {
            // Position and scale are read before the frame because the turn and the first step
            // away happen in the same frame; reading afterwards would give a point already 1/60
            // past the end.
            float before = dragon.transform().position().x;
            float scale = dragon.transform().localScale.x;
            Frames(1);
            if (frame == 0) {
                EXPECT_NEAR(dragon.transform().position().x, c.firstStepX, 1e-5) << c.where;
            }
            if (dragon.transform().localScale.x != scale) leftEnds.push_back(before);
        }
        ASSERT_EQ(leftEnds.size(), c.leftEnds.size()) << c.where;
        for (size_t i = 0; i < leftEnds.size(); ++i) EXPECT_NEAR(leftEnds[i], c.leftEnds[i], 1e-5) << c.where;
        // Slot 1 must be free before the next case builds its dragon, or that one would stay
        // unregistered. The frame that follows lets the destruction take effect.
        engine.Destroy(dragon.gameObject());
        Frames(1);
    }
}

TEST_F(DragonsTest, FlyingUpFollowsThePatrolLineInAllItsCoordinatesAndFlyingDownHoldsStill) {
    auto& dragon = Dragon<1>({0, 0, 0}, {0, 0, 0}, {3, 4, 0});
    game->jogoExecutando = true;
    // The patrol line from (0, 0) to (3, 4) is 5 long, so at this speed a crossing takes one
    // second. After 0.5 s the dragon is near (1.5, 2), still short of the end and its turn, and y
    // / x is 4 / 3.
    dragon.speed = 5;
    dragon.AnimationsDragonNumero(2);
    Wait(0.5);
    Vec3 p = dragon.transform().position();
    EXPECT_GT(p.y, 0.5f);
    EXPECT_NEAR(p.y / p.x, 4.0f / 3, 1e-3);
    dragon.AnimationsDragonNumero(7);
    Frames(30);
    EXPECT_EQ(dragon.transform().position(), p);
}

TEST_F(DragonsTest, AFlyingDragonLeavesTheAirOnlyThroughTheRelay) {
    auto& dragon = Dragon<1>();
    game->jogoExecutando = true;
    // Set before the state change, since the chain which that call starts waits tempoTrocar
    // seconds. With 1 second the wait has run out within the 1.5 s below.
    dragon.tempoTrocar = 1;
    dragon.AnimationsDragonNumero(2);
    ASSERT_EQ(Chains(dragon), 1u);
    Wait(1.5);
    EXPECT_EQ(State(dragon), "Voar_Up");
    EXPECT_EQ(Chains(dragon), 0u);  // the wait ran out while flying: the chain ended
    // The relay picks an open state (1..3); a pick of 2 keeps it flying, so call until it lands.
    auto& relay = *dragon.gameObject().GetComponent<DragonNumberAnim<1>>();
    // The relay picks at random, so the number of tries isn't fixed; the limit of 50 keeps the
    // loop from running forever if the dragon never lands.
    for (int i = 0; i < 50 && dragon._animValor == 2; ++i) relay.ChamarAnimNumero();
    EXPECT_TRUE(State(dragon) == "Idle_Aberto" || State(dragon) == "Walk_Aberto") << State(dragon);
}

// ---- a dragon that always flies ----

TEST_F(DragonsTest, AFlierAnswersEveryNumberWithTheFlyingStateOfTheSameMouth) {
    struct Case { int number; const char* state; };
    // For a flier the number decides just the mouth: 1 to 3 open, 4 and 5 shut, 6 to 8 the catch,
    // and numbers out of range open. The motion group is 2 and movement stays on in all cases,
    // unlike a walker's 7, which stops it.
    const Case cases[] = {{1, "Voar_Aberto"},  {2, "Voar_Aberto"},  {3, "Voar_Aberto"}, {4, "Voar_Fechado"},
                          {5, "Voar_Fechado"}, {6, "Voar_Ponto"},   {7, "Voar_Ponto"},  {8, "Voar_Ponto"},
                          {0, "Voar_Aberto"},  {9, "Voar_Aberto"}};
    auto& dragon = Dragon<1>();
    dragon.voa = true;
    game->jogoExecutando = true;
    for (const Case& c : cases) {
        // Number 5 is preceded by 1, since asking for 5 twice would prove nothing about the
        // change.
        dragon.AnimationsDragonNumero(c.number == 5 ? 1 : 5);  // another state first
        dragon.AnimationsDragonNumero(c.number);
        EXPECT_EQ(State(dragon), c.state) << c.number;
        EXPECT_EQ(dragon._animValor, 2) << c.number;
        EXPECT_TRUE(dragon._animPodeMover) << c.number;  // a catch in the air keeps it flying on
    }
}

// Up and down a vertical patrol, turning at both ends; a timed change in the air picks the next
// state (a walker's flight would end its chain there).
TEST_F(DragonsTest, AFlierKeepsItsVerticalPatrolAndItsTimedChangesGoOn) {
    auto& dragon = Dragon<1>({0, -2, 0}, {0, -2, 0}, {0, 2, 0});
    dragon.voa = true;
    game->jogoExecutando = true;
    dragon.tempoTrocar = 1;
    // The ends are 4 apart, so a leg takes 2 s. The loop skips a second and then watches one: the
    // first watched second climbs from about 0 to 2, the next falls from about 0 to -2, so both
    // ends come into view.
    dragon.speed = 2;
    dragon.AnimationsDragonNumero(3);
    float low = 0, high = 0;
    for (int second = 0; second < 6; ++second) {
        Wait(1);
        // One chain after each wait means that the chain renewed itself in the air without leaving
        // a second one behind.
        EXPECT_EQ(Chains(dragon), 1u) << second;
        EXPECT_TRUE(State(dragon) == "Voar_Aberto" || State(dragon) == "Voar_Fechado") << State(dragon);
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            const Vec3 p = dragon.transform().position();
            EXPECT_EQ(p.x, 0);
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
    }
    EXPECT_NEAR(low, -2, 1e-4);
    EXPECT_NEAR(high, 2, 1e-4);
}

// ---- a dragon that sleeps ----

// Awake 3 s, asleep 2 s after its yawn, in a level in play from now.
struct SleeperTest : DragonsTest {
    // The two durations and the play flag are set before StartAnimation, because that call starts
    // the rhythm and does nothing lasting while no level is in play.
    DragonAnimation<1>& Sleeper() {
        auto& dragon = Dragon<1>();
        dragon.tempoAcordado = 3;
        dragon.tempoDormindo = 2;
        game->jogoExecutando = true;
        dragon.StartAnimation();
        return dragon;
    }
};

TEST_F(SleeperTest, ASleeperYawnsSleepsAndWakesOnItsRhythmDeafToRequestsMeanwhile) {
    auto& dragon = Sleeper();
    for (int spell = 0; spell < 2; ++spell) {
        SCOPED_TRACE(spell);
        // The waits of a round add up to one full cycle. In the first, 2.8 + 0.3 puts the clock
        // 0.1 s into the yawn; the yawn's length later it is 0.1 s asleep; 1.7 more makes 1.8 of
        // the 2 s; 0.4 more is 0.2 s awake. The second round therefore starts with 2.6 to reach
        // the same 2.8.
        Wait(spell == 0 ? 2.8 : 2.6);  // 2.8 s into its awake spell
        EXPECT_FALSE(dragon.dormindo);
        EXPECT_NE(State(dragon), "Bocejar");
        Wait(0.3);
        EXPECT_EQ(State(dragon), "Bocejar");
        EXPECT_TRUE(dragon.dormindo);
        // Falling asleep also ends movement, whatever the dragon was doing; the unchanged position
        // checked further down depends on it.
        EXPECT_FALSE(dragon._animPodeMover);
        dragon.AnimationsDragonNumero(3);  // a catch, the relay or a timed change: not heard
        EXPECT_EQ(State(dragon), "Bocejar");
        Wait(DragonAnimation<1>::kBocejo);
        EXPECT_EQ(State(dragon), "Dormir");
        const Vec3 at = dragon.transform().position();
        Wait(1.7);
        EXPECT_EQ(State(dragon), "Dormir");
        EXPECT_EQ(dragon.transform().position(), at);
        Wait(0.4);  // 0.2 s after it woke
        EXPECT_FALSE(dragon.dormindo);
        // It wakes with its mouth open.
        EXPECT_TRUE(State(dragon) == "Idle_Aberto" || State(dragon) == "Voar_Up" || State(dragon) == "Walk_Aberto")
            << State(dragon);
    }
}

TEST_F(SleeperTest, ASleeperWhoseLevelEndedSleepsNoMore) {
    auto& dragon = Sleeper();
    Wait(1);
    game->jogoExecutando = false;
    // This reaches 5 s, well beyond the 3 s at which the yawn was due, so the missing yawn is due
    // to the ended level and not to an early look.
    Wait(4);
    EXPECT_FALSE(dragon.dormindo);
    EXPECT_NE(State(dragon), "Bocejar");
}

TEST_F(DragonsTest, ATimedChangeOnTheGroundPicksTheNextStateAndCarriesTheChainOn) {
    auto& dragon = Dragon<1>();
    game->jogoExecutando = true;
    dragon.tempoTrocar = 1;
    dragon.AnimationsDragonNumero(4);
    std::vector<std::string> seen;
    // The draw is random, so up to 12 changes are watched. The loop stops at the first flight,
    // because a walker's chain ends when its wait runs out in the air and no further change would
    // come.
    for (int i = 0; i < 12 && dragon._animValor != 2; ++i) {
        Wait(1);
        seen.push_back(State(dragon));
        if (dragon._animValor != 2) {
            EXPECT_EQ(Chains(dragon), 1u) << i;
        }
    }
    // A timed change draws from numbers 1 to 5. The closing states 6 to 8 belong to a catch and
    // must not turn up here.
    for (const std::string& s : seen)
        EXPECT_TRUE(s == "Idle_Aberto" || s == "Voar_Up" || s == "Walk_Aberto" || s == "Idle_Fechado" ||
                    s == "Walk_Fechado") << s;
}

TEST_F(DragonsTest, EveryCatchAddsAChainBesideTheOnesRunning) {
    auto& dragon = Dragon<1>();
    auto& mouth = Mouth(dragon);
    game->jogoExecutando = true;
    dragon.StartAnimation();
    for (int i = 0; i < 3; ++i) mouth.OnTriggerEnter2D(Food("Food(Clone)"));
    // One chain from StartAnimation and one from each of the three catches. No frame runs in
    // between, so none can have ended, and a new change doesn't cancel the older waits. The
    // relay's change then makes it five.
    EXPECT_EQ(Chains(dragon), 4u);
    dragon.gameObject().GetComponent<DragonNumberAnim<1>>()->ChamarAnimNumero();
    EXPECT_EQ(Chains(dragon), 5u);
}

TEST_F(DragonsTest, AWonOrLostLevelStopsAWalkingDragonWhereItIs) {
    auto& dragon = Dragon<1>();
    game->jogoExecutando = true;
    dragon.tempoTrocar = 1;
    dragon.AnimationsDragonNumero(3);
    // Ten frames at one unit per second bring it to about x 0.17, far from the end at 2, so the
    // halt can't be mistaken for an arrival.
    Frames(10);
    game->jogoExecutando = false;
    Vec3 stopped = dragon.transform().position();
    EXPECT_GT(stopped.x, 0);
    // Longer than the 1 s of tempoTrocar, so the pending wait runs out during it. The chain sees
    // that play is over and ends without changing the state.
    Wait(2);
    EXPECT_EQ(dragon.transform().position(), stopped);
    EXPECT_EQ(State(dragon), "Walk_Aberto");  // the state keeps playing; the chain ended at its wait
    EXPECT_EQ(Chains(dragon), 0u);
}

// ---- slots ----

TEST_F(DragonsTest, ASecondDragonOfASlotStaysUnregisteredInTheSceneAndStill) {
    auto& first = Dragon<1>({0, 0, 0});
    auto& second = Dragon<1>({0.5f, 0, 0});
    EXPECT_EQ(DragonAnimation<1>::instance.get(), &first);
    game->jogoExecutando = true;
    EXPECT_TRUE(StartDragonSlot(1));
    auto& mouth = Mouth(second);  // even its own mouth addresses the registered dragon
    mouth.OnTriggerEnter2D(Food("Food(Clone)"));
    Wait(1);
    EXPECT_FALSE(second.gameObject().destroyed());
    EXPECT_FALSE(second._animPodeMover);
    EXPECT_EQ(State(second), "Idle_Fechado");
    EXPECT_EQ(second.transform().position(), Vec3(0.5f, 0, 0));
    EXPECT_EQ(Chains(second), 0u);
    // The two chains are the starter's and the catch's, both on the registered dragon though the
    // mouth hangs on the other. They are still waiting after one second because the starter drew a
    // wait of at least 6 s.
    EXPECT_EQ(Chains(first), 2u);

    engine.Destroy(first.gameObject());
    // The frame completes the destruction. The second dragon is still in the scene but doesn't
    // take over the freed slot; a dragon registers only when it starts.
    Frames(1);
    EXPECT_FALSE(DragonAnimation<1>::instance);  // the slot is free again: the next one registers
    auto& third = Dragon<1>();
    EXPECT_EQ(DragonAnimation<1>::instance.get(), &third);
}

TEST_F(DragonsTest, EachSlotHasItsOwnInstanceStarterRelayAndMouth) {
    auto& three = Dragon<3>();
    auto& seven = Dragon<7>({1, 0, 0});
    EXPECT_EQ(DragonAnimation<3>::instance.get(), &three);
    EXPECT_EQ(DragonAnimation<7>::instance.get(), &seven);
    EXPECT_FALSE(DragonAnimation<1>::instance);
    game->jogoExecutando = true;

    EXPECT_TRUE(StartDragonSlot(3));
    EXPECT_EQ(Chains(three), 1u);
    EXPECT_EQ(Chains(seven), 0u);
    // The result says whether the number is a valid slot, 1 to 9, and not whether a dragon was
    // started.
    EXPECT_TRUE(StartDragonSlot(1));  // a slot without a dragon starts nothing
    EXPECT_FALSE(StartDragonSlot(0));
    EXPECT_FALSE(StartDragonSlot(10));

    auto& relay = *seven.gameObject().GetComponent<DragonNumberAnim<7>>();
    // The operation's name carries the slot number here, while slot 1 answers to the plain name.
    // Whatever calls a relay by name must use the spelling of its slot, or nothing happens but
    // this result.
    EXPECT_EQ(relay.Call("ChamarAnimNumero", {}), CallResult::NoSuchOperation);
    EXPECT_EQ(relay.Call("ChamarAnimNumero7", {}), CallResult::Done);
    EXPECT_EQ(Chains(seven), 1u);

    Mouth(seven).OnTriggerEnter2D(Food("Food(Clone)"));
    EXPECT_EQ(Chains(seven), 2u);
    EXPECT_EQ(Chains(three), 1u);
}

// ---- the mouth ----

TEST_F(DragonsTest, TheMouthScoresByTheExactNamesOfTheChallengeFoods) {
    // A catch compares the food's full name, case and "(Clone)" included, with the names shown in
    // the two challenge texts. A match with the special one pays 5 coins, with the simple one 3,
    // and a food that is both pays 8. Any other food counts as caught but pays nothing.
    struct Case {
        const char* what;
        const char* food;
        const char* tag;
        const char* specialName;
        const char* simpleName;
        bool caught, isSpecial, isSimple;
        int coinsEarned;
    };
    const Case cases[] = {
        {"special food", "Food7(Clone)", "FOOD", "Food7(Clone)", "Food(Clone)", true, true, false, 5},
        {"simple food", "Food(Clone)", "FOOD", "Food7(Clone)", "Food(Clone)", true, false, true, 3},
        {"both challenges", "Food3(Clone)", "FOOD", "Food3(Clone)", "Food3(Clone)", true, true, true, 8},
        {"placed food", "Food7(Clone)", "FOOD_PREFAB", "Food7(Clone)", "Food(Clone)", true, true, false, 5},
        {"letter case", "food7(clone)", "FOOD", "Food7(Clone)", "Food(Clone)", true, false, false, 0},
        {"no clone ending", "Food7", "FOOD", "Food7(Clone)", "Food(Clone)", true, false, false, 0},
        {"plain food", "Food9(Clone)", "FOOD", "Food7(Clone)", "Food(Clone)", true, false, false, 0},
        {"not a food", "Food7(Clone)", "Untagged", "Food7(Clone)", "Food(Clone)", false, true, true, 0},
    };
    auto& dragon = Dragon<1>();
    auto& mouth = Mouth(dragon);
    for (const Case& c : cases) {
        // An earlier special catch not yet counted.
        Shoot_Script::fezPonto = false;
        // Both flags start as true to show that a catch writes them afresh: a plain food turns
        // them to false. An object that isn't a food leaves them alone, which is why the last row
        // expects true for both.
        Shoot_Script::fezEspecialPonto = Shoot_Script::fezEspecialPonto3 = true;
        FoodMorte_Script::tocouPonto = false;
        audio->clickSound->clip = AudioClip();
        game->moedasIntSave = 10;
        // A marker no score could produce. If it is still there, the coin text wasn't written; a
        // caught food that pays nothing still rewrites it as "10".
        coins->text = "?";
        special->text = c.specialName;
        simple->text = c.simpleName;
        // Popups and effects of earlier cases are still in the scene, since no frame runs in this
        // loop, so each case compares the counts before and after its own catch.
        size_t effects = Count("efeitoFx(Clone)"), fives = Count("pontos5(Clone)"), threes = Count("pontos3(Clone)");

        mouth.OnTriggerEnter2D(Food(c.food, c.tag));

        EXPECT_EQ(Shoot_Script::fezPonto, c.caught) << c.what;
        EXPECT_EQ(Shoot_Script::fezEspecialPonto, c.isSpecial) << c.what;
        EXPECT_EQ(Shoot_Script::fezEspecialPonto3, c.isSimple) << c.what;
        EXPECT_EQ(FoodMorte_Script::tocouPonto, c.caught) << c.what;
        EXPECT_EQ(game->moedasIntSave, 10 + c.coinsEarned) << c.what;
        EXPECT_EQ(coins->text, c.caught ? std::to_string(10 + c.coinsEarned) : "?") << c.what;
        EXPECT_EQ(audio->clickSound->clip == audio->fxComer, c.caught) << c.what;
        EXPECT_EQ(Count("efeitoFx(Clone)") - effects, c.caught ? 1u : 0u) << c.what;
        EXPECT_EQ(Count("pontos5(Clone)") - fives, c.caught && c.isSpecial ? 1u : 0u) << c.what;
        EXPECT_EQ(Count("pontos3(Clone)") - threes, c.caught && c.isSimple ? 1u : 0u) << c.what;
        // The mouth takes this lock during its sequence and must give it back, or the following
        // food would not score.
        EXPECT_FALSE(game->travaPontos) << c.what;
    }
}

TEST_F(DragonsTest, TheEffectAppearsAboveTheMouthAndThePopupsAtIt) {
    auto& dragon = Dragon<1>({2, -3, 0});
    auto& mouth = Mouth(dragon);
    special->text = simple->text = "Food3(Clone)";
    mouth.OnTriggerEnter2D(Food("Food3(Clone)"));
    // With the dragon at (2, -3) and the mouth at (1, 1.5) within it, this is (3, -1.5), and the
    // effect belongs at y -0.7. No frame runs after the catch, so the popups haven't begun to
    // rise.
    Vec3 at = mouth.transform().position();
    EXPECT_EQ(engine.Find("efeitoFx(Clone)")->transform.position(), Vec3(at.x, at.y + 0.8f, at.z));
    EXPECT_EQ(engine.Find("pontos5(Clone)")->transform.position(), at);
    EXPECT_EQ(engine.Find("pontos3(Clone)")->transform.position(), at);
}

TEST_F(DragonsTest, ASetLockOrANonFoodLeavesEverythingAndTheNextFoodStillScores) {
    auto& dragon = Dragon<1>();
    auto& mouth = Mouth(dragon);
    game->travaPontos = true;
    mouth.OnTriggerEnter2D(Food("Food(Clone)"));
    EXPECT_FALSE(Shoot_Script::fezPonto);
    // The mouth must not release a lock it found already set, since that lock isn't its own.
    EXPECT_TRUE(game->travaPontos);

    game->travaPontos = false;
    mouth.OnTriggerEnter2D(Food("Wall", "Untagged"));
    EXPECT_FALSE(Shoot_Script::fezPonto);
    // An object turned away must not leave the lock set; the real food that follows proves that
    // the mouth is still ready.
    EXPECT_FALSE(game->travaPontos);
    mouth.OnTriggerEnter2D(Food("Food(Clone)"));
    EXPECT_TRUE(Shoot_Script::fezPonto);
}

TEST_F(DragonsTest, ACatchClosesTheMouthByTheDragonsMotionGroup) {
    struct Case { int from; const char* closing; bool keepsMoving; };
    // The closing number follows from the motion group at the moment of the catch: standing gives
    // 6, flying 7 and walking 8. Of these, just the walk carries the dragon on while its mouth
    // closes.
    const Case cases[] = {{4, "Idle_Boca_Fecha", false}, {2, "Voar_Down", false}, {5, "Walk_Fechado_Ponto", true}};
    auto& dragon = Dragon<1>();
    auto& mouth = Mouth(dragon);
    game->jogoExecutando = true;
    for (const Case& c : cases) {
        dragon.AnimationsDragonNumero(c.from);
        mouth.OnTriggerEnter2D(Food("Food(Clone)"));
        EXPECT_EQ(State(dragon), c.closing) << c.from;
        Vec3 before = dragon.transform().position();
        Frames(5);
        EXPECT_EQ(dragon.transform().position() != before, c.keepsMoving) << c.from;
    }
}

TEST_F(DragonsTest, ACatchBeforePlayStillScoresButLeavesTheDragonAlone) {
    auto& dragon = Dragon<1>();
    auto& mouth = Mouth(dragon);
    // The name matches the special challenge, so the catch must set its flag even though no level
    // is in play. The play flag holds back the dragon's reaction and not the scoring.
    special->text = "Food(Clone)";
    mouth.OnTriggerEnter2D(Food("Food(Clone)"));
    EXPECT_TRUE(Shoot_Script::fezEspecialPonto);
    EXPECT_EQ(State(dragon), "Idle_Fechado");
    EXPECT_EQ(Chains(dragon), 0u);
}

TEST_F(DragonsTest, AMouthWithoutItsDragonOrManagersStillEndsItsSequence) {
    GameObject& m = engine.CreateObject("Mouth");
    auto& mouth = m.AddComponent<IdentificaPontos<4>>();  // no dragon in slot 4, no templates
    // The interface and the sound are gone, and the slot has no dragon, but the game manager
    // remains. The mouth must skip the missing partners one by one and still reach its end, where
    // the lock is released.
    UiManager_Script::instance.reset();
    AudioManager_Script::instance.reset();
    mouth.OnTriggerEnter2D(Food("Food(Clone)"));
    EXPECT_TRUE(Shoot_Script::fezPonto);
    EXPECT_FALSE(Shoot_Script::fezEspecialPonto);
    EXPECT_FALSE(game->travaPontos);

    Shoot_Script::fezPonto = false;
    // The game manager holds the lock and the coins, so without it the mouth does nothing at all
    // and the flag stays false.
    GameManager_Script::instance.reset();  // no level to score in
    mouth.OnTriggerEnter2D(Food("Food(Clone)"));
    EXPECT_FALSE(Shoot_Script::fezPonto);
}

// ---- the points popup ----

TEST_F(DragonsTest, PopupsRiseAlongTheirOwnUpAtSpeedsOfTheirOwn) {
    auto& a = engine.CreateObject("A").AddComponent<MovePontos_Script>();
    auto& b = engine.CreateObject("B").AddComponent<MovePontos_Script>();
    b.transform().localRotation = 90;
    engine.Frame(0);  // their first frame: speeds drawn, nothing moves in no time
    EXPECT_NE(a.vel, b.vel);
    for (auto* p : {&a, &b}) {
        EXPECT_GE(p->vel, 2);
        EXPECT_LE(p->vel, 5);
        EXPECT_EQ(p->transform().position(), Vec3(0, 0, 0));
    }
    Frames(30);
    EXPECT_NEAR(a.transform().position().x, 0, 1e-4);
    // Thirty frames are half a second, so a popup that drew a speed of 4 has risen 2 units.
    EXPECT_NEAR(a.transform().position().y, a.vel * 0.5f, 1e-3);
    EXPECT_NEAR(b.transform().position().x, -b.vel * 0.5f, 1e-3);  // turned a quarter to the left
    EXPECT_NEAR(b.transform().position().y, 0, 1e-4);
    // Called by name, as an animation clip would do it. The popup disappears with the frame after
    // the call.
    EXPECT_EQ(a.Call("DestroyPontosAnim", {}), CallResult::Done);
    Frames(1);
    EXPECT_EQ(engine.Find("A"), nullptr);
    EXPECT_NE(engine.Find("B"), nullptr);  // one that is never told keeps rising
}

// ---- the shipped templates ----

TEST_F(DragonsTest, EverySlotAndColourHasADragonTemplateOfItsSlot) {
    for (int slot = 1; slot <= 9; ++slot)
        for (const char* colour : {"", "Red", "Purple"}) {
            std::string name = "Dragon" + std::to_string(slot) + colour;
            // The end points are created before the dragon, under names that carry the slot
            // number, and no handle to them is passed on; these names are all that ties them to
            // it.
            engine.CreateObject("PointA" + std::to_string(slot));
            engine.CreateObject("PointB" + std::to_string(slot));
            Template t = engine.scenes().FindTemplate(name);
            ASSERT_TRUE(t) << name;
            GameObject& d = engine.Instantiate(t, {});
            std::vector<std::string> kinds;
            for (auto& c : d.components()) kinds.push_back(c->type().name);
            std::string n = std::to_string(slot);
            // The whole list is compared, in order, so a component added to the dragon templates
            // or moved within them must be changed here too. The scripts' names carry the slot
            // number, which catches a template wired to the wrong slot.
            EXPECT_EQ(kinds, (std::vector<std::string>{"DragonAnimation" + n + "_Script", "Animator",
                                                       "DragonNumberAnim" + n + "_Script", "DragonTouch"}))
                << name;
            auto* anim = d.GetComponent<Animator>();
            std::vector<std::string> states(std::begin(kStates), std::end(kStates));
            states.insert(states.end(), std::begin(kFlierAndSleeperStates), std::end(kFlierAndSleeperStates));
            // A fatal check, because the loop below indexes the animator's states by the length of
            // the expected list. There are 13: the eight numbered states, then the five of fliers
            // and sleepers.
            ASSERT_EQ(anim->states.size(), states.size()) << name;
            for (size_t i = 0; i < states.size(); ++i) {
                EXPECT_EQ(anim->states[i].name, states[i]) << name;
                EXPECT_TRUE(anim->states[i].clip) << name;
            }
            GameObject* mouth = d.FindChild("Mouth");
            ASSERT_NE(mouth, nullptr) << name;
            EXPECT_EQ(mouth->layer, kIgnoreRaycastLayer) << name;
            // The mouth holds its collider first and its script second, and the script is read by
            // that position. The collider has to be a trigger, since a catch arrives as
            // OnTriggerEnter2D and the food shouldn't bounce off.
            ASSERT_EQ(mouth->components().size(), 2u) << name;
            EXPECT_EQ(mouth->components()[1]->type().name, "IdentificaPontos" + n + "_Script") << name;
            auto* box = mouth->GetComponent<BoxCollider2D>();
            ASSERT_NE(box, nullptr) << name;
            EXPECT_TRUE(box->isTrigger) << name;
        }
}

// A shipped dragon, with a food dropped into its mouth through the physics.
struct ShippedDragonTest : DragonsTest {
    // Puts both end points at the dragon's own height, 4 units to either side of the middle, so
    // its patrol is level. The frame starts the dragon; play isn't started, so it stays put until
    // a test sets the flag.
    GameObject& Place(const char* templateName, Vec3 at) {
        engine.CreateObject("PointA1").transform.localPosition = {-4, at.y, 0};
        engine.CreateObject("PointB1").transform.localPosition = {4, at.y, 0};
        GameObject& d = engine.Instantiate(engine.scenes().FindTemplate(templateName), at);
        Frames(1);
        return d;
    }
    // Sets a weightless food on the mouth's present position and gives the physics three frames to
    // report it. The flag is cleared first and read last, and the food is removed so that it can't
    // count in a later call. A dragon that moves away during these frames could spoil the answer.
    bool Catches(GameObject& dragon) {
        Shoot_Script::fezPonto = false;
        GameObject& food = Food("Food(Clone)");
        food.transform.localPosition = dragon.FindChild("Mouth")->transform.position();
        food.AddComponent<Rigidbody2D>().gravityScale = 0;
        food.AddComponent<CircleCollider2D>().radius = 0.3f;
        Frames(3);
        engine.Destroy(food);
        Frames(1);
        return Shoot_Script::fezPonto;
    }
};

TEST_F(ShippedDragonTest, OnlyTheOpenMouthCatches) {
    struct Case { const char* state; bool catches; };
    const Case cases[] = {{"Idle_Aberto", true},      {"Voar_Up", true},     {"Walk_Aberto", true},
                          {"Idle_Fechado", false},    {"Walk_Fechado", false}, {"Idle_Boca_Fecha", false},
                          {"Voar_Down", false},       {"Walk_Fechado_Ponto", false},
                          {"Voar_Aberto", true},      {"Voar_Fechado", false}, {"Voar_Ponto", false},
                          {"Bocejar", false},         {"Dormir", false}};
    GameObject& dragon = Place("Dragon1", {0, -2, 0});
    for (const Case& c : cases) {
        // The state is played on the animator directly, past the dragon's numbers, so it is the
        // shipped clip alone that opens or shuts the mouth. The frame afterwards lets the clip
        // take hold before the food arrives.
        dragon.GetComponent<Animator>()->Play(c.state);
        Frames(1);
        EXPECT_EQ(Catches(dragon), c.catches) << c.state;
    }
}

// A food thrown through a dragon whose mouth is shut, at its head or its body: it passes behind
// the dragon, and the dragon flinches once with a soft bonk and a few stars. One the open mouth
// catches squashes the head instead, with no bonk.
TEST_F(ShippedDragonTest, AFoodThroughTheDragonPassesBehindItAndTheDragonAnswersIt) {
    audio->fxBateuBoca = AudioClip("sound/bump.wav");
    struct Case { const char* state; const char* part; bool caught; };
    const Case cases[] = {{"Idle_Fechado", "HeadArea", false}, {"Walk_Fechado", "HeadArea", false},
                          {"Idle_Fechado", "BodyArea", false}, {"Idle_Aberto", "Mouth", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.part);
        GameObject& dragon = Place("Dragon1", {0, -2, 0});
        dragon.GetComponent<Animator>()->Play(c.state);
        Frames(1);
        FoodMorte_Script::tocouPonto = false;
        Transform& head = dragon.FindChild("Rig")->FindChild("Head")->transform;
        const Vec3 through = dragon.FindChild(c.part)->transform.position() + Vec3{0, c.caught ? 0 : 0.2f, 0};
        GameObject& food = Food("Food(Clone)");
        auto& sprite = food.AddComponent<SpriteRenderer>();
        sprite.sprite = Sprite("food/food0.svg");
        sprite.sortingOrder = 2;
        // The food starts 2.5 to the left and flies at 10 units per second, so it reaches the part
        // after about 15 frames. The 40 frames watched carry it some 4 units past, enough to see
        // its drawing order restored.
        food.transform.localPosition = through + Vec3{-2.5f, 0, 0};
        auto& body = food.AddComponent<Rigidbody2D>();
        body.gravityScale = 0;
        food.AddComponent<CircleCollider2D>().radius = 0.3f;
        Frames(1);
        body.SetVelocity({10, 0});
        // Sounds and particles left over from the placing and the previous case are dropped, so
        // the counts below belong to this pass alone.
        engine.audio().TakePlayed();
        engine.particles().Clear();
        bool behind = false, flinched = false, squashed = false;
        int bonks = 0;
        size_t stars = 0;
        for (int frame = 0; frame < 40; ++frame) {
            Frames(1);
            behind |= sprite.sortingOrder < 1;  // under the dragon's sprites
            // The head's scale tells the two answers apart: a flinch stretches it above 1.05 in
            // height, while a squash takes it below 0.9 in height and above 1.1 in width. Both are
            // brief, so they are looked for in every frame and remembered.
            flinched |= head.localScale.y > 1.05f;
            squashed |= head.localScale.y < 0.9f && head.localScale.x > 1.1f;
            stars = std::max(stars, engine.particles().live());
            // Taking the sounds each frame also empties the list, so one bonk is counted once. The
            // name compared is the file's without folder and ending.
            for (const auto& played : engine.audio().TakePlayed()) bonks += played.clip == "bump";
        }
        EXPECT_TRUE(behind) << "drawn behind the dragon as it passed";
        EXPECT_EQ(sprite.sortingOrder, 2) << "in front again once past";
        EXPECT_EQ(flinched, !c.caught);
        EXPECT_EQ(bonks, c.caught ? 0 : 1);
        EXPECT_EQ(stars > 0, !c.caught) << "stars spin off a flinch";
        EXPECT_EQ(squashed, c.caught);
        EXPECT_FLOAT_EQ(head.localScale.y, 1) << "the head back at rest";
        engine.Destroy(food);
        // Slot 1 has to be free again before the next case places its own "Dragon1".
        engine.Destroy(dragon);
        Frames(1);
    }
}

// Two dragons one in front of the other: the food passes behind both and comes out in front,
// whichever lets it go last.
TEST_F(ShippedDragonTest, AFoodThroughTwoDragonsAtOnceComesOutInFront) {
    GameObject& first = Place("Dragon1", {0, -2, 0});
    // The second dragon comes from slot 2 because a slot registers just one. It stands 0.3 to the
    // right, so the food is within both dragons at the same time for part of its way.
    engine.CreateObject("PointA2").transform.localPosition = {-4, -2, 0};
    engine.CreateObject("PointB2").transform.localPosition = {4, -2, 0};
    GameObject& second = engine.Instantiate(engine.scenes().FindTemplate("Dragon2"), {0.3f, -2, 0});
    Frames(1);
    for (GameObject* d : {&first, &second}) d->GetComponent<Animator>()->Play("Idle_Fechado");
    GameObject& food = Food("Food(Clone)");
    auto& sprite = food.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite("food/food0.svg");
    sprite.sortingOrder = 2;
    food.transform.localPosition = first.FindChild("HeadArea")->transform.position() + Vec3{-2.5f, 0.2f, 0};
    auto& body = food.AddComponent<Rigidbody2D>();
    body.gravityScale = 0;
    food.AddComponent<CircleCollider2D>().radius = 0.3f;
    Frames(1);
    body.SetVelocity({10, 0});
    bool behind = false;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        behind |= sprite.sortingOrder < 1;
    }
    EXPECT_TRUE(behind);
    // The food must get back the order it had before the first dragon. If the second one noted the
    // already lowered order and restored that on leaving, the food would stay behind for good.
    EXPECT_EQ(sprite.sortingOrder, 2);
}

TEST_F(ShippedDragonTest, TheFlyingAndClosingClipsHandTheDragonBackToTheRelay) {
    GameObject& dragon = Place("Dragon1", {0, -2, 0});
    auto& patrol = *dragon.GetComponent<DragonAnimation<1>>();
    game->jogoExecutando = true;
    // These three are the closing states of standing, flying and walking. Unlike the still clip of
    // the code-built dragons, the shipped clips call the relay, which picks one of the open states
    // 1 to 3.
    for (int closing : {6, 7, 8}) {
        patrol.AnimationsDragonNumero(closing);
        // A copy is needed, since State returns a reference that would change together with the
        // animator and make the comparison below pointless.
        const std::string state = State(patrol);
        Wait(2.5);
        EXPECT_NE(State(patrol), state) << closing;
        EXPECT_TRUE(State(patrol) == "Idle_Aberto" || State(patrol) == "Voar_Up" || State(patrol) == "Walk_Aberto")
            << closing << " " << State(patrol);
    }
}

// Asleep, whichever way it faces: its mouth catches nothing, its eyes are shut, it snores once a
// breath under letters that read the right way; awake again, it catches.
TEST_F(ShippedDragonTest, ASleepingDragonCatchesNothingAndSnoresUnderLettersThatReadTheRightWay) {
    for (float facing : {1.0f, -1.0f}) {
        SCOPED_TRACE(facing);
        GameObject& dragon = Place("Dragon1", {0, -2, 0});
        // Facing left is a negative x scale on the whole dragon, which its children inherit, the
        // mouth and the letters among them.
        dragon.transform.localScale.x = facing;
        auto& patrol = *dragon.GetComponent<DragonAnimation<1>>();
        patrol.tempoAcordado = 3;
        patrol.tempoDormindo = 5;
        game->jogoExecutando = true;
        patrol.StartAnimation();
        patrol.AnimationsDragonNumero(1);  // standing with its mouth open
        // This is 0.2 s into the 5 s of sleep. The mouth-open standing state set above lasts until
        // the yawn, because the starter's drawn wait is at least 6 s and the awake time is 3 s.
        Wait(3 + DragonAnimation<1>::kBocejo + 0.2);
        ASSERT_EQ(State(patrol), "Dormir");
        engine.audio().TakePlayed();
        Wait(2.5);  // a breath
        int snores = 0;
        for (const auto& played : engine.audio().TakePlayed()) snores += played.clip == "snore";
        EXPECT_EQ(snores, 1);
        GameObject* head = dragon.FindChild("Rig")->FindChild("Head");
        EXPECT_TRUE(head->FindChild("EyeShut")->activeInHierarchy());
        EXPECT_FALSE(head->FindChild("Eye")->activeInHierarchy());
        GameObject* letters = dragon.FindChild("Zzz");
        ASSERT_TRUE(letters->activeInHierarchy());
        // The world scale counts the dragon's own mirroring: at a facing of -1 the letters need a
        // second flip to come out positive and readable.
        EXPECT_GT(letters->transform.lossyScale().x, 0);
        EXPECT_FALSE(Catches(dragon));
        // With the 0.2 s, the breath of 2.5 s and the few frames of the failed catch, this passes
        // the 5 s of sleep by about a quarter of a second.
        Wait(2.5);
        ASSERT_FALSE(patrol.dormindo);
        Frames(2);
        EXPECT_FALSE(letters->activeInHierarchy());
        EXPECT_FALSE(head->FindChild("EyeShut")->activeInHierarchy());
        if (patrol._animValor == 2) patrol.AnimationsDragonNumero(1);  // a flight carries the mouth off
        Frames(1);
        EXPECT_TRUE(Catches(dragon)) << State(patrol);
        engine.Destroy(dragon);
        Frames(1);
    }
}

TEST_F(ShippedDragonTest, TheOpenJawDropsBelowItsHingeWhicheverWayTheDragonFaces) {
    for (float facing : {1.0f, -1.0f}) {
        GameObject& dragon = Place("Dragon1", {0, 0, 0});
        dragon.transform.localScale.x = facing;
        dragon.GetComponent<Animator>()->Play("Idle_Aberto");
        Frames(1);
        Transform& hinge = dragon.FindChild("Rig")->FindChild("Head")->FindChild("Jaw")->transform;
        // The sprite hangs below the hinge in the tree, so its world position shows where the jaw
        // has swung after the hinge's turn and the dragon's mirroring are both applied.
        Vec3 jaw = hinge.gameObject().FindChild("Sprite")->transform.position();
        // A turn that ignored the mirroring could lift the jaw on one of the two facings, hence
        // the check on both. Multiplying the x offset by the facing lets one comparison serve left
        // and right.
        EXPECT_LT(jaw.y, hinge.position().y - 0.05f) << facing;
        EXPECT_GT((jaw.x - hinge.position().x) * facing, 0) << facing;  // and points the way it faces
        engine.Destroy(dragon);
        Frames(1);
    }
}

TEST_F(ShippedDragonTest, PopupsRemoveThemselvesAndEffectsGoSoon) {
    for (const char* name : {"pontos3", "pontos5", "efeitoFx", "efeitoFxCeu"})
        engine.Instantiate(engine.scenes().FindTemplate(name), {0, 1, 0});
    // One frame in, all four must still exist, so the zero below means that they were removed in
    // time and not that they never appeared.
    Frames(1);
    EXPECT_EQ(Count("pontos3(Clone)") + Count("pontos5(Clone)") + Count("efeitoFx(Clone)") +
                  Count("efeitoFxCeu(Clone)"), 4u);
    Wait(1.5);
    EXPECT_EQ(Count("pontos3(Clone)") + Count("pontos5(Clone)") + Count("efeitoFx(Clone)") +
                  Count("efeitoFxCeu(Clone)"), 0u);
}

}  // namespace
}  // namespace df

// The autoplay bot: the flight it plans, what it learns by watching a dragon, and shipped levels
// played through the pointer alone; the level verifier and the script command built on it.
#include <gtest/gtest.h>

#include "tests/GameFixture.h"
#include "tests/RunGame.h"
#include "tests/TempFolder.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <tuple>

#include "ads/AdsZarvo_Script.h"
#include "bot/Autoplay.h"
#include "bot/Campaign.h"
#include "bot/DragonWatcher.h"
#include "bot/Flight.h"
#include "bot/FreshGame.h"
#include "bot/LevelVerifier.h"
#include "flight/Gate_Script.h"
#include "flight/Mover_Script.h"
#include "flight/Ledge_Script.h"
#include "platform/Ads.h"
#include "platform/Collider2D.h"
#include "platform/Dump.h"
#include "platform/Input.h"
#include "platform/JsonDifference.h"
#include "platform/Physics.h"
#include "platform/Rigidbody2D.h"
#include "platform/Registry.h"
#include "platform/SceneData.h"
#include "platform/Script.h"
#include "platform/SpriteRenderer.h"
#include "platform/Store.h"
#include "platform/Widgets.h"
#include "platform/backend/LocalAds.h"

namespace df {
namespace {

// ---- the flight ----

TEST(BotFlightTest, ThePlannedLaunchLandsWhereThePhysicsTakesTheFood) {
    Engine engine{EngineOptions{}};
    GameObject& food = engine.CreateObject("food");
    food.transform.SetPosition({-5, -1, 0});
    auto& body = food.AddComponent<Rigidbody2D>();
    // A mass other than 1 makes the test depend on the mass in the conversion from launch velocity
    // to force further down.
    body.mass = 1.5f;
    food.AddComponent<CircleCollider2D>();
    engine.Frame(1.0f / 60);

    const float dt = engine.fixedDeltaTime;
    Flight flight{food.transform.position().xy(), engine.physics().gravity(), dt};
    const Vec2 target{4, 1.5f};
    const int steps = 40;
    // LaunchTo returns the starting velocity that brings the food to the target after exactly this
    // many physics steps, so the loop below must run the same 40 steps.
    const Vec2 u = flight.LaunchTo(target, steps);
    // A force held for dt changes velocity by force * dt / mass, so u * mass / dt gives the
    // resting body exactly u in a single step.
    body.AddForce(u * (body.mass / dt));  // the throw: a force for one physics step
    for (int n = 1; n <= steps; ++n) {
        engine.physics().Step(dt);
        // The check halfway, at step 20, shows that At() follows the same curve as the physics and
        // does not merely meet it at the end.
        if (n == steps / 2) {
            EXPECT_NEAR(food.transform.position().x, flight.At(u, n).x, 1e-3);
            EXPECT_NEAR(food.transform.position().y, flight.At(u, n).y, 1e-3);
        }
    }
    EXPECT_NEAR(food.transform.position().x, target.x, 1e-3);
    EXPECT_NEAR(food.transform.position().y, target.y, 1e-3);
}

// The sky zone arms its bonus when the food leaves it: a flight must come into the box and out again
// in time, and only a box it reaches counts.
TEST(BotFlightTest, AFlightPassesAZoneWhenItComesInAndGoesOutInTime) {
    const Flight flight{{0, 0}, {0, -10}, 0.02f};
    const float radius = 0.45f;
    const Zone band{{0, 4.4f}, {20, 0.6f}}, narrow{{10, 4.4f}, {1, 0.6f}};
    struct Case { const char* what; Zone zone; Vec2 u; int steps; bool passes; };
    const Case cases[] = {
        {"up through the band and out above it", band, {2, 12}, 60, true},
        {"up into the band and out below it, falling", band, {2, 9}, 150, true},
        {"into the band, but the flight ends inside", band, {2, 9}, 50, false},
        {"short of the band", band, {2, 7}, 150, false},
        {"under a narrow zone far to the right", narrow, {2, 12}, 150, false},
        {"through a narrow zone it reaches", narrow, {22, 12}, 150, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.zone.EnteredAndLeft(flight, c.u, c.steps, radius), c.passes) << c.what;
}

TEST(BotFlightTest, SolidStillShapesBlockThePathAndNothingElseDoes) {
    Engine engine{EngineOptions{}};
    // Each box is 1 wide and 3 high around its centre. The dynamic one has no gravity, so it stays
    // where it was put while the frame runs.
    auto box = [&](const char* name, Vec3 at, bool trigger, bool dynamic) {
        GameObject& o = engine.CreateObject(name);
        o.transform.SetPosition(at);
        auto& c = o.AddComponent<BoxCollider2D>();
        c.size = {1, 3};
        c.isTrigger = trigger;
        if (dynamic) o.AddComponent<Rigidbody2D>().gravityScale = 0;
    };
    box("wall", {0, 0, 0}, false, false);
    box("zone", {2, 0, 0}, true, false);
    box("crate", {-2, 0, 0}, false, true);
    engine.Frame(1.0f / 60);
    Obstacles obstacles;
    obstacles.Collect(engine);
    EXPECT_EQ(obstacles.size(), 1u);  // the wall only

    // The flight lasts 30 * 0.02 = 0.6 s. Towards (4, 0) it is only about 0.44 up when it crosses
    // x = 0, well inside the wall's half height of 1.5. Towards (4, 6) it crosses there at about
    // 3.44 and clears the top. Towards (-1, 0) it passes through the crate, which does not block,
    // and ends with its 0.4 radius reaching x = -0.6, just short of the wall's face at -0.5.
    Flight flight{{-4, 0}, {0, -9.81f}, 0.02f};
    const int steps = 30;
    struct Case { Vec2 to; bool blocked; };
    for (Case c : {Case{{4, 0}, true}, Case{{4, 6}, false}, Case{{-1, 0}, false}}) {
        const Vec2 u = flight.LaunchTo(c.to, steps);
        EXPECT_EQ(obstacles.Blocks(flight, u, steps, 0.4f), c.blocked) << c.to.x << ", " << c.to.y;
    }
}

// A food flying from x -4 to x 4 along y 0 in 0.6 s crosses x 0 about 0.3 s after its launch.
struct CrossingAtZero {
    Flight flight{{-4, 0}, {0, -9.81f}, 0.02f};
    static constexpr int kSteps = 30;
    Vec2 u = flight.LaunchTo({4, 0}, kSteps);
    bool Blocked(const Obstacles& obstacles, float launchIn) const {
        return obstacles.Blocks(flight, u, kSteps, 0.4f, launchIn);
    }
};

// Frames of `seconds` of game time with the obstacles watched after each, as the bot watches them.
void Watch(Engine& engine, Obstacles& obstacles, double seconds) {
    const double until = engine.time() + seconds;
    while (engine.time() < until - 1e-6) {
        engine.Frame(1.0f / 60);
        obstacles.Observe(engine.time(), 1.0f / 60);
    }
}

TEST(BotFlightTest, AGateWatchedThroughItsRhythmIsForeseenOpenOrShut) {
    Engine engine{(ResetClassWideFields(), EngineOptions{})};
    GameObject& gate = engine.CreateObject("Gate");
    gate.AddComponent<BoxCollider2D>().size = {0.6f, 6};
    auto& rhythm = gate.AddComponent<Gate_Script>();
    rhythm.open = 1;
    rhythm.shut = 1;
    engine.Frame(1.0f / 60);
    Obstacles obstacles;
    obstacles.Collect(engine);  // open now: watched all the same
    const CrossingAtZero food;
    auto watch = [&](double seconds) { Watch(engine, obstacles, seconds); };
    watch(1.5);  // it has shut once: its rhythm is not known yet
    EXPECT_TRUE(food.Blocked(obstacles, 0.2f)) << "a gate seen to switch but not yet timed counts as shut";
    watch(1.7);  // 3.2 s in: it has opened at 2 s and shut again at 3 s
    // Open from 0 to 1 s, 2 to 3 s, 4 to 5 s; shut between.
    const double now = engine.time();
    struct Case { double crossing; bool blocked; };
    for (Case c : {Case{3.5, true}, Case{4.3, false}, Case{4.8, false}, Case{5.5, true}, Case{6.5, false}}) {
        const float launchIn = static_cast<float>(c.crossing - 0.3 - now);
        EXPECT_EQ(food.Blocked(obstacles, launchIn), c.blocked) << "crossing at " << c.crossing << " s";
    }
}

TEST(BotFlightTest, ASlidingBlockWatchedThereAndBackIsForeseenWhereItWillBe) {
    Engine engine{(ResetClassWideFields(), EngineOptions{})};
    GameObject& slab = engine.CreateObject("Slab");
    slab.transform.SetPosition({0, -3, 0});
    slab.AddComponent<BoxCollider2D>().size = {0.6f, 2};
    slab.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
    auto& mover = slab.AddComponent<Mover_Script>();
    mover.pointA = {0, -3};
    mover.pointB = {0, 3};
    mover.speed = 3;  // there and back in 4 s
    engine.Frame(1.0f / 60);
    Obstacles obstacles;
    obstacles.Collect(engine);
    const CrossingAtZero food;
    auto watch = [&](double seconds) { Watch(engine, obstacles, seconds); };
    watch(1.5);  // on its way up, no end seen yet
    EXPECT_TRUE(food.Blocked(obstacles, 1.0f)) << "where it goes after the last place seen is not known";
    watch(3.0);  // 4.5 s in: seen at both ends
    // Its centre is at y 0 at 1 s, 3 s, 5 s, ...; at its ends (y -3 and 3) at 4 s, 6 s, 8 s.
    const double now = engine.time();
    struct Case { double crossing; bool blocked; };
    for (Case c : {Case{5.0, true}, Case{6.0, false}, Case{7.0, true}, Case{8.0, false}}) {
        const float launchIn = static_cast<float>(c.crossing - 0.3 - now);
        EXPECT_EQ(food.Blocked(obstacles, launchIn), c.blocked)
            << "crossing at " << c.crossing << " s, the block at y " << mover.At(c.crossing).y;
    }
}

// A mouth under a roof, walled off from the food, and a bumper beyond it whose face is at x 7,
// shown by its picture on a child as the level builds it (level 41's pocket).
struct BankedPocket {
    Engine engine{EngineOptions{}};
    Obstacles obstacles;
    Flight flight{{-5.8f, -1}, {0, -9.81f}, 0.02f};
    const Vec2 mouth{4, -2.1f};

    void Shape(const char* name, Vec2 at, Vec2 size, const char* picture = nullptr, bool onChild = false) {
        GameObject& o = engine.CreateObject(name);
        o.transform.SetPosition({at.x, at.y, 0});
        o.AddComponent<BoxCollider2D>().size = size;
        if (picture) (onChild ? engine.CreateObject("Look", &o) : o).AddComponent<SpriteRenderer>().sprite = Sprite(picture);
    }
    explicit BankedPocket(Vec2 bumperSize = {0.6f, 4.4f}) {
        Shape("floor", {0, -4}, {40, 1.2f});
        Shape("wall", {-0.6f, -1.7f}, {0.8f, 3.4f});
        Shape("roof", {1.5f, 0.2f}, {5, 0.4f}, "themes/beach/platform.svg");
        Shape("bumper", {7 + bumperSize.x / 2, -3.4f + bumperSize.y / 2}, bumperSize, "themes/beach/bumper.svg", true);
        engine.Frame(1.0f / 60);
        obstacles.Collect(engine);
    }
    // The flights of every length that reach the mouth, straight or off `bank`.
    int ClearFlights(const Bank* bank) const {
        int clear = 0;
        for (int n = 18; n <= 110; ++n)
            clear += !obstacles.Blocks(flight, flight.LaunchTo(bank ? bank->Mirrored(mouth) : mouth, n), n, 0.4f, 0, bank);
        return clear;
    }
};

TEST(BotFlightTest, ABumpersFaceBanksAShotRoundTheWallThatHidesAMouth) {
    BankedPocket pocket;
    const std::vector<Bank> banks = pocket.obstacles.Banks(0.4f);
    ASSERT_EQ(banks.size(), 1u) << "the bumper, told by its picture";
    EXPECT_FLOAT_EQ(banks[0].turn, 7 - 0.4f) << "the food's centre turns a radius before the face";
    EXPECT_EQ(pocket.ClearFlights(nullptr), 0) << "nothing reaches the mouth straight";
    EXPECT_GT(pocket.ClearFlights(&banks[0]), 0) << "a flight over the roof comes back under it";
    // The real path is checked after the bounce too: a block where the flight comes back.
    pocket.Shape("post", {5.2f, -1.6f}, {0.4f, 1.6f});
    pocket.engine.Frame(1.0f / 60);
    pocket.obstacles.Collect(pocket.engine);
    EXPECT_EQ(pocket.ClearFlights(&pocket.obstacles.Banks(0.4f)[0]), 0);
}

TEST(BotFlightTest, AFlightPastABumpersTopIsNoBankShot) {
    BankedPocket low({0.6f, 1});  // the face from the floor to y -2.4: flights over the roof pass it
    const std::vector<Bank> banks = low.obstacles.Banks(0.4f);
    ASSERT_EQ(banks.size(), 1u);
    EXPECT_EQ(low.ClearFlights(&banks[0]), 0);
}

TEST(BotFlightTest, LedgesAreToldByTheirPicture) {
    Engine engine{EngineOptions{}};
    for (auto [name, picture, y] : {std::tuple{"rock", "themes/cave/block.svg", 5.0f},
                                    std::tuple{"shelf", "themes/cave/ledge.svg", 0.0f}}) {
        GameObject& o = engine.CreateObject(name);
        o.transform.SetPosition({0, y, 0});
        o.AddComponent<BoxCollider2D>();
        o.AddComponent<SpriteRenderer>().sprite = Sprite(picture);
    }
    engine.Frame(1.0f / 60);
    Obstacles obstacles;
    obstacles.Collect(engine);
    const auto ledges = obstacles.Ledges();
    ASSERT_EQ(ledges.size(), 1u);
    EXPECT_EQ(ledges[0].first, (Vec2{0, 0}));
    EXPECT_TRUE(obstacles.Banks(0.4f).empty());
    // A flight aimed at the ledge is blocked by it and clear of everything else.
    Flight flight{{-4, 0}, {0, -9.81f}, 0.02f};
    const Vec2 u = flight.LaunchTo(ledges[0].first, 30);
    EXPECT_TRUE(obstacles.Blocks(flight, u, 30, 0.4f));
    EXPECT_FALSE(obstacles.Blocks(flight, u, 30, 0.4f, 0, nullptr, ledges[0].second));
}

// Any flight, with or without wind: the span's bounds hold every step between its ends.
TEST(BotFlightTest, ASpansBoundsHoldEveryStepOfTheFlightBetween) {
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (int flight = 0; flight < 2000; ++flight) {
        const Flight f{{uniform(-12, 12), uniform(-5, 5)}, {uniform(-3, 3), uniform(-20, 0)}, 0.02f};
        const Vec2 u{uniform(-30, 30), uniform(-10, 40)};
        const int first = std::uniform_int_distribution<int>(0, 100)(random);
        const int last = first + std::uniform_int_distribution<int>(1, 16)(random);
        Vec2 lo, hi;
        f.Span(u, first, last, lo, hi);
        for (int n = first; n <= last; ++n) {
            const Vec2 at = f.At(u, n);
            ASSERT_TRUE(at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y)
                << "flight " << flight << ", step " << n << " of " << first << ".." << last;
        }
    }
}

// Passing over the spans of a flight that lie clear of every shape decides as testing each step
// does: still boxes turned or not, a sliding block, a bumper's bank, with or without wind.
TEST(BotFlightTest, PassingOverClearSpansDecidesAsTestingEveryStep) {
    std::mt19937 random(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    int blocked = 0, clear = 0;
    for (int scene = 0; scene < 12; ++scene) {
        Engine engine{(ResetClassWideFields(), EngineOptions{})};
        for (int i = 0; i < 5; ++i) {
            GameObject& o = engine.CreateObject("rock");
            o.transform.SetPosition({uniform(-8, 8), uniform(-4, 4), 0});
            if (i % 2) o.transform.localRotation = uniform(0, 90);
            o.AddComponent<BoxCollider2D>().size = {uniform(0.2f, 3), uniform(0.2f, 3)};
        }
        GameObject& bumper = engine.CreateObject("bumper");
        bumper.transform.SetPosition({uniform(5, 9), uniform(-2, 2), 0});
        bumper.AddComponent<BoxCollider2D>().size = {0.6f, uniform(2, 5)};
        bumper.AddComponent<SpriteRenderer>().sprite = Sprite("themes/beach/bumper.svg");
        if (scene % 2) {
            GameObject& slab = engine.CreateObject("Slab");
            slab.AddComponent<BoxCollider2D>().size = {0.6f, 2};
            slab.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
            auto& mover = slab.AddComponent<Mover_Script>();
            mover.pointA = {uniform(-6, 0), uniform(-3, 0)};
            mover.pointB = {uniform(0, 6), uniform(0, 3)};
            mover.speed = 3;
        }
        engine.Frame(1.0f / 60);
        Obstacles obstacles;
        obstacles.Collect(engine);
        Watch(engine, obstacles, 5);
        const std::vector<Bank> banks = obstacles.Banks(0.4f);
        for (int throw_ = 0; throw_ < 400; ++throw_) {
            const Flight flight{{uniform(-10, -6), uniform(-3, 0)}, {uniform(-2, 2), -9.81f}, 0.02f};
            const int steps = std::uniform_int_distribution<int>(18, 110)(random);
            const Bank* bank = throw_ % 3 == 0 && !banks.empty() ? &banks[0] : nullptr;
            const Vec2 to{uniform(-8, 8), uniform(-4, 5)};
            const Vec2 u = flight.LaunchTo(bank ? bank->Mirrored(to) : to, steps);
            const float radius = uniform(0.2f, 0.6f), launchIn = uniform(0, 0.5f);
            obstacles.everyStep = true;
            const bool whole = obstacles.Blocks(flight, u, steps, radius, launchIn, bank);
            obstacles.everyStep = false;
            ASSERT_EQ(obstacles.Blocks(flight, u, steps, radius, launchIn, bank), whole)
                << "scene " << scene << ", throw " << throw_;
            (whole ? blocked : clear) += 1;
        }
    }
    EXPECT_GT(blocked, 100) << "the cases try blocked flights";
    EXPECT_GT(clear, 100) << "... and clear ones";
}

// ---- watching a dragon ----

// A dragon that walks between x = 0 and x = 4 at 1 unit a second, its mouth ahead of it.
struct Patrol {
    // Members are initialised in the order they are declared, so the engine has to come before the
    // two references that are bound to objects it creates.
    Engine engine{EngineOptions{}};
    GameObject& dragon = engine.CreateObject("Dragon");
    GameObject& mouth = engine.CreateObject("Mouth", &dragon);
    float x = 0, heading = 1;

    // With the dragon's scale at 1 the mouth is at x + 1. When a turn sets the scale to -1 the
    // same local offset puts it at x - 1, which is what the predictions below rely on.
    Patrol() { mouth.transform.localPosition = {1, 1, 0}; }
    void Walk(DragonWatcher& watcher, float seconds) {
        // Adding a half before the cut to int rounds to the nearest frame, so 7.5 seconds gives
        // 450 frames even if the product falls slightly short.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            // The turn is decided before the step, so the watcher sees the dragon standing on the
            // end for one frame and already walking back in the next. The clamp below keeps
            // rounding from carrying it past 0 or 4.
            if ((heading > 0 && x >= 4) || (heading < 0 && x <= 0)) {
                heading = -heading;
                dragon.transform.localScale.x = heading;
            }
            x = std::clamp(x + heading / 60, 0.0f, 4.0f);
            dragon.transform.SetPosition({x, 0, 0});
            watcher.Observe(1.0f / 60);
        }
    }
};

TEST(BotWatcherTest, LearnsWhereThePatrolTurnsAndForeseesTheTurn) {
    Patrol patrol;
    DragonWatcher watcher(patrol.mouth);
    patrol.Walk(watcher, 3);  // not yet at the far end
    // It starts as true so that the later check for false proves that Predict wrote to it.
    bool sure = true;
    // After 3 seconds the dragon is at 3, so two seconds straight on would be 5 with the mouth at
    // 6. That lies past the real end at 4, which the watcher cannot know yet.
    Vec2 ahead = watcher.Predict(2, &sure);
    EXPECT_NEAR(ahead.x, 5 + 1, 0.05f) << "no end seen yet: straight on";
    EXPECT_FALSE(sure) << "ground not yet watched";

    patrol.Walk(watcher, 7.5f);  // turned at 4, then at 0; now at 2.5 heading right
    ASSERT_EQ(watcher.turns().size(), 2u);
    EXPECT_NEAR(patrol.x, 2.5f, 0.05f);
    // From 2.5 the dragon needs 1.5 seconds to reach 4, and the remaining half second brings it
    // back to 3.5. It then faces left, so the mouth is expected at 2.5.
    ahead = watcher.Predict(2, &sure);
    EXPECT_TRUE(sure);
    EXPECT_NEAR(ahead.x, 3.5f - 1, 0.05f) << "turned at 4 and walking back, mouth mirrored";
    EXPECT_NEAR(ahead.y, 1, 1e-4);
}

// A dragon whose eyes tell when it dozes off (a yawn, then asleep), driven by hand.
struct Sleeper {
    Engine engine{EngineOptions{}};
    GameObject& dragon = engine.CreateObject("Dragon");
    GameObject& mouth = engine.CreateObject("Mouth", &dragon);
    GameObject& rig = engine.CreateObject("Rig", &dragon);
    GameObject& head = engine.CreateObject("Head", &rig);
    GameObject& drowsy = engine.CreateObject("EyeSleepy", &head);
    GameObject& shut = engine.CreateObject("EyeShut", &head);

    Sleeper() { Show(false, false); }
    void Show(bool yawning, bool asleep) {
        drowsy.SetActive(yawning);
        shut.SetActive(asleep);
    }
    void Watch(DragonWatcher& watcher, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) watcher.Observe(1.0f / 60);
    }
    // Awake, a yawn, asleep: 3 s, 1 s, 3 s.
    void Spell(DragonWatcher& watcher) {
        Show(false, false);
        Watch(watcher, 3);
        Show(true, false);
        Watch(watcher, 1);
        Show(false, true);
        Watch(watcher, 3);
        Show(false, false);
    }
};

TEST(BotWatcherTest, LearnsASleepersRhythmFromItsEyesAndForeseesWhenItWillBeAwake) {
    Sleeper sleeper;
    DragonWatcher watcher(sleeper.mouth);
    sleeper.Watch(watcher, 2);
    EXPECT_TRUE(watcher.AwakeIn(5)) << "never seen dozing: awake for all it knows";
    sleeper.Watch(watcher, 1);
    sleeper.Show(true, false);
    sleeper.Watch(watcher, 0.5f);
    EXPECT_TRUE(watcher.dozing());
    EXPECT_FALSE(watcher.AwakeIn(10)) << "no waking seen yet";
    bool sure = true;
    watcher.Predict(10, &sure);
    EXPECT_FALSE(sure);
    sleeper.Watch(watcher, 0.5f);
    sleeper.Show(false, true);
    sleeper.Watch(watcher, 3);
    sleeper.Show(false, false);  // awake again, after 4 s of dozing and 3 s awake first
    sleeper.Watch(watcher, 1);
    EXPECT_FALSE(watcher.dozing());
    EXPECT_TRUE(watcher.AwakeIn(1.5f));
    EXPECT_FALSE(watcher.AwakeIn(2.5f)) << "its 3 s awake run out first";
    watcher.Predict(2.5f, &sure);
    EXPECT_FALSE(sure);
    sleeper.Watch(watcher, 2.5f);
    sleeper.Show(true, false);
    sleeper.Watch(watcher, 1);
    EXPECT_FALSE(watcher.AwakeIn(2.5f));
    EXPECT_TRUE(watcher.AwakeIn(3.5f)) << "awake 4 s after it began to yawn, as last time";
}

TEST(BotWatcherTest, ADragonNeverSeenDozingIsAlwaysAwake) {
    Patrol patrol;
    DragonWatcher watcher(patrol.mouth);
    patrol.Walk(watcher, 10);
    EXPECT_FALSE(watcher.dozing());
    EXPECT_TRUE(watcher.AwakeIn(30));
}

// ---- shipped levels ----

struct BotTest : GameFixture {
    // Loads the scene and plays it to its end with a bot whose pointer frames go straight into
    // this fixture's engine. The outcome is returned unchecked, so each test decides what it
    // requires.
    LevelOutcome Play(const std::string& level) {
        Load(level);
        Autoplay bot(engine, Autoplay::DirectFrames(engine));
        return bot.PlayLevel();
    }
};

TEST_F(BotTest, WinsLevelOneThroughThePointer) {
    LevelOutcome outcome = Play("LEVEL1");
    EXPECT_TRUE(outcome.why.empty()) << outcome.why;
    EXPECT_TRUE(outcome.ended);
    EXPECT_TRUE(outcome.won);
    EXPECT_GE(outcome.throws, 1);
    // A win stores 1 under the name of the next level, which shows that the game itself registered
    // the win and not only the bot.
    EXPECT_EQ(engine.store().Get("LEVEL2"), 1);
}

TEST_F(BotTest, WinsATwoDragonLevelPickingTheChallengeFoodWithTheSelector) {
    OwnFoods(engine.store(), 2);  // level 10 asks for food 2
    Load("LEVEL10");
    int mouths = 0;
    for (const auto& o : engine.objects()) mouths += o->name == "Mouth";
    // Guards the premise: with another number of mouths the rest would no longer test a level with
    // two dragons.
    ASSERT_EQ(mouths, 2);
    Autoplay bot(engine, Autoplay::DirectFrames(engine));
    LevelOutcome outcome = bot.PlayLevel();
    EXPECT_TRUE(outcome.won) << outcome.why;
    EXPECT_EQ(engine.store().Get("LEVEL11"), 1) << "won: the second challenge counts only food 2, which only the selector gives";
}

// The first desert level's gap opens and closes as its block slides; the first volcano level's
// door opens and shuts: a throw that did not foresee them would hit them.
TEST_F(BotTest, WinsTheLevelsThatTeachTheSlidingBlockAndTheGate) {
    for (int level : {61, 81}) {
        SCOPED_TRACE(level);
        OwnFoods(engine.store(), 52);
        Load("LEVEL" + std::to_string(level));
        Autoplay bot(engine, Autoplay::DirectFrames(engine));
        LevelOutcome outcome = bot.PlayLevel();
        EXPECT_TRUE(outcome.won) << outcome.why;
    }
}

TEST_F(BotTest, TapsAwayALevelsHintAsAPlayerDoesAndWins) {
    OwnFoods(engine.store(), 1);  // level 5 asks for food 1
    Load("LEVEL5");
    GameObject* hint = engine.FindWithTag("TELA_DICA");
    ASSERT_TRUE(hint && hint->activeInHierarchy()) << "level 5 starts with its hint";
    LevelOutcome outcome = Autoplay(engine, Autoplay::DirectFrames(engine)).PlayLevel();
    EXPECT_TRUE(outcome.won) << outcome.why;
    EXPECT_FALSE(hint->activeInHierarchy());
}

TEST_F(BotTest, WinsTheFirstBankShotLevelOffTheBumper) {
    OwnFoods(engine.store(), 6);  // level 41 asks for food 6
    LevelOutcome outcome = Play("LEVEL41");
    EXPECT_TRUE(outcome.won) << outcome.why;
}

TEST_F(BotTest, WinsTheFirstLedgeLevelBreakingTheLedgeFirst) {
    OwnFoods(engine.store(), 20);  // level 101 asks for food 20
    Load("LEVEL101");
    Ref<GameObject> shelf;
    for (const auto& o : engine.objects())
        if (o->GetComponent<Ledge_Script>()) shelf = o->Handle();
    ASSERT_TRUE(shelf);
    LevelOutcome outcome = Autoplay(engine, Autoplay::DirectFrames(engine)).PlayLevel();
    EXPECT_TRUE(outcome.won) << outcome.why;
    EXPECT_FALSE(shelf) << "the shelf over the dragon was broken on the way";
}

// The first level with a dragon that flies up and down, and the first with one that sleeps.
TEST_F(BotTest, WinsTheLevelsThatTeachTheFlyingAndTheSleepingDragons) {
    for (const char* level : {"LEVEL121", "LEVEL141"}) {
        OwnFoods(engine.store(), 29);
        LevelOutcome outcome = Play(level);
        EXPECT_TRUE(outcome.won) << level << ": " << outcome.why;
    }
}

TEST_F(BotTest, StopsAfterTheThrowsAskedAndPlaysOnLater) {
    OwnFoods(engine.store(), 4);
    Load("LEVEL17");  // two catches each of foods 0 and 4, eight throws
    // Reaching the number of throws asked for is no failure: `why` stays empty, and `ended` is
    // false because the level is still running. This bot is a temporary, so it is gone before the
    // next one starts.
    LevelOutcome first = Autoplay(engine, Autoplay::DirectFrames(engine)).PlayLevel(1);
    EXPECT_EQ(first.throws, 1);
    EXPECT_FALSE(first.ended);
    EXPECT_TRUE(first.why.empty()) << first.why;
    // The panel is gone and play runs: the next bot picks the level up where it is.
    LevelOutcome rest = Autoplay(engine, Autoplay::DirectFrames(engine)).PlayLevel();
    EXPECT_TRUE(rest.won) << rest.why;
}

// ---- advertisements ----

// A press goes to whatever is on top: the bot's click on a covered button is none.
TEST(BotClickTest, AButtonUnderAnotherWidgetIsNotClicked) {
    Engine engine{EngineOptions{}};
    GameObject& hud = engine.CreateObject("hud");
    hud.AddComponent<Canvas>();
    GameObject& play = engine.CreateObject("Play", &hud);
    play.transform.localPosition = {640, 360, 0};
    int clicks = 0;
    play.AddComponent<Button>().AddListener([&] { ++clicks; });
    GameObject& cover = engine.CreateObject("cover");
    // The higher sorting order draws this canvas over the first one. Its sheet is as large as the
    // canvas and centred on the same point as the button, so it covers the button completely.
    cover.AddComponent<Canvas>().sortingOrder = 1;
    GameObject& sheet = engine.CreateObject("sheet", &cover);
    sheet.transform.localPosition = {640, 360, 0};
    sheet.AddComponent<Image>().size = {kCanvasWidth, kCanvasHeight};
    engine.Frame(1.0f / 60);

    Autoplay bot(engine, Autoplay::DirectFrames(engine));
    // Click reports false when the press would not reach the button. Once the cover is inactive
    // the same call succeeds, and the count of 1 at the end shows that the refused click pressed
    // nothing.
    EXPECT_FALSE(bot.Click("Play"));
    cover.SetActive(false);
    EXPECT_TRUE(bot.Click("Play"));
    EXPECT_EQ(clicks, 1);
}

// The shipped game with the local stand-in on.
struct BotAdsTest : GameFixture {
    // Static because it is called to make the argument for the base constructor, when no part of
    // this struct exists yet.
    static EngineOptions WithLocalAds() {
        EngineOptions o = GameOptions();
        o.ads = "local";
        return o;
    }
    BotAdsTest() : GameFixture(WithLocalAds()) { engine.ads().AddListener(&ends); }
    // The engine belongs to the base class and is destroyed after `ends`, so the listener has to
    // be taken out here or the engine would keep a pointer to a dead object.
    ~BotAdsTest() override { engine.ads().RemoveListener(&ends); }
    // The cast to a reference throws if the engine runs another advertisement backend, so a wrong
    // option shows up at once instead of as a null pointer.
    LocalAds& Local() { return dynamic_cast<LocalAds&>(engine.ads()); }

    struct Ends : AdsListener {
        std::vector<ShowResult> results;
        void OnAdsFinished(const std::string&, ShowResult result) override { results.push_back(result); }
    } ends;
};

TEST_F(BotAdsTest, ClosesTheInterstitialThatComesWithTheEndPanelAndGoesNext) {
    engine.store().Set("AdsZarvoVitoria", AdsZarvo_Script::kWinsEvery);  // this win makes one due
    Load("LEVEL1");
    bool shown = false;
    PointerFrame direct = Autoplay::DirectFrames(engine);
    // Wraps the direct frame to look at the advertisement after each frame. The result is gathered
    // with |= because the interstitial is open for only part of the level, and the value returned
    // by `direct` must be passed on because the bot receives it as the answer to its frame.
    Autoplay bot(engine, [&](bool held, Vec2 at) {
        const bool going = direct(held, at);
        shown |= Local().showing();
        return going;
    });
    LevelOutcome outcome = bot.PlayLevel();
    EXPECT_TRUE(outcome.won) << outcome.why;
    EXPECT_TRUE(shown) << "the win showed an interstitial";
    EXPECT_FALSE(Local().showing()) << "it is closed when the bot is done with the level";
    EXPECT_TRUE(bot.Click("BTN_AVANCAR"));
    // Gives the click a few frames to take effect before the active scene is read.
    bot.Wait(0.1);
    EXPECT_EQ(engine.activeSceneName(), "LEVEL2");
    EXPECT_EQ(ends.results, std::vector<ShowResult>{ShowResult::Skipped}) << "closed at its Close button, not sat out";
}

TEST_F(BotAdsTest, ClosesAnInterstitialLeftOverTheNextLevelAndPlaysIt) {
    Load("LEVEL1");
    Wait(LocalAds::kReadyDelay);
    engine.ads().Show("video");
    Load("LEVEL2");
    ASSERT_TRUE(Local().showing()) << "the advertisement stays over the scene loaded under it";
    const double start = engine.time();
    LevelOutcome outcome = Autoplay(engine, Autoplay::DirectFrames(engine)).PlayLevel();
    EXPECT_TRUE(outcome.won) << outcome.why;
    // Stops here on an empty list, because calling front() on one is undefined. Only the first
    // result is compared, so an advertisement that comes with the win does not disturb the test.
    ASSERT_FALSE(ends.results.empty());
    EXPECT_EQ(ends.results.front(), ShowResult::Skipped);
    // `start` is read after the video opened and the next scene loaded, so a little of the waiting
    // time may already have passed. The 0.1 s allows for that.
    EXPECT_GT(engine.time() - start, LocalAds::kVideoClosableAfter - 0.1) << "it waited until the Close button worked";
}

// A throw from a fresh game: where the pointer pressed, and let go after its drag.
struct FirstThrow {
    Vec2 press, release;
    // Stays -1 if no press was seen before the throw.
    int pressFrame = -1;
};

// The drags of the bot's first `throws` throws of a level (a click is no drag).
std::vector<FirstThrow> Drags(uint64_t seed, int level, int throws, const std::function<void(Autoplay&)>& hand) {
    ResetClassWideFields();
    std::vector<FirstThrow> out;
    {
        Engine engine(FreshGameOptions(DRAKEFEAST_SOURCE_DATA, seed));
        EXPECT_TRUE(OpenLevel(engine, level));
        PointerFrame direct = Autoplay::DirectFrames(engine);
        int frame = 0, heldFor = 0;
        FirstThrow drag;
        Vec2 last;
        Autoplay bot(engine, [&](bool held, Vec2 at) {
            ++frame;
            if (held && heldFor++ == 0) drag.press = at, drag.pressFrame = frame;
            if (!held && heldFor > 2) drag.release = last, out.push_back(drag);
            if (!held) heldFor = 0;
            last = at;
            return direct(held, at);
        });
        hand(bot);
        bot.PlayLevel(throws);
    }
    ResetClassWideFields();
    EXPECT_GE(static_cast<int>(out.size()), throws) << "seed " << seed << ", LEVEL" << level;
    return out;
}

// The first throw of LEVEL1.
FirstThrow ThrowOnce(uint64_t seed, float finger) {
    std::vector<FirstThrow> drags = Drags(seed, 1, 1, [finger](Autoplay& bot) { bot.fingerError = finger; });
    return drags.empty() ? FirstThrow{} : drags.front();
}

TEST(BotFingerTest, AFingerMissesTheReleaseByASeededError) {
    // The first two games share seed 5 and differ only in the finger's error, so any difference
    // between them comes from the finger. The third repeats the second exactly, and the fourth
    // changes only the seed.
    const FirstThrow perfect = ThrowOnce(5, 0), human = ThrowOnce(5, 12), again = ThrowOnce(5, 12),
                     otherSeed = ThrowOnce(6, 12);
    EXPECT_GT(human.pressFrame, perfect.pressFrame) << "a player takes a moment before pressing";
    const Vec2 off = human.release - perfect.release;
    EXPECT_GT(std::abs(off.x) + std::abs(off.y), 0.5f) << "the finger changes where the drag ends";
    // The bound is 72 pointer units, six times the error given, which leaves room for an unusually
    // large slip but not for an arbitrary release point.
    EXPECT_LT(std::hypot(off.x, off.y), 12 * 6) << "by about the finger's error, not anywhere";
    EXPECT_EQ(human.pressFrame, again.pressFrame);
    EXPECT_EQ(human.release.x, again.release.x) << "the same seed, the same slip";
    EXPECT_EQ(human.release.y, again.release.y);
    EXPECT_FALSE(otherSeed.release.x == human.release.x && otherSeed.release.y == human.release.y)
        << "another game slips otherwise";
}

// A slip that would let go out of reach is drawn again, never turned into the exact aim: a shaky
// hand is never the perfect one.
TEST(BotFingerTest, AShakyFingerNeverLetsGoWhereThePerfectOneDoes) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        const FirstThrow perfect = ThrowOnce(seed, 0), shaky = ThrowOnce(seed, 100);
        EXPECT_GT(std::hypot(shaky.release.x - perfect.release.x, shaky.release.y - perfect.release.y), 0.5f)
            << "seed " << seed << ": let go at " << shaky.release.x << ", " << shaky.release.y;
    }
}

// A blind player presses and lets go at the same points every throw of an attempt: a swipe a
// player might try (80 to 400 px, up and right at 15 to 75 degrees), another in another game.
TEST(BotBlindTest, RepeatsOneSwipeOfItsSeedEveryThrow) {
    std::vector<Vec2> swipes;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        const std::vector<FirstThrow> drags = Drags(seed, 12, 3, [](Autoplay& bot) { bot.blind = true; });
        ASSERT_GE(drags.size(), 3u) << "seed " << seed;
        for (const FirstThrow& drag : drags) {
            EXPECT_EQ(drag.press, drags.front().press) << "seed " << seed;
            EXPECT_EQ(drag.release, drags.front().release) << "seed " << seed;
        }
        const Vec2 swipe = drags.front().press - drags.front().release;  // the way the food flies
        const float length = std::hypot(swipe.x, swipe.y);
        const float degrees = std::atan2(swipe.y, swipe.x) * 180 / 3.14159265f;
        EXPECT_TRUE(length > 79 && length < 401) << "seed " << seed << ": " << length << " px";
        EXPECT_TRUE(degrees > 14 && degrees < 76) << "seed " << seed << ": " << degrees << " degrees";
        swipes.push_back(swipe);
    }
    EXPECT_TRUE(std::any_of(swipes.begin(), swipes.end(), [&](Vec2 s) { return !(s == swipes.front()); }))
        << "every game swiped the same";
}

// ---- the script command ----

struct BotScriptTest : GameFixture {
    // Runs a script from memory under the name "bot.script", which is the name its messages carry.
    // The ordinary output is dropped, the error text replaces whatever `errors` held, and the
    // runner's result code is returned.
    int Run(const std::string& script, std::string& errors) {
        std::istringstream in(script);
        std::ostringstream out, err;
        int code = ScriptRunner(engine, err).Run(in, "bot.script", out);
        errors = err.str();
        return code;
    }
};

TEST_F(BotScriptTest, AutoplayPlaysTheLoadedLevel) {
    std::ifstream file(std::string(DRAKEFEAST_TEST_DATA) + "/scripts/autoplay.script");
    std::stringstream text;
    text << file.rdbuf();
    std::string errors;
    EXPECT_EQ(Run(text.str(), errors), ScriptRunner::kDone) << errors;
}

TEST_F(BotScriptTest, ABadArgumentNamesTheLineAndNothingRuns) {
    struct Case { const char* line; const char* says; };
    for (Case c : {Case{"autoplay many", "bot.script:2: autoplay: \"many\" is not a whole number of throws (1 or more)"},
                   Case{"autoplay 0", "bot.script:2: autoplay: \"0\" is not a whole number of throws (1 or more)"},
                   Case{"autoplay 1 2", "bot.script:2: autoplay takes 0 or 1 argument, got 2"}}) {
        std::string errors;
        const uint64_t before = engine.frameCount();
        // A valid line comes first on purpose. If the script were run line by line, its five
        // frames would pass before the bad second line was found. The unchanged frame count shows
        // that the whole script is checked before it starts.
        EXPECT_EQ(Run(std::string("frames 5\n") + c.line + "\n", errors), ScriptRunner::kBadScript) << c.line;
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        EXPECT_EQ(engine.frameCount(), before) << "nothing ran";
    }
}

// ---- the verifier ----

// The verifier's CSV: a row per level, by column name.
std::vector<std::map<std::string, std::string>> ReadCsv(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::map<std::string, std::string>> rows;
    std::string line;
    std::vector<std::string> names;
    auto cells = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
        return out;
    };
    if (std::getline(file, line)) names = cells(line);
    while (std::getline(file, line)) {
        const std::vector<std::string> values = cells(line);
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < names.size() && i < values.size(); ++i) row[names[i]] = values[i];
        rows.push_back(row);
    }
    return rows;
}

struct VerifierTest : ::testing::Test {
    // A folder of each test's own: ctest runs the cases side by side.
    std::filesystem::path out = std::filesystem::path(::testing::TempDir()) /
                                (std::string("verify-levels-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ~VerifierTest() override {
        std::error_code error;
        std::filesystem::remove_all(out, error);
    }
    VerifyOptions Options(int level) {
        VerifyOptions o;
        o.levels = {level};
        o.attempts = 1;
        o.jobs = 1;
        o.outDir = out.string();
        o.dataDir = DRAKEFEAST_SOURCE_DATA;
        return o;
    }
};

TEST_F(VerifierTest, AWonLevelPassesAndIsWrittenAsCsvAndPlot) {
    std::ostringstream table, progress;
    EXPECT_EQ(VerifyLevels(Options(1), table, progress), 0) << table.str() << progress.str();
    std::ifstream csv(out / "verify-levels.csv");
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header, "level,attempts,wins,stars3,win_rate,median_throws,median_stars");
    const auto rows = ReadCsv(out / "verify-levels.csv");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("level"), "1");
    EXPECT_EQ(rows[0].at("wins"), "1");
    EXPECT_EQ(rows[0].at("win_rate"), "1");
    std::ifstream svg(out / "verify-levels.svg");
    std::stringstream plot;
    plot << svg.rdbuf();
    EXPECT_NE(plot.str().find("<polyline"), std::string::npos);
}

TEST_F(VerifierTest, ALevelWithItsMouthOutOfReachFails) {
    VerifyOptions o = Options(1);
    // Moves the parent and not the mouth itself, so the whole dragon goes along. A mouth without a
    // parent is left where it is.
    o.change = [](Engine& engine) {
        for (const auto& object : engine.objects())
            if (object->name == "Mouth" && object->parent()) object->parent()->transform.SetPosition({1000, 0, 0});
    };
    std::ostringstream table, progress;
    // The result is 1 when a level was never won, although the run itself completed and its table
    // was printed.
    EXPECT_EQ(VerifyLevels(o, table, progress), 1);
    EXPECT_NE(table.str().find("never won: 1"), std::string::npos) << table.str();
}

// Results are not reported as written when they are not: a folder where nothing can be written,
// and one that cannot be made (its parent is a file).
TEST_F(VerifierTest, OutputThatCannotBeWrittenFailsNamingTheFile) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "verify-levels-a-file";
    // The temporary stream is closed at the end of the statement, so the file is on disk before
    // the verifier tries to make a folder below it.
    std::ofstream(file) << "not a folder";
    struct Case { std::string outDir; std::vector<std::string> says; };
    // /proc exists but takes no new files, so making the folder succeeds and both outputs fail,
    // each named in its own message. In the second case the parent is an ordinary file, so the
    // folder itself cannot be made.
    const Case cases[] = {
        {"/proc", {"cannot write /proc/verify-levels.csv (", "cannot write /proc/verify-levels.svg ("}},
        {(file / "out").string(), {"cannot make the folder " + (file / "out").string() + " ("}},
    };
    for (const Case& c : cases) {
        VerifyOptions o = Options(1);
        o.outDir = c.outDir;
        std::ostringstream table, progress;
        EXPECT_EQ(VerifyLevels(o, table, progress), 1) << c.outDir;
        for (const std::string& says : c.says) EXPECT_NE(progress.str().find(says), std::string::npos) << progress.str();
    }
}

// The workers are child processes: one that dies has its attempt told by level and attempt, the
// others go on playing the rest, and the run fails. Here a stand-in worker dies at one attempt.
TEST_F(VerifierTest, AnAttemptWhoseWorkerDiesIsToldAndTheOthersArePlayed) {
    TempFolder folder;
    const std::string worker = folder / "worker";
    std::ofstream(worker) << "#!/bin/sh\n"
                             "while IFS=: read -r level attempt; do\n"
                             "  [ \"$level:$attempt\" = 2:1 ] && kill -9 $$\n"
                             "  echo \"$level $attempt 1 3 2 \"\n"
                             "done\n";
    std::filesystem::permissions(worker, std::filesystem::perms::owner_all);
    VerifyOptions o = Options(1);
    o.levels = {1, 2, 3};
    o.attempts = 2;
    o.jobs = 2;
    o.exe = worker;
    std::ostringstream table, progress;
    EXPECT_EQ(VerifyLevels(o, table, progress), 1);
    for (const char* says : {"LEVEL2, attempt 2: the worker ", "was killed by signal 9", "1 attempts did not report"})
        EXPECT_NE(progress.str().find(says), std::string::npos) << says << ": " << progress.str();
    EXPECT_NE(table.str().find("\n2      1/1 "), std::string::npos) << table.str();
    EXPECT_NE(table.str().find("\n3      2/2 "), std::string::npos) << "played after the worker died: " << table.str();
}

// Wins over attempts, from the CSV's columns.
struct Share {
    int won = 0, of = 0;
    // Smoothed, so that a share of all or none still has some noise.
    double rate() const { return (won + 1.0) / (of + 2.0); }
};

Share SumOf(const std::vector<std::map<std::string, std::string>>& rows, const std::string& column) {
    Share share;
    for (const auto& row : rows) {
        share.won += std::stoi(row.at(column));
        share.of += std::stoi(row.at("attempts"));
    }
    return share;
}

// Two standard errors of the difference of two shares.
double Noise(Share a, Share b) {
    return 2 * std::sqrt(a.rate() * (1 - a.rate()) / a.of + b.rate() * (1 - b.rate()) / b.of);
}

// A worse hand never wins more: over the first 40 levels the win rate does not rise with the
// finger beyond the attempts' noise, and a hand that slips twice as far as a poor one loses more.
TEST_F(VerifierTest, AShakierFingerNeverWinsMore) {
    const float fingers[] = {0, 12, 25, 50, 100};
    std::vector<Share> wins;
    for (float finger : fingers) {
        VerifyOptions o = Options(1);
        o.levels.clear();
        for (int level = 1; level <= 40; ++level) o.levels.push_back(level);
        o.attempts = 2;
        o.finger = finger;
        o.outDir = (out / ("finger" + std::to_string(static_cast<int>(finger)))).string();
        std::ostringstream table, progress;
        VerifyLevels(o, table, progress);  // a shaky hand may never win some level: that fails the run, not this
        wins.push_back(SumOf(ReadCsv(std::filesystem::path(o.outDir) / "verify-levels.csv"), "wins"));
        ASSERT_EQ(wins.back().of, 80) << progress.str();
    }
    for (size_t i = 1; i < wins.size(); ++i)
        EXPECT_LE(wins[i].rate(), wins[i - 1].rate() + Noise(wins[i], wins[i - 1]))
            << "finger " << fingers[i] << " px won " << wins[i].won << "/80, finger " << fingers[i - 1] << " px "
            << wins[i - 1].won << "/80";
    EXPECT_LT(wins[4].rate(), wins[3].rate() - Noise(wins[4], wins[3]))
        << "finger 100 px won " << wins[4].won << "/80, finger 50 px " << wins[3].won << "/80";
}

// Aiming for the sky, the perfect bot wins the third star of the levels it wins with two.
TEST_F(VerifierTest, AimingForTheSkyWinsTheThirdStar) {
    for (bool sky : {false, true}) {
        VerifyOptions o = Options(2);
        o.levels = {3, 4};
        o.attempts = 2;
        o.finger = 0;
        o.sky = sky;
        std::ostringstream table, progress;
        EXPECT_EQ(VerifyLevels(o, table, progress), 0) << table.str() << progress.str();
        const auto rows = ReadCsv(out / "verify-levels.csv");
        EXPECT_EQ(SumOf(rows, "wins").won, 4) << table.str();
        EXPECT_EQ(SumOf(rows, "stars3").won, sky ? 4 : 0) << table.str();
        if (sky) {
            EXPECT_NE(table.str().find("aiming for the sky bonus"), std::string::npos) << table.str();
        }
    }
}

// ---- the picture of several runs ----

struct VerifierPlotTest : ::testing::Test {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "verify-levels-plot";
    void SetUp() override { std::filesystem::create_directories(dir); }
    std::string Csv(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    std::string Svg() {
        std::ifstream file(dir / "plot.svg");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The heights of the points of the picture's n-th line.
    std::vector<double> Heights(const std::string& svg, int n) {
        size_t at = 0;
        for (int i = 0; i <= n; ++i) at = svg.find("<polyline", at + 1);
        const size_t from = svg.find("points=\"", at) + 8, to = svg.find('"', from);
        std::vector<double> ys;
        std::istringstream points(svg.substr(from, to - from));
        for (std::string point; points >> point;) ys.push_back(std::stod(point.substr(point.find(',') + 1)));
        return ys;
    }
};

TEST_F(VerifierPlotTest, DrawsEachRunAsAShareOfItsAttemptsAveragedOverTheWindow) {
    const std::string run = Csv("run.csv",
                                "level,attempts,wins,stars3,win_rate,median_throws,median_stars\n"
                                "1,4,4,2,1,3,3\n2,4,0,0,0,5,0\n3,4,4,4,1,3,3\n");
    PlotOptions o{(dir / "plot.svg").string(), {"wins:won=" + run, "stars3:three stars=" + run}, 1};
    std::ostringstream errors;
    ASSERT_EQ(PlotLevels(o, errors), 0) << errors.str();
    const std::string one = Svg();
    EXPECT_NE(one.find(">won</text>"), std::string::npos);
    EXPECT_NE(one.find(">three stars</text>"), std::string::npos);
    const std::vector<double> wins = Heights(one, 0), stars = Heights(one, 1);
    ASSERT_EQ(wins.size(), 3u);
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_EQ(wins[0], wins[2]) << "all won";
    EXPECT_GT(wins[1], wins[0]) << "none won, lower down";
    EXPECT_NEAR(stars[0], (wins[0] + wins[1]) / 2, 0.1) << "half the attempts";
    EXPECT_EQ(stars[2], wins[2]);
    EXPECT_NE(one.find("stroke-dasharray"), std::string::npos) << "the three-star line is dashed";

    o.window = 3;
    ASSERT_EQ(PlotLevels(o, errors), 0) << errors.str();
    const std::vector<double> mean = Heights(Svg(), 0);
    ASSERT_EQ(mean.size(), 3u);
    EXPECT_NEAR(mean[0], (wins[0] + wins[1]) / 2, 0.1) << "levels 1 and 2";
    EXPECT_NEAR(mean[1], (2 * wins[0] + wins[1]) / 3, 0.1) << "levels 1 to 3";
}

TEST_F(VerifierPlotTest, BadInputNamesTheFileAndLine) {
    const std::string old = Csv("old.csv", "level,attempts,wins,win_rate,median_throws,median_stars\n1,2,2,1,1,2\n");
    const std::string broken =
        Csv("broken.csv", "level,attempts,wins,stars3,win_rate,median_throws,median_stars\n1,2,2,0,1,1,2\n2,2,x,0,1,1,2\n");
    struct Case { std::string series, says; };
    const Case cases[] = {
        {"wins:no file named", "expected COLUMN:LABEL=CSV"},
        {"median_throws:throws=" + old, "expected COLUMN:LABEL=CSV, COLUMN wins or stars3"},
        {"stars3:three stars=" + old, old + ":1: expected a verify-levels.csv header with level, attempts and stars3"},
        {"wins:won=" + broken, broken + ":3: expected a whole number in wins"},
        {"wins:won=" + (dir / "missing.csv").string(), "cannot read " + (dir / "missing.csv").string()},
    };
    for (const Case& c : cases) {
        std::ostringstream errors;
        EXPECT_EQ(PlotLevels(PlotOptions{(dir / "bad.svg").string(), {c.series}, 1}, errors), 2) << c.series;
        EXPECT_NE(errors.str().find(c.says), std::string::npos) << errors.str();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.svg")) << "nothing drawn";
}

TEST(VerifierAttemptTest, TheSameSeedPlaysTheSameGame) {
    FreshGames games(DRAKEFEAST_SOURCE_DATA), other(DRAKEFEAST_SOURCE_DATA);
    AttemptResult first = PlayAttempt(games, 12, 0, 77, 3);
    AttemptResult again = PlayAttempt(other, 12, 0, 77, 3);
    EXPECT_TRUE(first.why.empty()) << first.why;
    EXPECT_EQ(first.won, again.won);
    EXPECT_EQ(first.throws, again.throws);
    EXPECT_EQ(first.stars, again.stars);
}

// The game's state once the bot has played a level from a fresh game of `games`.
nlohmann::json PlayedFrom(FreshGames& games, int level, uint64_t seed) {
    ResetClassWideFields();
    nlohmann::json state;
    {
        const std::unique_ptr<Engine> engine = games.Start(seed);
        OwnFoods(engine->store(), 52);
        EXPECT_TRUE(OpenLevel(*engine, level));
        Autoplay bot(*engine, Autoplay::DirectFrames(*engine));
        bot.fingerError = kPlayerFinger;
        EXPECT_TRUE(bot.PlayLevel().ended) << "LEVEL" << level;
        state = Dump(*engine);
    }
    ResetClassWideFields();
    return state;
}

// Fresh games that share one reading of the scene data are games of their own: an attempt played
// after others in one process ends where it ends played alone.
TEST(VerifierAttemptTest, AnAttemptAfterOthersEndsAsOnePlayedAlone) {
    FreshGames alone(DRAKEFEAST_SOURCE_DATA), shared(DRAKEFEAST_SOURCE_DATA);
    const nlohmann::json first = PlayedFrom(alone, 12, 77);
    for (int level : {4, 70, 150, 12}) PlayedFrom(shared, level, 5);
    const auto difference = FirstDifference(PlayedFrom(shared, 12, 77), first);
    EXPECT_FALSE(difference) << difference->pointer << ": " << DescribeJson(difference->left) << " after others, "
                             << DescribeJson(difference->right) << " alone";
    EXPECT_EQ(shared.Start(1)->scenes().catalogue(), shared.Start(2)->scenes().catalogue()) << "read once";
}

TEST(VerifierRangeTest, ReadsARangeOrOneLevel) {
    struct Case { const char* text; bool ok; int first, count; };
    // Both ends belong to the range, so "1-199" gives 199 levels and "5-5" gives one. Zero, a
    // falling range, an open end, letters and empty text are refused.
    for (Case c : {Case{"1-199", true, 1, 199}, Case{"37", true, 37, 1}, Case{"5-5", true, 5, 1}, Case{"9-3", false, 0, 0},
                   Case{"0", false, 0, 0}, Case{"a-b", false, 0, 0}, Case{"", false, 0, 0}, Case{"3-", false, 0, 0}}) {
        std::vector<int> levels;
        std::string why;
        EXPECT_EQ(ParseLevelRange(c.text, levels, why), c.ok) << c.text;
        // For refused text only the message is checked, and what was left in `levels` is not
        // looked at.
        if (!c.ok) {
            EXPECT_NE(why.find("is not a level range"), std::string::npos) << why;
            continue;
        }
        ASSERT_EQ(static_cast<int>(levels.size()), c.count) << c.text;
        EXPECT_EQ(levels.front(), c.first);
    }
}

// ---- the campaign ----

TEST(BotCampaignTest, PlaysFromTheTitleAndBuysTheFoodTheNextLevelNeeds) {
    CampaignOptions o;
    o.dataDir = DRAKEFEAST_SOURCE_DATA;
    o.lastLevel = 4;  // level 4 is the first to ask for food 1
    std::ostringstream log;
    CampaignReport report = PlayCampaign(o, log);
    ASSERT_TRUE(report.finished) << report.why << log.str();
    // The checks below index the list from 0, so entry 2 is level 3 and entry 3 is level 4. The
    // size has to be certain first.
    ASSERT_EQ(report.levels.size(), 4u);
    EXPECT_EQ(report.levels[2].bought, std::vector<int>{1}) << "bought after level 3, for level 4";
    // The coins after a level are counted before any shopping, so the price of 5 appears as the
    // gap between the end of level 3 and the start of level 4.
    EXPECT_EQ(report.levels[3].coinsBefore, report.levels[2].coinsAfter - 5) << "food 1 costs 5";
    for (const CampaignLevel& level : report.levels) {
        EXPECT_TRUE(level.won) << level.level;
        EXPECT_GE(level.stars, 2) << level.level;
    }
    std::ostringstream printed;
    PrintCampaign(report, printed);
    EXPECT_NE(printed.str().find("money short after: none"), std::string::npos) << printed.str();
}

// ---- the command line ----


TEST(BotCommandLineTest, AutoplayPlaysTheLevelHeadless) {
    GameRun r = RunGame("--headless --save :memory: --ads none --autoplay --scene LEVEL1");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("LEVEL1: won with"), std::string::npos) << r.output;
}

// The levels in a row with the local stand-in on, from where the interstitials fall due.
TEST(BotCommandLineTest, ScriptedLevelsPlayOnPastTheInterstitials) {
    GameRun r = RunGame("--headless --save :memory: --ads local --script " + std::string(DRAKEFEAST_TEST_DATA) +
                        "/scripts/autoplay-interstitials.script");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(BotCommandLineTest, VerifierWorkersReportEveryAttempt) {
    const std::string out = (std::filesystem::path(::testing::TempDir()) / "verify-levels-exe").string();
    // Two levels with two attempts each make the four attempts in the progress text, shared
    // between two workers. The table rows are searched with the line break in front so that a
    // number elsewhere in the output cannot match.
    GameRun r = RunGame("--verify-levels 1-2 --attempts 2 --jobs 2 --out " + out);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("4/4 attempts"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n1      2/2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n2      2/2"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(out + "/verify-levels.csv"));
}

// The workers play as the verifier was told to: aiming for the sky, or blind.
TEST(BotCommandLineTest, VerifierWorkersPlayTheWayAsked) {
    const std::string out = (std::filesystem::path(::testing::TempDir()) / "verify-levels-exe-hand").string();
    GameRun sky = RunGame("--verify-levels 3 --attempts 2 --jobs 2 --finger 0 --sky --out " + out);
    EXPECT_EQ(sky.code, 0) << sky.output;
    EXPECT_NE(sky.output.find("\n3      2/2       2/2"), std::string::npos) << "both won with three stars: " << sky.output;
    GameRun blind = RunGame("--verify-levels 3 --attempts 2 --jobs 2 --blind --out " + out);
    EXPECT_NE(blind.output.find("blind swipes"), std::string::npos) << blind.output;
    EXPECT_EQ(blind.output.find("\n3      2/2       2/2"), std::string::npos) << "a blind swipe is no aim: " << blind.output;
}

TEST(BotCommandLineTest, BadVerifierInputExitsTwoSayingWhy) {
    struct Case { const char* arguments; const char* says; };
    for (Case c : {Case{"--verify-levels 5-2", "\"5-2\" is not a level range"},
                   Case{"--verify-levels 198-200", "there is no scene LEVEL200"},
                   Case{"--verify-levels 1 --attempts 0", "--attempts"}, Case{"--attempts 3", "--verify-levels"},
                   Case{"--sky", "--sky goes with --verify-levels, --autoplay or --campaign"},
                   Case{"--blind --autoplay", "--blind goes with --verify-levels"},
                   Case{"--verify-levels 1 --sky --blind", "--sky excludes --blind"}}) {
        GameRun r = RunGame(c.arguments);
        EXPECT_EQ(r.code, 2) << c.arguments << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.arguments << ": " << r.output;
    }
}

}  // namespace
}  // namespace df

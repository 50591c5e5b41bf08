// The autoplay bot: the flight it plans, what it learns by watching a dragon, and shipped levels
// played through the pointer alone; the level verifier and the script command built on it.
#include <gtest/gtest.h>

#include "tests/GameFixture.h"
#include "tests/RunGame.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/AdsZarvo_Script.h"
#include "bot/Autoplay.h"
#include "bot/Campaign.h"
#include "bot/DragonWatcher.h"
#include "bot/Flight.h"
#include "bot/FreshGame.h"
#include "bot/LevelVerifier.h"
#include "platform/Ads.h"
#include "platform/Collider2D.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Rigidbody2D.h"
#include "platform/Registry.h"
#include "platform/Script.h"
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
    body.mass = 1.5f;
    food.AddComponent<CircleCollider2D>();
    engine.Frame(1.0f / 60);

    const float dt = engine.fixedDeltaTime;
    Flight flight{food.transform.position().xy(), engine.physics().gravity(), dt};
    const Vec2 target{4, 1.5f};
    const int steps = 40;
    const Vec2 u = flight.LaunchTo(target, steps);
    body.AddForce(u * (body.mass / dt));  // the throw: a force for one physics step
    for (int n = 1; n <= steps; ++n) {
        engine.physics().Step(dt);
        if (n == steps / 2) {
            EXPECT_NEAR(food.transform.position().x, flight.At(u, n).x, 1e-3);
            EXPECT_NEAR(food.transform.position().y, flight.At(u, n).y, 1e-3);
        }
    }
    EXPECT_NEAR(food.transform.position().x, target.x, 1e-3);
    EXPECT_NEAR(food.transform.position().y, target.y, 1e-3);
}

TEST(BotFlightTest, SolidStillShapesBlockThePathAndNothingElseDoes) {
    Engine engine{EngineOptions{}};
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

    Flight flight{{-4, 0}, {0, -9.81f}, 0.02f};
    const int steps = 30;
    struct Case { Vec2 to; bool blocked; };
    for (Case c : {Case{{4, 0}, true}, Case{{4, 6}, false}, Case{{-1, 0}, false}}) {
        const Vec2 u = flight.LaunchTo(c.to, steps);
        EXPECT_EQ(obstacles.Blocks(flight, u, steps, 0.4f), c.blocked) << c.to.x << ", " << c.to.y;
    }
}

// ---- watching a dragon ----

// A dragon that walks between x = 0 and x = 4 at 1 unit a second, its mouth ahead of it.
struct Patrol {
    Engine engine{EngineOptions{}};
    GameObject& dragon = engine.CreateObject("Dragon");
    GameObject& mouth = engine.CreateObject("Mouth", &dragon);
    float x = 0, heading = 1;

    Patrol() { mouth.transform.localPosition = {1, 1, 0}; }
    void Walk(DragonWatcher& watcher, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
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
    bool sure = true;
    Vec2 ahead = watcher.Predict(2, &sure);
    EXPECT_NEAR(ahead.x, 5 + 1, 0.05f) << "no end seen yet: straight on";
    EXPECT_FALSE(sure) << "ground not yet watched";

    patrol.Walk(watcher, 7.5f);  // turned at 4, then at 0; now at 2.5 heading right
    ASSERT_EQ(watcher.turns().size(), 2u);
    EXPECT_NEAR(patrol.x, 2.5f, 0.05f);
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
    EXPECT_EQ(engine.store().Get("LEVEL2"), 1);
}

TEST_F(BotTest, WinsATwoDragonLevelPickingTheChallengeFoodWithTheSelector) {
    OwnFoods(engine.store(), 2);  // level 10 asks for food 2
    Load("LEVEL10");
    int mouths = 0;
    for (const auto& o : engine.objects()) mouths += o->name == "Mouth";
    ASSERT_EQ(mouths, 2);
    Autoplay bot(engine, Autoplay::DirectFrames(engine));
    LevelOutcome outcome = bot.PlayLevel();
    EXPECT_TRUE(outcome.won) << outcome.why;
    EXPECT_EQ(engine.store().Get("LEVEL11"), 1) << "won: the second challenge counts only food 2, which only the selector gives";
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
    cover.AddComponent<Canvas>().sortingOrder = 1;
    GameObject& sheet = engine.CreateObject("sheet", &cover);
    sheet.transform.localPosition = {640, 360, 0};
    sheet.AddComponent<Image>().size = {kCanvasWidth, kCanvasHeight};
    engine.Frame(1.0f / 60);

    Autoplay bot(engine, Autoplay::DirectFrames(engine));
    EXPECT_FALSE(bot.Click("Play"));
    cover.SetActive(false);
    EXPECT_TRUE(bot.Click("Play"));
    EXPECT_EQ(clicks, 1);
}

// The shipped game with the local stand-in on.
struct BotAdsTest : GameFixture {
    static EngineOptions WithLocalAds() {
        EngineOptions o = GameOptions();
        o.ads = "local";
        return o;
    }
    BotAdsTest() : GameFixture(WithLocalAds()) { engine.ads().AddListener(&ends); }
    ~BotAdsTest() override { engine.ads().RemoveListener(&ends); }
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
    ASSERT_FALSE(ends.results.empty());
    EXPECT_EQ(ends.results.front(), ShowResult::Skipped);
    EXPECT_GT(engine.time() - start, LocalAds::kVideoClosableAfter - 0.1) << "it waited until the Close button worked";
}

// The first throw of LEVEL1 from a fresh game: where the pointer let go after its drag.
struct FirstThrow {
    Vec2 press, release;
    int pressFrame = -1;
};

FirstThrow ThrowOnce(uint64_t seed, float finger) {
    ResetClassWideFields();
    FirstThrow out;
    {
        Engine engine(FreshGameOptions(DRAKEFEAST_SOURCE_DATA, seed));
        EXPECT_TRUE(OpenLevel(engine, 1));
        PointerFrame direct = Autoplay::DirectFrames(engine);
        int frame = 0, heldFor = 0;
        bool thrown = false;
        Vec2 last;
        Autoplay bot(engine, [&](bool held, Vec2 at) {
            ++frame;
            if (held && heldFor++ == 0 && !thrown) out.press = at, out.pressFrame = frame;
            if (!held && heldFor > 2 && !thrown) out.release = last, thrown = true;  // a drag, not a click
            if (!held) heldFor = 0;
            last = at;
            return direct(held, at);
        });
        bot.fingerError = finger;
        bot.PlayLevel(1);
        EXPECT_TRUE(thrown);
    }
    ResetClassWideFields();
    return out;
}

TEST(BotFingerTest, AFingerMissesTheReleaseByASeededError) {
    const FirstThrow perfect = ThrowOnce(5, 0), human = ThrowOnce(5, 12), again = ThrowOnce(5, 12),
                     otherSeed = ThrowOnce(6, 12);
    EXPECT_GT(human.pressFrame, perfect.pressFrame) << "a player takes a moment before pressing";
    const Vec2 off = human.release - perfect.release;
    EXPECT_GT(std::abs(off.x) + std::abs(off.y), 0.5f) << "the finger changes where the drag ends";
    EXPECT_LT(std::hypot(off.x, off.y), 12 * 6) << "by about the finger's error, not anywhere";
    EXPECT_EQ(human.pressFrame, again.pressFrame);
    EXPECT_EQ(human.release.x, again.release.x) << "the same seed, the same slip";
    EXPECT_EQ(human.release.y, again.release.y);
    EXPECT_FALSE(otherSeed.release.x == human.release.x && otherSeed.release.y == human.release.y)
        << "another game slips otherwise";
}

// ---- the script command ----

struct BotScriptTest : GameFixture {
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
        EXPECT_EQ(Run(std::string("frames 5\n") + c.line + "\n", errors), ScriptRunner::kBadScript) << c.line;
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        EXPECT_EQ(engine.frameCount(), before) << "nothing ran";
    }
}

// ---- the verifier ----

struct VerifierTest : ::testing::Test {
    std::filesystem::path out = std::filesystem::path(::testing::TempDir()) / "verify-levels-test";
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
    std::string header, row;
    std::getline(csv, header);
    std::getline(csv, row);
    EXPECT_EQ(header, "level,attempts,wins,win_rate,median_throws,median_stars");
    EXPECT_EQ(row.rfind("1,1,1,1,", 0), 0u) << row;
    std::ifstream svg(out / "verify-levels.svg");
    std::stringstream plot;
    plot << svg.rdbuf();
    EXPECT_NE(plot.str().find("<polyline"), std::string::npos);
}

TEST_F(VerifierTest, ALevelWithItsMouthOutOfReachFails) {
    VerifyOptions o = Options(1);
    o.change = [](Engine& engine) {
        for (const auto& object : engine.objects())
            if (object->name == "Mouth" && object->parent()) object->parent()->transform.SetPosition({1000, 0, 0});
    };
    std::ostringstream table, progress;
    EXPECT_EQ(VerifyLevels(o, table, progress), 1);
    EXPECT_NE(table.str().find("never won: 1"), std::string::npos) << table.str();
}

// Results are not reported as written when they are not: a folder where nothing can be written,
// and one that cannot be made (its parent is a file).
TEST_F(VerifierTest, OutputThatCannotBeWrittenFailsNamingTheFile) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "verify-levels-a-file";
    std::ofstream(file) << "not a folder";
    struct Case { std::string outDir; std::vector<std::string> says; };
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

TEST(VerifierAttemptTest, TheSameSeedPlaysTheSameGame) {
    AttemptResult first = PlayAttempt(DRAKEFEAST_SOURCE_DATA, 12, 0, 77, 3);
    AttemptResult again = PlayAttempt(DRAKEFEAST_SOURCE_DATA, 12, 0, 77, 3);
    EXPECT_TRUE(first.why.empty()) << first.why;
    EXPECT_EQ(first.won, again.won);
    EXPECT_EQ(first.throws, again.throws);
    EXPECT_EQ(first.stars, again.stars);
}

TEST(VerifierRangeTest, ReadsARangeOrOneLevel) {
    struct Case { const char* text; bool ok; int first, count; };
    for (Case c : {Case{"1-199", true, 1, 199}, Case{"37", true, 37, 1}, Case{"5-5", true, 5, 1}, Case{"9-3", false, 0, 0},
                   Case{"0", false, 0, 0}, Case{"a-b", false, 0, 0}, Case{"", false, 0, 0}, Case{"3-", false, 0, 0}}) {
        std::vector<int> levels;
        std::string why;
        EXPECT_EQ(ParseLevelRange(c.text, levels, why), c.ok) << c.text;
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
    ASSERT_EQ(report.levels.size(), 4u);
    EXPECT_EQ(report.levels[2].bought, std::vector<int>{1}) << "bought after level 3, for level 4";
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
    GameRun r = RunGame("--verify-levels 1-2 --attempts 2 --jobs 2 --out " + out);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("4/4 attempts"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n1      2/2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n2      2/2"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(out + "/verify-levels.csv"));
}

TEST(BotCommandLineTest, BadVerifierInputExitsTwoSayingWhy) {
    struct Case { const char* arguments; const char* says; };
    for (Case c : {Case{"--verify-levels 5-2", "\"5-2\" is not a level range"},
                   Case{"--verify-levels 198-200", "there is no scene LEVEL200"},
                   Case{"--verify-levels 1 --attempts 0", "--attempts"}, Case{"--attempts 3", "--verify-levels"}}) {
        GameRun r = RunGame(c.arguments);
        EXPECT_EQ(r.code, 2) << c.arguments << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.arguments << ": " << r.output;
    }
}

}  // namespace
}  // namespace df

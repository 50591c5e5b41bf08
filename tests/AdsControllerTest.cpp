// The ads controller: the banner and interstitial counters, the rewarded restart of a lost level,
// and a game that plays on with advertising switched off or without the controller at all.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdsZarvo_Script.h"
#include "flow/GameManager_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "platform/backend/LocalAds.h"

namespace df {
namespace {

constexpr float kFrame = 1.0f / 60;

EngineOptions Options(std::string ads, std::string dataDir = "") {
    EngineOptions o;
    o.ads = std::move(ads);
    o.dataDir = std::move(dataDir);
    return o;
}

// Runs whole frames, so the clock may pass the wanted moment by part of a frame. The 1e-9 stops
// rounding in the summed 1/60 steps from adding an extra frame: 0.1 s is meant to be 6 frames, not
// 7.
void RunFor(Engine& engine, double seconds) {
    double until = engine.time() + seconds;
    while (engine.time() + 1e-9 < until) engine.Frame(kFrame);
}

// Presses in one frame and releases in the next, so a click costs two frames of game time. A
// failed assertion leaves only this helper; the calling test goes on.
void ClickAt(Engine& engine, GameObject& object) {
    Vec2 at;
    ASSERT_TRUE(engine.ui().ClickPointOf(object, at)) << object.name;
    engine.pointer().devicePosition = at;
    engine.pointer().deviceHeld = true;
    engine.Frame(kFrame);
    engine.pointer().deviceHeld = false;
    engine.Frame(kFrame);
}

// ---- the controller alone ----

struct AdsControllerTest : ::testing::Test {
    // The derived fixture passes another kind of service; everything else is set up alike.
    explicit AdsControllerTest(std::string kind = "local") : engine(Options(std::move(kind))) {
        holder = &engine.CreateObject("AdsManager");
        ads = &holder->AddComponent<AdsZarvo_Script>();
        engine.Frame(kFrame);  // its first frame: it listens, then initialises the service
    }
    // The cast is to a reference, so it throws std::bad_cast when the engine runs another service
    // than the local one.
    LocalAds& Local() { return dynamic_cast<LocalAds&>(engine.ads()); }
    // Until every placement of the local service is ready.
    void UntilReady() { RunFor(engine, LocalAds::kReadyDelay); }
    // The rewarded-video button of a level, built in code.
    Button& RewardButton() {
        auto& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto& object = engine.CreateObject("Publicity", &canvas);
        object.transform.localPosition = {640, 200, 0};
        auto& button = object.AddComponent<Button>();
        button.size = {300, 80};
        object.AddComponent<Image>();
        // Hands the button to the controller directly, as no level scene is loaded here.
        ads->btnAds = RefTo(&button);
        return button;
    }

    Engine engine;
    GameObject* holder = nullptr;
    AdsZarvo_Script* ads = nullptr;
};

// The same set-up over the service that never has an advertisement. Local() would throw here, so
// these tests go through engine.ads().
struct NoAdsControllerTest : AdsControllerTest {
    NoAdsControllerTest() : AdsControllerTest("none") {}
};

TEST_F(AdsControllerTest, InitialisesTheServiceInItsFirstFrame) {
    EXPECT_EQ(ads->gameIdNP, EngineOptions{}.adGameId);
    EXPECT_TRUE(Local().initialized());
}

TEST(AdsSettingTest, TheGameIdComesFromTheSetting) {
    EngineOptions options = Options("local");
    options.adGameId = "7654321";
    Engine engine(options);
    auto& ads = engine.CreateObject("AdsManager").AddComponent<AdsZarvo_Script>();
    // Checked without running a frame: the id is already in place when AddComponent returns.
    EXPECT_EQ(ads.gameIdNP, "7654321");
}

// The counter goes 1 to 8 on the first eight visits without a banner. Visit 9 finds it at 8, shows
// the banner and restarts it at 1; visits 10 to 16 bring it to 2 to 8, and visit 17 shows the next
// one.
TEST_F(AdsControllerTest, BannerOnTheNinthVisitAndEveryEighthAfterForFifteenSeconds) {
    UntilReady();
    Store& store = engine.store();
    for (int visit = 1; visit <= 17; ++visit) {
        ads->ShowBanner();
        bool due = visit == 9 || visit == 17;
        EXPECT_EQ(Local().bannerShowing(), due) << "visit " << visit;
        EXPECT_EQ(store.Get("AdsZarvoBanner"), visit <= 8 ? visit : visit <= 16 ? visit - 8 : 1) << "visit " << visit;
        if (!due) continue;
        // Looks just before and just after the end of the display time. The extra frame covers the
        // step in which the controller takes the banner down.
        RunFor(engine, AdsZarvo_Script::kBannerSeconds - 0.1);
        EXPECT_TRUE(Local().bannerShowing()) << "visit " << visit;
        RunFor(engine, 0.1 + kFrame);
        EXPECT_FALSE(Local().bannerShowing()) << "visit " << visit;
    }
}

TEST_F(AdsControllerTest, TheBannerWaitsUntilTheServiceHasIt) {
    // With 8 already counted, the next visit is due.
    engine.store().Set("AdsZarvoBanner", 8);
    ads->ShowBanner();  // before the service is ready
    EXPECT_FALSE(Local().bannerShowing());
    // The count restarts when the banner falls due, not when it appears, so waiting for the
    // service does not use up further visits.
    EXPECT_EQ(engine.store().Get("AdsZarvoBanner"), 1);
    // Stops one frame short of readiness. From there, one retry interval is enough for the
    // controller to ask again and succeed.
    RunFor(engine, LocalAds::kReadyDelay - kFrame);
    EXPECT_FALSE(Local().bannerShowing());
    RunFor(engine, AdsZarvo_Script::kBannerRetry);
    EXPECT_TRUE(Local().bannerShowing());
}

TEST_F(NoAdsControllerTest, ANeverReadyBannerIsAskedForEveryHalfSecondAndNeverShown) {
    engine.store().Set("AdsZarvoBanner", 8);
    ads->ShowBanner();
    RunFor(engine, 60);
    EXPECT_FALSE(engine.ads().bannerShowing());
    // Exactly one routine on the holder means that the wait neither gave up nor piled up copies of
    // itself after a minute.
    EXPECT_EQ(engine.RoutineCount(holder), 1u) << "still trying";
}

// One row per counter, so losses and wins go through the same checks; count points to the
// controller method that adds one to the count under key.
struct InterstitialCase {
    const char* what;
    const char* key;
    int every;
    void (AdsZarvo_Script::*count)();
};
const InterstitialCase kInterstitials[] = {
    {"losses", "AdsZarvoDerrota", AdsZarvo_Script::kLossesEvery, &AdsZarvo_Script::ShowInterstitalVideoDerrotas},
    {"wins", "AdsZarvoVitoria", AdsZarvo_Script::kWinsEvery, &AdsZarvo_Script::ShowInterstitialVideoVitorias},
};

// The counter climbs to every, and the call after that shows the video and puts it back to 1. With
// every at 7, the calls 8 and 15 are due, and (n - 1) % 7 + 1 gives 7 for n = 7 and 1 for n = 8.
TEST_F(AdsControllerTest, InterstitialAfterTheEighthLossAndTheEleventhWinThenEveryTurn) {
    UntilReady();
    for (const auto& c : kInterstitials) {
        // Both rows share one engine, so each begins with an empty store.
        engine.store().EraseAll();
        for (int n = 1; n <= 2 * c.every + 1; ++n) {
            std::invoke(c.count, ads);  // not ads->*: GCC 12 UBSan takes that for a null access
            bool due = n == c.every + 1 || n == 2 * c.every + 1;
            EXPECT_EQ(Local().showing(), due) << c.what << " " << n;
            EXPECT_EQ(engine.store().Get(c.key), (n - 1) % c.every + 1) << c.what << " " << n;
            if (!due) continue;
            EXPECT_EQ(Local().showingPlacement(), "video");
            // Without this wait the video would still be showing, or not be ready again, when the
            // next turn falls due.
            RunFor(engine, LocalAds::kShowSeconds + LocalAds::kReadyDelay + 0.1);  // watched, ready again
        }
    }
}

TEST_F(NoAdsControllerTest, AnInterstitialThatIsNotReadyLosesItsTurn) {
    for (const auto& c : kInterstitials) {
        // A full counter makes the very next call due. The service has nothing to show, yet the
        // count restarts at 1, so the next attempt comes only after another full round.
        engine.store().Set(c.key, c.every);
        std::invoke(c.count, ads);  // not ads->*: GCC 12 UBSan takes that for a null access
        EXPECT_EQ(engine.store().Get(c.key), 1) << c.what << ": counting starts again";
        RunFor(engine, 1);  // a failed show would come back as a finished report: there is none
    }
}

// Skipped and failed videos reward as well as finished ones; what decides is the placement name.
// The handler is called directly, so no advertisement has to be shown.
TEST_F(AdsControllerTest, EveryEndOfTheRewardedVideoGivesTheRewardAndAnInterstitialNone) {
    Button& button = RewardButton();
    struct Case { const char* placement; ShowResult result; bool rewarded; };
    const Case cases[] = {
        {"rewardedVideo", ShowResult::Finished, true}, {"rewardedVideo", ShowResult::Skipped, true},
        {"rewardedVideo", ShowResult::Failed, true},   {"video", ShowResult::Finished, false},
        {"banner", ShowResult::Finished, false},
    };
    for (const Case& c : cases) {
        // Locked before every case, so an unlocked button can only come from the call under test.
        button.interactable = false;
        ads->OnAdsFinished(c.placement, c.result);  // no level controller here: the button is all that changes
        EXPECT_EQ(button.interactable, c.rewarded) << c.placement << " " << static_cast<int>(c.result);
    }
}

TEST_F(AdsControllerTest, TheRewardButtonIsLockedWhileTheVideoShows) {
    Button& button = RewardButton();
    // Wires the press by hand, which makes the click take the same path as a player's: button,
    // controller, service.
    button.AddListener([this] { ads->ShowRewardedVideo(); });
    UntilReady();
    ClickAt(engine, button.gameObject());
    EXPECT_FALSE(button.interactable);
    EXPECT_EQ(Local().showingPlacement(), "rewardedVideo");
    // A second press would fail to show and end in an early reward: it cannot happen.
    ClickAt(engine, button.gameObject());
    // The second click has already used two frames, so this ends a little under half a second
    // before the video does. The further second takes the clock past its end.
    RunFor(engine, LocalAds::kShowSeconds - 0.5);
    EXPECT_FALSE(button.interactable);
    RunFor(engine, 1);
    EXPECT_FALSE(Local().showing());
    EXPECT_TRUE(button.interactable);
}

TEST_F(NoAdsControllerTest, ARewardedVideoThatIsNotReadyRewardsAtOnce) {
    Button& button = RewardButton();
    // No frame runs between the call and the check: the button has to be usable as soon as the
    // call returns.
    ads->ShowRewardedVideo();
    EXPECT_TRUE(button.interactable);
}

TEST_F(AdsControllerTest, ADuplicateGoesWithoutSubscribing) {
    // Counted before the second controller exists. An equal count afterwards shows that the
    // duplicate left no handler behind that would outlive it.
    size_t subscribers = engine.sceneLoaded.size();
    engine.CreateObject("AdsManager2").AddComponent<AdsZarvo_Script>();
    // The duplicate's object is gone from the engine after this frame, while instance still names
    // the first controller.
    engine.Frame(kFrame);
    EXPECT_EQ(AdsZarvo_Script::instance.get(), ads);
    EXPECT_EQ(engine.Find("AdsManager2"), nullptr);
    EXPECT_EQ(engine.sceneLoaded.size(), subscribers);
}

// ---- in the shipped game ----

struct LevelAdsTest : ::testing::Test {
    // Starts a complete game from the source data with the chosen advertising service. A test may
    // call it repeatedly; each call replaces the engine, so objects taken from the previous one
    // must not be used afterwards.
    void Open(const char* kind) {
        engine.reset();  // one game at a time: the managers' instances are class-wide
        engine = std::make_unique<Engine>(Options(kind, DRAKEFEAST_SOURCE_DATA));
        // These are class-wide as well and outlive an engine, so a value left by an earlier test
        // would otherwise carry over into this one.
        UiManager_Script::varEstouLoja = false;
        UiManager_Script::varVimDe = 0;
        // Scene 0 comes first because the managers that the levels rely on, the advertising one
        // among them, are found by the tests after this load.
        engine->LoadSceneNow(0);
        engine->Frame(kFrame);
    }
    void Load(const char* scene) {
        ASSERT_TRUE(engine->LoadScene(scene));
        engine->Frame(kFrame);
        engine->Frame(kFrame);
        ASSERT_NE(engine->FindWithTag("BTN_PUBLICITY"), nullptr) << "a level scene needs its rewarded-video button";
    }
    // Needs a living manager, so call it only after Open.
    GameManager_Script& Game() { return *GameManager_Script::instance; }
    GameObject& Tagged(const char* tag) {
        GameObject* o = engine->FindWithTag(tag);
        if (!o) throw std::runtime_error(std::string("no object tagged ") + tag);  // fails the test, no crash
        return *o;
    }
    void Click(const char* tag) { ClickAt(*engine, Tagged(tag)); }
    void StartPlay() {
        Click("BTN_ENTENDI");
        // The level does not run at once after the challenge panel's button is pressed; 3.5 s is
        // long enough for jogoExecutando to become true.
        RunFor(*engine, 3.5);
        ASSERT_TRUE(Game().jogoExecutando);
    }
    void Lose() {
        StartPlay();
        // Two items of the challenge are still open and no throws are left, which the game takes
        // as a loss in the next frame. The 2 is also what the restart tests look for afterwards.
        Game().desafioNum1 = 2;
        Game().numJogadas = 0;
        engine->Frame(kFrame);
        ASSERT_FALSE(Game().jogoExecutando);
        RunFor(*engine, 1.3);  // the end panel shows
    }
    void Win() {
        StartPlay();
        // Nothing is left of either part of the challenge, so the next frame ends the level as a
        // win.
        Game().desafioNum1 = 0;
        Game().desafioNum2 = 0;
        engine->Frame(kFrame);
        RunFor(*engine, 1.3);
    }
    // Asks for the whole chain of parents, so a button inside a hidden panel counts as not shown.
    // A tag that is not found throws instead of giving false.
    bool Shown(const char* tag) { return Tagged(tag).activeInHierarchy(); }
    // Unlike the other fixture's version this gives a null pointer when the service is not the
    // local one.
    LocalAds* Local() { return dynamic_cast<LocalAds*>(&engine->ads()); }

    std::unique_ptr<Engine> engine;
};

TEST_F(LevelAdsTest, TheLossPanelOffersTheRewardedVideoAndTheWinPanelDoesNot) {
    Open("local");
    Load("LEVEL6");
    Lose();
    EXPECT_TRUE(Shown("TELA_WL"));
    EXPECT_TRUE(Shown("BTN_PUBLICITY"));
    EXPECT_FALSE(Shown("BTN_AVANCAR"));
    // The controller has to hold the button of the level now loaded, since that is the one it
    // locks and unlocks.
    EXPECT_EQ(AdsZarvo_Script::instance->btnAds.get(), Tagged("BTN_PUBLICITY").GetComponent<Button>());
    // A fresh load gives the win its own level, untouched by the loss before it.
    Load("LEVEL6");
    Win();
    EXPECT_TRUE(Shown("TELA_WL"));
    EXPECT_FALSE(Shown("BTN_PUBLICITY"));
    EXPECT_TRUE(Shown("BTN_AVANCAR"));
}

TEST_F(LevelAdsTest, WithAdvertisingOffTheRewardedButtonRestartsAtOnce) {
    Open("none");
    Load("LEVEL6");
    // Taken before Lose, which sets the throws to 0. Entry 5 belongs to LEVEL6, as the list counts
    // from zero.
    const int32_t throws = Game().desafiosList[5].numeroJogadas;
    Lose();
    Click("BTN_PUBLICITY");
    EXPECT_TRUE(Game().jogoExecutando);
    EXPECT_FALSE(Shown("TELA_WL"));
    EXPECT_EQ(Game().numJogadas, throws);
    // Still the 2 that Lose set: the restart gives the throws back but keeps the progress in the
    // challenge.
    EXPECT_EQ(Game().desafioNum1, 2);
    EXPECT_TRUE(Tagged("BTN_PUBLICITY").GetComponent<Button>()->interactable);
}

TEST_F(LevelAdsTest, TheRewardedVideoRestartsTheLevelHoweverItEnds) {
    enum class End { Watched, Closed, Failed };
    for (End end : {End::Watched, End::Closed, End::Failed}) {
        // Each ending gets a new game, so no reward or lock from the previous ending can be
        // mistaken for this one's.
        Open("local");
        Load("LEVEL6");
        Lose();
        Button& button = *Tagged("BTN_PUBLICITY").GetComponent<Button>();
        Click("BTN_PUBLICITY");
        ASSERT_EQ(Local()->showingPlacement(), "rewardedVideo");
        EXPECT_FALSE(button.interactable);
        Click("BTN_PUBLICITY");  // a second press while it shows does nothing
        EXPECT_FALSE(Game().jogoExecutando);
        switch (end) {
            case End::Watched: RunFor(*engine, LocalAds::kShowSeconds + 0.1); break;
            // Closing is noticed during the click; the additional frame lets the report reach the
            // controller.
            case End::Closed: ClickAt(*engine, Local()->closeButton()->gameObject()); engine->Frame(kFrame); break;
            // The local video does not fail once it is up, so the failure is reported to the
            // controller by hand while the overlay is still there.
            case End::Failed: AdsZarvo_Script::instance->OnAdsFinished("rewardedVideo", ShowResult::Failed); break;
        }
        EXPECT_TRUE(Game().jogoExecutando) << static_cast<int>(end);
        EXPECT_FALSE(Shown("TELA_WL")) << static_cast<int>(end);
        EXPECT_TRUE(button.interactable) << static_cast<int>(end);
    }
}

// The video stays on screen over the scene loaded under it; its reward does not follow it there.
TEST_F(LevelAdsTest, ARewardedVideoStillShowingWhenTheLevelIsLeftRestartsNothing) {
    // LEVEL6 follows itself on purpose: loading the same level again also counts as leaving it, so
    // comparing scene names would not be enough.
    for (const char* next : {"LEVEL7", "LEVEL6"}) {
        Open("local");
        Load("LEVEL6");
        Lose();
        Click("BTN_PUBLICITY");
        ASSERT_EQ(Local()->showingPlacement(), "rewardedVideo");
        Load(next);
        ASSERT_TRUE(Local()->showing()) << next;
        // Lets the video finish over the new scene, so that its reward report really arrives
        // there.
        RunFor(*engine, LocalAds::kShowSeconds + 0.1);
        EXPECT_FALSE(Local()->showing()) << next;
        EXPECT_FALSE(Game().jogoExecutando) << next << ": the new level waits for its challenge panel";
        EXPECT_TRUE(Shown("BTN_ENTENDI")) << next;
        // A restart puts food into play, so a second piece would betray a reward that was applied
        // to the wrong level.
        EXPECT_EQ(engine->FindAllWithTag("FOOD").size(), 1u) << next << ": its own food, no second one";
        EXPECT_TRUE(Tagged("BTN_PUBLICITY").GetComponent<Button>()->interactable) << next;
        // The level plays as any other.
        StartPlay();
        Lose();
        Click("BTN_PUBLICITY");
        // Closed early this time, which rewards as well; the frame after it delivers the report.
        ClickAt(*engine, Local()->closeButton()->gameObject());
        engine->Frame(kFrame);
        EXPECT_TRUE(Game().jogoExecutando) << next << ": a video asked for on this level continues it";
    }
}

TEST_F(LevelAdsTest, AWatchedInterstitialLeavesTheLossPanelAsItIs) {
    Open("local");
    Load("LEVEL6");
    // The counter is full, so this one loss brings up the interstitial. Its end report carries the
    // placement "video", which must not restart the level.
    engine->store().Set("AdsZarvoDerrota", AdsZarvo_Script::kLossesEvery);
    Lose();
    ASSERT_EQ(Local()->showingPlacement(), "video");
    RunFor(*engine, LocalAds::kShowSeconds + 0.1);
    EXPECT_FALSE(Local()->showing());
    EXPECT_FALSE(Game().jogoExecutando);
    EXPECT_TRUE(Shown("TELA_WL"));
}

// Starts one short of a full count. The first end panel fills the counter without an
// advertisement, the second shows one and restarts it: with every at 7, the stored value goes 6,
// 7, 1.
TEST_F(LevelAdsTest, TheEndPanelsCountTowardsTheInterstitials) {
    struct Case { const char* what; bool win; const char* key; int every; };
    const Case cases[] = {{"eighth loss", false, "AdsZarvoDerrota", AdsZarvo_Script::kLossesEvery},
                          {"eleventh win", true, "AdsZarvoVitoria", AdsZarvo_Script::kWinsEvery}};
    for (const Case& c : cases) {
        Open("local");
        Load("LEVEL6");
        engine->store().Set(c.key, c.every - 1);
        c.win ? Win() : Lose();
        EXPECT_FALSE(Local()->showing()) << c.what;
        EXPECT_EQ(engine->store().Get(c.key), c.every) << c.what;
        // Loading again gives a new level to end; the counter lives in the store and is carried
        // over.
        Load("LEVEL6");
        c.win ? Win() : Lose();
        EXPECT_EQ(Local()->showingPlacement(), "video") << c.what;
        EXPECT_EQ(engine->store().Get(c.key), 1) << c.what;
    }
}

TEST_F(LevelAdsTest, WithoutAnAdsControllerTheLevelsPlayOnWithoutAdvertising) {
    Open("local");
    engine->Destroy(*engine->Find("AdsManager"));
    // The removal is complete after this frame, and the class-wide reference then reads as empty.
    engine->Frame(kFrame);
    ASSERT_FALSE(AdsZarvo_Script::instance);
    Load("LEVEL6");
    Lose();
    EXPECT_TRUE(Shown("TELA_WL"));
    // There is nobody to show the video, so the loss panel does not offer it.
    EXPECT_FALSE(Shown("BTN_PUBLICITY"));
    Click("BTN_NOVAMENTE");
    engine->Frame(kFrame);
    Win();
    EXPECT_TRUE(Shown("BTN_AVANCAR"));
    EXPECT_FALSE(Local()->showing());
    // The counters belong to the controller. Without it the keys are not even created, although a
    // loss and a win both took place.
    EXPECT_FALSE(engine->store().Has("AdsZarvoDerrota"));
    EXPECT_FALSE(engine->store().Has("AdsZarvoVitoria"));
}

}  // namespace
}  // namespace df

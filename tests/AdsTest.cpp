// The advertising services: when placements become ready, that reports come on the main loop,
// how a local advertisement ends (finished or skipped), that it hides the pointer from the
// game while its own Close button still works, the banner, and the "none" service.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "platform/backend/LocalAds.h"
#include "tests/Picture.h"

namespace df {
namespace {

// The switch has no default, so a compiler that checks switches over enums can point here when
// ShowResult gains a value. The "?" is reached only by a value outside the three cases.
const char* Name(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    return "?";
}

// Writes every report as one line: "ready video", "error", "started video", "finished video Skipped".
struct Journal : AdsListener {
    std::vector<std::string> lines;
    // Kept apart from lines, where an error is only the word "error", so that the order of reports
    // can be compared without the wording. Take does not clear it, so it gathers messages for the
    // whole test.
    std::vector<std::string> errors;
    void OnAdsReady(const std::string& placement) override { lines.push_back("ready " + placement); }
    void OnAdsError(const std::string& message) override {
        lines.push_back("error");
        errors.push_back(message);
    }
    void OnAdsStarted(const std::string& placement) override { lines.push_back("started " + placement); }
    void OnAdsFinished(const std::string& placement, ShowResult result) override {
        lines.push_back("finished " + placement + " " + Name(result));
    }
    // Hands over the lines heard so far and leaves the journal empty, so each comparison covers
    // only what came since the last one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

EngineOptions WithAds(std::string kind) {
    EngineOptions options;
    options.ads = std::move(kind);
    return options;
}

struct AdsFixture : ::testing::Test {
    // The listener is added in the body, when both engine and journal exist. A derived fixture
    // picks another service by passing its kind, as NoAdsTest does with "none".
    explicit AdsFixture(std::string kind = "local") : engine(WithAds(std::move(kind))) {
        engine.ads().AddListener(&journal);
    }
    // The service holds a pointer to journal, and members are destroyed in reverse order, journal
    // before engine. Unregistering here keeps the engine from being left with a pointer to a dead
    // listener.
    ~AdsFixture() override { engine.ads().RemoveListener(&journal); }

    Engine engine;
    Journal journal;
    AdsService& ads() { return engine.ads(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    // A press and release at a canvas point, one frame each.
    void Click(Vec2 at) {
        // Sets the device's side of the pointer, not the held and pressed that the game reads:
        // those stay false while an advertisement shows, yet its Close button must still get the
        // click. The press and the release each need a frame of their own to be noticed.
        engine.pointer().devicePosition = at;
        engine.pointer().deviceHeld = true;
        Frames(1);
        engine.pointer().deviceHeld = false;
        Frames(1);
    }
};

struct LocalAdsTest : AdsFixture {
    // The base fixture is built first, so the engine is there. Casting to a reference throws
    // std::bad_cast if the service is of another kind, so no test here can run against the wrong
    // one.
    LocalAds& local = dynamic_cast<LocalAds&>(engine.ads());

    // Initialized at game time 0; after these frames every known placement has reported ready.
    void InitializeAndWaitUntilReady() {
        local.Initialize("1234567", true);
        // Thirty frames make up the half second and one more lets the ready reports be delivered.
        // Take then drops them, so that a test compares only what its own calls cause.
        Frames(31);
        journal.Take();
    }
    void ClickClose() {
        // The button must exist and be reachable even while it does not work yet, because some
        // tests click it too early on purpose. A failed ASSERT leaves only this helper; the
        // calling test goes on.
        ASSERT_NE(local.closeButton(), nullptr);
        Vec2 at;
        ASSERT_TRUE(engine.ui().ClickPointOf(local.closeButton()->gameObject(), at));
        Click(at);
    }
};

// ---- readiness ----

TEST_F(LocalAdsTest, PlacementsBecomeReadyHalfASecondAfterInitializeAndReportItOnce) {
    EXPECT_FALSE(local.IsReady("video"));  // before Initialize
    local.Initialize("1234567", true);
    // Asking is what makes the name known to the service: "custom" is never mentioned to it
    // otherwise, yet it is among the ready reports below.
    EXPECT_FALSE(local.IsReady("custom"));  // an unknown name asked early is ready with the others
    Frames(29);                               // the last frame began at 29/60 s
    for (const char* name : {"video", "rewardedVideo", "banner", "custom"}) EXPECT_FALSE(local.IsReady(name)) << name;
    EXPECT_TRUE(journal.Take().empty());

    Frames(1);  // 0.5 s have passed
    for (const char* name : {"video", "rewardedVideo", "banner", "custom"}) EXPECT_TRUE(local.IsReady(name)) << name;
    // A second more than needed, so that a placement reporting itself twice would show up as an
    // extra line.
    Frames(60);
    Lines reports = journal.Take();
    // Sorted because this test is about which reports come and how often, not their order within a
    // frame. ShowsThatCannotHappenReportAnErrorAndFailed does compare that order.
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (Lines{"ready banner", "ready custom", "ready rewardedVideo", "ready video"}));
}

TEST_F(LocalAdsTest, AnUnknownPlacementFirstAskedLateIsReadyAtOnceAndReportsIt) {
    InitializeAndWaitUntilReady();
    // The half second counts from Initialize, not from the first question about a name, so a
    // latecomer does not wait. The question only queues the report, which the next frame delivers.
    EXPECT_TRUE(local.IsReady("level-end"));
    EXPECT_TRUE(journal.Take().empty());  // not inside the call
    Frames(1);
    EXPECT_EQ(journal.Take(), (Lines{"ready level-end"}));
}

TEST_F(LocalAdsTest, AnEmptyGameIdIsAnErrorAndLeavesTheServiceOff) {
    local.Initialize("", false);
    Frames(60);
    EXPECT_FALSE(local.initialized());
    EXPECT_FALSE(local.IsReady("video"));
    EXPECT_EQ(journal.Take(), (Lines{"error"}));
}

// ---- reports on the main loop ----

TEST_F(LocalAdsTest, ReportsOfAShowArriveInTheNextFrameNotInsideShow) {
    InitializeAndWaitUntilReady();
    local.Show("video");
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_TRUE(local.showing());  // the overlay itself is up at once
    Frames(1);
    EXPECT_EQ(journal.Take(), (Lines{"started video"}));
}

// Shows "video" again from inside its own ready report, and leaves on its first finished one.
struct Eager : AdsListener {
    // Must be set before the service reports anything, as the callbacks use it unchecked.
    AdsService* ads = nullptr;
    std::vector<std::string> heard;
    void OnAdsReady(const std::string& placement) override {
        heard.push_back("ready " + placement);
        if (placement == "video") ads->Show("video");
    }
    void OnAdsStarted(const std::string& placement) override { heard.push_back("started " + placement); }
    void OnAdsFinished(const std::string& placement, ShowResult) override {
        heard.push_back("finished " + placement);
        // Removes itself while the service is still going through its listeners, so the service
        // must cope with its list changing during a report.
        ads->RemoveListener(this);
    }
};

// The journal listens beside Eager throughout. It serves as the control: it must go on hearing
// reports after Eager has left.
TEST_F(LocalAdsTest, AListenerMayCallTheServiceAndLeaveWhileBeingToldSomething) {
    Eager eager;
    eager.ads = &local;
    local.AddListener(&eager);
    local.Initialize("1234567", true);
    Frames(31);  // ready: Eager shows at once, its started report waits for the next frame
    EXPECT_TRUE(local.showing());
    EXPECT_EQ(std::count(eager.heard.begin(), eager.heard.end(), "started video"), 0);
    Frames(1);
    EXPECT_EQ(eager.heard.back(), "started video");
    ClickClose();  // "video" is not closable yet
    Frames(2 * 60);
    ClickClose();
    Frames(60);  // it left on "finished": the next ready report must not reach it
    EXPECT_EQ(eager.heard.back(), "finished video");
    // Once after Initialize and once half a second after the close. The journal heard the second,
    // so Eager's silence comes from having left, not from a missing report.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "ready video"), 2);
}

// ---- how a show ends ----

TEST_F(LocalAdsTest, RewardedVideoCountsDownWholeSecondsAndFinishes) {
    InitializeAndWaitUntilReady();
    local.Show("rewardedVideo");
    Lines countdown;
    for (int frame = 0; frame < 300; ++frame) {  // 5 s: the last of these frames begins at 299/60 s
        Frames(1);
        ASSERT_TRUE(local.showing()) << "frame " << frame;
        ASSERT_NE(local.countdownText(), nullptr);
        // Notes the text only when it changes, so 300 frames shrink to the sequence shown. A
        // number that came back or a "0" at the end would be an extra entry. Seconds left are
        // rounded up: with 3.5 s to go the text is "4".
        if (countdown.empty() || countdown.back() != local.countdownText()->text)
            countdown.push_back(local.countdownText()->text);
    }
    EXPECT_EQ(countdown, (Lines{"5", "4", "3", "2", "1"}));
    Frames(1);
    EXPECT_FALSE(local.showing());
    EXPECT_FALSE(local.takesInput());
    EXPECT_EQ(local.overlay(), nullptr);
    EXPECT_EQ(journal.Take(), (Lines{"started rewardedVideo", "finished rewardedVideo Finished"}));

    // Finishing uses up the placement. It goes through the same half second as after Initialize,
    // and again the report follows a frame after IsReady turns true.
    EXPECT_FALSE(local.IsReady("rewardedVideo"));  // again after another half second
    Frames(30);
    EXPECT_TRUE(local.IsReady("rewardedVideo"));
    Frames(1);
    EXPECT_EQ(journal.Take(), (Lines{"ready rewardedVideo"}));
}

TEST_F(LocalAdsTest, TheOverlayCoversTheScreenAboveEverythingAndSurvivesSceneLoads) {
    InitializeAndWaitUntilReady();
    local.Show("video");
    // The overlay is there straight after Show, without a frame in between; only the reports wait.
    GameObject* overlay = local.overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->keptAcrossLoads());
    ASSERT_NE(overlay->GetComponent<Canvas>(), nullptr);
    EXPECT_GE(overlay->GetComponent<Canvas>()->sortingOrder, 1000);
    Image* backdrop = overlay->GetComponentInChildren<Image>();
    ASSERT_NE(backdrop, nullptr);
    Vec2 min, max;
    ASSERT_TRUE(backdrop->ScreenRect(min, max));
    // The canvas and the margins of the widest screen beside it.
    EXPECT_EQ(min, Vec2((kCanvasWidth - kWidestScreenWidth) / 2, 0));
    EXPECT_EQ(max, Vec2((kCanvasWidth + kWidestScreenWidth) / 2, kCanvasHeight));
    bool titled = false;
    // Looks at direct children only, so the title has to sit right under the overlay object.
    for (GameObject* child : overlay->children())
        if (auto* text = child->GetComponent<Text>()) titled |= text->text == "Advertisement";
    EXPECT_TRUE(titled);
}

struct EarlyClose {
    const char* placement;
    // Counted from after the first, useless click. 0 means the button works from the start, and
    // the test then leaves out the early click.
    int closableAfterFrames;
};

class ClosingEarly : public LocalAdsTest, public ::testing::WithParamInterface<EarlyClose> {};

TEST_P(ClosingEarly, IsSkippedOnceTheCloseButtonWorks) {
    const EarlyClose& c = GetParam();
    InitializeAndWaitUntilReady();
    local.Show(c.placement);
    Frames(1);
    if (c.closableAfterFrames > 0) {
        ClickClose();
        EXPECT_TRUE(local.showing()) << "closed before it may be";
        // With the frame after Show and the two of the early click, "video" has been up for 123
        // frames, just over 2 s, when the second click begins.
        Frames(c.closableAfterFrames);
    }
    ClickClose();
    EXPECT_FALSE(local.showing());
    // The close takes effect within the click, but its finished report is delivered in the frame
    // after.
    Frames(1);
    EXPECT_EQ(journal.Take(), (Lines{std::string("started ") + c.placement,
                                     std::string("finished ") + c.placement + " Skipped"}));
}

INSTANTIATE_TEST_SUITE_P(Placements, ClosingEarly,
                         ::testing::Values(EarlyClose{"rewardedVideo", 0}, EarlyClose{"video", 2 * 60}),
                         [](const auto& info) { return std::string(info.param.placement); });

// ---- input ----

TEST_F(LocalAdsTest, WhileShowingTheGameSeesNoPointerAndItsButtonsGetNoClicks) {
    GameObject& hud = engine.CreateObject("hud");
    hud.AddComponent<Canvas>();
    GameObject& play = engine.CreateObject("play", &hud);
    // In the middle of the canvas, exactly where the pointer is held below, so a click that got
    // through the overlay would be counted.
    play.transform.localPosition = Vec3(kCanvasWidth / 2, kCanvasHeight / 2);
    int playClicks = 0;
    play.AddComponent<Button>().AddListener([&] { ++playClicks; });

    InitializeAndWaitUntilReady();
    local.Show("rewardedVideo");
    engine.pointer().devicePosition = {kCanvasWidth / 2, kCanvasHeight / 2};
    engine.pointer().deviceHeld = true;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        EXPECT_FALSE(engine.pointer().held);
        EXPECT_FALSE(engine.pointer().pressed);
    }
    // The release matters as much as the press: a button that saw only the release must not count
    // a click either.
    engine.pointer().deviceHeld = false;
    Frames(1);
    EXPECT_EQ(playClicks, 0);

    ClickClose();
    // The pointer still lies where ClickClose left it. Only holding it again shows that the hiding
    // ended with the advertisement.
    engine.pointer().deviceHeld = true;
    Frames(1);
    EXPECT_TRUE(engine.pointer().held);  // the game has its pointer back
}

// The X is drawn small in the card's corner; a thumb that lands beside it still closes the card.
TEST_F(LocalAdsTest, TheCloseButtonTakesAThumbBesideItsX) {
    InitializeAndWaitUntilReady();
    local.Show("rewardedVideo");
    Frames(2);
    journal.Take();
    Click(LocalAds::kCornerCentre + Vec2{48, 0});  // past the touch area: over the card
    EXPECT_TRUE(local.showing());
    // Together the two clicks pin down the touch area. This one is about 57 units from the centre,
    // farther than the 48 of the one that missed, yet it must close the card: the area reaches 40
    // both ways, as a square does and a circle of that reach would not.
    Click(LocalAds::kCornerCentre + Vec2{-40, -40});  // off the X's corner
    Frames(1);
    EXPECT_FALSE(local.showing());
    EXPECT_EQ(journal.Take(), (Lines{"finished rewardedVideo Skipped"}));
}

TEST_F(LocalAdsTest, AnOverlayRemovedByTheGameIsRebuiltAndKeepsCounting) {
    InitializeAndWaitUntilReady();
    local.Show("rewardedVideo");
    Frames(90);
    engine.Destroy(*local.overlay());
    Frames(2);
    ASSERT_NE(local.overlay(), nullptr);
    EXPECT_FALSE(local.overlay()->destroyed());
    // 92 frames are about 1.5 s, which leaves about 3.5 s and so "4". A countdown started afresh
    // with the rebuilt overlay would read "5".
    EXPECT_EQ(local.countdownText()->text, "4");
    ClickClose();  // the rebuilt button still reaches the service
    Frames(1);
    EXPECT_EQ(journal.Take(), (Lines{"started rewardedVideo", "finished rewardedVideo Skipped"}));
}

// ---- shows that fail ----

// The house advertisement shows the game's own dragon, whole: its eye and the spikes along its
// back, not a bare head.
TEST_F(LocalAdsTest, TheCardShowsTheGamesDragon) {
    // Needs an engine of its own, because the picture comes from the game's data folder and the
    // fixture's options do not name one.
    EngineOptions options = WithAds("local");
    options.dataDir = DRAKEFEAST_SOURCE_DATA;
    Engine game(std::move(options));
    game.ads().Initialize("1234567", true);
    for (int i = 0; i < 31; ++i) game.Frame(1.0f / 60);
    game.ads().Show("video");
    for (int i = 0; i < 2; ++i) game.Frame(1.0f / 60);
    // The process id keeps test processes running side by side from overwriting each other's
    // picture.
    const std::string path = testing::TempDir() + "drakefeast-ad-" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(game.backend().Screenshot(game, path));
    Picture shot(path);
    std::remove(path.c_str());
    ASSERT_TRUE(shot.loaded());
    const Vec2 half{LocalAds::kArtSize / 2, LocalAds::kArtSize / 2};
    const Vec2 min = LocalAds::kArtCentre - half, max = LocalAds::kArtCentre + half;
    // Above the food that lies at the dragon's feet.
    const Vec2 clearOfFood{max.x, LocalAds::kArtCentre.y};
    // Canvas y grows upwards, so from the centre's y to max is the upper half of the picture.
    // Nearly pure white counts as eye.
    const int eyeWhite = shot.Count({min.x, clearOfFood.y}, max, [](Rgb c) { return c.r > 245 && c.g > 245 && c.b > 245; });
    // Orange only: (255, 160, 40) counts, while a yellow such as (255, 230, 40) has too much
    // green.
    const int spikes = shot.Count({min.x, clearOfFood.y}, max,
                                  [](Rgb c) { return c.r > 200 && c.g > 120 && c.g < 200 && c.b < 100; });
    EXPECT_GT(eyeWhite, 10);
    EXPECT_GT(spikes, 10);
}

TEST_F(LocalAdsTest, ShowsThatCannotHappenReportAnErrorAndFailed) {
    local.Show("video");  // not initialised
    local.Initialize("1234567", true);
    local.Show("video");  // not ready yet
    Frames(31);
    local.Show("rewardedVideo");
    local.Show("video");  // another one is showing
    Frames(1);
    // Each refused show gives an error and then a Failed result, so a game waiting for a finished
    // report is not left hanging. Reports queue in the order of the calls, which is why the last
    // refusal comes after "started rewardedVideo".
    EXPECT_EQ(journal.Take(), (Lines{"error", "finished video Failed", "error", "finished video Failed",
                                     "ready banner", "ready rewardedVideo", "ready video", "started rewardedVideo",
                                     "error", "finished video Failed"}));
    // Every message has to name the placement that was refused, not the one that is showing.
    for (const std::string& message : journal.errors) EXPECT_NE(message.find("\"video\""), std::string::npos) << message;
    EXPECT_EQ(local.showingPlacement(), "rewardedVideo");  // the one showing goes on
}

// ---- banner ----

TEST_F(LocalAdsTest, BannerIsAStripAtTheChosenEdgeUntilHidden) {
    local.ShowBanner("banner");  // not initialised
    Frames(1);
    EXPECT_FALSE(local.bannerShowing());
    // Unlike a refused Show, a refused banner gives no finished report.
    EXPECT_EQ(journal.Take(), (Lines{"error"}));

    InitializeAndWaitUntilReady();
    local.ShowBanner("banner");
    ASSERT_TRUE(local.bannerShowing());
    GameObject* banner = local.banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->keptAcrossLoads());
    Image* strip = banner->GetComponentInChildren<Image>();
    ASSERT_NE(strip, nullptr);
    Vec2 min, max;
    ASSERT_TRUE(strip->ScreenRect(min, max));
    EXPECT_EQ(min, Vec2(320, 0));
    EXPECT_EQ(max, Vec2(960, 60));
    EXPECT_NE(banner->GetComponentInChildren<Text>()->text.find("Drakefeast"), std::string::npos);

    local.SetBannerPosition(BannerPosition::TopCenter);
    // The same strip pointer is measured again: moving the banner shifts the existing object and
    // does not build a new one.
    ASSERT_TRUE(strip->ScreenRect(min, max));
    EXPECT_EQ(min, Vec2(320, kCanvasHeight - 60));

    local.HideBanner(false);
    EXPECT_FALSE(local.bannerShowing());
    EXPECT_FALSE(banner->activeSelf());
    local.ShowBanner("banner");
    EXPECT_EQ(local.banner(), banner);  // hidden, not rebuilt
    EXPECT_TRUE(banner->activeSelf());

    // True destroys the object instead of only hiding it. After the next frame the banner pointer
    // must not be used, so the check goes by name.
    local.HideBanner(true);
    Frames(1);
    EXPECT_EQ(engine.Find("AdsBanner"), nullptr);
    // Showing, moving and hiding a banner tell the listeners nothing.
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(LocalAdsTest, ABannerRemovedByTheGameComesBack) {
    InitializeAndWaitUntilReady();
    local.ShowBanner("banner");
    engine.Destroy(*local.banner());
    // The service notices the loss and builds a new banner while frames run, so the old pointer is
    // not kept here.
    Frames(2);
    ASSERT_NE(local.banner(), nullptr);
    EXPECT_TRUE(local.banner()->activeInHierarchy());
}

// ---- "none" and unknown kinds ----

struct NoAdsTest : AdsFixture {
    NoAdsTest() : AdsFixture("none") {}
};

TEST_F(NoAdsTest, NeverReadyAndShowFailsCleanly) {
    ads().Initialize("1234567", true);
    // Two seconds, four times what the local service needs to become ready.
    Frames(120);
    EXPECT_FALSE(ads().IsReady("video"));
    ads().Show("video");
    EXPECT_FALSE(ads().takesInput());
    EXPECT_TRUE(journal.lines.empty());
    Frames(1);
    // The same pair of reports, a frame later, as a refused show of the local service, so a game
    // needs no special case for "none".
    EXPECT_EQ(journal.Take(), (Lines{"error", "finished video Failed"}));

    size_t objects = engine.objects().size();
    ads().ShowBanner("banner");
    Frames(1);
    EXPECT_FALSE(ads().bannerShowing());
    // The object count shows that not even a hidden banner object was made.
    EXPECT_EQ(engine.objects().size(), objects);
    EXPECT_TRUE(journal.Take().empty());
}

TEST(AdsServiceKind, AnUnknownKindSaysSoAndGivesNone) {
    Engine engine;
    ::testing::internal::CaptureStderr();
    auto ads = MakeAdsService("fancy", engine);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("\"fancy\""), std::string::npos) << said;
    ads->Initialize("1234567", true);
    // This service was made by hand and is not the engine's own, so the test has to call Update
    // itself.
    for (int i = 0; i < 60; ++i) ads->Update();
    EXPECT_FALSE(ads->IsReady("video"));
    EXPECT_EQ(dynamic_cast<LocalAds*>(ads.get()), nullptr);
}

TEST(AdsServiceKind, ALocalServiceThatGoesBeforeItsEngineTakesItsObjectsAlong) {
    Engine engine;
    auto ads = MakeAdsService("local", engine);
    ads->Initialize("1234567", true);
    // One long frame takes game time past the half second; the Update after it lets the service
    // see that.
    engine.Frame(1);
    ads->Update();
    ads->Show("rewardedVideo");
    ads->ShowBanner("banner");
    ASSERT_NE(engine.Find("AdsOverlay"), nullptr);
    // The overlay and the banner live in the engine and are kept across scene loads, so nothing
    // else would clear them away. The frame that follows lets the engine finish removing them.
    ads.reset();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine.Find("AdsOverlay"), nullptr);
    EXPECT_EQ(engine.Find("AdsBanner"), nullptr);
}

}  // namespace
}  // namespace df

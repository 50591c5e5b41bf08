// What a player sees and does through the window: screenshots of the canvas (headless and in the
// window), the pointer from mouse and finger through the letterbox, sharp text at any window size,
// the pause while the window is in the background, Esc and the quit question. The pause itself is
// tested headless too: a paused frame runs no game time, and a paused run resumes as if it had
// never stopped; so does the game's own pause, under which the interface goes on.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/Dump.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Notices.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/LocalAds.h"
#include "platform/backend/WindowBackend.h"
#include "tests/Picture.h"
#include "tests/TempFolder.h"

namespace df {
namespace {

// The process id keeps test processes that run at the same time from writing over each other's
// pictures. Within one process the same name gives the same path again, so a second shot replaces
// the first, and the caller removes the file when done.
std::string ShotPath(const std::string& name) {
    return testing::TempDir() + "drakefeast-" + name + "-" + std::to_string(getpid()) + ".png";
}

// Points the engine at the data folder of the source tree, named by a macro from the build. The
// tests that draw the demo sprites or play the demo sound need it; those that touch neither use
// plain EngineOptions.
EngineOptions WithData() {
    EngineOptions options;
    options.dataDir = DRAKEFEAST_SOURCE_DATA;
    return options;
}

// In bytes this is 0.2 * 255 = 51, 0.3 * 255 = 76.5 and 0.8 * 255 = 204, the figures
// ExpectDemoScene and the sharp text test compare with. Change it and those numbers must change
// too.
const Color kBackground{0.2f, 0.3f, 0.8f, 1};

GameObject& AddCamera(Engine& engine) {
    GameObject& o = engine.CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.transform.localPosition = {0, 0, -10};
    auto& camera = o.AddComponent<Camera>();
    // The size is half the view's height: 10 units over a canvas 720 pixels high gives 72 pixels
    // per unit. Pixel positions of sprites throughout these tests rest on this figure.
    camera.orthographicSize = 5;  // 72 canvas pixels per unit
    camera.backgroundColor = kBackground;
    return o;
}

// Position and size are in world units, so a size of 3 is drawn 216 canvas pixels across. The
// reference returned belongs to an object the engine owns; it must not be used once that object is
// destroyed or the engine is gone.
SpriteRenderer& AddSprite(Engine& engine, const char* name, const char* path, Vec3 at, float size) {
    GameObject& o = engine.CreateObject(name);
    o.transform.localPosition = at;
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite = Sprite(path);
    s.size = {size, size};
    return s;
}

// Camera; an apple 216 px across centred on canvas (352, 360); a canvas with a white title around
// (640, 620), an orange play button at (900, 200) with a label, a green panel at (150, 650) and
// a ticked toggle at (1150, 650).
void BuildDemoScene(Engine& engine) {
    AddCamera(engine);
    // Worked out: x is 640 - 4 * 72 = 352 and y is the middle of the canvas, 360.
    AddSprite(engine, "apple", "demo/apple.svg", {-4, 0, 0}, 3);

    GameObject& canvas = engine.CreateObject("Canvas");
    // What hangs under the canvas is placed in canvas pixels instead of world units, counted from
    // the bottom-left corner with y going up.
    canvas.AddComponent<Canvas>();
    GameObject& title = engine.CreateObject("Title", &canvas);
    title.transform.localPosition = {640, 620, 0};
    auto& text = title.AddComponent<Text>();
    text.text = "Drakefeast";
    text.fontSize = 64;
    text.size = {600, 100};
    text.color = {1, 1, 1, 1};

    GameObject& play = engine.CreateObject("Play", &canvas);
    play.transform.localPosition = {900, 200, 0};
    auto& image = play.AddComponent<Image>();
    image.sprite = Sprite("demo/button.svg");
    image.size = {300, 110};
    // The button's size is set apart from the image's, and the two are kept equal here so that
    // what is drawn and what can be clicked agree. The label below is a child with no offset of
    // its own, so it sits on the button's centre.
    play.AddComponent<Button>().size = {300, 110};
    GameObject& label = engine.CreateObject("Label", &play);
    auto& caption = label.AddComponent<Text>();
    caption.text = "PLAY";
    caption.fontSize = 40;
    caption.size = {280, 90};
    caption.color = {1, 1, 1, 1};

    GameObject& panel = engine.CreateObject("Panel", &canvas);
    panel.transform.localPosition = {150, 650, 0};
    auto& plain = panel.AddComponent<Image>();
    plain.size = {200, 100};
    plain.color = {0, 1, 0, 1};

    GameObject& option = engine.CreateObject("Sound", &canvas);
    option.transform.localPosition = {1150, 650, 0};
    auto& toggle = option.AddComponent<Toggle>();
    toggle.size = {80, 80};
    toggle.isOn = true;
    toggle.color = {1, 0, 0, 1};
}

// Points and boxes are canvas coordinates with y up, whatever the window's size, which is why the
// letterbox test can use the same checks. An ASSERT that fails here ends this helper and not the
// test that called it.
void ExpectDemoScene(const std::string& path) {
    Picture shot(path);
    ASSERT_TRUE(shot.loaded()) << path << ": " << IMG_GetError();
    EXPECT_FALSE(shot.Flat());
    // A point near the bottom edge, clear of the apple and the widgets, so it shows the camera's
    // bare background. The tolerance of 2 covers the rounding of 76.5.
    Rgb bg = shot.At(640, 20);
    EXPECT_NEAR(bg.r, 51, 2);
    EXPECT_NEAR(bg.g, 77, 2);
    EXPECT_NEAR(bg.b, 204, 2);
    Rgb apple = shot.At(352, 350);
    EXPECT_GT(apple.r, 150) << "the apple is red";
    EXPECT_LT(apple.g, 100);
    // The button spans x from 750 to 1050. At 790 the sample falls on its face, left of the
    // letters, which are looked for from 850 on.
    Rgb button = shot.At(790, 200);
    EXPECT_GT(button.r, 200) << "the button is orange";
    EXPECT_GT(button.g, 90);
    EXPECT_LT(button.b, 100);
    Rgb panel = shot.At(150, 650);
    EXPECT_TRUE(panel.r < 10 && panel.g > 245 && panel.b < 10) << "a plain green panel";
    auto white = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    EXPECT_GT(shot.Count({340, 570}, {940, 670}, white), 400) << "the title's letters";
    EXPECT_GT(shot.Count({850, 170}, {950, 230}, white), 100) << "the button's label";
    auto red = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    // The toggle spans 80 pixels around (1150, 650), so this box of 70 stays inside its edge. Red
    // is the colour the scene gave the toggle, and nothing red is drawn there unless the tick is.
    EXPECT_GT(shot.Count({1115, 615}, {1185, 685}, red), 50) << "the toggle's tick";
}

// Looks only at whether the variable is set. Whether a display really answers shows later, when
// WindowBackend::Create succeeds or fills in its error.
bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

// ---- headless ----

TEST(HeadlessScreenshotTest, ShowsTheCameraSpritesAndWidgets) {
    Engine engine{WithData()};
    BuildDemoScene(engine);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    std::string path = ShotPath("headless");
    ASSERT_TRUE(engine.backend().Screenshot(engine, path));
    ExpectDemoScene(path);
    std::remove(path.c_str());
}

TEST(HeadlessScreenshotTest, AMissingSpriteIsAMagentaBoxReportedOnce) {
    Engine engine{WithData()};
    AddCamera(engine);
    AddSprite(engine, "ghost", "demo/no-such-food.svg", {0, 0, 0}, 2);
    std::string path = ShotPath("missing");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(engine.backend().Screenshot(engine, path));
    // The second shot meets the same missing file again. If the failure were not remembered, its
    // message would now be in the captured output twice.
    ASSERT_TRUE(engine.backend().Screenshot(engine, path));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no-such-food.svg"), std::string::npos) << err;
    // The first and last places of the name are the same when it occurs once. They would also
    // agree if it never occurred, both being npos, so the check above is needed as well.
    EXPECT_EQ(err.find("no-such-food.svg"), err.rfind("no-such-food.svg")) << "once: " << err;
    Picture shot(path);
    ASSERT_TRUE(shot.loaded());
    // The sprite is 2 units wide, 144 pixels around the canvas's centre, so this point lies well
    // inside the box drawn in its place.
    Rgb c = shot.At(640, 360);
    EXPECT_TRUE(c.r == 255 && c.g == 0 && c.b == 255) << c.r << "," << c.g << "," << c.b;
    std::remove(path.c_str());
}

// A file that reads as an SVG of a size but draws nothing (its drawing commented out) is found
// out at its first raster: a magenta box, reported once, never a raster of nothing kept.
TEST(HeadlessScreenshotTest, AnSvgThatCannotBeDrawnIsAMagentaBoxReportedOnce) {
    // Declared before the engine so that it is destroyed after it: the engine reads its assets
    // from this folder for as long as it lives.
    TempFolder data;
    std::filesystem::create_directories(data.path / "assets/demo");
    WriteFile(data / "assets/demo/commented.svg", "<!-- <svg width='40' height='40'></svg> -->\n");
    EngineOptions options;
    options.dataDir = data.path.string();
    Engine engine{options};
    AddCamera(engine);
    AddSprite(engine, "ghost", "demo/commented.svg", {0, 0, 0}, 2);
    std::string path = data / "shot.png";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(engine.backend().Screenshot(engine, path));
    ASSERT_TRUE(engine.backend().Screenshot(engine, path));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("commented.svg: is not a drawable SVG"), std::string::npos) << err;
    EXPECT_EQ(err.find("commented.svg"), err.rfind("commented.svg")) << "once: " << err;
    Picture shot(path);
    ASSERT_TRUE(shot.loaded());
    Rgb c = shot.At(640, 360);
    EXPECT_TRUE(c.r == 255 && c.g == 0 && c.b == 255) << c.r << "," << c.g << "," << c.b;
}

// White text over a pale sky: its shadow is what shows its shape, and only when asked for.
TEST(HeadlessScreenshotTest, ATextShadowDrawsDarkBelowTheLettersOnlyWhenGiven) {
    // Both rounds build the same scene in a fresh engine, and the shadow is the single difference.
    // The round without one shows that the default shadow draws nothing.
    for (bool shadowed : {false, true}) {
        SCOPED_TRACE(shadowed ? "with a shadow" : "without");
        Engine engine{WithData()};
        AddCamera(engine);
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& sky = engine.CreateObject("Sky", &canvas);
        sky.transform.localPosition = {640, 360, 0};
        auto& pale = sky.AddComponent<Image>();
        // White over the whole 1280 by 720 canvas. With white letters on it, any dark pixel
        // counted below must come from the shadow: black at half strength over white gives about
        // 128, well under the limit of 200.
        pale.size = {1280, 720};
        pale.color = {1, 1, 1, 1};
        GameObject& count = engine.CreateObject("Count", &canvas);
        count.transform.localPosition = {640, 360, 0};
        auto& text = count.AddComponent<Text>();
        text.text = "3";
        text.fontSize = 120;
        text.size = {300, 200};
        text.color = {1, 1, 1, 1};
        if (shadowed) text.shadow = {0, 0, 0, 0.5f};
        engine.Frame(1.0f / 60);
        std::string path = ShotPath(shadowed ? "shadow" : "noshadow");
        ASSERT_TRUE(engine.backend().Screenshot(engine, path));
        Picture shot(path);
        ASSERT_TRUE(shot.loaded());
        auto dark = [](Rgb c) { return c.r < 200 && c.g < 200 && c.b < 200; };
        const int shaded = shot.Count({540, 260}, {740, 460}, dark);
        if (shadowed) EXPECT_GT(shaded, 100);
        else EXPECT_EQ(shaded, 0);
        std::remove(path.c_str());
    }
}

// A notice shows over the scene at the top of the canvas, white on a dark panel, for its
// seconds of game time (the dump lists it as long), and is gone after them.
TEST(HeadlessScreenshotTest, ANoticeShowsAtTheTopForItsSecondsThenGoes) {
    Engine engine{WithData()};
    AddCamera(engine);
    const std::string text = "Your progress can't be saved: the disk is full.";
    engine.notices().Show(text);
    // The blue background falls in neither group: its blue of 204 is too low for white and too
    // high for dark. So a frame without a notice must count zero of both.
    auto white = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    auto dark = [](Rgb c) { return c.r < 90 && c.g < 90 && c.b < 90; };
    // The counts go out through references because a gtest ASSERT needs a function that returns
    // void. If a shot fails, the lambda returns early and the counts keep their former values.
    auto shot = [&](const char* name, int& letters, int& panel) {
        const std::string path = ShotPath(name);
        ASSERT_TRUE(engine.backend().Screenshot(engine, path));
        Picture picture(path);
        ASSERT_TRUE(picture.loaded());
        letters = picture.Count({340, 640}, {940, 700}, white);
        panel = picture.Count({340, 640}, {940, 700}, dark);
        std::remove(path.c_str());
    };

    engine.Frame(1.0f / 60);
    EXPECT_EQ(Dump(engine)["notices"], nlohmann::json::array({text}));
    int letters = 0, panel = 0;
    shot("notice", letters, panel);
    EXPECT_GT(letters, 500) << "the notice's letters";
    EXPECT_GT(panel, 10000) << "its panel";

    while (engine.time() < Notices::kSeconds - 1) engine.Frame(1.0f / 60);
    // Show was called before the first frame, so the notice's time runs from the start of the
    // engine's clock. It is looked at a second before kSeconds and again a tenth of a second
    // after, which pins its end without depending on the exact frame.
    EXPECT_EQ(Dump(engine)["notices"].size(), 1u) << "still there before its time";
    while (engine.time() < Notices::kSeconds + 0.1) engine.Frame(1.0f / 60);
    EXPECT_EQ(Dump(engine)["notices"], nlohmann::json::array());
    shot("no-notice", letters, panel);
    EXPECT_EQ(letters, 0);
    EXPECT_EQ(panel, 0);
}

// The local advertisement is a card with the game's own art, the countdown in its top-right
// corner until the close X takes that place, and a bar filling over the show; the banner
// carries the same art.
TEST(HeadlessScreenshotTest, TheLocalAdvertisementIsACardWithArtCountdownCloseAndProgress) {
    Engine engine{WithData()};
    AddCamera(engine);
    // The cast is to a reference, so it throws std::bad_cast if the engine holds some other kind
    // of advertisements; it cannot go on with a null.
    auto& ads = dynamic_cast<LocalAds&>(engine.ads());
    ads.Initialize("1", true);
    // Steps game time by hand in sixtieths until the seconds are covered, rounding up to whole
    // frames. The small extra, such as the 0.1 added to the ready delay, carries the clock clearly
    // past a limit.
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) engine.Frame(1.0f / 60);
    };
    auto near = [](Rgb c, Rgb want) {
        return std::abs(c.r - want.r) < 16 && std::abs(c.g - want.g) < 16 && std::abs(c.b - want.b) < 16;
    };
    // The cast cuts the fraction off, so 0.16 * 255 = 40.8 becomes 40 where a rounding renderer
    // would draw 41. The tolerance of near absorbs that.
    auto toRgb = [](Color c) {
        return Rgb{static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255)};
    };
    const Rgb card{41, 26, 82}, gold{255, 199, 51};
    auto white = [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; };
    auto dark = [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; };
    const Vec2 corner = LocalAds::kCornerCentre, half{LocalAds::kCloseSize / 2, LocalAds::kCloseSize / 2};
    const float cornerArea = LocalAds::kCloseSize * LocalAds::kCloseSize;
    // Takes the picture, hands it to the check and removes the file. The check runs while the
    // picture is open, and everything it captures by reference lives in the test around it.
    auto shoot = [&](const char* name, const std::function<void(const Picture&)>& check) {
        const std::string path = ShotPath(name);
        ASSERT_TRUE(engine.backend().Screenshot(engine, path));
        Picture shot(path);
        ASSERT_TRUE(shot.loaded());
        check(shot);
        std::remove(path.c_str());
    };
    // Where the bar is gold and where its track still shows, at a share of the show.
    auto expectBar = [&](const Picture& shot, float done) {
        // The samples keep away from the moving edge. At a share of 0.2 they fall at 0.16 of the
        // width, which must be gold, and at 0.2 + 0.8 * 0.5 = 0.6, which must not. A show that is
        // some frames ahead or behind still passes.
        const float left = LocalAds::kBarCentre.x - LocalAds::kBarSize.x / 2, y = LocalAds::kBarCentre.y;
        EXPECT_TRUE(near(shot.At(left + LocalAds::kBarSize.x * done * 0.8f, y), gold)) << "filled up to " << done;
        EXPECT_FALSE(near(shot.At(left + LocalAds::kBarSize.x * (done + (1 - done) * 0.5f), y), gold))
            << "empty beyond " << done;
    };

    run(LocalAds::kReadyDelay + 0.1);
    ads.Show("video");
    run(1);
    shoot("ad-interstitial", [&](const Picture& shot) {
        EXPECT_TRUE(near(shot.At(LocalAds::kCardCentre.x, LocalAds::kCardCentre.y - 120), card)) << "the card";
        const Vec2 art = LocalAds::kArtCentre, artHalf{LocalAds::kArtSize / 4, LocalAds::kArtSize / 4};
        // The box is half the art's width and height, so a quarter of its area. Asking for an
        // eighth of the area therefore asks that half the box be neither card nor dark pixels.
        const int drawn = shot.Count(art - artHalf, art + artHalf, [&](Rgb c) { return !near(c, card) && !dark(c); });
        EXPECT_GT(drawn, LocalAds::kArtSize * LocalAds::kArtSize / 8) << "the dragon's art";
        const int digits = shot.Count(corner - half, corner + half, white);
        EXPECT_GT(digits, 30) << "the countdown in the corner";
        // Digits cover a small part of the corner and the close button most of it. The limits of a
        // third here and 0.6 in the later shot leave a gap between, so one cannot be taken for the
        // other.
        EXPECT_LT(digits, cornerArea / 3) << "no close button yet";
        expectBar(shot, 0.2f);
    });
    // Comes on top of the second already run since Show, so the moment at which the video may be
    // closed has passed by a second.
    run(LocalAds::kVideoClosableAfter);
    shoot("ad-closable", [&](const Picture& shot) {
        EXPECT_GT(shot.Count(corner - half, corner + half, white), cornerArea * 0.6f) << "the close button";
        EXPECT_GT(shot.Count(corner - half * 0.5f, corner + half * 0.5f, dark), 20) << "its X";
    });
    Vec2 at;
    // The point is given back through the second argument. Comparing it with the corner ties the
    // place where automated clicks land to the place where the screenshots found the X.
    ASSERT_TRUE(engine.ui().ClickPointOf(ads.closeButton()->gameObject(), at));
    EXPECT_EQ(at, corner) << "the bot clicks where the X is drawn";

    // Leaves time for the first show to run out and for the next advertisement to become ready
    // before the rewarded one is asked for.
    run(LocalAds::kShowSeconds + LocalAds::kReadyDelay);
    ads.Show("rewardedVideo");
    run(LocalAds::kShowSeconds / 2);
    shoot("ad-rewarded", [&](const Picture& shot) { expectBar(shot, 0.5f); });

    ads.ShowBanner("banner");
    // The rewarded show was half way when the banner was asked for. This brings it to one and a
    // half times its length, so the card no longer covers the scene when the banner is looked at.
    run(LocalAds::kShowSeconds);
    shoot("ad-banner", [&](const Picture& shot) {
        const Rgb strip = toRgb(Color{0.16f, 0.10f, 0.32f, 1});
        // The banner is centred across the canvas, which gives its left edge. The box counted next
        // is 40 by 40 pixels close to that edge, at the bottom of the canvas, and pixels that are
        // neither strip nor background count as art.
        const float left = (kCanvasWidth - LocalAds::kBannerSize.x) / 2;
        const int art = shot.Count({left + 10, 10}, {left + 50, 50}, [&](Rgb c) { return !near(c, strip) && !near(c, toRgb(kBackground)); });
        EXPECT_GT(art, 300) << "the dragon at the banner's left";
    });
}

// Both sprites have the same size and place, so whichever is painted last hides the other and one
// sample at the centre tells the order. The camera stands at z -10 and looks towards larger z: a
// sprite at z 5 is 15 units away, one at 0 is 10.
TEST(HeadlessScreenshotTest, SpritesPaintInSortingOrderThenFarthestFirst) {
    struct Case {
        int appleOrder;
        float appleZ;
        int skyOrder;
        float skyZ;
        float appleAlpha;
        bool appleShows;
    };
    // The apple is created before the sky in every round, so a tie in order and depth goes to the
    // sky. The fifth row sets the two rules against each other: the apple is nearer, at -5 against
    // 5, yet its lower sorting order puts it behind.
    const Case cases[] = {
        {0, 0, 0, 0, 1, false},    // same order and depth: the later one (sky) is on top
        {1, 0, 0, 0, 1, true},     // higher sorting order on top
        {0, 0, 0, 5, 1, true},     // the sky is farther away
        {0, 5, 0, 0, 1, false},    // the apple is farther away
        {-1, -5, 0, 5, 1, false},  // sorting order before depth
        {1, 0, 0, 0, 0, false},    // on top but fully transparent
    };
    for (const Case& c : cases) {
        Engine engine{WithData()};
        AddCamera(engine);
        auto& apple = AddSprite(engine, "apple", "demo/apple.svg", {0, 0, c.appleZ}, 3);
        apple.sortingOrder = c.appleOrder;
        apple.color.a = c.appleAlpha;
        AddSprite(engine, "sky", "demo/sky.svg", {0, 0, c.skyZ}, 3).sortingOrder = c.skyOrder;
        std::string path = ShotPath("order");
        ASSERT_TRUE(engine.backend().Screenshot(engine, path));
        Picture shot(path);
        ASSERT_TRUE(shot.loaded());
        Rgb centre = shot.At(640, 350);
        // Red high and blue low means the apple. The sky's picture fails this test, so one flag is
        // enough to say which sprite is on top.
        bool red = centre.r > 150 && centre.b < 100;
        EXPECT_EQ(red, c.appleShows) << "apple order " << c.appleOrder << " z " << c.appleZ << " alpha "
                                     << c.appleAlpha << ", sky order " << c.skyOrder << " z " << c.skyZ;
        std::remove(path.c_str());
    }
}

TEST(HeadlessScreenshotTest, SpritesTurnAndMirror) {
    // The leaf sits at the apple's upper right; canvas pixels from the sprite's centre.
    struct Case {
        bool flipX;
        float scaleX, degrees;
        Vec2 leaf;
    };
    // The places follow from the first row. A mirror negates x, a half turn negates both, and a
    // quarter turn takes (x, y) to (-y, x), so (44, 74) becomes (-74, 44). Flip and negative scale
    // each mirror once, hence together they cancel.
    const Case cases[] = {
        {false, 1, 0, {44, 74}},
        {true, 1, 0, {-44, 74}},
        {false, -1, 0, {-44, 74}},
        {true, -1, 0, {44, 74}},    // mirrored twice
        {false, 1, 180, {-44, -74}},
        {false, 1, 90, {-74, 44}},  // a quarter turn counter-clockwise
    };
    for (const Case& c : cases) {
        Engine engine{WithData()};
        AddCamera(engine);
        auto& apple = AddSprite(engine, "apple", "demo/apple.svg", {0, 0, 0}, 3);
        apple.flipX = c.flipX;
        apple.transform().localScale = {c.scaleX, 1, 1};
        apple.transform().localRotation = c.degrees;
        std::string path = ShotPath("turn");
        ASSERT_TRUE(engine.backend().Screenshot(engine, path));
        Picture shot(path);
        ASSERT_TRUE(shot.loaded());
        // The offsets are measured from (640, 360), where the sprite at the world's origin lands.
        // They stay within its half width of 108 pixels, and the green asked for is the leaf's,
        // not the apple's red.
        Rgb leaf = shot.At(640 + c.leaf.x, 360 + c.leaf.y);
        EXPECT_TRUE(leaf.g > 120 && leaf.r < 150 && leaf.b < 100)
            << "flipX " << c.flipX << " scale " << c.scaleX << " turned " << c.degrees << ": " << leaf.r << ","
            << leaf.g << "," << leaf.b;
        std::remove(path.c_str());
    }
}

#if defined(__has_feature)
// The feature test needs a macro of its own: written straight into a larger condition, it would be
// a syntax error for a compiler that does not know __has_feature. Those compilers get 0 here and
// are covered by __SANITIZE_ADDRESS__ in the test.
#define DRAKEFEAST_CLANG_ASAN __has_feature(address_sanitizer)
#else
#define DRAKEFEAST_CLANG_ASAN 0
#endif

// A sprite a hundred screens wide costs what the screen does: only the part on the canvas is
// scaled and drawn. Without that the software renderer wants a scaled copy of all of it (GBs),
// which the address space below refuses, and nothing is drawn.
TEST(HeadlessScreenshotTest, ASpriteManyScreensWideIsDrawnWithinTheScreensCost) {
#if defined(__SANITIZE_ADDRESS__) || DRAKEFEAST_CLANG_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit this test sets";
#else
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    long pages = 0;
    // The first figure in statm is the size of the process's address space in pages. With pages of
    // 4096 bytes, 50000 pages are about 205 MB, and the limit becomes that plus 1 GiB: what is
    // already mapped stays allowed and new memory is scarce.
    std::ifstream("/proc/self/statm") >> pages;
    ASSERT_GT(pages, 0);
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{1} << 30);
    rlimit limited = before;
    // Just the soft limit is lowered, and never above the hard one, which setrlimit would refuse.
    // As the hard limit is left alone, an ordinary process can raise the soft one back afterwards.
    limited.rlim_cur = std::min(room, before.rlim_max);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    // Lives outside the block so that the outcome can be checked after the engine is gone and the
    // limit is lifted.
    bool shot = false;
    std::string path = ShotPath("huge");
    {
        Engine engine{WithData()};
        AddCamera(engine);
        for (float mirror : {1.0f, -1.0f}) {
            auto& apple = AddSprite(engine, "apple", "demo/apple.svg", {0.3f, -0.4f, 0}, 3);
            // 3 units * 72 * 100 is 21600 pixels each way. A full copy at 4 bytes a pixel would
            // take about 1.87 GB, more than the 1 GiB of room. The negative scale repeats the test
            // mirrored, where the visible part has to be cut from the other side of the picture.
            apple.transform().localScale = {100 * mirror, 100, 1};  // about 21600 canvas pixels across
            shot = engine.backend().Screenshot(engine, path);
            engine.Destroy(apple.gameObject());
            engine.Frame(1.0f / 60);
            // Leaves the loop instead of asserting, so that the limit is put back before the
            // failure is reported.
            if (!shot) break;
            Picture picture(path);
            ASSERT_TRUE(picture.loaded());
            const Rgb inside = picture.At(640, 360);
            EXPECT_TRUE(inside.r > 150 && inside.g < 100) << "mirror " << mirror << ": the apple's red fills the screen, got "
                                                           << inside.r << "," << inside.g << "," << inside.b;
        }
    }
    setrlimit(RLIMIT_AS, &before);
    EXPECT_TRUE(shot);
    std::remove(path.c_str());
#endif
}

// ---- window ----

TEST(WindowTest, OpensDrawsTheSceneAndTakesAScreenshot) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
    Engine engine{WithData()};
    std::string error;
    auto window = WindowBackend::Create(engine, error);
    ASSERT_TRUE(window) << error;
    EXPECT_TRUE(window->windowed());
    // The engine owns the window from here and the local pointer is empty, so the rest of the test
    // goes through engine.backend().
    engine.SetBackend(std::move(window));
    BuildDemoScene(engine);
    // Run takes its frames through the backend, which polls events and sets the pace. Frame, used
    // in the headless tests, steps the game directly by the time it is given.
    engine.Run(5);
    std::string path = ShotPath("window");
    ASSERT_TRUE(engine.backend().Screenshot(engine, path));
    ExpectDemoScene(path);
    std::remove(path.c_str());
}

// The window is never handed to the engine. The test calls BeginFrame itself, so it decides which
// events fall into which frame and reads the raw device state right after.
TEST(WindowTest, MouseAndFirstFingerBecomeTheDevicePointer) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
    Engine engine{EngineOptions{}};
    std::string error;
    auto window = WindowBackend::Create(engine, error);
    ASSERT_TRUE(window) << error;
    Pointer& pointer = engine.pointer();
    // Opening a window queues events of its own. They are used up first, so that what follows
    // depends on the events pushed here alone.
    for (int i = 0; i < 3; ++i) window->BeginFrame(engine, pointer);  // whatever the server sent
    // SDL_PushEvent copies the event and returns 1 when it was queued, 0 when a filter dropped it
    // and a negative number on an error, so anything but 1 is a failure.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    // The last argument is the mouse's id. SDL gives mouse events it makes up from touches the id
    // SDL_TOUCH_MOUSEID; taking those too would count one touch twice.
    auto mouse = [](Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    // Finger positions are shares of the window from its top-left corner, not pixels. On 1280 by
    // 720, (0.5, 0.25) is x 640 and 180 from the top, so 540 from the bottom.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };

    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    float dt = window->BeginFrame(engine, pointer);
    EXPECT_GE(dt, 0);
    EXPECT_LE(dt, 0.1f);
    EXPECT_TRUE(pointer.deviceHeld);
    EXPECT_EQ(pointer.devicePosition, (Vec2{100, 620})) << "y goes up from the bottom";
    push(mouse(SDL_MOUSEBUTTONUP, 300, 700));
    window->BeginFrame(engine, pointer);
    EXPECT_FALSE(pointer.deviceHeld);
    EXPECT_EQ(pointer.devicePosition, (Vec2{300, 20}));

    push(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));  // made from a touch: ignored
    window->BeginFrame(engine, pointer);
    EXPECT_FALSE(pointer.deviceHeld);

    push(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    push(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));  // a second finger does not count
    window->BeginFrame(engine, pointer);
    EXPECT_TRUE(pointer.deviceHeld);
    EXPECT_EQ(pointer.devicePosition, (Vec2{640, 540}));
    // Finger 7 holds the pointer, so lifting finger 8 must not end the press. The motion then
    // moves it to 0.25 * 1280 = 320 and 720 - 0.5 * 720 = 360.
    push(finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    push(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
    window->BeginFrame(engine, pointer);
    EXPECT_TRUE(pointer.deviceHeld);
    EXPECT_EQ(pointer.devicePosition, (Vec2{320, 360}));
    push(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    window->BeginFrame(engine, pointer);
    EXPECT_FALSE(pointer.deviceHeld);

    // A tap quicker than a frame: pressed for one frame, lifted at the next.
    for (bool touch : {false, true}) {
        if (touch) {
            push(finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
            push(finger(SDL_FINGERUP, 9, 0.5f, 0.5f));
        } else {
            push(mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
            push(mouse(SDL_MOUSEBUTTONUP, 640, 360));
        }
        // Press and release are both in the queue before this frame. The release has to be kept
        // back for the next one: if both were applied at once the button would end up not held,
        // and the game would never see the tap.
        window->BeginFrame(engine, pointer);
        EXPECT_TRUE(pointer.deviceHeld) << (touch ? "a finger's tap" : "a click") << " is seen";
        EXPECT_EQ(pointer.devicePosition, (Vec2{640, 360}));
        window->BeginFrame(engine, pointer);
        EXPECT_FALSE(pointer.deviceHeld) << (touch ? "a finger's tap" : "a click") << " ends";
    }

    // A lift and the next press quicker than a frame: lifted for one frame, pressed at the next.
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "a finger" : "the mouse");
        push(touch ? finger(SDL_FINGERDOWN, 10, 0.5f, 0.5f) : mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
        window->BeginFrame(engine, pointer);
        ASSERT_TRUE(pointer.deviceHeld);
        // The lift and the new press are at different places, and each frame must report its own:
        // 320 with the lift, 960 with the press. A game that saw the lift at 960 would take it as
        // a release on the wrong widget. The new touch has another id, so a finger that follows a
        // lifted one counts as first again.
        push(touch ? finger(SDL_FINGERUP, 10, 0.25f, 0.5f) : mouse(SDL_MOUSEBUTTONUP, 320, 360));
        push(touch ? finger(SDL_FINGERDOWN, 11, 0.75f, 0.5f) : mouse(SDL_MOUSEBUTTONDOWN, 960, 360));
        window->BeginFrame(engine, pointer);
        EXPECT_FALSE(pointer.deviceHeld) << "the lift is seen";
        EXPECT_EQ(pointer.devicePosition, (Vec2{320, 360}));
        window->BeginFrame(engine, pointer);
        EXPECT_TRUE(pointer.deviceHeld) << "then the press";
        EXPECT_EQ(pointer.devicePosition, (Vec2{960, 360}));
        push(touch ? finger(SDL_FINGERUP, 11, 0.75f, 0.5f) : mouse(SDL_MOUSEBUTTONUP, 960, 360));
        window->BeginFrame(engine, pointer);
        EXPECT_FALSE(pointer.deviceHeld);
    }

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // Pushing the event changes nothing yet; the request is noticed when BeginFrame reads the
    // queue.
    EXPECT_FALSE(window->closeRequested());
    window->BeginFrame(engine, pointer);
    EXPECT_TRUE(window->closeRequested());
}

// ---- the pause ----

// Stands for everything that runs on game time: steps, a routine, a body, a delayed removal and a
// sound.
class PauseProbe : public Behaviour {
public:
    int updates = 0, fixedUpdates = 0;
    // Stays -1 until the routine has ended, so "not yet" can be told from any real time on the
    // engine's clock.
    double routineEndedAt = -1;
    void Start() override { StartRoutine(Later()); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    // A coroutine: it hands control back at the wait and is taken up again after one second of
    // game time. The time noted then shows whether a pause was counted as part of the wait.
    Routine Later() {
        co_await Wait(1.0f);
        routineEndedAt = engine().time();
    }
};

// A small world that can be built twice and compared. The engine owns the object, the body and the
// voice that the other members refer to, so those must not outlive it.
struct PauseWorld {
    Engine engine{WithData()};
    PauseProbe* probe = nullptr;
    Rigidbody2D* body = nullptr;
    Audio::Voice voice = -1;

    PauseWorld() {
        probe = &engine.CreateObject("probe").AddComponent<PauseProbe>();
        body = &engine.CreateObject("ball").AddComponent<Rigidbody2D>();
        // Asks for removal after 1.2 seconds of game time. It falls, like the wait of 1 second and
        // the sound of 0.4, inside the 90 frames, or 1.5 seconds, that the tests run.
        engine.Destroy(engine.CreateObject("doomed"), 1.2f);
        voice = engine.audio().OpenVoice();
        engine.audio().Play(voice, AudioClip("demo/tone.wav"), 1, false, "probe");  // 0.4 s long
    }
    // Goes through Run, which respects the pause; Frame would step the game regardless.
    void Frames(int n) { engine.Run(n); }

    struct State {
        double time;
        uint64_t frames;
        int updates, fixedUpdates;
        double routineEndedAt;
        float height;
        bool doomedThere, sounding;
        // Compares exactly, floating-point members included. That is deliberate in its effect: a
        // resumed run has to reach the very same numbers, so a single step gained or lost shows
        // up.
        bool operator==(const State&) const = default;
    };
    State Now() {
        return {engine.time(), engine.frameCount(), probe->updates, probe->fixedUpdates, probe->routineEndedAt,
                body->transform().position().y, engine.Find("doomed") != nullptr, engine.audio().IsPlaying(voice)};
    }
};

// Lets gtest print the values of both states when a comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const PauseWorld::State& s) {
    return out << "{time " << s.time << ", frames " << s.frames << ", updates " << s.updates << ", fixed "
               << s.fixedUpdates << ", routine ended " << s.routineEndedAt << ", height " << s.height << ", doomed "
               << s.doomedThere << ", sounding " << s.sounding << "}";
}

// Both worlds run 90 game frames, one in a single stretch and one as 12 + 78 with a pause between.
// The pause falls at 0.2 seconds, while the sound of 0.4 is still playing and the wait and the
// removal are pending.
TEST(PauseTest, APausedRunResumesAsIfItHadNeverStopped) {
    PauseWorld straight, paused;
    straight.Frames(90);

    paused.Frames(12);
    const PauseWorld::State before = paused.Now();
    ASSERT_TRUE(before.sounding);
    paused.engine.SetPaused(true);
    paused.Frames(120);  // two seconds of frames: longer than the sound, the wait and the removal
    EXPECT_EQ(paused.Now(), before) << "nothing runs while paused";
    paused.engine.SetPaused(false);
    paused.Frames(78);
    EXPECT_EQ(paused.Now(), straight.Now());
    // Guards the comparison above: two runs in which the routine never ended and nothing was
    // removed would be equal as well.
    EXPECT_GT(straight.probe->routineEndedAt, 0);
    EXPECT_FALSE(straight.Now().doomedThere);
}

// The pause acts on Run, not on Frame. Whoever calls Frame has already decided that time passes,
// so 30 calls give 30 frames and 30 updates.
TEST(PauseTest, FramesDrivenByHandRunEvenWhilePaused) {
    PauseWorld world;
    world.engine.SetPaused(true);
    for (int i = 0; i < 30; ++i) world.engine.Frame(1.0f / 60);  // as a script in a window left behind
    EXPECT_EQ(world.engine.frameCount(), 30u);
    EXPECT_EQ(world.probe->updates, 30);
}

// The game's own pause (a level's panel) holds game time alone: frames still run, widgets still
// click and a new object still starts, and once it ends the game goes on as if it had never
// stopped. A scene load ends it.
TEST(PauseTest, TheGamesPauseHoldsGameTimeWhileTheInterfaceGoesOn) {
    PauseWorld straight, paused;
    straight.Frames(90);

    Engine& engine = paused.engine;
    // These extra objects exist in the paused world alone. The comparison still holds, as State
    // records nothing about them.
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& o = engine.CreateObject("Resume", &canvas);
    o.transform.localPosition = {640, 360, 0};
    auto& button = o.AddComponent<Button>();
    button.size = {200, 100};
    button.AddListener([&engine] { engine.SetGamePaused(false); });
    paused.Frames(12);
    const PauseWorld::State before = paused.Now();
    engine.SetGamePaused(true);
    paused.Frames(120);
    PauseWorld::State held = paused.Now();
    EXPECT_EQ(held.frames, before.frames + 120) << "the frames run";
    // The frame count is the one value that should differ. It was checked on its own just above,
    // so it is levelled here and the rest can be compared in one go.
    held.frames = before.frames;
    EXPECT_EQ(held, before) << "game time stands still";
    // Created during the pause, this probe still gets its Start, which the waiting routine proves,
    // but no Update, since that belongs to game time.
    auto& late = engine.CreateObject("late").AddComponent<PauseProbe>();
    paused.Frames(1);
    EXPECT_EQ(engine.RoutineCount(&late.gameObject()), 1u) << "started, its routine waiting";
    EXPECT_EQ(late.updates, 0);

    // A click takes two frames, one held and one released. The listener runs at the release, so
    // the pause must still be on after the first.
    engine.pointer().devicePosition = {640, 360};
    engine.pointer().deviceHeld = true;
    paused.Frames(1);
    EXPECT_TRUE(engine.gamePaused());
    engine.pointer().deviceHeld = false;
    paused.Frames(1);  // the click resumes: this frame is the game's again
    EXPECT_FALSE(engine.gamePaused());
    paused.Frames(77);
    PauseWorld::State resumed = paused.Now();
    // The pause covered 120 frames, one for the late probe and one for the press: 122. Game frames
    // are 12 before, the one of the release and 77 after, 90 in all, the same as the straight run.
    resumed.frames -= 122;  // the paused ones
    EXPECT_EQ(resumed, straight.Now());

    engine.SetGamePaused(true);
    ASSERT_TRUE(engine.LoadScene(0));
    paused.Frames(1);
    EXPECT_FALSE(engine.gamePaused()) << "a pause belongs to its scene";
}

// deviceHeld is what the hardware says and held is what the game is told. While paused the first
// must not reach the second, and the click made meanwhile must not be delivered late once the
// pause ends.
TEST(PauseTest, TheGameGetsNoInputWhilePaused) {
    Engine engine{EngineOptions{}};
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& o = engine.CreateObject("Button", &canvas);
    o.transform.localPosition = {640, 360, 0};
    auto& button = o.AddComponent<Button>();
    button.size = {200, 100};
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    Pointer& pointer = engine.pointer();
    auto frame = [&](bool held) {
        pointer.deviceHeld = held;
        pointer.devicePosition = {640, 360};
        engine.Run(1);
    };
    // A frame with the button up comes first, so the later press is seen as a change.
    frame(false);

    engine.SetPaused(true);
    frame(true);
    EXPECT_FALSE(pointer.held);
    frame(false);
    engine.SetPaused(false);
    frame(false);
    EXPECT_EQ(clicks, 0) << "a click made while paused";
    // The same click with the pause over. It shows that the count of zero above came from the
    // pause and not from a button that could not be hit.
    frame(true);
    EXPECT_TRUE(pointer.pressed);
    frame(false);
    EXPECT_EQ(clicks, 1);
}

// ---- the window: pause, Esc, letterbox, sharp text, icon ----

SDL_Window* TheWindow() {
    // SDL numbers windows from 1 upwards, and a process that has opened several before may be far
    // along, hence the search for the first id still in use. It relies on one window being open at
    // a time and gives null if there is none.
    for (Uint32 id = 1; id < 100000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// Window events a test pushes carry this; the X server's own are dropped (below).
constexpr Sint32 kPushedByTheTest = 0x7e57;

// Tests running at the same time share one display, and their windows take the focus from each
// other: what the X server says about focus, visibility and the mouse does not reach these tests.
int OnlyWhatTheTestSays(void*, SDL_Event* e) {
    // SDL drops an event when the filter returns 0 and keeps it on 1. The filter sees pushed
    // events too: a window event of a kind listed below that lacked the mark would be dropped and
    // make Push fail. Other kinds, such as size changes, use data1 for their own numbers and pass
    // untouched.
    if (e->type == SDL_MOUSEMOTION) return 0;
    if (e->type != SDL_WINDOWEVENT) return 1;
    switch (e->window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_TAKE_FOCUS:
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        return e->window.data1 == kPushedByTheTest;
    default:
        return 1;
    }
}

void WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(TheWindow());
    e.window.data1 = kPushedByTheTest;
    Push(e);
}
void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    Push(e);
}
// A mouse button at a point of the window, in its own pixels (origin top-left).
void MouseAt(bool down, float x, float y) {
    // Events hold whole pixels, so the point is rounded to the nearest. In a window smaller than
    // the canvas that can shift the canvas point by about a pixel, which the letterbox test allows
    // for.
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(TheWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(std::lround(x));
    e.button.y = static_cast<int>(std::lround(y));
    Push(e);
}
// The same at a canvas point, the window being the canvas's size.
void MouseOnCanvas(bool down, Vec2 at) { MouseAt(down, at.x, kCanvasHeight - at.y); }


// An engine showing the demo scene in a real window, its frames as fast as they can go.
class OpenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
        // Must be set before the window is created, because SDL reads the hint when it makes the
        // renderer. Without it each frame could wait for the screen.
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        std::string error;
        auto made = WindowBackend::Create(engine, error);
        ASSERT_TRUE(made) << error;
        // A plain pointer kept before ownership moves to the engine. It is valid as long as the
        // engine keeps this backend, and it stays null when the test is skipped or the window
        // could not be made.
        window = made.get();
        engine.SetBackend(std::move(made));
        SDL_SetEventFilter(OnlyWhatTheTestSays, nullptr);
        BuildDemoScene(engine);
        Settle();
    }

    // Lets the window's own events (shown, exposed, focus, resized) go by.
    void Settle() {
        // The X server answers in its own time, so the queue is read several times with short
        // waits between. The frame at the end lets the game take in what arrived before a test
        // looks at it.
        for (int i = 0; i < 5; ++i) {
            SDL_Delay(10);
            Pump();
        }
        engine.Frame(1.0f / 60);
    }
    // Reads events and updates the device pointer without running a step of the game. The value
    // returned is the time the next step would get.
    float Pump() { return window->BeginFrame(engine, engine.pointer()); }
    void Frames(int n) { engine.Run(n); }

    std::string Shot(const std::string& name) {
        std::string path = ShotPath(name);
        EXPECT_TRUE(window->Screenshot(engine, path));
        // Remembered so that TearDown can delete the pictures even when an assertion has ended the
        // test early.
        shots_.push_back(path);
        return path;
    }
    void TearDown() override {
        // The filter belongs to the whole process, not to this window, and would otherwise go on
        // dropping events in tests that run later.
        SDL_SetEventFilter(nullptr, nullptr);
        for (auto& path : shots_) std::remove(path.c_str());
    }

    Engine engine{WithData()};
    WindowBackend* window = nullptr;

private:
    std::vector<std::string> shots_;
};

using WindowPauseTest = OpenWindow;

TEST_F(WindowPauseTest, TheGamePausesWhileTheWindowIsInTheBackground) {
    struct Step {
        Uint8 event;
        bool paused;
    };
    // In the last case the window is restored while the focus is still elsewhere, so the game
    // stays paused until the focus returns too. A single flag, cleared by whichever event came
    // last, would resume one step early.
    const std::vector<std::vector<Step>> cases = {
        {{SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, false}},
        {{SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_RESTORED, false}},
        {{SDL_WINDOWEVENT_HIDDEN, true}, {SDL_WINDOWEVENT_SHOWN, false}},
        // Back only when every reason is gone.
        {{SDL_WINDOWEVENT_MINIMIZED, true},
         {SDL_WINDOWEVENT_FOCUS_LOST, true},
         {SDL_WINDOWEVENT_RESTORED, true},
         {SDL_WINDOWEVENT_FOCUS_GAINED, false}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        for (const Step& step : cases[c]) {
            WindowEvent(step.event);
            const double time = engine.time();
            const uint64_t frames = engine.frameCount();
            // The event takes effect here, when the queue is read. The time and frame count were
            // noted before, so this call is covered by the check that nothing moved.
            const float dt = Pump();
            ASSERT_EQ(engine.paused(), step.paused) << "case " << c << ", window event " << int(step.event);
            Frames(2);
            if (step.paused) {
                EXPECT_EQ(engine.time(), time) << "case " << c;
                EXPECT_EQ(engine.frameCount(), frames) << "case " << c;
            } else {
                // The first step after coming back is one ordinary frame. If it measured the real
                // time since the last frame, the game would jump ahead by however long the player
                // was gone.
                EXPECT_FLOAT_EQ(dt, 1.0f / 60) << "case " << c << ": the time away is not game time";
                EXPECT_GT(engine.time(), time) << "case " << c;
            }
        }
    }
}

// The page's notice over a phone held upright: paused till it is gone, whatever the window says
// meanwhile; the time under it is not game time.
TEST_F(WindowPauseTest, TheGamePausesWhileThePageCoversIt) {
    struct Away : Behaviour {
        int heard = 0;
        // Counts how often the engine announces that the player has gone. The tests need one
        // announcement for a cover put up and none for its removal.
        void Awake() override { engine().playerAway.Subscribe(this, &Away::Heard); }
        bool Heard() {
            ++heard;
            return true;
        }
    };
    auto& away = engine.CreateObject("Away").AddComponent<Away>();
    window->SetCovered(engine, true);
    // Heard within SetCovered itself, before any event is read. The pause comes with the Pump
    // below, so the game still gets its chance to act on the news.
    EXPECT_EQ(away.heard, 1) << "the game hears the player is away before the pause";
    const double time = engine.time();
    Pump();
    ASSERT_TRUE(engine.paused());
    Frames(2);
    EXPECT_EQ(engine.time(), time);
    // Losing and regaining the focus under the cover clears that reason alone. The cover is a
    // reason of its own and keeps the pause.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    EXPECT_TRUE(engine.paused()) << "still covered";
    window->SetCovered(engine, false);
    const float dt = Pump();
    EXPECT_FALSE(engine.paused());
    EXPECT_EQ(away.heard, 1) << "nothing to hear when the cover goes";
    EXPECT_FLOAT_EQ(dt, 1.0f / 60);
    Frames(2);
    EXPECT_GT(engine.time(), time);
}

// The window works out its own reasons to pause in every frame. With none of them present it must
// still leave alone a pause that somebody else has set.
TEST_F(WindowPauseTest, APauseSetByHandOutlastsTheWindowsFrames) {
    engine.SetPaused(true);
    const double time = engine.time();
    Frames(3);
    EXPECT_TRUE(engine.paused());
    EXPECT_EQ(engine.time(), time);
}

std::string Shown(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// What the question looks like: the game's panel (cream, a light line inside its brown rim) with
// the game's orange buttons, the game dimmed behind.
void ExpectQuestionDrawn(const std::string& path) {
    Picture shot(path);
    ASSERT_TRUE(shot.loaded());
    auto near = [](Rgb c, Rgb want) {
        return std::abs(c.r - want.r) < 25 && std::abs(c.g - want.g) < 25 && std::abs(c.b - want.b) < 25;
    };
    Rgb face = shot.At(640, 470), rim = shot.At(352, 360), line = shot.At(376, 360);
    EXPECT_TRUE(face.r > 230 && face.g > 200 && face.b > 150) << "the panel is cream: " << Shown(face);
    EXPECT_TRUE(near(rim, {138, 90, 43})) << "the panel's brown rim: " << Shown(rim);
    EXPECT_TRUE(near(line, {224, 184, 119})) << "the panel's line inside its rim: " << Shown(line);
    auto orange = [](Rgb c) { return c.r > 230 && c.g > 120 && c.g < 190 && c.b < 80; };
    auto edge = [](Rgb c) { return c.r > 140 && c.r < 200 && c.g > 50 && c.g < 100 && c.b < 30; };
    // The same centres as kYes and kNo further down, so what is drawn and what is clicked are
    // tested at one place. The sample 80 pixels left of the centre misses the letters, and the
    // strip from 40 to 28 pixels below it holds the darker edge.
    for (Vec2 button : {Vec2{520, 310}, Vec2{760, 310}}) {
        Rgb left = shot.At(button.x - 80, button.y);
        EXPECT_TRUE(orange(left)) << "the button at " << button.x << " is orange: " << Shown(left);
        EXPECT_GT(shot.Count(button - Vec2{100, 40}, button + Vec2{100, -28}, edge), 150)
            << "the button at " << button.x << " has its darker edge below";
    }
    auto white = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
    EXPECT_GT(shot.Count({480, 290}, {560, 330}, white), 60) << "Yes is written";
    EXPECT_GT(shot.Count({730, 290}, {790, 330}, white), 40) << "No is written";
    auto ink = [](Rgb c) { return c.r < 120 && c.g < 80 && c.b < 60; };
    EXPECT_GT(shot.Count({400, 405}, {880, 455}, ink), 500) << "the question is written";
    // The point where ExpectDemoScene finds a green above 245. Between 60 and 160 it is clearly
    // darkened but still visible, so the game has been neither left bright nor hidden.
    Rgb dimmed = shot.At(150, 650);
    EXPECT_TRUE(dimmed.g > 60 && dimmed.g < 160 && dimmed.r < 10) << "the game's green panel, dimmed: " << dimmed.g;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The action pushes events without reading them, which the test does afterwards. For an answer
// that quits, stillAsking is not looked at.
struct Answer {
    const char* name;
    std::function<void()> give;
    bool quits, stillAsking;
};

class QuitQuestionTest : public OpenWindow, public ::testing::WithParamInterface<Answer> {};

TEST_P(QuitQuestionTest, EscAsksOverThePausedGameAndTheAnswerDecides) {
    const Answer& answer = GetParam();
    Key(SDLK_ESCAPE);
    Pump();
    ASSERT_TRUE(window->askingToQuit());
    EXPECT_TRUE(engine.paused());
    const double time = engine.time();
    Frames(3);
    EXPECT_EQ(engine.time(), time) << "the game is frozen behind the question";
    ExpectQuestionDrawn(Shot("question"));

    answer.give();
    Pump();
    EXPECT_EQ(window->closeRequested(), answer.quits);
    EXPECT_FALSE(engine.pointer().deviceHeld) << "the question's clicks are not the game's";
    // A window about to close has no further state worth checking, so the rest applies to answers
    // that keep the game running.
    if (answer.quits) return;
    EXPECT_EQ(window->askingToQuit(), answer.stillAsking);
    EXPECT_EQ(engine.paused(), answer.stillAsking);
    if (!answer.stillAsking) {
        Frames(2);
        EXPECT_GT(engine.time(), time);
    }
}

const Vec2 kYes{520, 310}, kNo{760, 310};

// Both events are queued before a single Pump, so the question has to handle press and release
// within one read. The canvas points are turned into window pixels by flipping y, which holds
// because this window has the canvas's size.
void Click(Vec2 at) {
    MouseOnCanvas(true, at);
    MouseOnCanvas(false, at);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QuitQuestionTest,
    ::testing::Values(Answer{"Esc", [] { Key(SDLK_ESCAPE); }, false, false},
                      Answer{"Enter", [] { Key(SDLK_RETURN); }, true, false},
                      Answer{"ClickNo", [] { Click(kNo); }, false, false},
                      Answer{"ClickYes", [] { Click(kYes); }, true, false},
                      // A thumb that lands just under the drawn button still answers.
                      Answer{"ClickJustBelowNo", [] { Click(kNo - Vec2{0, 43}); }, false, false},
                      Answer{"ClickBesideTheButtons", [] { Click({640, 200}); }, false, true},
                      Answer{"PressYesReleaseOnNo",
                             [] {
                                 // Press and release must be on the same button to count. Sliding
                                 // from Yes to No therefore answers nothing, and the question
                                 // stays open.
                                 MouseOnCanvas(true, kYes);
                                 MouseOnCanvas(false, kNo);
                             },
                             false, true},
                      Answer{"CloseButton",
                             [] {
                                 SDL_Event quit{};
                                 quit.type = SDL_QUIT;
                                 Push(quit);
                             },
                             true, false}),
    [](const ::testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

// ---- letterbox and sharp text ----

struct Letterbox {
    float scale, x, y;  // output pixels per canvas pixel; the canvas's top-left in the window
    float drawnWidth;   // the canvas and the margins the window's shape gives it, in canvas pixels
};
// From 16:9 to 21:9 the window is filled (the canvas in the middle, the world beside it); other
// shapes keep bars.
Letterbox LetterboxOf(int w, int h) {
    // Take 1688 by 780: the shape is 2.164, the margin floor((1558.2 - 1280) / 2) = 139 and the
    // width drawn 1558. The scale is 780 / 720 = 1.083 and the canvas starts about 151 pixels in.
    // At 1000 by 800 the shape is held at 16:9, the scale is 1000 / 1280 = 0.78 and bars of 119
    // pixels stay above and below.
    const float aspect = std::clamp(static_cast<float>(w) / h, 16.0f / 9, 21.0f / 9);
    const float margin = std::floor((kCanvasHeight * aspect - kCanvasWidth) / 2), drawn = kCanvasWidth + 2 * margin;
    float scale = std::min(w / drawn, h / kCanvasHeight);
    return {scale, (w - std::floor(drawn * scale)) / 2 + margin * scale, (h - std::floor(kCanvasHeight * scale)) / 2,
            drawn};
}

// How crisp white text on a plain background is: partly covered pixels per fully covered one.
// Text rasterised at the drawn size has edges one pixel wide at any size, so the figure falls as
// the text grows; a scaled-up bitmap grows its blurred edges with it.
double EdgeRatio(const Picture& shot, Vec2 min, Vec2 max, Rgb background) {
    // Works on the picture's own pixels, since scaling them would hide the blur it measures. Rows
    // count from the top, so max.y gives the first. The picture must hold the canvas without side
    // margins for the box to land right.
    int full = 0, partial = 0;
    const float sx = shot.width() / kCanvasWidth, sy = shot.height() / kCanvasHeight;
    for (int py = static_cast<int>((kCanvasHeight - max.y) * sy); py < static_cast<int>((kCanvasHeight - min.y) * sy); ++py)
        for (int px = static_cast<int>(min.x * sx); px < static_cast<int>(max.x * sx); ++px) {
            // How far the red channel has gone from background to white: with a background of 51,
            // a pixel of 153 is (153 - 51) / 204 = 0.5 covered and counts as partial. The
            // background's red must be below 255, or this divides by zero.
            double cover = (shot.Pixel(px, py).r - background.r) / double(255 - background.r);
            if (cover > 0.92) ++full;
            else if (cover > 0.08) ++partial;
        }
    // With no fully covered pixel there is no text to judge, and the huge figure makes the
    // comparisons that want a small ratio fail.
    return full ? double(partial) / full : 1e9;
}

class LetterboxTest : public OpenWindow {};

TEST_F(LetterboxTest, AnyWindowShapeShowsTheWholeCanvasAndThePointerFollowsIt) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1000, 800}, Size{1600, 600}, Size{640, 360}, Size{1280, 720}, Size{1688, 780},
                      Size{1400, 600}, Size{844, 390}}) {
        window->Resize(size.w, size.h);
        Settle();
        int w = 0, h = 0;
        SDL_GetWindowSize(TheWindow(), &w, &h);
        // The display may refuse or change the size asked for, and every figure below is worked
        // out from it, so a mismatch stops the test here.
        ASSERT_EQ(w, size.w);
        ASSERT_EQ(h, size.h);
        const Letterbox box = LetterboxOf(w, h);
        std::string path = Shot("letterbox");
        {
            Picture shot(path);
            ASSERT_TRUE(shot.loaded());
            // The screenshot holds the canvas and its margins but not the bars, so it is compared
            // with the drawn size and not with the window's.
            EXPECT_NEAR(shot.width(), box.drawnWidth * box.scale, 1) << size.w << "x" << size.h;
            EXPECT_NEAR(shot.height(), kCanvasHeight * box.scale, 1) << size.w << "x" << size.h;
        }
        ExpectDemoScene(path);

        Pointer& pointer = engine.pointer();
        // A point 100 canvas pixels from the left and 100 from the top, so 720 - 100 = 620 with y
        // up. At 640 by 360 one window pixel is two canvas pixels and rounding can cost one, which
        // the tolerance of 1.5 covers.
        MouseAt(true, box.x + 100 * box.scale, box.y + 100 * box.scale);
        Pump();
        EXPECT_NEAR(pointer.devicePosition.x, 100, 1.5) << size.w << "x" << size.h;
        EXPECT_NEAR(pointer.devicePosition.y, 620, 1.5) << size.w << "x" << size.h;
        MouseAt(false, box.x + 100 * box.scale, box.y + 100 * box.scale);
        Pump();

        SDL_Event finger{};
        finger.type = SDL_FINGERDOWN;
        finger.tfinger.fingerId = 3;
        finger.tfinger.windowID = SDL_GetWindowID(TheWindow());
        // A finger's share is of the whole window, bars included, so the window point is divided
        // by the window's size. 180 from the top is 540 from the bottom.
        finger.tfinger.x = (box.x + 640 * box.scale) / w;
        finger.tfinger.y = (box.y + 180 * box.scale) / h;
        Push(finger);
        Pump();
        EXPECT_NEAR(pointer.devicePosition.x, 640, 1.5) << size.w << "x" << size.h;
        EXPECT_NEAR(pointer.devicePosition.y, 540, 1.5) << size.w << "x" << size.h;
        // Lifted before the next size, or the finger would still hold the pointer when the mouse
        // is tested there.
        finger.type = SDL_FINGERUP;
        Push(finger);
        Pump();
    }
}

TEST_F(LetterboxTest, TextIsDrawnAtTheWindowsOwnPixelSize) {
    // The title: white letters on the blue background.
    const Vec2 min{380, 580}, max{900, 660};
    const Rgb background{51, 77, 204};
    std::vector<double> ratios;
    for (int width : {1280, 2560}) {
        window->Resize(width, width * 9 / 16);
        Settle();
        Picture shot(Shot("sharp"));
        ASSERT_TRUE(shot.loaded());
        ratios.push_back(EdgeRatio(shot, min, max, background));
    }
    std::string headless = ShotPath("sharp-headless");
    // Draws the same scene offscreen at the canvas's own size, as the measure for what crisp looks
    // like with this font and text.
    ASSERT_TRUE(HeadlessBackend().Screenshot(engine, headless));
    double unscaled = EdgeRatio(Picture(headless), min, max, background);
    std::remove(headless.c_str());
    EXPECT_LT(ratios[0], unscaled * 1.15) << "as crisp in the window as offscreen: " << ratios[0] << " against "
                                          << unscaled;
    // At twice the size the fully covered pixels grow about fourfold but edges one pixel wide only
    // double, so the ratio should roughly halve. A stretched bitmap would keep it about the same,
    // and 0.7 lies between the two.
    EXPECT_LT(ratios[1], ratios[0] * 0.7) << "twice the pixels, edges of the same width: " << ratios[1]
                                          << " against " << ratios[0];
}

// ---- Esc over an advertisement; the icon ----

using EscTest = OpenWindow;

TEST_F(EscTest, ClosesTheAdvertisementOnceItCanBeClosedBeforeAskingToQuit) {
    auto& ads = dynamic_cast<LocalAds&>(engine.ads());
    ads.Initialize("1", true);
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) engine.Frame(1.0f / 60);
    };
    run(LocalAds::kReadyDelay + 0.1);
    ads.Show("video");
    engine.Frame(1.0f / 60);
    ASSERT_TRUE(ads.showing());

    Key(SDLK_ESCAPE);
    Pump();
    EXPECT_TRUE(ads.showing()) << "its Close button cannot be clicked yet";
    // Esc pressed too early is used up by the advertisement: it neither closes the show nor falls
    // through to the quit question.
    EXPECT_FALSE(window->askingToQuit()) << "the advertisement keeps the key";
    run(LocalAds::kVideoClosableAfter);
    Key(SDLK_ESCAPE);
    Pump();
    // The key is read by Pump, and a game frame follows before the result is checked, so that the
    // close can be carried out.
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(ads.showing());
    EXPECT_FALSE(window->askingToQuit());
    Key(SDLK_ESCAPE);
    Pump();
    EXPECT_TRUE(window->askingToQuit()) << "nothing else open: Esc asks";
}

class IconTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
        // A data folder of its own, so that the tests can add, replace or leave out the icon
        // without touching the real data. The process id keeps parallel runs apart.
        dir = std::filesystem::path(testing::TempDir()) / ("drakefeast-icon-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "assets");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The messages of opening a window on that data folder.
    std::string Open() {
        // Each call makes a new engine and window and closes both on return, so the icon file is
        // looked at afresh. The capture begins after the engine is built, leaving just the
        // messages of opening the window.
        EngineOptions options;
        options.dataDir = dir.string();
        Engine engine{options};
        std::string error;
        testing::internal::CaptureStderr();
        auto window = WindowBackend::Create(engine, error);
        std::string said = testing::internal::GetCapturedStderr();
        // Checked on each call, so the test also shows that a missing or unreadable icon does not
        // stop the window from opening. It is an EXPECT because an ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(window) << error;
        return said;
    }
    std::filesystem::path dir;
};

TEST_F(IconTest, TheWindowTakesTheIconWhenThereIsOneAndOpensAnyway) {
    EXPECT_EQ(Open().find("icon"), std::string::npos) << "no icon file: nothing to say";

    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(icon);
    SDL_FillRect(icon, nullptr, SDL_MapRGBA(icon->format, 200, 60, 40, 255));
    ASSERT_EQ(IMG_SavePNG(icon, (dir / "assets/icon.png").c_str()), 0);
    SDL_FreeSurface(icon);
    EXPECT_EQ(Open().find("icon"), std::string::npos) << "a good icon: nothing to say";

    // Replaces the good picture with text. The stream is a temporary, so the file is written out
    // and closed at the end of this statement, before the next Open reads it.
    std::ofstream(dir / "assets/icon.png") << "not a picture";
    std::string said = Open();
    EXPECT_NE(said.find((dir / "assets/icon.png").string()), std::string::npos) << "names the file: " << said;
}

}  // namespace
}  // namespace df

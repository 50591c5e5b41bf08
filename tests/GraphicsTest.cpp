/*
 * Drives a real Engine frame by frame and checks what sprites, cameras and widgets make of it. The
 * visibility tests place or switch objects, run frames, then read the sprite's flag and the
 * reports that a log component collected. The draw order and camera tests ask the engine directly,
 * without running a frame. The click tests write the pointer's device state and give the press and
 * the release a frame each, so a click is the outcome of two frames. Objects are created through
 * the engine and held by plain reference, so the engine has to outlive their use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/SpriteRenderer.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"

namespace df {
namespace {

constexpr float kFrame = 1.0f / 60;

// Writes down the visibility reports its object receives.
class VisibilityLog : public Component {
public:
    // Kept in order of arrival, so comparing the whole list catches a repeated or misplaced report
    // as well as a missing one.
    std::vector<std::string> events;
    void OnBecameVisible() override { events.push_back("visible"); }
    void OnBecameInvisible() override { events.push_back("invisible"); }
};

using Events = std::vector<std::string>;

// ---- visibility ----

// A camera at the origin sees x in about ±8.89 and y in ±5.
class VisibilityTest : public testing::Test {
protected:
    // Has to stay the first member: the references below are initialised in declaration order, and
    // each of them is made through this engine.
    Engine engine{EngineOptions{}};
    GameObject& camera = MakeCamera();
    GameObject& food = engine.CreateObject("food");
    SpriteRenderer& sprite = food.AddComponent<SpriteRenderer>();
    VisibilityLog& log = food.AddComponent<VisibilityLog>();

    GameObject& MakeCamera() {
        GameObject& o = engine.CreateObject("camera");
        o.tag = "MainCamera";
        o.transform.localPosition = {0, 0, -10};
        // The size is half the height of the view. With a 1280x720 canvas the half width is 5 *
        // 1280 / 720 = 8.89.
        o.AddComponent<Camera>().orthographicSize = 5;
        return o;
    }
    void MoveTo(float x, float y = 0) { food.transform.localPosition = {x, y, 0}; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
};

TEST_F(VisibilityTest, NothingIsVisibleBeforeItHasBeenSeen) {
    // Far beyond the right border at 8.89, so the first three frames find the sprite out of view.
    MoveTo(50);
    EXPECT_FALSE(sprite.isVisible());
    Step(3);
    EXPECT_FALSE(sprite.isVisible());
    EXPECT_EQ(log.events, Events{}) << "never seen, so never became invisible";
    MoveTo(0);
    Step();
    EXPECT_TRUE(sprite.isVisible());
    EXPECT_EQ(log.events, Events{"visible"});
}

TEST_F(VisibilityTest, LeavingReportsOnceAndComingBackReportsAgain) {
    Step();
    EXPECT_EQ(log.events, Events{"visible"});
    MoveTo(30);
    // Three frames out of view must add one report, since a report marks the change and not the
    // state.
    Step(3);
    EXPECT_FALSE(sprite.isVisible());
    EXPECT_EQ(log.events, (Events{"visible", "invisible"}));
    MoveTo(2, 1);
    Step(2);
    EXPECT_EQ(log.events, (Events{"visible", "invisible", "visible"}));
}

TEST_F(VisibilityTest, SwitchingTheRendererOffCountsAsLeaving) {
    Step();
    // The object stays at the origin, in full view. The renderer's switch alone has to produce the
    // same pair of reports as moving away and back.
    sprite.enabled = false;
    Step();
    EXPECT_EQ(log.events, (Events{"visible", "invisible"}));
    sprite.enabled = true;
    Step();
    EXPECT_EQ(log.events, (Events{"visible", "invisible", "visible"}));
}

TEST_F(VisibilityTest, EveryComponentOfTheObjectHearsIt) {
    auto& second = food.AddComponent<VisibilityLog>();
    Step();
    EXPECT_EQ(log.events, Events{"visible"});
    EXPECT_EQ(second.events, Events{"visible"});
}

TEST_F(VisibilityTest, WithoutACameraNothingIsVisible) {
    Step();
    // The fixture's `camera` reference must not be used after this, as its object has been given
    // up for destruction.
    engine.Destroy(camera);
    Step(2);
    EXPECT_FALSE(sprite.isVisible());
    EXPECT_EQ(log.events, (Events{"visible", "invisible"}));
}

// Moves another object when its own sprite comes into view.
class MoveOnSight : public Component {
public:
    // Has to be set before the first frame that shows the sprite, because the report dereferences
    // it without a check.
    Transform* target = nullptr;
    Vec3 to;
    void OnBecameVisible() override { target->localPosition = to; }
};

// Sprites that share a parent are judged from one pose of it per pass, yet a report that moves
// the parent is seen by the sprites after it in the same pass.
TEST_F(VisibilityTest, AReportThatMovesAParentIsSeenByTheSpritesAfterIt) {
    GameObject& rig = engine.CreateObject("rig");
    // "near" is created and given its sprite before "far", which puts it first in the pass.
    // Swapping the two would have "far" judged before the parent moves.
    GameObject& near = engine.CreateObject("near", &rig);
    GameObject& far = engine.CreateObject("far", &rig);
    near.AddComponent<SpriteRenderer>();
    auto& mover = near.AddComponent<MoveOnSight>();
    mover.target = &rig.transform;
    mover.to = {40, 0, 0};
    far.AddComponent<SpriteRenderer>();
    auto& farLog = far.AddComponent<VisibilityLog>();
    // With the parent at 0 this would be in view at x = 1. Once the report has put the parent at
    // 40 it stands at 41, and its left edge at 40.5 is past the border.
    far.transform.localPosition = {1, 0, 0};
    Step();
    EXPECT_TRUE(near.GetComponent<SpriteRenderer>()->isVisible()) << "judged before the move";
    EXPECT_FALSE(far.GetComponent<SpriteRenderer>()->isVisible()) << "judged after the move";
    EXPECT_EQ(farLog.events, Events{});
    // Puts "far" at -1 + 1 = 0. "near" was already visible, so it gets no second report and the
    // parent is not sent back to 40 in this frame.
    rig.transform.localPosition = {-1, 0, 0};
    Step();
    EXPECT_TRUE(far.GetComponent<SpriteRenderer>()->isVisible()) << "the parent moved back between frames";
}

TEST_F(VisibilityTest, BoundsAreTheSizeTimesTheWorldScaleTurnedWithTheObject) {
    struct Case {
        // The position is where the sprite should end up in the world, not its local position. The
        // scale is the sprite's own and comes on top of the parent's.
        float x, y, scale, degrees, parentScale;
        bool visible;
    };
    // A sprite is one unit wide and high at scale 1, so its half size is 0.5. The last row has its
    // top edge at -5.1, just under the bottom border at -5.
    const Case cases[] = {
        {9.3f, 0, 1, 0, 1, true},       // left edge at 8.8, inside the 8.89 border
        {9.3f, 0, 0.5f, 0, 1, false},   // left edge at 9.05
        {9.3f, 0, -1, 0, 1, true},      // mirrored is just as wide
        {9.5f, 0, 1, 0, 1, false},      // left edge at 9.0
        {9.5f, 0, 1, 45, 1, true},      // turned, its corner reaches 8.79
        {9.8f, 0, 1, 0, 2, true},       // twice as big through its parent: edge at 8.8
        {0, 5.4f, 1, 0, 1, true},       // bottom edge at 4.9, below the top border at 5
        {0, -5.6f, 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        // A new engine for each row, so no sprite or visibility state is carried over from the row
        // before.
        Engine e{EngineOptions{}};
        e.CreateObject("camera").AddComponent<Camera>().orthographicSize = 5;
        GameObject& parent = e.CreateObject("parent");
        parent.transform.localScale = {c.parentScale, c.parentScale, 1};
        GameObject& o = e.CreateObject("sprite", &parent);
        // Dividing by the parent's scale cancels the multiplication the parent applies. For 9.8
        // under a scale of 2 the local x is 4.9, which lands at 9.8 again, while the half width
        // grows to 1.
        o.transform.localPosition = {c.x / c.parentScale, c.y / c.parentScale, 0};
        o.transform.localScale = {c.scale, c.scale, 1};
        o.transform.localRotation = c.degrees;
        auto& s = o.AddComponent<SpriteRenderer>();
        e.Frame(kFrame);
        EXPECT_EQ(s.isVisible(), c.visible)
            << "at (" << c.x << ", " << c.y << ") scale " << c.scale << " turned " << c.degrees << " parent scale "
            << c.parentScale;
    }
}

// ---- draw order ----

TEST(DrawOrderTest, SortingOrderThenFartherFirstThenCreationOrder) {
    Engine engine{EngineOptions{}};
    struct Made {
        const char* name;
        int sortingOrder;
        float z;
        bool enabled;
    };
    // Each row rules out a simpler ordering: "e" is the farthest yet comes last through its
    // sorting order, "c" beats the earlier "a" by depth, and "a" and "d" tie on both and keep
    // their creation order. "off" has the lowest sorting order and would come first if disabled
    // sprites were listed.
    const Made made[] = {{"a", 0, 0, true},  {"b", -1, 0, true}, {"c", 0, 5, true},
                         {"d", 0, 0, true},  {"e", 2, 9, true},  {"off", -5, 0, false}};
    for (const Made& m : made) {
        GameObject& o = engine.CreateObject(m.name);
        o.transform.localPosition = {0, 0, m.z};
        auto& s = o.AddComponent<SpriteRenderer>();
        s.sortingOrder = m.sortingOrder;
        s.enabled = m.enabled;
    }
    // The names are joined into one string, so a single comparison covers order, omissions and
    // duplicates.
    std::string order;
    for (SpriteRenderer* s : engine.graphics().DrawOrder()) order += s->gameObject().name;
    EXPECT_EQ(order, "bcade");
}

// ---- camera ----

TEST(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    Engine engine{EngineOptions{}};
    GameObject& o = engine.CreateObject("camera");
    // Off the origin on both axes, so a conversion that forgets the camera's position cannot pass.
    o.transform.localPosition = {3, -2, -10};
    auto& camera = o.AddComponent<Camera>();
    camera.orthographicSize = 4;

    Vec2 centre = camera.WorldToScreenPoint({3, -2, 0});
    EXPECT_FLOAT_EQ(centre.x, kCanvasWidth / 2);
    EXPECT_FLOAT_EQ(centre.y, kCanvasHeight / 2);
    // Screen (0, 0) is the bottom left corner. The half width is 4 * 1280 / 720 = 7.11, so x is 3
    // - 7.11 = -4.11, and y is -2 - 4 = -6. The depth returned is the camera's own.
    Vec3 corner = camera.ScreenToWorldPoint({0, 0});
    EXPECT_NEAR(corner.x, 3 - 4 * kCanvasWidth / kCanvasHeight, 1e-4);
    EXPECT_NEAR(corner.y, -6, 1e-4);
    EXPECT_FLOAT_EQ(corner.z, -10);

    // The last point lies outside the canvas on both axes: the conversions must carry on past the
    // border and not clamp to it.
    for (Vec2 p : {Vec2{0, 0}, Vec2{1280, 720}, Vec2{123.5f, 650}, Vec2{-40, 900}}) {
        Vec2 back = camera.WorldToScreenPoint(camera.ScreenToWorldPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    Rect view = camera.ViewRect();
    // The full width is twice the half width: 2 * 4 * 1280 / 720 = 14.22 units.
    EXPECT_NEAR(view.xMax - view.xMin, 8 * kCanvasWidth / kCanvasHeight, 1e-4);
    EXPECT_NEAR(view.yMin, -6, 1e-4);
}

// ---- widgets and clicks ----

// Operations a click can be bound to.
class Counter : public Behaviour {
public:
    int total = 0;
    int pings = 0;
    std::string said;
    void Add(int n) { total += n; }
    void Say(std::string s) { said = std::move(s); }
    void Ping() { ++pings; }
    // Bindings look operations up by these names, so renaming a method here also means changing
    // the strings in the onClick lists below. "Jump" is left out on purpose by the test of a
    // missing operation.
    DF_OPERATIONS(Add, Say, Ping)
};

class ClickTest : public testing::Test {
protected:
    Engine engine{EngineOptions{}};
    // Default parent for MakeButton. It relies on the engine above it being constructed already.
    GameObject& canvas = MakeCanvas("canvas", 0);

    GameObject& MakeCanvas(const char* name, int sortingOrder) {
        GameObject& o = engine.CreateObject(name);
        o.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // A button whose clicks are counted in `clicks`.
    Button& MakeButton(const char* name, Vec2 centre, int& clicks, GameObject* parent = nullptr) {
        GameObject& o = engine.CreateObject(name, parent ? parent : &canvas);
        o.transform.localPosition = {centre.x, centre.y, 0};
        auto& b = o.AddComponent<Button>();
        // The position is the widget's centre, so a button at (640, 360) covers x from 540 to 740
        // and y from 320 to 400.
        b.size = {200, 80};
        // Holds the caller's counter by reference, so the counter must live for as long as the
        // button can still be clicked.
        b.AddListener([&clicks] { ++clicks; });
        return b;
    }
    // Writing the device fields has no effect by itself; the frame that follows is what reads
    // them.
    void Press(Vec2 at) {
        engine.pointer().deviceHeld = true;
        engine.pointer().devicePosition = at;
        engine.Frame(kFrame);
    }
    void Release(Vec2 at) {
        engine.pointer().deviceHeld = false;
        engine.pointer().devicePosition = at;
        engine.Frame(kFrame);
    }
    // Both states need a frame of their own. Set one after the other before a single frame, the
    // release would overwrite the press.
    void Click(Vec2 at) {
        Press(at);
        Release(at);
    }
};

TEST_F(ClickTest, APressAndReleaseInsideClicksOnce) {
    struct Case {
        Vec2 press, release;
        bool interactable;
        int clicks;
        const char* what;
    };
    // The corner row presses one pixel inside the 540 and 320 edges and lets go one pixel inside
    // 740 and 400. The outside points at x = 900 are well past 740.
    const Case cases[] = {
        {{640, 360}, {700, 390}, true, 1, "press and release inside"},
        {{541, 321}, {739, 399}, true, 1, "near opposite corners"},
        {{640, 360}, {900, 360}, true, 0, "released outside"},
        {{900, 360}, {640, 360}, true, 0, "pressed outside"},
        {{640, 360}, {640, 360}, false, 0, "not interactable"},
    };
    for (const Case& c : cases) {
        int clicks = 0;
        Button& b = MakeButton(c.what, {640, 360}, clicks);
        b.interactable = c.interactable;
        Press(c.press);
        EXPECT_EQ(clicks, 0) << c.what << ": a press alone does not click";
        Release(c.release);
        // A second frame with the pointer still up must not count as another click.
        Release(c.release);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        // The listener refers to this round's `clicks`, which is about to go out of scope. Hiding
        // the button also keeps it from competing with the next one at the same place.
        b.gameObject().SetActive(false);
    }
}

TEST_F(ClickTest, AClickReachesOnlyTheTopmostButton) {
    int below = 0, above = 0;
    MakeButton("below", {640, 360}, below);
    MakeButton("above", {660, 360}, above);  // later in the hierarchy: on top
    // The lower button covers x from 540 to 740 and the upper one from 560 to 760, so 650 is in
    // both and 545 further down is in the first alone.
    Click({650, 360});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Click({545, 360});  // only the lower one is there
    EXPECT_EQ(below, 1);
}

TEST_F(ClickTest, AHigherCanvasIsOnTopWhateverTheCreationOrder) {
    int front = 0, back = 0;
    // Created after the fixture's canvas, so creation order alone would put it on top. The sorting
    // order of 10 given to the older canvas has to win.
    GameObject& overlay = MakeCanvas("overlay", 0);
    canvas.GetComponent<Canvas>()->sortingOrder = 10;  // created first, sorted last
    MakeButton("back", {640, 360}, back, &overlay);
    MakeButton("front", {640, 360}, front, &canvas);
    Click({640, 360});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
}

TEST_F(ClickTest, WhatLiesOnTopDecidesWhetherTheButtonBelowIsReached) {
    enum class Top { DisabledButton, Panel, SeeThroughPanel, HiddenButton, SwitchedOffButton };
    struct Case {
        Top top;
        int belowClicks;
        const char* what;
    };
    const Case cases[] = {
        {Top::DisabledButton, 0, "a button that cannot be clicked swallows the click"},
        {Top::Panel, 0, "an image that takes clicks hides the button"},
        {Top::SeeThroughPanel, 1, "an image that takes no clicks lets it through"},
        {Top::HiddenButton, 1, "an inactive button is not there"},
        {Top::SwitchedOffButton, 1, "a disabled widget is not there"},
    };
    for (const Case& c : cases) {
        // Each row builds its own canvas and pair of buttons, so no earlier upper widget lies in
        // the way.
        Engine e{EngineOptions{}};
        GameObject& root = e.CreateObject("canvas");
        root.AddComponent<Canvas>();
        int below = 0, above = 0;
        GameObject& lower = e.CreateObject("below", &root);
        lower.transform.localPosition = {640, 360, 0};
        lower.AddComponent<Button>().AddListener([&below] { ++below; });
        GameObject& upper = e.CreateObject("above", &root);
        upper.transform.localPosition = {640, 360, 0};
        if (c.top == Top::Panel || c.top == Top::SeeThroughPanel) {
            upper.AddComponent<Image>().raycastTarget = c.top == Top::Panel;
        } else {
            auto& b = upper.AddComponent<Button>();
            // Expected to stay at 0 in every row: a disabled button stops the click without
            // running its own listeners.
            b.AddListener([&above] { ++above; });
            b.interactable = c.top != Top::DisabledButton;
            b.enabled = c.top != Top::SwitchedOffButton;
            if (c.top == Top::HiddenButton) upper.SetActive(false);
        }
        // Held first, released second, at one and the same point: the two frames of a click.
        for (bool held : {true, false}) {
            e.pointer().deviceHeld = held;
            e.pointer().devicePosition = {640, 360};
            e.Frame(kFrame);
        }
        EXPECT_EQ(below, c.belowClicks) << c.what;
        EXPECT_EQ(above, 0) << c.what;
    }
}

// A pause sign drawn 60 px wide takes a fingertip's press 14 px around it, and nothing further.
TEST_F(ClickTest, AButtonDrawnSmallTakesPressesOverItsTouchArea) {
    struct Case {
        Vec2 at;
        int clicks;
        const char* what;
    };
    // The touch area reaches 88 / 2 = 44 px from the centre and the sign 60 / 2 = 30 px, which
    // gives the 14 px margin. At x = 671 the distance is 31, at y = 316 it is exactly 44 and still
    // counts, and 45 is too far.
    const Case cases[] = {
        {{640, 360}, 1, "on the sign"},
        {{671, 360}, 1, "beside it, inside the touch area"},
        {{640, 316}, 1, "below it, at the touch area's edge"},
        {{611, 389}, 1, "off its corner"},
        {{685, 360}, 0, "past the touch area"},
        {{640, 405}, 0, "above the touch area"},
    };
    for (const Case& c : cases) {
        int clicks = 0;
        Button& b = MakeButton(c.what, {640, 360}, clicks);
        b.size = {60, 60};
        Image& sign = b.gameObject().AddComponent<Image>();
        sign.size = {60, 60};
        sign.touchSize = {88, 88};
        Click(c.at);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        b.gameObject().SetActive(false);
    }
}

// The button's own size draws nothing once an image draws it, so it takes no presses beside it.
TEST_F(ClickTest, AButtonWithAnImageIsTouchedThroughItsImage) {
    int clicks = 0;
    Button& b = MakeButton("arrow", {640, 360}, clicks);  // 200x80 of its own
    b.gameObject().AddComponent<Image>().size = {64, 64};
    // 80 px right of the centre: within the button's half width of 100, beyond the image's half
    // width of 32.
    Click({720, 360});
    EXPECT_EQ(clicks, 0) << "beside the arrow, inside the button's own size";
    Click({660, 380});
    EXPECT_EQ(clicks, 1) << "on the arrow";
}

TEST_F(ClickTest, AClickOnTheLabelReachesItsButton) {
    int clicks = 0;
    Button& b = MakeButton("play", {640, 360}, clicks);
    GameObject& label = engine.CreateObject("label", &b.gameObject());
    label.AddComponent<Text>().size = {180, 60};  // over the button, takes clicks
    // Makes sure the label really is the widget hit. Without this the click could reach the button
    // simply because the text was ignored.
    EXPECT_EQ(engine.ui().WidgetAt({640, 360}), label.GetComponent<Text>());
    Click({640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickTest, TheClickPointOfAWidgetClicksIt) {
    int screenClicks = 0, worldClicks = 0;
    Button& onScreen = MakeButton("shop", {300, 200}, screenClicks);
    onScreen.size = {100, 50};

    GameObject& cam = engine.CreateObject("camera");
    cam.AddComponent<Camera>().orthographicSize = 5;  // 72 canvas pixels per unit
    GameObject& sign = engine.CreateObject("sign");
    sign.transform.localPosition = {1, 0, 0};
    auto& inWorld = sign.AddComponent<Button>();
    // This button has no canvas above it, so its size is in world units. It spans x from 0 to 2
    // and y from -0.5 to 0.5.
    inWorld.size = {2, 1};
    inWorld.AddListener([&worldClicks] { ++worldClicks; });

    Vec2 p;
    ASSERT_TRUE(engine.ui().ClickPointOf(onScreen.gameObject(), p));
    EXPECT_EQ(p, (Vec2{300, 200}));
    Click(p);
    EXPECT_EQ(screenClicks, 1);

    // At 72 pixels a unit from the centre (640, 360), the right edge is 640 + 2 * 72 = 784, and
    // the vertical edges are 360 - 36 and 360 + 36.
    Vec2 min, max;
    ASSERT_TRUE(inWorld.ScreenRect(min, max));
    EXPECT_NEAR(min.x, 640, 1e-3);
    EXPECT_NEAR(max.x, 784, 1e-3);
    EXPECT_NEAR(min.y, 324, 1e-3);
    EXPECT_NEAR(max.y, 396, 1e-3);
    ASSERT_TRUE(engine.ui().ClickPointOf(sign, p));
    Click(p);
    EXPECT_EQ(worldClicks, 1);

    sign.transform.localPosition = {40, 0, 0};
    EXPECT_FALSE(engine.ui().ClickPointOf(sign, p)) << "off camera";
    GameObject& bare = engine.CreateObject("bare", &canvas);
    EXPECT_FALSE(engine.ui().ClickPointOf(bare, p)) << "no widget";
}

TEST_F(ClickTest, DataBindingsCallNamedOperationsBeforeTheListeners) {
    GameObject& target = engine.CreateObject("manager");
    auto& first = target.AddComponent<Counter>();
    auto& second = target.AddComponent<Counter>();
    int clicks = 0;
    Button& b = MakeButton("play", {640, 360}, clicks);
    Ref<GameObject> to = target.Handle();
    // Run in list order: 5 - 3 leaves a total of 2, and the later "Say" replaces "hello". "12a"
    // starts like a number but must arrive as the whole text.
    b.onClick = {{to, "Ping", ""}, {to, "Add", "5"}, {to, "Add", "-3"}, {to, "Say", "hello"}, {to, "Say", "12a"}};
    // Starts at -1 to tell a listener that did not run from one that ran before the "Ping" binding
    // and saw 0.
    int pingsSeenByListener = -1;
    b.AddListener([&] { pingsSeenByListener = first.pings; });

    Click({640, 360});
    EXPECT_EQ(first.pings, 1);
    EXPECT_EQ(first.total, 2);
    EXPECT_EQ(first.said, "12a");
    EXPECT_EQ(second.pings, 0) << "only the first component that has the operation";
    EXPECT_EQ(pingsSeenByListener, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickTest, AMissingOperationIsReportedWithTheButtonAndOperation) {
    GameObject& target = engine.CreateObject("manager");
    auto& counter = target.AddComponent<Counter>();
    int clicks = 0;
    Button& b = MakeButton("PlayButton", {640, 360}, clicks);
    // The missing operation comes first, so the "Ping" after it shows that a miss does not end the
    // list.
    b.onClick = {{target.Handle(), "Jump", ""}, {target.Handle(), "Ping", ""}};
    testing::internal::CaptureStderr();
    Click({640, 360});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("PlayButton"), std::string::npos) << err;
    EXPECT_NE(err.find("Jump"), std::string::npos) << err;
    EXPECT_EQ(counter.pings, 1) << "the other bindings still run";
    EXPECT_EQ(clicks, 1);
}

// ---- sprite colour ----

TEST(SpriteRendererTest, OnlyTheColorPropertyExists) {
    Engine engine{EngineOptions{}};
    auto& s = engine.CreateObject("food").AddComponent<SpriteRenderer>();
    s.SetColor("_Color", {1, 0, 0, 0.5f});
    EXPECT_EQ(s.GetColor("_Color"), (Color{1, 0, 0, 0.5f}));
    testing::internal::CaptureStderr();
    s.SetColor("_Tint", {0, 1, 0, 1});
    // Set twice on purpose: the second attempt must be ignored without another message.
    s.SetColor("_Tint", {0, 1, 0, 1});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.color, (Color{1, 0, 0, 0.5f})) << "ignored";
    EXPECT_NE(err.find("_Tint"), std::string::npos);
    // The first and the last occurrence coincide when the name appears once. They would also be
    // equal if it were absent, which the line above rules out.
    EXPECT_EQ(err.find("_Tint"), err.rfind("_Tint")) << "reported once: " << err;
}

}  // namespace
}  // namespace df

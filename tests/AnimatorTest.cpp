// The animation player: events at their times, the state already playing goes on, clips hold or
// wrap, tracks reach the properties of descendants, unknown states change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Collider2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Widgets.h"

namespace df {
namespace {

// Notes each operation an event calls, with the animator's time when it was called.
class Listener : public Behaviour {
public:
    struct Call {
        std::string what;
        // Read inside the event call, so a call made by a Switch event still carries the time of
        // the state that fired it.
        float at;
    };
    std::vector<Call> calls;
    // State that Switch asks for; a test sets it before playing a clip that holds a Switch event.
    std::string switchTo;

    void Bite() { Note("Bite"); }
    void Say(const std::string& text) { Note("Say " + text); }
    void Count(int n) { Note("Count " + std::to_string(n)); }
    // Notes the call before calling Play, because Play sets the state time back to 0 and the time
    // noted would then belong to the new state.
    void Switch() {
        Note("Switch");
        gameObject().GetComponent<Animator>()->Play(switchTo);
    }
    // Clip events reach these methods by name, with their argument given as text: the event
    // {"Count", "3"} arrives as Count(3) and is noted as "Count 3".
    DF_OPERATIONS(Bite, Say, Count, Switch)

    std::vector<std::string> What() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.what);
        return out;
    }
    // Adds each comparison as 0 or 1, so only exact matches count: "Say" doesn't match a noted
    // "Say flap".
    int Times(const std::string& what) const {
        int n = 0;
        for (auto& c : calls) n += c.what == what;
        return n;
    }

private:
    // Needs an Animator on the same object, since the result of GetComponent is used unchecked;
    // the fixture and the test with its own child both add one.
    void Note(std::string what) { calls.push_back({std::move(what), gameObject().GetComponent<Animator>()->stateTime()}); }
};
DF_COMPONENT(Listener);

// These four helpers fill one value of a Keyframe each, in the order time, number, vector, sprite,
// flag, and leave the others at their defaults. The property a track names decides which value
// matters.
Keyframe Number(float time, float n) { return {time, n, {}, {}, false}; }
Keyframe Vector(float time, Vec3 v) { return {time, 0, v, {}, false}; }
Keyframe SpriteKey(float time, const char* path) { return {time, 0, {}, Sprite(path), false}; }
Keyframe Flag(float time, bool on) { return {time, 0, {}, {}, on}; }

AnimationClip Events(float length, bool loop, std::vector<AnimationEvent> events) {
    return {length, loop, {}, std::move(events)};
}
AnimationClip Tracks(float length, bool loop, std::vector<AnimationTrack> tracks,
                     std::vector<AnimationEvent> events = {}) {
    return {length, loop, std::move(tracks), std::move(events)};
}

struct AnimatorTest : ::testing::Test {
    // Members are initialised in the order they are declared, so the engine has to stay first: the
    // references below are made from it.
    Engine engine;
    GameObject& dragon = engine.CreateObject("Dragon");
    Animator& animator = dragon.AddComponent<Animator>();
    Listener& listener = dragon.AddComponent<Listener>();

    // Clips live in the fixture, as the clip library outlives the animators that play them.
    void AddState(const std::string& name, const AnimationClip& clip) {
        // The state's name with ".anim" added becomes the clip's name, so state "blink" has the
        // clip "blink.anim", which the test of unreceived events looks for in the report.
        animator.states.push_back({name, Clip(name + ".anim", &clip)});
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
};

TEST_F(AnimatorTest, EventsFireWhenPlaybackPassesTheirTimesWithTheirArguments) {
    // Covers both ends of the clip, 0 and its length 1, and two times that fall between frames:
    // 0.26 s is 15.6 frames, so Say is due in frame 16, at about 0.267 s.
    AnimationClip roar =
        Events(1, false, {{0, "Bite", ""}, {0.26f, "Say", "grr"}, {0.61f, "Count", "3"}, {1, "Bite", ""}});
    AddState("roar", roar);
    animator.Play("roar");
    // 1.5 s, half a second past the end, so a repeat of the last event would show as well.
    Frames(90);
    EXPECT_EQ(listener.What(), (std::vector<std::string>{"Bite", "Say grr", "Count 3", "Bite"}));
    const float eventTimes[] = {0, 0.26f, 0.61f, 1};
    for (size_t i = 0; i < listener.calls.size(); ++i) {
        // Called in the first frame whose step reaches the event's time.
        EXPECT_GE(listener.calls[i].at, eventTimes[i] - 1e-5f) << listener.calls[i].what;
        EXPECT_LE(listener.calls[i].at, eventTimes[i] + 1.0f / 60 + 1e-5f) << listener.calls[i].what;
    }
}

TEST_F(AnimatorTest, DefaultStatePlaysWhenTheObjectWakes) {
    AnimationClip idle = Events(1, true, {{0, "Bite", ""}});
    // Under an inactive parent the child stays asleep, which leaves time to fill in its states and
    // default state before it wakes.
    GameObject& hidden = engine.CreateObject("Hidden");
    hidden.SetActive(false);
    GameObject& child = engine.CreateObject("Child", &hidden);
    auto& sleeper = child.AddComponent<Animator>();
    auto& heard = child.AddComponent<Listener>();
    sleeper.states.push_back({"idle", Clip("idle.anim", &idle)});
    sleeper.defaultState = "idle";
    EXPECT_EQ(sleeper.currentState(), "");
    hidden.SetActive(true);  // wakes the child
    EXPECT_EQ(sleeper.currentState(), "idle");
    Frames(1);
    EXPECT_EQ(heard.What(), (std::vector<std::string>{"Bite"}));
}

TEST_F(AnimatorTest, AskingForThePlayingStateLetsItGoOn) {
    AnimationClip walk = Events(1, true, {{0, "Bite", ""}, {0.5f, "Say", "step"}});
    AddState("walk", walk);
    animator.Play("walk");
    // 20 frames are 0.33 s, short of the event at 0.5 s. Had the second Play started the clip
    // again, the next 20 frames would also stop at 0.33 s: Bite would come twice and "Say step"
    // not at all.
    Frames(20);
    float before = animator.stateTime();
    animator.Play("walk");
    EXPECT_FLOAT_EQ(animator.stateTime(), before);
    Frames(20);  // up to 40/60 s: past the half-way event once, not back at the start
    EXPECT_EQ(listener.What(), (std::vector<std::string>{"Bite", "Say step"}));
    EXPECT_NEAR(animator.stateTime(), 40.0f / 60, 1e-4f);
}

TEST_F(AnimatorTest, SwitchingStartsTheOtherClipAtOnceFromItsStart) {
    // The empty path means the animator's own object, here the dragon.
    AnimationClip idle = Tracks(1, true, {{"", "scale", {Vector(0, {1, 1, 1})}}});
    AnimationClip chew =
        Tracks(1, false, {{"", "scale", {Vector(0, {2, 2, 1}), Vector(1, {3, 3, 1})}}}, {{0, "Bite", ""}});
    AddState("idle", idle);
    AddState("chew", chew);
    animator.Play("idle");
    Frames(10);
    // No frame runs between this call and the checks of state, time and scale, so Play itself has
    // to apply the new clip's values at time 0.
    animator.Play("chew");
    EXPECT_EQ(animator.currentState(), "chew");
    EXPECT_EQ(animator.stateTime(), 0);
    EXPECT_EQ(dragon.transform.localScale, (Vec3{2, 2, 1}));  // the new look shows in this frame
    Frames(1);
    EXPECT_EQ(listener.What(), (std::vector<std::string>{"Bite"}));
}

TEST_F(AnimatorTest, NonLoopingClipHoldsItsLastFrameAndFiresItsLastEventOnce) {
    AnimationClip jump = Tracks(0.5f, false, {{"", "position", {Vector(0, {0, 0, 0}), Vector(0.5f, {2, 1, 0})}}},
                                {{0.5f, "Bite", ""}});
    AddState("jump", jump);
    animator.Play("jump");
    // 1 s for a clip of 0.5 s: the time must stop at the clip's length instead of running on to 1.
    Frames(60);
    EXPECT_TRUE(animator.finished());
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.5f);
    EXPECT_EQ(dragon.transform.localPosition, (Vec3{2, 1, 0}));
    EXPECT_EQ(listener.Times("Bite"), 1);
    animator.Play("jump");  // still the state playing: it is not restarted
    Frames(10);
    EXPECT_EQ(listener.Times("Bite"), 1);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsEveryPassEvenAcrossALongFrame) {
    AnimationClip flap = Events(0.5f, true, {{0, "Bite", ""}, {0.4f, "Say", "flap"}});
    AddState("flap", flap);
    animator.Play("flap");
    Frames(55);  // 0.92 s: two passes begun, both events of each
    EXPECT_EQ(listener.Times("Bite"), 2);
    EXPECT_EQ(listener.Times("Say flap"), 2);
    EXPECT_FALSE(animator.finished());
    Frames(1, 1.0f);  // to 1.92 s: the passes starting at 1.0 and 1.5, in order
    EXPECT_EQ(listener.What(), (std::vector<std::string>{"Bite", "Say flap", "Bite", "Say flap", "Bite",
                                                         "Say flap", "Bite", "Say flap"}));
    // 55/60 + 1 is 1.9167 s; less the three whole passes of 0.5 s, 0.4167 s remain in the fourth.
    EXPECT_NEAR(animator.stateTime(), 0.4167f, 1e-3f);
}

TEST_F(AnimatorTest, AnEventThatSwitchesStateEndsTheOldClipsEvents) {
    // Both events are due at the same time and Switch is listed first, so Bite is still waiting in
    // the same frame when the state changes. It has to be dropped, as its clip is no longer
    // playing.
    AnimationClip eat = Events(1, false, {{0.1f, "Switch", ""}, {0.1f, "Bite", ""}});
    AnimationClip rest = Events(1, true, {});
    AddState("eat", eat);
    AddState("rest", rest);
    listener.switchTo = "rest";
    animator.Play("eat");
    Frames(12);
    EXPECT_EQ(listener.What(), (std::vector<std::string>{"Switch"}));
    EXPECT_EQ(animator.currentState(), "rest");
}

TEST_F(AnimatorTest, EventWithoutAReceiverIsReportedOncePerClip) {
    // Two ways to fail: no component has an operation "Nobody", and Count exists but "x" can't be
    // read as its int.
    AnimationClip blink = Events(0.25f, true, {{0.1f, "Nobody", ""}, {0.2f, "Count", "x"}});
    AddState("blink", blink);
    animator.Play("blink");
    testing::internal::CaptureStderr();
    Frames(60);  // four passes
    std::string err = testing::internal::GetCapturedStderr();
    // Counts each place the text occurs, so a report repeated on a later pass makes the count 2 or
    // more.
    auto count = [&err](const std::string& what) {
        size_t n = 0;
        for (size_t at = err.find(what); at != std::string::npos; at = err.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Nobody"), 1u) << err;
    EXPECT_EQ(count("Count"), 1u) << err;  // a text where a number is wanted
    EXPECT_NE(err.find("blink.anim"), std::string::npos) << err;
    // An argument that can't be read means Count isn't called at all, not called with 0.
    EXPECT_TRUE(listener.calls.empty());
}

// A dragon whose head holds a jaw sprite, an eye, a badge image and a label.
struct AnimatorTracksTest : AnimatorTest {
    // Parents come before their children, because CreateObject takes the parent; the names form
    // the paths used in the clip below, such as "Head/Jaw" counted from the dragon.
    GameObject& head = engine.CreateObject("Head", &dragon);
    GameObject& jaw = engine.CreateObject("Jaw", &head);
    GameObject& eye = engine.CreateObject("Eye", &head);
    GameObject& badge = engine.CreateObject("Badge", &dragon);
    GameObject& label = engine.CreateObject("Label", &dragon);
    SpriteRenderer& jawSprite = jaw.AddComponent<SpriteRenderer>();
    Image& badgeImage = badge.AddComponent<Image>();
    Text& labelText = label.AddComponent<Text>();
    // Vector and number tracks blend between keys, while sprite and flag tracks keep a key's value
    // until the next key's time. Several tracks may drive one object, and a track whose last key
    // comes before the clip's end, like the jaw's alpha at 0.5, holds that value.
    AnimationClip open = Tracks(1, false, {
        {"Head/Jaw", "position", {Vector(0, {0, 0, 0}), Vector(1, {4, 2, 0})}},
        {"Head/Jaw", "alpha", {Number(0, 1), Number(0.5f, 0)}},
        {"Head/Jaw", "sprite", {SpriteKey(0, "jaw_shut.svg"), SpriteKey(0.5f, "jaw_open.svg")}},
        {"Head/Jaw", "rotation", {Number(0, 0), Number(1, -40)}},
        {"Head/Eye", "active", {Flag(0, true), Flag(0.75f, false)}},
        {"Badge", "sprite", {SpriteKey(0, "badge_dim.png"), SpriteKey(0.25f, "badge_lit.png")}},
        {"Label", "alpha", {Number(0, 0), Number(1, 1)}},
    });
};

TEST_F(AnimatorTracksTest, TracksDriveThePropertiesOfDescendantsByPath) {
    AddState("open", open);
    struct Expect {
        Vec3 jawPosition;
        float jawAlpha, jawRotation;
        const char* jawSprite;
        bool eyeActive;
        const char* badgeSprite;
        float labelAlpha;
    };
    // At 0 (shown by Play itself), then after each frame of 0.25 s; past the end the last frame holds.
    const Expect expected[] = {
        {{0, 0, 0}, 1, 0, "jaw_shut.svg", true, "badge_dim.png", 0},
        {{1, 0.5f, 0}, 0.5f, -10, "jaw_shut.svg", true, "badge_lit.png", 0.25f},
        {{2, 1, 0}, 0, -20, "jaw_open.svg", true, "badge_lit.png", 0.5f},
        {{3, 1.5f, 0}, 0, -30, "jaw_open.svg", false, "badge_lit.png", 0.75f},
        {{4, 2, 0}, 0, -40, "jaw_open.svg", false, "badge_lit.png", 1},
        {{4, 2, 0}, 0, -40, "jaw_open.svg", false, "badge_lit.png", 1},
    };
    animator.Play("open");
    for (size_t i = 0; i < std::size(expected); ++i) {
        // Step 0 checks what Play showed with no frame run. Step 1 is at 0.25 s: position x is 4 *
        // 0.25 = 1, alpha is halfway from 1 to 0 at 0.5 s, and rotation is -40 * 0.25 = -10. Step
        // 5 would be at 1.25 s, past the end.
        if (i > 0) Frames(1, 0.25f);
        const Expect& e = expected[i];
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_FLOAT_EQ(jaw.transform.localPosition.x, e.jawPosition.x);
        EXPECT_FLOAT_EQ(jaw.transform.localPosition.y, e.jawPosition.y);
        EXPECT_FLOAT_EQ(jawSprite.color.a, e.jawAlpha);
        EXPECT_FLOAT_EQ(jaw.transform.localRotation, e.jawRotation);
        EXPECT_EQ(jawSprite.sprite.path(), e.jawSprite);
        EXPECT_EQ(eye.activeSelf(), e.eyeActive);
        EXPECT_EQ(badgeImage.sprite.path(), e.badgeSprite);
        EXPECT_FLOAT_EQ(labelText.color.a, e.labelAlpha);
    }
    EXPECT_EQ(dragon.transform.localPosition, (Vec3{0, 0, 0}));  // only the tracks' targets move
}

TEST_F(AnimatorTracksTest, ColliderTrackSwitchesTheCollider) {
    auto& mouth = engine.CreateObject("Mouth", &head);
    auto& collider = mouth.AddComponent<BoxCollider2D>();
    AnimationClip bite = Tracks(1, false, {{"Head/Mouth", "collider", {Flag(0, false), Flag(0.5f, true)}}});
    AddState("bite", bite);
    animator.Play("bite");
    // The key at 0 is applied by Play, before a frame has run.
    EXPECT_FALSE(collider.enabled);
    // Lands exactly on the second key's time, which already counts as reached.
    Frames(1, 0.5f);
    EXPECT_TRUE(collider.enabled);
}

TEST_F(AnimatorTracksTest, TrackWhoseTargetWasRemovedIsSkipped) {
    AddState("open", open);
    animator.Play("open");
    // Removed after Play, while four of the clip's tracks aim at it. From here on the test must
    // not read jaw or jawSprite.
    engine.Destroy(jaw);
    // 2 s, well past the eye's key at 0.75 s, which only shows if the jaw's tracks don't hold up
    // the rest.
    Frames(8, 0.25f);
    EXPECT_FALSE(eye.activeSelf());  // the other tracks go on
}

TEST_F(AnimatorTracksTest, UnknownStateChangesNothingAndNamesObjectAndState) {
    AddState("open", open);
    animator.Play("open");
    // Moves the jaw off its starting place, to (1, 0.5, 0), so a restart caused by the unknown
    // name would show in the position as well as the time.
    Frames(1, 0.25f);
    Vec3 position = jaw.transform.localPosition;
    testing::internal::CaptureStderr();
    animator.Play("yawn");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Dragon"), std::string::npos) << err;
    EXPECT_NE(err.find("yawn"), std::string::npos) << err;
    EXPECT_EQ(animator.currentState(), "open");
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.25f);
    EXPECT_EQ(jaw.transform.localPosition, position);
    // One more frame shows that the old state is still running, not merely still named as the
    // current one.
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.5f);
}

}  // namespace
}  // namespace df

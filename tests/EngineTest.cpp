// The frame-loop semantics game code relies on: hook order, removal at the end of the frame,
// handles that empty, the single-instance pattern, class-wide fields, timed routines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Behaviour.h"
#include "platform/Registry.h"
#include "platform/backend/MainLoop.h"

namespace df {
namespace {

std::vector<std::string> journal;

// Writes every hook it gets into the journal as "<object>.<hook>".
class Recorder : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("Fixed"); }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }
    // The object's name goes in front, so the order between several objects can be read from the
    // one journal.
    void Note(const char* hook) { journal.push_back(gameObject().name + "." + hook); }
};
DF_COMPONENT(Recorder);

// Creates a child object during its first Update.
class Spawner : public Behaviour {
public:
    void Update() override {
        if (!spawned) {
            spawned = true;
            // Runs in the middle of the engine's update pass, so the new object appears while
            // other objects still await their Update.
            engine().CreateObject("late").AddComponent<Recorder>();
        }
    }
    bool spawned = false;
};
DF_COMPONENT(Spawner);

// Googletest builds a new fixture for each test, so the engine starts fresh, but the journal is
// global and has to be cleared by hand.
struct EngineTest : ::testing::Test {
    EngineTest() { journal.clear(); }
    Engine engine;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    // Returns the journal and leaves it empty. A test can also call it just to discard entries it
    // doesn't care about.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(EngineTest, AwakeAtOnceStartBeforeFirstFixedAndUpdate) {
    engine.CreateObject("a").AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake"}));
    // The Start due from creation comes first, then the fixed step, then Update.
    engine.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Fixed", "a.Update"}));
}

TEST_F(EngineTest, UpdatesRunInCreationOrderAndLateObjectsStartNextFrame) {
    engine.CreateObject("a").AddComponent<Recorder>();
    engine.CreateObject("s").AddComponent<Spawner>();
    engine.CreateObject("b").AddComponent<Recorder>();
    engine.fixedDeltaTime = 1;  // no fixed steps in these frames
    Frames(1);
    // Both Awakes come from AddComponent, before any frame. Starts then run for all waiting
    // components before the first Update. "late" is created in the Update of "s", between those of
    // "a" and "b", so it wakes there but gets neither Start nor Update in this frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "b.Start", "a.Update",
                                                "late.Awake", "b.Update"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "a.Update", "b.Update", "late.Update"}));
}

TEST_F(EngineTest, RemovalTakesEffectAtTheEndOfTheFrame) {
    auto& a = engine.CreateObject("a");
    auto* rec = &a.AddComponent<Recorder>();
    Ref<GameObject> handle = a.Handle();
    Ref<Recorder> component = RefTo(rec);
    Frames(1);
    Take();
    engine.Destroy(a);
    EXPECT_TRUE(handle);  // still there until the frame ends
    // Lookup by name stops finding the object as soon as it is marked for removal, while handles
    // stay valid until the frame ends.
    EXPECT_EQ(engine.Find("a"), nullptr);
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Disable", "a.Destroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    EXPECT_EQ(component.get(), nullptr);
}

TEST_F(EngineTest, DelayedRemovalWaitsGameSeconds) {
    auto& a = engine.CreateObject("a");
    Ref<GameObject> handle = a.Handle();
    engine.Destroy(a, 0.5f);
    // 29 frames of 1/60 s make about 0.483 s, short of the 0.5 s delay; two more make about 0.517
    // s. The test steps over frame 30, where rounding would decide the result.
    Frames(29);
    EXPECT_TRUE(handle);
    Frames(2);
    EXPECT_FALSE(handle);
}

TEST_F(EngineTest, RemovingAParentRemovesItsChildren) {
    auto& parent = engine.CreateObject("parent");
    auto& child = engine.CreateObject("child", &parent);
    Ref<GameObject> c = child.Handle();
    engine.Destroy(parent);
    Frames(1);
    EXPECT_FALSE(c);
    EXPECT_TRUE(engine.objects().empty());
}

TEST_F(EngineTest, InactiveObjectsGetNoStepsAndWakeWhenShown) {
    auto& a = engine.CreateObject("a");
    // Must come before AddComponent, since on an active object Awake would run at once.
    a.SetActive(false);
    a.AddComponent<Recorder>();
    Frames(2);
    EXPECT_TRUE(Take().empty());
    a.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake"}));
    // Keeps fixed steps out of the journal: one frame of 1/60 s is far short of a 1 s step.
    engine.fixedDeltaTime = 1;
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update"}));
    a.SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Disable"}));
}

// The single-instance pattern as persistent managers write it.
class Manager : public Behaviour {
public:
    static inline Ref<Manager> instance;
    void Awake() override {
        if (instance) {
            Destroy(gameObject());
            // Destroy only marks the object, so Awake would carry on; without this return the
            // duplicate would take over the instance just before vanishing.
            return;
        }
        instance = RefTo(this);
        DontDestroyOnLoad(gameObject());
    }
};
DF_COMPONENT(Manager);

TEST_F(EngineTest, SingleInstanceDuplicateRemovesItselfAndRemovedInstanceReadsEmpty) {
    // The static field outlives each test's engine, so it is cleared before use and again at the
    // end.
    Manager::instance.reset();
    auto& first = engine.CreateObject("first");
    auto* m = &first.AddComponent<Manager>();
    auto& second = engine.CreateObject("second");
    second.AddComponent<Manager>();
    Frames(1);
    EXPECT_EQ(Manager::instance.get(), m);
    EXPECT_EQ(engine.Find("second"), nullptr);
    engine.Destroy(first);
    Frames(1);
    EXPECT_FALSE(Manager::instance);  // no bookkeeping needed in the manager
    auto& third = engine.CreateObject("third");
    auto* m3 = &third.AddComponent<Manager>();
    EXPECT_EQ(Manager::instance.get(), m3);
    Manager::instance.reset();
}

// ---- class-wide fields ----

struct TallyEntry {
    int32_t n = 0;
    std::string what;
    DF_RECORD(n, what)
};

// Class-wide fields of each kind a game class keeps, declared in DF_STATICS and nowhere else.
class Tally : public Behaviour {
public:
    enum class Mood { Calm, Cross };
    static inline Ref<Tally> instance;
    static inline int32_t count = 7;
    static inline bool seen = false;
    static inline float weight = 1.5f;
    static inline std::string name = "first";
    static inline Vec2 at{1, 2};
    static inline Mood mood = Mood::Calm;
    static inline std::vector<int32_t> marks{3, 4};
    static inline std::vector<TallyEntry> entries{{1, "one"}};

    void Awake() override { instance = RefTo(this); }

    // The reference stands in the list beside the plain values, yet a reset restores only the
    // values and leaves a reference to a live object alone.
    DF_STATICS(instance, count, seen, weight, name, at, mood, marks, entries)
};
DF_COMPONENT(Tally);

TEST_F(EngineTest, ResetPutsClassWideFieldsBackAsTheyRegisteredAndLeavesLiveReferences) {
    Tally* live = &engine.CreateObject("tally").AddComponent<Tally>();
    // Twice: the values put back are the first ones, not those of the last reset.
    for (int round = 0; round < 2; ++round) {
        // 8, then 9: both differ from the registered 7, so neither round can pass without a real
        // restore.
        Tally::count = 8 + round;
        Tally::seen = true;
        Tally::weight = 0;
        Tally::name = "second";
        Tally::at = {5, 6};
        Tally::mood = Tally::Mood::Cross;
        Tally::marks = {9};
        Tally::entries = {{2, "two"}, {3, "three"}};
        ResetClassWideFields();
        EXPECT_EQ(Tally::count, 7);
        EXPECT_FALSE(Tally::seen);
        EXPECT_EQ(Tally::weight, 1.5f);
        EXPECT_EQ(Tally::name, "first");
        EXPECT_EQ(Tally::at, Vec2(1, 2));
        EXPECT_EQ(Tally::mood, Tally::Mood::Calm);
        EXPECT_EQ(Tally::marks, (std::vector<int32_t>{3, 4}));
        ASSERT_EQ(Tally::entries.size(), 1u);
        EXPECT_EQ(Tally::entries[0].n, 1);
        EXPECT_EQ(Tally::entries[0].what, "one");
        // A reset in mid-game keeps the live holder reachable.
        EXPECT_EQ(Tally::instance.get(), live);
    }
    Tally::instance.reset();
}

// ---- timed routines ----

class Waiter : public Behaviour {
public:
    std::vector<std::pair<int, double>> steps;  // step number, game time
    // Logs step 1 at launch, step 2 after one wait and step 3 after two, each with the game time
    // at which it ran.
    Routine Steps(float wait) {
        steps.push_back({1, engine().time()});
        co_await Wait(wait);
        steps.push_back({2, engine().time()});
        co_await Wait(wait);
        steps.push_back({3, engine().time()});
    }
};
DF_COMPONENT(Waiter);

TEST_F(EngineTest, RoutineRunsFirstStepAtOnceAndResumesInGameTime) {
    auto& o = engine.CreateObject("w");
    auto& w = o.AddComponent<Waiter>();
    Frames(3);
    double started = engine.time();
    engine.StartRoutine(o, w.Steps(0.5f));
    ASSERT_EQ(w.steps.size(), 1u);  // inside the launching call
    Frames(29);
    EXPECT_EQ(w.steps.size(), 1u);
    Frames(2);
    ASSERT_EQ(w.steps.size(), 2u);
    // The resume may come up to one frame after the wait is over but not before it; 1e-6 absorbs
    // rounding in the summed time.
    EXPECT_GE(w.steps[1].second + 1e-6, started + 0.5);
    EXPECT_LT(w.steps[1].second, started + 0.5 + 1.0 / 60 + 1e-6);
    Frames(40);
    EXPECT_EQ(w.steps.size(), 3u);
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(EngineTest, RoutinesEndWithTheirObjectAndDoNotStopEachOther) {
    auto& o = engine.CreateObject("w");
    auto& w = o.AddComponent<Waiter>();
    engine.StartRoutine(o, w.Steps(0.1f));
    engine.StartRoutine(o, w.Steps(0.1f));
    EXPECT_EQ(engine.RoutineCount(&o), 2u);
    // About 0.133 s: past the first 0.1 s wait of both routines, but not past their second, so
    // each has logged two steps.
    Frames(8);
    EXPECT_EQ(w.steps.size(), 4u);  // both resumed once
    // Both routines are now in their second wait. The 30 frames after reactivation would be ample
    // to reach step 3 had they survived.
    o.SetActive(false);
    EXPECT_EQ(engine.RoutineCount(&o), 0u);
    o.SetActive(true);
    Frames(30);
    EXPECT_EQ(w.steps.size(), 4u);  // deactivation ended them for good

    engine.StartRoutine(o, w.Steps(0.1f));
    EXPECT_EQ(w.steps.size(), 5u);
    engine.Destroy(o);
    Frames(30);
    EXPECT_EQ(engine.RoutineCount(), 0u);  // `w` is gone with its object; only the count is left
}

TEST_F(EngineTest, AWaitOfZeroStillEndsInALaterFrame) {
    auto& o = engine.CreateObject("w");
    auto& w = o.AddComponent<Waiter>();
    Frames(1);
    engine.StartRoutine(o, w.Steps(0));
    EXPECT_EQ(w.steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(w.steps.size(), 2u);  // not 3: the second zero wait began in this frame's pass
    Frames(1);
    EXPECT_EQ(w.steps.size(), 3u);
}

TEST_F(EngineTest, FixedStepsFollowGameTime) {
    struct Case { float frameTime; int frames; int expectedSteps; };
    // With 0.02 s steps, one second gives 50 at either frame rate. The single 0.5 s frame would
    // hold 25 but yields only 5, so a long frame catches up on just 0.1 s.
    const Case cases[] = {{1.0f / 60, 60, 50}, {1.0f / 30, 30, 50}, {0.02f, 10, 10}, {0.5f, 1, 5}};
    for (const auto& c : cases) {
        // A new engine for each case, so no leftover time from the previous one shifts the count.
        Engine e;
        struct Counter : Behaviour { int n = 0; void FixedUpdate() override { ++n; } };
        auto& counter = e.CreateObject("c").AddComponent<Counter>();
        for (int i = 0; i < c.frames; ++i) e.Frame(c.frameTime);
        EXPECT_EQ(counter.n, c.expectedSteps) << "frame time " << c.frameTime;
    }
}

// A frame far too long (a stall, a tab come back) runs at most the step limit, and what it
// could not run is dropped rather than caught up over the next frames.
TEST_F(EngineTest, ALongFrameRunsItsStepLimitAndIsNotCaughtUpAfter) {
    struct Case { std::vector<float> frames; std::vector<int> stepsAfterEach; };
    const Case cases[] = {
        {{0.5f, 1.0f / 60, 1.0f / 60, 1.0f / 60}, {5, 6, 7, 8}},
        {{10.0f, 0.02f, 0.02f}, {5, 7, 8}},  // one whole step is kept
        {{0.1f, 0.1f}, {5, 10}},  // exactly the limit each time: nothing is left over
    };
    for (const auto& c : cases) {
        Engine e;
        struct Counter : Behaviour { int n = 0; void FixedUpdate() override { ++n; } };
        auto& counter = e.CreateObject("c").AddComponent<Counter>();
        for (size_t i = 0; i < c.frames.size(); ++i) {
            e.Frame(c.frames[i]);
            EXPECT_EQ(counter.n, c.stepsAfterEach[i]) << "after frame " << i << " of " << c.frames[0] << " s first";
            EXPECT_LE(e.betweenSteps(), 1.0f);
        }
    }
}

// ---- named operations ----

class Operations : public Behaviour {
public:
    int number = 0;
    std::string text;
    void Reset() { number = -1; }
    void SetNumber(int n) { number = n; }
    void SetText(const std::string& t) { text = t; }
    // Only the operations listed here can be reached by name through Call.
    DF_OPERATIONS(Reset, SetNumber, SetText)
};
DF_COMPONENT(Operations);

TEST_F(EngineTest, NamedOperationsTakeNoneIntOrText) {
    auto& ops = engine.CreateObject("o").AddComponent<Operations>();
    EXPECT_EQ(ops.Call("SetNumber", 7), CallResult::Done);
    EXPECT_EQ(ops.number, 7);
    EXPECT_EQ(ops.Call("Reset", {}), CallResult::Done);
    EXPECT_EQ(ops.number, -1);
    EXPECT_EQ(ops.Call("SetText", std::string("hi")), CallResult::Done);
    EXPECT_EQ(ops.text, "hi");
    EXPECT_EQ(ops.Call("SetNumber", std::string("x")), CallResult::BadArgument);
    // Differs from the -1 that Reset writes, so a rejected call that ran anyway would show.
    ops.number = 5;
    EXPECT_EQ(ops.Call("Reset", 3), CallResult::BadArgument) << "an operation without a parameter takes no argument";
    EXPECT_EQ(ops.Call("Reset", std::string("x")), CallResult::BadArgument);
    EXPECT_EQ(ops.number, 5);
    EXPECT_EQ(ops.Call("Nothing", {}), CallResult::NoSuchOperation);
    // Compares addresses: the name must lead to the very same type record, not an equal one.
    EXPECT_EQ(FindComponentType("Operations"), &TypeOf<Operations>());
}

// Counts what the frames ask of it; every frame is 1/60 s.
class CountingBackend : public Backend {
public:
    int frames = 0, presents = 0, waits = 0;
    bool closed = false;
    float BeginFrame(Engine&, Pointer&) override {
        ++frames;
        return 1.0f / 60;
    }
    void Present(Engine&) override { ++presents; }
    // Returns at once and only counts, so a paused frame can't block the test.
    void Idle() override { ++waits; }
    bool closeRequested() const override { return closed; }
};

// The start's steps run in order before the first frame; the first that fails ends the run with
// its code, no later step and no frame running.
TEST_F(EngineTest, TheStartStepsRunInOrderTillOneFails) {
    struct Case {
        std::vector<int> codes;  // what each step returns
        int code;
        std::string ran;
        int frames;
    };
    const Case cases[] = {
        {{}, 0, "", 2},
        {{0, 0, 0}, 0, "abc", 2},
        {{0, 2, 0}, 2, "ab", 0},
        {{1, 0}, 1, "a", 0},
    };
    for (const Case& c : cases) {
        Engine fresh;
        auto owned = std::make_unique<CountingBackend>();
        CountingBackend& backend = *owned;
        fresh.SetBackend(std::move(owned));
        std::string ran;
        std::vector<StartStep> start;
        for (size_t i = 0; i < c.codes.size(); ++i)
            start.push_back([&ran, &backend, i, code = c.codes[i]] {
                EXPECT_EQ(backend.frames, 0) << "a frame ran before the start was done";
                ran += static_cast<char>('a' + i);
                return code;
            });
        EXPECT_EQ(RunMainLoop(fresh, 2, std::move(start)), c.code) << ran;
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(backend.frames, c.frames) << ran;
    }
}

// A browser page runs one frame at a time and must never be kept waiting in it; the native
// loop waits for input while paused, so as not to spin.
TEST_F(EngineTest, APausedFrameDrawsAndWaitsOnlyWhereItMay) {
    auto owned = std::make_unique<CountingBackend>();
    // Taken before the pointer is moved away; the engine owns the backend from then on, and the
    // counters are read through this reference.
    CountingBackend& backend = *owned;
    engine.SetBackend(std::move(owned));
    engine.SetPaused(true);
    EXPECT_TRUE(engine.RunFrame(false));
    EXPECT_EQ(backend.presents, 1);
    EXPECT_EQ(backend.waits, 0);
    EXPECT_TRUE(engine.RunFrame());
    EXPECT_EQ(backend.presents, 2);
    EXPECT_EQ(backend.waits, 1);
    EXPECT_EQ(engine.frameCount(), 0u) << "no game frame while paused";

    engine.SetPaused(false);
    EXPECT_TRUE(engine.RunFrame(false));
    EXPECT_EQ(engine.frameCount(), 1u);
    // Three more frames on top of the one already run, hence a count of 4.
    EXPECT_EQ(RunMainLoop(engine, 3), 0);  // natively, Engine::Run's loop
    EXPECT_EQ(engine.frameCount(), 4u);
    EXPECT_EQ(backend.waits, 1);

    backend.closed = true;
    EXPECT_FALSE(engine.RunFrame(false));
    EXPECT_EQ(engine.frameCount(), 5u) << "the frame that hears the close still runs";
    engine.Quit();
    // Cleared so that the false result below can come only from Quit.
    backend.closed = false;
    EXPECT_FALSE(engine.RunFrame(false));
}

}  // namespace
}  // namespace df

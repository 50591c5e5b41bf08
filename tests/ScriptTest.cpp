// Scripts drive the engine the way a player and a test harness would; the dump is what they
// read back. Also the command line of the executable.
#include "platform/Script.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Dump.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/SceneData.h"
#include "platform/Store.h"
#include "platform/Widgets.h"
#include "tests/RunGame.h"
#include "tests/TempFolder.h"

namespace df {
namespace {

using nlohmann::json;

// A game class with designer fields, class-wide fields and operations.
class Probe : public Behaviour {
public:
    // Operations that take a value overwrite this 0, and Reset leaves -1, so a test can tell a
    // reset Probe from one that was never touched.
    int number = 0;
    std::string text;
    Ref<GameObject> target;
    Ref<Probe> partner;
    // Class-wide and shared by the Probes: `call Probe ...` goes to the object this refers to
    // while that object lives. It is a Ref, so it can outlast its component without dangling.
    inline static Ref<Probe> instance;
    // Counts the operations that ran, over the whole class. Being static it outlives an engine, so
    // the ScriptTest constructor sets it back to 0.
    inline static int calls = 0;

    // The last Probe to wake wins. A test that adds `first` and then `second` ends up with
    // `second` as the registered instance.
    void Awake() override { instance = RefTo(this); }
    void SetNumber(int n) { number = n; ++calls; }
    void SetText(const std::string& t) { text = t; ++calls; }
    void Reset() { number = -1; ++calls; }

    // The names listed here are the ones scripts and dumps know: fields and statics appear
    // together under /fields/Probe, and `call` finds an operation by its name. A member left out
    // of these lists stays invisible to both.
    DF_FIELDS(number, text, target, partner)
    DF_STATICS(instance, calls)
    DF_OPERATIONS(SetNumber, SetText, Reset)
};
DF_COMPONENT(Probe);

// No registered instance: a class name means its first live component.
class Plain : public Behaviour {
public:
    // Starts at 0, so the test that calls through the class name can see which of two Plain
    // components was reached.
    int number = 0;
    void SetNumber(int n) { number = n; }
    DF_FIELDS(number)
    DF_OPERATIONS(SetNumber)
};
DF_COMPONENT(Plain);

// What the game saw of the pointer, frame by frame.
class PointerLog : public Behaviour {
public:
    // One frame's pointer state, copied out. `pressed` and `released` mark the frames where the
    // button goes down or up, while `held` is the state in between and is already false in the
    // release frame.
    struct Seen { bool held, pressed, released; Vec2 position; };
    std::vector<Seen> seen;
    void Update() override {
        // The engine's pointer changes from frame to frame, so its values are copied into the log
        // instead of keeping the reference.
        const Pointer& p = engine().pointer();
        seen.push_back({p.held, p.pressed, p.released, p.position});
    }
};
DF_COMPONENT(PointerLog);

// Ends the game from inside its first Update. The frame in which this happens still counts in
// frameCount.
class Quitter : public Behaviour {
public:
    void Update() override { engine().Quit(); }
};
DF_COMPONENT(Quitter);

// GoogleTest builds a new fixture for each test, so each starts with an empty engine at frame 0.
// Within one test the engine, `out` and `errors` are shared by successive Run calls: frames,
// objects and stored values carry over, and text piles up until it is cleared.
struct ScriptTest : ::testing::Test {
    ScriptTest() { Probe::calls = 0; }
    Engine engine;
    std::ostringstream out, errors;

    // Builds a new runner and a new input for each call, so line numbers start again at 1 while
    // the engine carries on where the last script left it. The result is one of the runner's
    // codes: kDone, kFailed or kBadScript.
    int Run(const std::string& script) {
        std::istringstream in(script);
        return ScriptRunner(engine, errors).Run(in, "test.script", out);
    }
    // A dump is one JSON value on a single line, so each line is parsed alone. A line that is not
    // JSON makes json::parse throw, which fails the calling test. It reads a copy of the text, so
    // calling it does not use up the output.
    std::vector<json> DumpedLines() const {
        std::vector<json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
};

// ---- checking before running ----

// A list nested `depth` deep around a number.
std::string Nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

// The script is checked as a whole before its first command runs. Good lines stand on both sides
// of the bad one, and traces left by the earlier ones would show that the check came too late.
TEST_F(ScriptTest, BadLineNamesFileAndLineAndNothingRuns) {
    struct Case { const char* what; std::string line; const char* why; };
    // Each `why` needs to match only the start of the message. The large numbers guard against
    // silent wrapping: 4294967299 is 2^32 + 3, which cut to 32 bits would load scene 3. Of the two
    // nested values, 100000 levels would exhaust the stack of a reader that recursed without a
    // limit, and kMaxDepth + 1 pins the limit itself.
    const Case cases[] = {
        {"unknown command", "jump 3", "unknown command \"jump\""},
        {"missing argument", "frames", "frames takes 1 argument, got 0"},
        {"extra argument", "press 1 2 3", "press takes 2 arguments, got 3"},
        {"not a number", "wait soon", "wait: \"soon\" is not a number"},
        {"not a whole number", "frames 2.5", "frames: \"2.5\" is not a whole number"},
        {"negative time", "drag 0 0 1 1 -1", "drag: the time -1 is negative"},
        {"store value out of range", "set LEVEL 99999999999", "set: \"99999999999\" is not a whole number (32-bit)"},
        {"expect without value", "expect /frame", "expect takes 2 arguments, got 1"},
        {"expect bad pointer", "expect frame 3", "expect: \"frame\" is not a JSON pointer"},
        {"expect bad value", "expect /scene LEVEL1", "expect: LEVEL1 is not a JSON value"},
        {"open quote", "click \"Play", "a quoted text has no closing quote"},
        {"expect nested too deep", "expect /frame " + Nested(100000), "expect: the value is nested deeper than 256 levels"},
        {"expect a level too deep", "expect /frame " + Nested(Json::kMaxDepth + 1), "expect: the value is nested deeper"},
        {"load index past 32 bits", "load 4294967299", "load: \"4294967299\" is not a build index (0 to 2147483647)"},
        {"load index past 64 bits", "load 99999999999999999999", "load: \"99999999999999999999\" is not a build index"},
        {"load negative index", "load -1", "load: \"-1\" is not a build index"},
        {"unknown key", "key Space", "key: \"Space\" is not a key (Escape or Back)"},
    };
    // A new engine for each case, so the store and frame count checked below can hold only what
    // this script did.
    for (const Case& c : cases) {
        Engine fresh;
        std::ostringstream none, why;
        // The bad line is the fifth: the comment and the blank line count too, so reported numbers
        // match what an editor shows.
        std::istringstream in("set RAN 1\nframes 2\n# a comment\n\n" + c.line + "\nframes 1\n");
        EXPECT_EQ(ScriptRunner(fresh, why).Run(in, "bad.script", none), ScriptRunner::kBadScript) << c.what;
        EXPECT_NE(why.str().find(std::string("bad.script:5: ") + c.why), std::string::npos) << c.what << ": " << why.str();
        // `set RAN 1` and `frames 2` come before the bad line, so a missing key and a frame count
        // of 0 prove that neither ran.
        EXPECT_FALSE(fresh.store().Has("RAN")) << c.what;
        EXPECT_EQ(fresh.frameCount(), 0u) << c.what;
    }
}

// The expected value may nest exactly as deep as scene data may.
TEST_F(ScriptTest, ExpectTakesValuesAsDeepAsSceneData) {
    // Nested(2) gives [[1]], so these two texts sit exactly on the limit and one level past it.
    // The message checked below spells the limit as 256, so a change to Json::kMaxDepth must
    // change that text as well.
    const std::string deepest = Nested(Json::kMaxDepth), deeper = Nested(Json::kMaxDepth + 1);
    EXPECT_NO_THROW(Json::Parse(deepest, "scene.json"));
    EXPECT_THROW(Json::Parse(deeper, "scene.json"), DataError);
    // kFailed rather than kBadScript is the point: the value got through the check, and the line
    // then failed as it ran because /frame is a number. The message would hold hundreds of
    // brackets, so only its first 200 characters are printed.
    EXPECT_EQ(Run("expect /frame " + deepest + "\n"), ScriptRunner::kFailed) << "checked, then run: the frame is no list";
    EXPECT_NE(errors.str().find("test.script:1: expect /frame: expected [[["), std::string::npos) << errors.str().substr(0, 200);
    errors.str("");
    EXPECT_EQ(Run("expect /frame " + deeper + "\n"), ScriptRunner::kBadScript);
    EXPECT_NE(errors.str().find("test.script:1: expect: the value is nested deeper than 256 levels"), std::string::npos)
        << errors.str().substr(0, 200);
}

// Something that cannot be read is no empty script that did nothing.
TEST_F(ScriptTest, AnUnreadableScriptIsBadInput) {
    // Throws as soon as a character is asked for. The reading functions of std::istream catch this
    // and set badbit, so the reader sees a stream in a bad state, which is easily mistaken for a
    // plain end of input.
    struct Unreadable : std::streambuf {
        int_type underflow() override { throw std::ios_base::failure("read error"); }
    } source;
    std::istream in(&source);
    EXPECT_EQ(ScriptRunner(engine, errors).Run(in, "broken.script", out), ScriptRunner::kBadScript);
    // The message carries the script's name but no line number, since the failure belongs to no
    // line.
    EXPECT_NE(errors.str().find("broken.script: cannot read the script"), std::string::npos) << errors.str();
}

// The check goes on after a bad line, so one run reports both mistakes.
TEST_F(ScriptTest, EveryBadLineIsReported) {
    EXPECT_EQ(Run("frames x\nfly\n"), ScriptRunner::kBadScript);
    EXPECT_NE(errors.str().find("test.script:1:"), std::string::npos);
    EXPECT_NE(errors.str().find("test.script:2:"), std::string::npos);
}

TEST_F(ScriptTest, CommentsAndQuotedTexts) {
    auto& score = engine.CreateObject("Score #1");
    score.tag = "Score";
    score.AddComponent<Text>().text = "# 10";
    // The last line fails on purpose. Its message says that the object lacks the operation, not
    // that there is no such object, which shows that the quoted name arrived whole. A name that
    // could not be split correctly would have been refused before the two frames ran.
    EXPECT_EQ(Run("  # indented comment\n"
                  "frames 2   # settle\n"
                  "expect /tags/Score/text \"# 10\"\n"
                  "expect /tags/Score/name \"Score #1\"   # the name has a hash\n"
                  "call \"Score #1\" Nothing\n"),
              ScriptRunner::kFailed)
        << errors.str();
    EXPECT_EQ(engine.frameCount(), 2u);
    EXPECT_NE(errors.str().find("test.script:5: call: \"Score #1\" has no operation \"Nothing\""), std::string::npos)
        << errors.str();
}

// ---- expectations ----

TEST_F(ScriptTest, ExpectPassesWithinToleranceAndStopsOnMismatch) {
    // Three frames of 1/60 s make 0.05 s, a sum that floating point need not hit exactly, hence
    // the tolerance on numbers. No scene has been loaded, so the scene name is empty.
    EXPECT_EQ(Run("frames 3\n"
                  "expect /frame 3\n"
                  "expect /time 0.05\n"
                  "expect /scene \"\"\n"
                  "expect /objects []\n"),
              ScriptRunner::kDone)
        << errors.str();

    // This second script runs on the same engine, which still stands at frame 3. Had the run gone
    // on past the failed line, the count would be 13.
    EXPECT_EQ(Run("expect /frame 4\nframes 10\n"), ScriptRunner::kFailed);
    EXPECT_NE(errors.str().find("test.script:1: expect /frame: expected 4, got 3"), std::string::npos) << errors.str();
    EXPECT_EQ(engine.frameCount(), 3u) << "nothing after a failed expect runs";
}

// A pointer that leads nowhere is a failed expectation with its own wording, "got nothing", and
// not an error in the script: whether the key exists is known only as the line runs.
TEST_F(ScriptTest, ExpectOfAMissingFieldFails) {
    EXPECT_EQ(Run("expect /store/LEVEL 1\n"), ScriptRunner::kFailed);
    EXPECT_NE(errors.str().find("expected 1, got nothing"), std::string::npos) << errors.str();
}

TEST_F(ScriptTest, ExpectComparesTypesAndContainers) {
    // 1.5, -2 and 0 have exact binary forms, so this test is about types and shapes, not rounding:
    // a whole -2 in the script matches the float in the dump.
    engine.CreateObject("a").transform.localPosition = {1.5f, -2, 0};
    EXPECT_EQ(Run("expect /objects/0/position [1.5, -2, 0]\nexpect /objects/0/active true\n"), ScriptRunner::kDone)
        << errors.str();
    EXPECT_EQ(Run("expect /objects/0/active 1\n"), ScriptRunner::kFailed) << "true is not 1";
    // The two numbers given do match, but a shorter list is not equal to a longer one.
    EXPECT_EQ(Run("expect /objects/0/position [1.5, -2]\n"), ScriptRunner::kFailed);
}

// ---- the store ----

TEST_F(ScriptTest, SetAndEraseAllShowInTheDump) {
    // The first dump is taken while both keys exist and the second after erase-all, so the two
    // lines show the store before and after. The expect in between reads the same value without
    // adding a line to the output.
    EXPECT_EQ(Run("set LEVEL 3\nset SOUND -1\ndump\nexpect /store/LEVEL 3\nerase-all\ndump\n"), ScriptRunner::kDone)
        << errors.str();
    auto lines = DumpedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["store"], (json{{"LEVEL", 3}, {"SOUND", -1}}));
    EXPECT_EQ(lines[1]["store"], json::object());
    // Asks the store itself, so an empty dump cannot hide a key that is still there.
    EXPECT_FALSE(engine.store().Has("LEVEL"));
}

// ---- named operations ----

TEST_F(ScriptTest, CallReachesOperationsByClassObjectOrTag) {
    auto& first = engine.CreateObject("first").AddComponent<Probe>();
    auto& second = engine.CreateObject("second").AddComponent<Probe>();  // the registered instance
    second.gameObject().tag = "Boss";
    auto& plainA = engine.CreateObject("plainA").AddComponent<Plain>();
    auto& plainB = engine.CreateObject("plainB").AddComponent<Plain>();

    // The five calls take the ways to name a receiver in turn: a class with a registered instance,
    // an object's name, a tag, a class without an instance, and a name again. The order matters
    // for `second`, which gets 7 and then -1.
    EXPECT_EQ(Run("call Probe SetNumber 7\n"
                  "call first SetText hello\n"
                  "call Boss Reset\n"
                  "call Plain SetNumber 4\n"
                  "call plainB SetNumber -2\n"),
              ScriptRunner::kDone)
        << errors.str();
    EXPECT_EQ(second.number, -1) << "set to 7 through the class's instance, then reset through the tag";
    EXPECT_EQ(first.number, 0);
    EXPECT_EQ(first.text, "hello");
    EXPECT_EQ(plainA.number, 4) << "no instance: the first live component";
    EXPECT_EQ(plainB.number, -2);

    // The second call's 12 has no quotes and is a valid number, yet SetText takes a string: the
    // operation's parameter type decides how an argument is read.
    EXPECT_EQ(Run("call first SetText \"two words\"\ncall first SetText 12\n"), ScriptRunner::kDone);
    EXPECT_EQ(first.text, "12") << "a number reaches a text operation as text";
}

// `second` woke last and so became the registered instance. Once it is gone the class name must
// not lead to a dead reference, so the call moves on to `first`.
TEST_F(ScriptTest, CallOfAGoneInstanceFallsBackToALiveComponent) {
    auto& first = engine.CreateObject("first").AddComponent<Probe>();
    auto& second = engine.CreateObject("second");
    second.AddComponent<Probe>();
    engine.Destroy(second);
    // One frame runs so that the destroyed object is gone before the script names its class.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Run("call Probe SetNumber 5\n"), ScriptRunner::kDone) << errors.str();
    EXPECT_EQ(first.number, 5);
}

// These lines are well formed, so the check before the run accepts them. What they name depends on
// the objects alive at that moment, so they fail as they run.
TEST_F(ScriptTest, CallFailuresExitOne) {
    engine.CreateObject("first").AddComponent<Probe>();
    struct Case { const char* line; const char* why; };
    // PointerLog is a real component class, but no object here carries one, so it gets the same
    // answer as a name nobody has. In the messages a text argument is quoted and a number is not,
    // as in "x" and 3.
    const Case cases[] = {
        {"call nobody Reset", "no object, tag or live component class \"nobody\""},
        {"call PointerLog Reset", "no object, tag or live component class \"PointerLog\""},
        {"call first Jump", "\"first\" has no operation \"Jump\""},
        {"call Probe SetNumber many", "Probe.SetNumber does not take the argument \"many\""},
        {"call Probe Reset 3", "Probe.Reset does not take the argument 3"},
        {"call first Reset \"x\"", "first.Reset does not take the argument \"x\""},
    };
    for (const Case& c : cases) {
        errors.str("");
        EXPECT_EQ(Run(std::string(c.line) + "\n"), ScriptRunner::kFailed) << c.line;
        EXPECT_NE(errors.str().find(std::string("test.script:1: call: ") + c.why), std::string::npos) << errors.str();
    }
    // An argument that does not fit must be refused before the operation is entered. Each Probe
    // operation raises this count, so 0 means that none of them ran.
    EXPECT_EQ(Probe::calls, 0);
}

// ---- time and the pointer ----

TEST_F(ScriptTest, WaitRunsFramesUntilTheGameTimeHasPassed) {
    // Waiting takes the fewest frames that reach the time. `wait 0.5` needs 30 frames of 1/60 s,
    // `wait 0.01` needs one, which overshoots to about 0.0167, and `wait 0` needs none. In the
    // second case the wait counts from the frame already run, so 0.25 comes on top of 1/60.
    struct Case { const char* script; double atLeast; };
    const Case cases[] = {{"wait 0.5\n", 0.5}, {"frames 1\nwait 0.25\n", 1.0 / 60 + 0.25}, {"wait 0\n", 0}, {"wait 0.01\n", 0.01}};
    for (const Case& c : cases) {
        Engine fresh;
        std::istringstream in(c.script);
        std::ostringstream none;
        ASSERT_EQ(ScriptRunner(fresh, errors).Run(in, "t", none), ScriptRunner::kDone) << errors.str();
        // The 1e-6 allows for rounding in both directions: 30 added frames may fall a hair short
        // of 0.5, and the upper bound still rejects a 31st frame.
        EXPECT_GE(fresh.time() + 1e-6, c.atLeast) << c.script;
        EXPECT_LT(fresh.time(), c.atLeast + 1.0 / 60 - 1e-6) << c.script << "one frame too many";
    }
}

// Pauses and resumes the game at each key it hears, as a level's pause panel does.
class KeyPauser : public Behaviour {
public:
    // The keys in the order they arrived, so the test can check order as well as number.
    std::vector<KeyCode> heard;
    // The subscription is made under this component's pointer, and OnDestroy takes it back under
    // the same one. Without that, a key press could still be sent to a component that no longer
    // exists.
    void Awake() override { engine().keyPressed.Subscribe(this, &KeyPauser::Heard); }
    void OnDestroy() override { engine().keyPressed.Unsubscribe(this); }
    bool Heard(KeyCode key) {
        heard.push_back(key);
        // Flips the current state, so a first key pauses and a second resumes.
        engine().SetGamePaused(!engine().gamePaused());
        return true;
    }
};
DF_COMPONENT(KeyPauser);

// `key` presses a named key before its frame; the dump shows the game paused, and `wait` runs on
// frames' time, which goes on while game time stands still.
TEST_F(ScriptTest, KeysByNameReachTheGameAndWaitGoesOnWhileItIsPaused) {
    auto& pauser = engine.CreateObject("pauser").AddComponent<KeyPauser>();
    // `key Back` pauses before frame 1, so that frame adds no game time. Waiting 0.5 s then takes
    // 30 more frames, which gives frame 31 with /time still 0. `key Escape` resumes before its own
    // frame, and that frame adds the first 1/60 s, about 0.0166667.
    EXPECT_EQ(Run("key Back\n"
                  "expect /gamePaused true\n"
                  "wait 0.5\n"
                  "expect /frame 31\n"
                  "expect /time 0\n"
                  "key Escape\n"
                  "expect /gamePaused false\n"
                  "expect /time 0.0166667\n"),
              ScriptRunner::kDone)
        << errors.str();
    EXPECT_EQ(pauser.heard, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Escape}));
}

TEST_F(ScriptTest, PressMoveReleaseSetTheDevicePointer) {
    auto& log = engine.CreateObject("log").AddComponent<PointerLog>();
    EXPECT_EQ(Run("press 10 20\nmove 30 40\nrelease\n"), ScriptRunner::kDone) << errors.str();
    // ASSERT rather than EXPECT, because the lines below index the log and must not run if a frame
    // is missing. Each of the three commands runs one frame.
    ASSERT_EQ(log.seen.size(), 3u);
    EXPECT_TRUE(log.seen[0].pressed);
    EXPECT_EQ(log.seen[0].position, Vec2(10, 20));
    EXPECT_TRUE(log.seen[1].held);
    EXPECT_EQ(log.seen[1].position, Vec2(30, 40));
    EXPECT_TRUE(log.seen[2].released);
    // `release` takes no position: the pointer goes up where the last `move` left it.
    EXPECT_EQ(log.seen[2].position, Vec2(30, 40));
}

TEST_F(ScriptTest, DragMovesInStraightStepsAndReleasesAtTheEnd) {
    auto& log = engine.CreateObject("log").AddComponent<PointerLog>();
    EXPECT_EQ(Run("drag 100 100 400 250 0.5\n"), ScriptRunner::kDone) << errors.str();

    // Half a second at 60 frames a second gives 30 moves, at indexes 1 to 30. The press at index 0
    // and the release at index 31 are added to the time asked for.
    ASSERT_EQ(log.seen.size(), 32u) << "a press frame, 30 frames of moving, a release frame";
    EXPECT_TRUE(log.seen.front().pressed);
    EXPECT_EQ(log.seen.front().position, Vec2(100, 100));
    // Leaves out the press and the release. Frame i lies i/30 of the way along the line: at i = 15
    // that is (250, 175), halfway from (100, 100) to (400, 250).
    for (size_t i = 1; i + 1 < log.seen.size(); ++i) {
        const auto& s = log.seen[i];
        EXPECT_TRUE(s.held) << i;
        float f = static_cast<float>(i) / 30;
        EXPECT_NEAR(s.position.x, 100 + 300 * f, 1e-2) << i;
        EXPECT_NEAR(s.position.y, 100 + 150 * f, 1e-2) << i;
    }
    // Compared exactly, unlike the steps before it, which may be off by rounding.
    EXPECT_EQ(log.seen[30].position, Vec2(400, 250)) << "the last move reaches the end point";
    EXPECT_TRUE(log.seen.back().released);
    EXPECT_FALSE(engine.pointer().held);
    EXPECT_EQ(engine.pointer().position, Vec2(400, 250));
}

TEST_F(ScriptTest, ClickPressesAndReleasesAtTheWidgetCentre) {
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // The button is a child of the canvas at (640, 200), and the clicks are expected at just that
    // point: a widget's position is its centre, so the size of 200 by 80 shifts nothing.
    auto& play = engine.CreateObject("Play", &canvas);
    play.tag = "PlayButton";
    play.transform.localPosition = {640, 200, 0};
    auto& button = play.AddComponent<Button>();
    button.size = {200, 80};
    int clicks = 0;
    button.AddListener([&clicks] { ++clicks; });
    auto& log = engine.CreateObject("log").AddComponent<PointerLog>();

    // The same button is reached first by its name and then by its tag.
    EXPECT_EQ(Run("click Play\nclick PlayButton\n"), ScriptRunner::kDone) << errors.str();
    ASSERT_EQ(log.seen.size(), 4u);
    // Each click takes two frames, a press and a release, so the pointer is held in frames 0 and 2
    // and up in 1 and 3.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(log.seen[i].position, Vec2(640, 200)) << i;
        EXPECT_EQ(log.seen[i].held, i % 2 == 0) << i;
    }
    EXPECT_EQ(clicks, 2) << "the hit test finds the button under the pointer";

    EXPECT_EQ(Run("click Nowhere\n"), ScriptRunner::kFailed);
    EXPECT_NE(errors.str().find("click: no object named or tagged \"Nowhere\""), std::string::npos) << errors.str();
}

// ---- running ----

TEST_F(ScriptTest, QuitStopsTheScriptAndSoDoesTheGame) {
    // Ending early through `quit` is a success: the remaining `frames 5` is skipped and the result
    // is still kDone.
    EXPECT_EQ(Run("frames 1\nquit\nframes 5\n"), ScriptRunner::kDone);
    EXPECT_EQ(engine.frameCount(), 1u);

    // The first script's quit does not stop the next one on the same engine: it runs one more
    // frame, in which Quitter ends the game. The expect after it could not hold, so kDone shows
    // that it was never reached.
    engine.CreateObject("q").AddComponent<Quitter>();
    EXPECT_EQ(Run("frames 100\nexpect /frame 999\n"), ScriptRunner::kDone);
    EXPECT_EQ(engine.frameCount(), 2u);
}

// A scene name is looked up only when the line runs, so an unknown one gives kFailed, unlike a
// malformed build index, which the check refuses beforehand.
TEST_F(ScriptTest, UnknownSceneFails) {
    EXPECT_EQ(Run("load NoSuchScene\nframes 1\n"), ScriptRunner::kFailed);
    EXPECT_NE(errors.str().find("test.script:1: load: no scene \"NoSuchScene\""), std::string::npos) << errors.str();
    EXPECT_EQ(engine.frameCount(), 0u);
}

TEST_F(ScriptTest, ScreenshotWritesAPictureOrFails) {
    std::string path = testing::TempDir() + "script-shot.png";
    // A picture left by an earlier run would let the test pass without anything being written.
    std::remove(path.c_str());
    EXPECT_EQ(Run("frames 1\nscreenshot " + path + "\n"), ScriptRunner::kDone) << errors.str();
    std::ifstream png(path, std::ios::binary);
    // Eight zero bytes to read into. If the file is missing or too short, zeros remain and the
    // comparison with the PNG signature fails.
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    std::remove(path.c_str());

    // No folder: it fails as it runs. A device (/dev/full, which refuses every write) is no file
    // to write a picture into: the script is refused before it runs.
    struct Case {
        const char* target;
        int code;
        const char* says;
    };
    for (const Case& c : {Case{"/nonexistent/folder/shot.png", ScriptRunner::kFailed, "screenshot: could not write "},
                          Case{"/dev/full", ScriptRunner::kBadScript, "screenshot: "}}) {
        // Cleared before each case, so after the loop only the message about /dev/full is left,
        // and the check that follows the loop relies on that order.
        errors.str("");
        EXPECT_EQ(Run(std::string("screenshot ") + c.target + "\nframes 1\n"), c.code) << c.target;
        EXPECT_NE(errors.str().find(std::string("test.script:1: ") + c.says + c.target), std::string::npos)
            << errors.str();
    }
    EXPECT_NE(errors.str().find("it is a character device, not a regular file"), std::string::npos) << errors.str();
    EXPECT_EQ(engine.frameCount(), 1u) << "nothing runs after a failed or refused screenshot";
}

TEST_F(ScriptTest, ADumpThatCannotBeWrittenFails) {
    // Has no buffer of its own, so each character written goes to overflow, which refuses it. The
    // stream built on it then goes into a failed state, as it would on a full disk.
    struct Full : std::streambuf {
        int_type overflow(int_type) override { return traits_type::eof(); }
    } full;
    std::ostream output(&full);
    std::istringstream in("frames 1\ndump\nframes 1\n");
    EXPECT_EQ(ScriptRunner(engine, errors).Run(in, "test.script", output), ScriptRunner::kFailed);
    EXPECT_NE(errors.str().find("test.script:2: dump: could not write the dump"), std::string::npos) << errors.str();
    // The frame before the dump has run and stays counted, while the one after it does not run.
    EXPECT_EQ(engine.frameCount(), 1u);
}

// ---- the dump ----

TEST_F(ScriptTest, DumpShowsObjectsTagsFieldsAndCounts) {
    auto& hero = engine.CreateObject("hero");
    hero.tag = "Player";
    hero.transform.localPosition = {1, 2, 0};
    auto& probe = hero.AddComponent<Probe>();
    probe.number = 3;
    probe.text = "hi";
    auto& child = engine.CreateObject("child", &hero);
    // Relative to its parent: with hero at (1, 2, 0) the dump shows the child at (1.5, 2, 0),
    // since it gives positions in the world.
    child.transform.localPosition = {0.5f, 0, 0};
    // An inactive object still belongs in the object list, marked as not active.
    child.SetActive(false);
    probe.target = child.Handle();
    probe.partner = RefTo(&probe);
    // Two objects share this tag, so the dump gives a list under it. A tag with a single object,
    // such as Player, gives that object directly.
    for (const char* name : {"e1", "e2"}) engine.CreateObject(name).tag = "Enemy";
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& score = engine.CreateObject("score", &canvas);
    score.tag = "Score";
    score.AddComponent<Text>().text = "12";
    auto& image = score.AddComponent<Image>();
    image.sprite = Sprite("ui/star.svg");
    // The text and the image on this object now differ in `enabled`, which shows whose value the
    // dump takes.
    image.enabled = false;
    auto& toggle = engine.CreateObject("sound", &canvas);
    toggle.tag = "SoundToggle";
    toggle.AddComponent<Toggle>().isOn = true;
    // Puts an entry straight into the audio record, so no sound file is needed.
    engine.audio().Record("bite", "dragon");
    engine.Frame(1.0f / 60);

    json d = Dump(engine);
    EXPECT_EQ(d["frame"], 1);
    // No scene has been loaded, which the dump shows as build index -1.
    EXPECT_EQ(d["index"], -1);
    ASSERT_EQ(d["objects"].size(), 7u);
    EXPECT_EQ(d["objects"][1], (json{{"name", "child"}, {"tag", "Untagged"}, {"active", false}, {"position", {1.5, 2, 0}}}));

    EXPECT_FALSE(d["tags"].contains("Untagged"));
    EXPECT_EQ(d["tags"]["Player"], (json{{"name", "hero"}, {"active", true}, {"position", {1, 2, 0}}}));
    ASSERT_TRUE(d["tags"]["Enemy"].is_array());
    EXPECT_EQ(d["tags"]["Enemy"][1]["name"], "e2");
    EXPECT_EQ(d["tags"]["Score"]["text"], "12");
    EXPECT_EQ(d["tags"]["Score"]["sprite"], "ui/star.svg");
    EXPECT_EQ(d["tags"]["Score"]["enabled"], true) << "the first widget on the object: the text";
    EXPECT_EQ(d["tags"]["SoundToggle"]["isOn"], true);

    // References are written as the name of the object they lead to, also when they refer to a
    // component, as `partner` does. `calls` is 0 because the fields were set directly and not
    // through operations.
    EXPECT_EQ(d["fields"]["Probe"], (json{{"number", 3}, {"text", "hi"}, {"target", "child"}, {"partner", "hero"},
                                          {"instance", "hero"}, {"calls", 0}}));
    EXPECT_FALSE(d["fields"].contains("Text")) << "engine parts are not game classes";
    EXPECT_FALSE(d["fields"].contains("Plain")) << "no live component and no class-wide fields";
    EXPECT_EQ(d["counts"]["Probe"], 1);
    EXPECT_EQ(d["counts"]["Canvas"], 1);
    EXPECT_FALSE(d["counts"].contains("Plain"));
    EXPECT_EQ(d["audio"], (json::array({{{"clip", "bite"}, {"source", "dragon"}}})));
    // Taking a dump empties the audio record, so a second one straight after it has no clips to
    // report.
    EXPECT_EQ(Dump(engine)["audio"], json::array()) << "played clips are reported once";

    engine.Destroy(child);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Dump(engine)["fields"]["Probe"]["target"], nullptr) << "a reference to a removed object";
}

// An expect looks at the audio without using it up: two in a row see the same clip. Only `dump`
// clears it, after which /audio is empty.
TEST_F(ScriptTest, ExpectSeesTheAudioSinceTheLastDump) {
    engine.audio().Record("bite", "dragon");
    EXPECT_EQ(Run("expect /audio/0/clip \"bite\"\n"
                  "expect /audio/0/source \"dragon\"\n"
                  "dump\n"
                  "expect /audio []\n"),
              ScriptRunner::kDone)
        << errors.str();
    EXPECT_EQ(DumpedLines().at(0)["audio"].size(), 1u);
}

// A record inside a record's list, itself holding a list, so the writer has to nest more than one
// level.
struct Record {
    float weight = 0.25f;
    std::vector<Vec2> path;
    DF_RECORD(weight, path)
};

// Written as its number: Hungry is the second name and comes out as 1.
enum class Mood { Calm, Hungry };

TEST(JsonWriterTest, WritesEveryFieldKind) {
    // Holds one field for each kind of value. An unset template and an empty reference are there
    // to show that both are written as null, not left out.
    struct All {
        bool b = true;
        int32_t i = -4;
        // As a double this float is 0.10000000149, not 0.1, and the comparison with the parsed
        // text is exact. The writer must therefore give the short decimal form of a float.
        float f = 0.1f;
        std::string s = "x";
        Vec3 v{1, 2, 3};
        Color c{1, 0.5f, 0, 1};
        Mood mood = Mood::Hungry;
        Template none;
        Sprite sprite{"food/apple.svg"};
        AudioClip clip{"sound/bite.wav"};
        Ref<GameObject> empty;
        std::vector<Record> records{Record{0.5f, {{1, 2}}}};
        DF_RECORD(b, i, f, s, v, c, mood, none, sprite, clip, empty, records)
    } all;
    JsonWriter writer;
    // Fields comes from the DF_RECORD list and hands each named member to the writer, which
    // gathers them into one JSON object.
    all.Fields(writer);
    EXPECT_EQ(writer.result(), json::parse(R"({"b": true, "i": -4, "f": 0.1, "s": "x", "v": [1, 2, 3],
        "c": [1, 0.5, 0, 1], "mood": 1, "none": null, "sprite": "food/apple.svg", "clip": "sound/bite.wav",
        "empty": null, "records": [{"weight": 0.5, "path": [[1, 2]]}]})"));
}

// ---- the executable ----


std::string Fixture(const char* name) { return std::string(DRAKEFEAST_TEST_DATA) + "/scripts/" + name; }

TEST(DrakefeastExe, RunsTheTitleSceneHeadless) {
    GameRun r = RunGame("--headless --save :memory: --scene 0 --frames 60");
    EXPECT_EQ(r.code, 0) << r.output;
}

// Without a display the window would open on a driver that shows nothing; the game says so.
TEST(DrakefeastExe, AWindowWithNoDisplayIsAnErrorThatPointsToHeadless) {
    // SDL_VIDEODRIVER goes too: a value inherited from the shell could pick a driver that opens
    // without a display, and the error would not appear.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    // RunCommand, because `env` has to stand before the executable. The frame limit ends the game
    // should the window open after all, and 2>&1 brings the error text into the captured output.
    GameRun r = RunCommand(noDisplay + DRAKEFEAST_EXE + " --save :memory: --frames 30 2>&1");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("try --headless"), std::string::npos) << r.output;
}

TEST(DrakefeastExe, HelpListsTheOptions) {
    GameRun r = RunGame("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"--headless", "--save", "--seed", "--scene", "--frames", "--script", "--ads", "--data", "--version"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
    r = RunGame("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find(DRAKEFEAST_VERSION), std::string::npos) << r.output;
}

// Code 2 means the command line was refused, against 1 for a run that failed. The text looked for
// names the option at fault or the reason.
TEST(DrakefeastExe, BadInputExitsTwo) {
    struct Case { std::string arguments; const char* says; };
    // 18446744073709551615 is 2^64 - 1, the largest seed, so the case ending in 616 is the first
    // number too large. -1 could wrap round to that maximum in an unsigned conversion. nan is
    // neither below 0 nor above 100, so a plain range comparison would let it through. The quotes
    // in '' are for the shell and pass an empty argument.
    const Case cases[] = {
        {"--scene NoSuchScene", "--scene NoSuchScene"},
        {"--scene 999", "--scene 999"},
        {"--ads everywhere", "--ads"},
        {"--frames 0", "--frames"},
        {"--script /nonexistent/x.script", "--script /nonexistent/x.script: cannot read the file"},
        {"--frames 3 --script x.script", "excludes"},
        {"--script ''", "--script: needs the name of a script file"},
        {std::string("--script ") + DRAKEFEAST_TEST_DATA, "is a folder, not a script file"},
        {"--seed -1 --frames 1", "--seed: needs a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616 --frames 1", "--seed: needs a whole number"},
        {"--seed 99999999999999999999999 --frames 1", "--seed: needs a whole number"},
        {"--seed '' --frames 1", "--seed: needs a whole number"},
        {"--seed 0x10 --frames 1", "--seed: needs a whole number"},
        {"--finger nan --frames 1", "--finger: needs a number from 0 to 100"},
        {"--finger 101 --frames 1", "--finger: needs a number from 0 to 100"},
    };
    for (const Case& c : cases) {
        GameRun r = RunGame("--headless --save :memory: " + c.arguments, 20);
        EXPECT_EQ(r.code, 2) << c.arguments << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.arguments << ": says why: " << r.output;
    }
}

// A seed is read in decimal, whole: the same game for "010" as for "10".
TEST(DrakefeastExe, SeedsAreDecimal) {
    auto run = [](const char* seed) {
        return RunGame(std::string("--headless --save :memory: --ads none --seed ") + seed + " --script " +
                       Fixture("seeded-level.script"));
    };
    // The runs differ only in how the seed is written: 10 and 010 must agree, and 8 is what 010
    // would mean in octal.
    GameRun ten = run("10"), padded = run("010"), eight = run("8");
    // Comes first, since two runs that failed in the same way would also have equal output.
    ASSERT_EQ(ten.code, 0) << ten.output;
    // A comparison inside EXPECT_TRUE keeps both full outputs out of the failure message, which
    // EXPECT_EQ would print.
    EXPECT_TRUE(padded.output == ten.output) << "010 is not read as octal 8";
    EXPECT_TRUE(eight.output != ten.output) << "the seed reaches the game";
}

TEST(DrakefeastExe, ScriptExitCodes) {
    // `extra` goes before --script on the command line. A shell accepts a redirection in any place
    // among the arguments, so " >/dev/full" works there too.
    struct Case { const char* fixture; int code; const char* says; const char* extra = ""; };
    // 0 is a script that ran to its end, 1 one that failed while running and 2 one refused before
    // it ran. An empty `says` is found in any output, so those cases test the exit code alone.
    // store.script appears twice: the same script succeeds or fails depending on whether its dump
    // can be written.
    const Case cases[] = {
        {"store.script", 0, "\"store\":{\"LEVEL\":2}"},
        {"failing-expect.script", 1, "failing-expect.script:4: expect /frame: expected 11, got 10"},
        {"bad-line.script", 2, "bad-line.script:5: unknown command \"teleport\""},
        {"level-flow.script", 0, ""},
        {"level1-win.script", 0, ""},
        {"level1-lose.script", 0, ""},
        {"shop-buy.script", 0, ""},
        {"title-play.script", 0, ""},
        {"rewarded-restart.script", 0, "", " --ads none"},
        {"store.script", 1, "", " >/dev/full"},  // the dump has nowhere to go
    };
    for (const Case& c : cases) {
        GameRun r = RunGame(std::string("--headless --save :memory:") + c.extra + " --script " + Fixture(c.fixture));
        EXPECT_EQ(r.code, c.code) << c.fixture << ": " << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.fixture << ": " << r.output;
    }
}

// A start scene is reached as a player reaches it: the title's managers come first.
TEST(DrakefeastExe, EveryStartSceneWorksAsWhenReachedFromTheTitle) {
    struct Case { const char* scene; const char* fixture; };
    const Case cases[] = {
        {"LEVEL10", "start-level.script"},
        {"Loja", "start-shop.script"},
        {"Menu_Fases", "start-map.script"},
    };
    for (const Case& c : cases) {
        GameRun r = RunGame(std::string("--headless --save :memory: --ads none --scene ") + c.scene + " --script " +
                            Fixture(c.fixture));
        EXPECT_EQ(r.code, 0) << c.scene << ": " << r.output;
        // Checked apart from the exit code, so that the message fails the test even when the
        // script itself succeeds.
        EXPECT_EQ(r.output.find("binder finds no"), std::string::npos) << c.scene << ": " << r.output;
    }
}

// The same script as in the headless case must give the same store when the game runs in a window,
// so --headless is left out here.
TEST(DrakefeastExe, ScriptDrivesTheWindow) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY is as useless as an unset one, and both skip the test instead of failing
    // it.
    if (!display || !*display) GTEST_SKIP() << "needs a display; make test runs the tests under xvfb-run";
    GameRun r = RunGame("--save :memory: --script " + Fixture("store.script"));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("\"store\":{\"LEVEL\":2}"), std::string::npos) << r.output;
}

// The window's game ends its process without waiting for its window or sound device to close,
// once its save is closed: what the session wrote is in the file, which was closed (its
// write-ahead log folded back in and gone), so the next start reads it whole.
TEST(DrakefeastExe, TheWindowsGameEndsWithItsSaveWrittenAndClosed) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display; make test runs the tests under xvfb-run";
    TempFolder folder;
    const std::string save = folder / "save.db", script = folder / "write.script";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the game starts to read it.
    std::ofstream(script) << "set LEVEL 7\nset MOEDAS 1234\nframes 3\n";
    // A sound output that always opens: the device is left open as the process ends.
    GameRun r = RunCommand(std::string("SDL_AUDIODRIVER=dummy ") + DRAKEFEAST_EXE + " --ads none --save " + save +
                           " --script " + script + " 2>&1");
    ASSERT_EQ(r.code, 0) << r.output;
    // SQLite removes this file when the last connection closes properly. The check has to come
    // before the Store below opens the same save, which could create the file again.
    EXPECT_FALSE(std::filesystem::exists(save + "-wal")) << "the save was never closed";
    // Opens the save in this process, as a next start of the game would, and reads back what the
    // script stored.
    Store next(save);
    EXPECT_EQ(next.Get("LEVEL"), 7);
    EXPECT_EQ(next.Get("MOEDAS"), 1234);
}

}  // namespace
}  // namespace df

// Replays: a recorded session (the seed, the start, the store, every frame's time step, pointer
// and keys) plays back to the same end, headless or in the window; a file cut short, changed or
// malformed is bad input naming its line; a replay that ends differently says where first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bot/Autoplay.h"
#include "flow/StartScene.h"
#include "platform/Ads.h"
#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/JsonDifference.h"
#include "platform/Recorder.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "sound/AudioManager_Script.h"
#include "platform/Recording.h"
#include "platform/Registry.h"
#include "platform/Replay.h"
#include "platform/SceneData.h"
#include "platform/Script.h"
#include "tests/GameFixture.h"
#include "tests/RunGame.h"
#include "tests/TempFolder.h"

namespace df {
namespace {

using nlohmann::json;

// Uneven steps, as a window's clock gives them: a replay at any other pace ends elsewhere.
const std::vector<float> kUnevenSteps = {1.0f / 60, 1.0f / 30, 1.0f / 144, 0.05f, 0.0123f, 1.0f / 75};

// Replay() starts from plain GameOptions() without this setting, so a recording made with these
// options comes back to the same end only if the replay doesn't depend on its own options for the
// advertisements.
EngineOptions LocalAdsGame() {
    EngineOptions o = GameOptions();
    o.ads = "local";
    return o;
}

// The bot wins level 1, every frame taking the next of the uneven steps; the recording is written
// to `path`.
Recording RecordLevelOneWin(const std::string& path) {
    // Class-wide fields outlive an Engine. They are reset before one is built so that nothing an
    // earlier test left in them leaks into the recorded session.
    ResetClassWideFields();
    Engine engine(LocalAdsGame());
    Recorder recorder(engine);
    // The scene is opened before the recorder starts, so opening it is not among the recorded
    // frames; a replay opens the scene itself, through its StartScene function, and then plays the
    // frames.
    EXPECT_TRUE(OpenStartScene(engine, engine.scenes().IndexOf("LEVEL1")));
    recorder.Start();
    size_t next = 0;
    // The bot never runs frames itself: each call sets the pointer first and then runs one frame,
    // so that frame sees the new position. The steps go round: with six of them, calls 0 and 6
    // both take 1/60.
    Autoplay bot(engine, [&](bool held, Vec2 at) {
        engine.pointer().deviceHeld = held;
        engine.pointer().devicePosition = at;
        engine.Frame(kUnevenSteps[next++ % kUnevenSteps.size()]);
        return true;
    });
    const LevelOutcome outcome = bot.PlayLevel();
    EXPECT_TRUE(outcome.won) << outcome.why;
    std::string why;
    EXPECT_TRUE(recorder.Save(path, why)) << why;
    // Returned by value, so the caller's copy outlives the recorder and the engine, which end with
    // this function.
    return recorder.recording();
}

// The code stays -1 until the runner has returned one, so a Replayed that was never filled in can
// be told apart.
struct Replayed {
    int code = -1;
    std::string said;  // what it printed, out and errors together
};

// A recording made with a scene opener of its own must be replayed with the same `open`, or the
// replay starts from other objects. `said` holds all of the output first and then all of the
// errors, not the order they were printed in.
Replayed Replay(const std::string& path, ReplayRunner::StartScene open = OpenStartScene) {
    ReplayRunner runner(GameOptions(), std::move(open));
    std::ostringstream out, errors;
    Replayed r;
    r.code = runner.Run(path, out, errors);
    r.said = out.str() + errors.str();
    return r;
}

// Changes a recording and still leaves a well-formed file: Text() writes it all anew, so the end
// line's byte count and checksum fit the new content, and a replay gets as far as comparing ends.
// A failed ASSERT here leaves only this helper; the calling test goes on with the file as it was.
void Rewrite(const std::string& path, const std::function<void(Recording&)>& change) {
    Recording r;
    std::string error;
    ASSERT_TRUE(Recording::Read(ReadFile(path), path, r, error)) << error;
    change(r);
    WriteFile(path, r.Text());
}


// ---- a whole session plays back to the same end ----

TEST(ReplayTest, ALevelOneWinAtUnevenTimeStepsReplaysToTheSameEnd) {
    TempFolder dir;
    const Recording recorded = RecordLevelOneWin(dir / "win.replay");
    // Guards against a trivial match: the session must be long, and the dump must show the won
    // level, before an equal end means anything.
    ASSERT_GT(recorded.frames.size(), 200u);
    ASSERT_EQ(recorded.dump["scene"], "LEVEL1");
    ASSERT_EQ(recorded.dump["tags"]["TXT_WL"]["text"], "YOU WIN - GO NEXT");

    const Replayed r = Replay(dir / "win.replay");
    EXPECT_EQ(r.code, ReplayRunner::kSame) << r.said;
    // The count in the message shows that the replay went through every recorded frame and did not
    // stop early at a state that happens to match.
    EXPECT_NE(r.said.find(std::to_string(recorded.frames.size()) + " frames replayed; the end matches"),
              std::string::npos)
        << r.said;
}

TEST(ReplayTest, TheFileKeepsEveryFrameExactly) {
    Recording r;
    // The largest 64-bit value, 2^64 - 1. A double cannot hold it, so a seed that passed through
    // floating point on the way would come back changed.
    r.seed = 18446744073709551615ull;
    r.scene = "Menu";
    r.adGameId = "with \"quotes\"";
    // The ends of the int range, and a key with a backslash, quotes and spaces to exercise the
    // escaping. The smallest int is written as a subtraction because 2147483648 alone does not fit
    // an int.
    r.store = {{"LEVEL", 3}, {"MOEDAS", -2147483647 - 1}, {"odd key \\ \"x\"", 2147483647}};
    using Hold = RecordedFrame::Hold;
    // Values that are hard to keep in text: fractions with no exact decimal form, a very small
    // step, the largest float, a zero step, and positions off the screen. The keys include a
    // repeated one, whose order and count must survive. Only the last frame gives a margin; the
    // others leave it at its default.
    r.frames = {{1.0f / 60, {640, 360}, Hold::Up, {}},
                {0.1f, {-12.75f, 1279.9999f}, Hold::Mouse, {KeyCode::Escape}},
                {1e-7f, {0.1f, 1e-30f}, Hold::Touch, {KeyCode::Back, KeyCode::Escape, KeyCode::Back}},
                {0.012345679f, {3.4028235e38f, -0.0f}, Hold::Up, {}},
                {0, {1.0f / 3, 2.0f / 3}, Hold::Mouse, {}},
                {0.02f, {-90.5f, 650}, Hold::Touch, {KeyCode::Back}, 139}};
    r.dump = {{"frame", 5}, {"time", 0.1234567}};
    Recording back;
    std::string error;
    // Read takes the text itself; the name passed with it serves the error messages, and no file
    // is opened here.
    ASSERT_TRUE(Recording::Read(r.Text(), "x.replay", back, error)) << error;
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.scene, r.scene);
    EXPECT_EQ(back.adGameId, r.adGameId);
    EXPECT_EQ(back.store, r.store);
    EXPECT_EQ(back.dump, r.dump);
    // The sizes must agree before the loop, which indexes both lists by the recorded one's length.
    ASSERT_EQ(back.frames.size(), r.frames.size());
    for (size_t i = 0; i < r.frames.size(); ++i) EXPECT_EQ(back.frames[i], r.frames[i]) << "frame " << i;
    EXPECT_EQ(Lines(r.Text())[1], "0.016666668 640 360 up") << "a frame reads plainly";
    // Cut from " touch" on, since only the words after the position matter here; the keys keep
    // their order and the repeated Back.
    const std::string keyed = Lines(r.Text())[3];
    EXPECT_EQ(keyed.substr(keyed.find(" touch")), " touch Back Escape Back") << "keys by name";
    // The margin comes before the keys and carries its name, so it cannot be taken for one of
    // them.
    EXPECT_EQ(Lines(r.Text())[6], "0.02 -90.5 650 touch margin=139 Back") << "a wide screen's margin";
}

TEST(ReplayTest, ATapOnAWidgetAtTheCornerOfAWideScreenReplaysOnAnyScreen) {
    // Recorded on a phone of 19.5:9: the title's effects switch keeps to the screen's top right
    // corner, and a tap there turns it off.
    TempFolder dir;
    {
        // The recording engine lives only inside this block, so it is gone before the replay
        // builds its own.
        ResetClassWideFields();
        EngineOptions o = GameOptions();
        // Wider than 16:9, which at a height of 780 would be about 1387 across; the extra width is
        // what gives the screen its margin.
        o.screenWidth = 1688;
        o.screenHeight = 780;
        Engine engine(o);
        Recorder recorder(engine);
        ASSERT_TRUE(OpenStartScene(engine, engine.scenes().IndexOf("Title")));
        recorder.Start();
        Vec2 at;
        ASSERT_TRUE(engine.ui().ClickPointOf(*engine.Find("FxSwitch"), at));
        // The switch's place moves with the margin, so a replay that ignored the recorded margin
        // would look for it at 1224 and the tap would miss.
        ASSERT_FLOAT_EQ(at.x, 1224 + engine.screen().margin) << "not where 16:9 has it";
        // One frame down, then two up: a press, its release, and a frame more for what follows
        // from it. The touch flag goes with the press.
        for (bool held : {true, false, false}) {
            engine.pointer().deviceHeld = held;
            engine.pointer().deviceTouch = held;
            engine.pointer().devicePosition = at;
            engine.Frame(1.0f / 60);
        }
        // Checked before saving: had the tap missed, recording and replay could agree without the
        // switch ever being touched.
        ASSERT_EQ(engine.store().Get(AudioManager_Script::kFxKey), 0) << "the tap turned the effects off";
        std::string why;
        ASSERT_TRUE(recorder.Save(dir / "wide.replay", why)) << why;
    }
    // Played back headless, whose own screen is 16:9.
    const Replayed r = Replay(dir / "wide.replay");
    // The final dump includes the store, so the same end also means that the replayed tap turned
    // the effects off.
    EXPECT_EQ(r.code, ReplayRunner::kSame) << r.said;
}

// ---- keys: a replay presses them again ----

// Shows the local advertisement when the pointer goes down: an advertisement a back key closes.
class AdvertOnPress : public Behaviour {
public:
    void Update() override {
        if (engine().pointer().pressed) engine().ads().Show("video");
    }
};
DF_COMPONENT(AdvertOnPress);

// Fits ReplayRunner::StartScene, so the recording and the replays open the scene through the same
// function. The advertiser is added by code after loading; a replay with the plain opener would
// have nothing to show the advertisement.
bool OpenTitleWithAdvert(Engine& engine, int index) {
    if (!engine.LoadSceneNow(index)) return false;
    engine.CreateObject("advertiser").AddComponent<AdvertOnPress>();
    return true;
}

TEST(ReplayTest, AKeyThatClosedTheAdvertisementClosesItAgain) {
    TempFolder dir;
    const std::string path = dir / "esc.replay";
    {
        ResetClassWideFields();
        Engine engine(LocalAdsGame());
        Recorder recorder(engine);
        ASSERT_TRUE(OpenTitleWithAdvert(engine, 0));
        recorder.Start();
        // Runs n frames of 1/60 second with the pointer at one spot, so 60 is a second and 150 is
        // two and a half.
        auto frames = [&](int n, bool held) {
            for (int i = 0; i < n; ++i) {
                engine.pointer().deviceHeld = held;
                engine.pointer().devicePosition = {20, 20};
                engine.Frame(1.0f / 60);
            }
        };
        frames(60, false);  // the placements get ready
        frames(1, true);
        frames(1, false);
        // The advertisement must be up before the key is pressed, or its closing would prove
        // nothing.
        ASSERT_TRUE(engine.ads().takesInput());
        frames(150, false);  // till it can be closed
        // The key goes in between frames; the one frame after it is enough to close the
        // advertisement.
        engine.PressKey(KeyCode::Escape);
        frames(1, false);
        ASSERT_FALSE(engine.ads().takesInput()) << "Esc closed it";
        // A few more frames, so that the recorded end lies beyond the closing and not right on it.
        frames(10, false);
        std::string why;
        ASSERT_TRUE(recorder.Save(path, why)) << why;
    }
    const Replayed same = Replay(path, OpenTitleWithAdvert);
    EXPECT_EQ(same.code, ReplayRunner::kSame) << same.said;

    // All else stays as recorded, pointer and time steps included. If the advertisement then stays
    // up, it was the replayed key that closed it and not the passing of time.
    Rewrite(path, [](Recording& r) {
        for (RecordedFrame& f : r.frames) f.keys.clear();
    });
    const Replayed without = Replay(path, OpenTitleWithAdvert);
    EXPECT_EQ(without.code, ReplayRunner::kDiffers);
    EXPECT_NE(without.said.find("/active: recorded false, replayed true"), std::string::npos)
        << "the advertisement stays up without the key: " << without.said;
}

// A level paused by Esc, resumed by the back key and paused again, ending under the pause panel:
// the script's keys are recorded where they were pressed and pressed there again. Without them,
// or a frame late, the game time runs on elsewhere.
TEST(ReplayTest, KeysThatPausedALevelPauseItAgainAtTheSameFrames) {
    TempFolder dir;
    const std::string path = dir / "pause.replay";
    {
        ResetClassWideFields();
        Engine engine(GameOptions());
        Recorder recorder(engine);
        ASSERT_TRUE(OpenStartScene(engine, engine.scenes().IndexOf("LEVEL1")));
        recorder.Start();
        // The expect lines check the pausing while it is being recorded: paused after the first
        // Escape, running again after Back, and the panel up at the end.
        std::istringstream script(
            "click Ok\nwait 4\nkey Escape\nexpect /gamePaused true\nwait 1\nkey Back\nexpect /gamePaused false\n"
            "wait 0.5\nkey Escape\nwait 0.5\nexpect /tags/TELA_PAUSA/active true\n");
        std::ostringstream out, errors;
        ScriptRunner runner(engine, errors);
        // A recording holds time steps, pointer and keys, so a script command that changed the
        // game in another way could not be played back. With this set, such commands are refused;
        // expect only looks, and is allowed.
        runner.RefuseNonInput();
        ASSERT_EQ(runner.Run(script, "pause.script", out), ScriptRunner::kDone) << errors.str();
        std::string why;
        ASSERT_TRUE(recorder.Save(path, why)) << why;
    }
    Recording recorded;
    std::string error;
    ASSERT_TRUE(Recording::Read(ReadFile(path), path, recorded, error)) << error;
    std::vector<KeyCode> keys;
    // Frames without keys add nothing, so this is the plain sequence of presses over the whole
    // session.
    for (const RecordedFrame& f : recorded.frames) keys.insert(keys.end(), f.keys.begin(), f.keys.end());
    ASSERT_EQ(keys, (std::vector<KeyCode>{KeyCode::Escape, KeyCode::Back, KeyCode::Escape}));
    ASSERT_EQ(recorded.dump["gamePaused"], true);
    // Each case below overwrites the file, so the recording is kept here to start every case
    // afresh.
    const std::string original = ReadFile(path);

    struct Case {
        const char* name;
        std::function<void(Recording&)> change;
        int code;
    };
    // The first case changes nothing but still goes through Rewrite, which shows that reading and
    // writing the file lose nothing the replay needs; the differences in the other two then come
    // from their keys.
    const Case cases[] = {
        {"as recorded", [](Recording&) {}, ReplayRunner::kSame},
        {"without its keys",
         [](Recording& r) {
             for (RecordedFrame& f : r.frames) f.keys.clear();
         },
         ReplayRunner::kDiffers},
        {"each key a frame late",
         [](Recording& r) {
             // Going from the back moves every key list one frame later: a, b, c becomes c, a, b.
             // The last list wraps round to the first frame, but it is empty, as the script waits
             // half a second after its last key.
             for (size_t i = r.frames.size() - 1; i > 0; --i) std::swap(r.frames[i].keys, r.frames[i - 1].keys);
         },
         ReplayRunner::kDiffers},
    };
    for (const Case& c : cases) {
        WriteFile(path, original);
        Rewrite(path, c.change);
        const Replayed r = Replay(path);
        EXPECT_EQ(r.code, c.code) << c.name << ": " << r.said;
        if (c.code == ReplayRunner::kDiffers) {
            EXPECT_NE(r.said.find("first at /"), std::string::npos) << c.name << ": " << r.said;
        }
    }
}

// ---- what the replay says when the end differs ----

TEST(ReplayTest, AReplayThatEndsDifferentlySaysWhereFirstAndBothValues) {
    TempFolder dir;
    RecordLevelOneWin(dir / "win.replay");
    const std::string original = ReadFile(dir / "win.replay");
    // The dump is on the last line but one; the end line with the checksum follows it. It is
    // copied into `end`, since the parsed line is a temporary.
    const json end = json::parse(Lines(original).end()[-2])["dump"];
    // Taken from the recording because the number depends on how the bot played.
    const int throwsLeft = end["fields"]["GameManager_Script"]["numJogadas"];
    struct Case {
        const char* name;
        std::function<void(Recording&)> change;
        std::string says;  // empty: only that it differs, somewhere
    };
    // A change to the dump alters the recorded side, a change to the store or the steps the
    // replayed one. The added MOEDAS is named under /fields, which sorts before /store. The object
    // erased is the last, so none after it shifts and the difference is exactly at its old index.
    // Changed time steps can show up in many places, so no place is asked for.
    const std::vector<Case> cases = {
        {"the recorded end",
         [](Recording& r) { r.dump["fields"]["GameManager_Script"]["numJogadas"] = 99; },
         "first at /fields/GameManager_Script/numJogadas: recorded 99, replayed " + std::to_string(throwsLeft) + "\n"},
        {"the settings at the start",
         [](Recording& r) { r.store.emplace_back("MOEDAS", 500); },
         "first at /fields/GameManager_Script/moedasInicioLevel: recorded 0, replayed 500\n"},
        {"a setting the game never reads",
         [](Recording& r) { r.store.emplace_back("NOTED", 1); },
         "first at /store/NOTED: recorded nothing, replayed 1\n"},
        {"the time steps",
         [](Recording& r) {
             for (RecordedFrame& f : r.frames) f.dt = 1.0f / 60;
         },
         ""},
        {"a recorded object gone from the end",
         [](Recording& r) { r.dump["objects"].erase(r.dump["objects"].size() - 1); },
         "first at /objects/" + std::to_string(end["objects"].size() - 1) + ": recorded nothing, replayed {"},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "changed.replay";
        // Written afresh from the original each time, so that one case's change doesn't carry over
        // into the next.
        WriteFile(path, original);
        Rewrite(path, c.change);
        const Replayed r = Replay(path);
        EXPECT_EQ(r.code, ReplayRunner::kDiffers) << c.name << ": " << r.said;
        EXPECT_NE(r.said.find(path + ": the replay ends differently from the recording, first at /"), std::string::npos)
            << c.name << ": " << r.said;
        if (!c.says.empty()) {
            EXPECT_NE(r.said.find(c.says), std::string::npos) << c.name << ": " << r.said;
        }
    }
}

TEST(JsonDifferenceTest, NamesTheFirstPlaceAndBothValues) {
    struct Case {
        const char* left;
        const char* right;
        const char* pointer;  // null: equal
        const char* leftShown;
        const char* rightShown;
    };
    // A null pointer means equal, while an empty one means a difference at the root itself, as
    // between an array and an object. The numbers 3 and 3.0 are equal, but "12" and 12 are not.
    // Keys are compared in sorted order, so a missing b is reported before a differing c. In the
    // pointers, "/" inside a key is written ~1 and "~" is written ~0.
    const Case cases[] = {
        {R"({"a":{"b":[1,2,3]},"z":1})", R"({"a":{"b":[1,2,3]},"z":1})", nullptr, "", ""},
        {R"({"n":3})", R"({"n":3.0})", nullptr, "", ""},
        {R"({"a":{"b":[1,2,3]},"z":1})", R"({"a":{"b":[1,5,3]},"z":2})", "/a/b/1", "2", "5"},
        {R"({"a":1,"c":2})", R"({"a":1,"b":7,"c":3})", "/b", "nothing", "7"},
        {R"({"a":1,"b":7})", R"({"a":1})", "/b", "7", "nothing"},
        {R"({"l":[1,2]})", R"({"l":[1,2,{"x":true}]})", "/l/2", "nothing", R"({"x":true})"},
        {R"({"a/b":{"~":"x"}})", R"({"a/b":{"~":"y"}})", "/a~1b/~0", R"("x")", R"("y")"},
        {R"({"t":"12"})", R"({"t":12})", "/t", R"("12")", "12"},
        {R"([1])", R"({"a":1})", "", "[1]", R"({"a":1})"},
    };
    for (const Case& c : cases) {
        const auto found = FirstDifference(json::parse(c.left), json::parse(c.right));
        // The message that reads found->pointer is built only when the expectation fails, that is,
        // when there is a difference to read.
        if (!c.pointer) {
            EXPECT_FALSE(found) << c.left << " and " << c.right << " differ at " << found->pointer;
            continue;
        }
        // ASSERT and not EXPECT, because the lines below look inside `found`.
        ASSERT_TRUE(found) << c.left << " and " << c.right;
        EXPECT_EQ(found->pointer, c.pointer) << c.left << " and " << c.right;
        // A side that lacks the place is shown as the bare word nothing, while strings keep their
        // quotes, so the two can't be confused.
        EXPECT_EQ(DescribeJson(found->left), c.leftShown) << c.left;
        EXPECT_EQ(DescribeJson(found->right), c.rightShown) << c.right;
    }
}

// ---- a file that is not a whole recording is bad input ----

TEST(ReplayTest, AFileCutShortChangedOrMalformedIsBadInputNamingItsLine) {
    TempFolder dir;
    RecordLevelOneWin(dir / "win.replay");
    const std::string whole = ReadFile(dir / "win.replay");
    const std::vector<std::string> lines = Lines(whole);
    const size_t n = lines.size();
    // Numbers count from 1, as in the messages, so a case gives the same number for the line it
    // changes and the line it expects. The end line is left alone and no longer fits the content.
    auto withLine = [&](size_t number, const std::string& text) {
        std::vector<std::string> changed = lines;
        changed[number - 1] = text;
        return Joined(changed);
    };
    auto without = [&](size_t number) {
        std::vector<std::string> changed = lines;
        changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(number - 1));
        return Joined(changed);
    };
    // One digit of a frame's time step, the line as long as before.
    std::string nudged = lines[2];
    // The digit before the first space becomes 1, or 2 if it was 1 already, so it does change:
    // 0.033333335 becomes 0.033333331. The line stays well formed and the byte count right, which
    // leaves the checksum alone to notice.
    nudged[nudged.find(' ') - 1] = nudged[nudged.find(' ') - 1] == '1' ? '2' : '1';
    std::string version = lines[0];
    // 21 is the length of the quoted name, the colon and the digit. Only the digit differs, so the
    // header keeps its length.
    version.replace(version.find("\"drakefeast-replay\":1"), 21, "\"drakefeast-replay\":7");
    struct Case {
        const char* name;
        std::string text;
        size_t line;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"empty", "", 1, "the file is empty"},
        {"another kind of file", "{\"frame\":1}\n" + whole, 1, "not a Drakefeast replay"},
        {"a newer version", withLine(1, version), 1, "a replay of format version 7; this game reads version 1"},
        {"cut inside a line", whole.substr(0, whole.size() * 2 / 3),
         Lines(whole.substr(0, whole.size() * 2 / 3)).size(), "cut short"},
        {"cut after a line", Joined({lines.begin(), lines.end() - 1}), n - 1, "cut short"},
        {"without its last newline", whole.substr(0, whole.size() - 1), n, "cut short"},
        {"a frame changed", withLine(3, nudged), n, "do not match the end line's checksum"},
        {"a frame made longer", withLine(3, lines[2] + " Back"), n, "bytes before it"},
        {"a frame taken out", without(4), n - 1, "bytes before it"},
        {"a frame short of words", withLine(3, "0.016 640 up"), 3, "has only 3 of its first 4 words"},
        {"a time step that is no number", withLine(3, "soon 640 360 up"), 3, "its time step \"soon\" is not a number"},
        {"a time step out of range", withLine(3, "2.5 640 360 up"), 3, "the time step 2.5 is outside 0 to 1 second"},
        {"a position that is no number", withLine(4, "0.016 640 nan up"), 4, "its y \"nan\" is not a number"},
        {"a pointer of no kind", withLine(3, "0.016 640 360 down"), 3, "\"down\" is none of up, mouse, touch"},
        {"a key the game has not", withLine(3, "0.016 640 360 up Space"), 3, "\"Space\" is not a key (Escape or Back)"},
        {"a key by another name", withLine(4, "0.016 640 360 up Escape \"Back\""), 4, "\"\\\"Back\\\"\" is not a key"},
        {"a margin that is no number", withLine(3, "0.016 640 360 up margin=wide"), 3, "its margin \"wide\" is not a number from 0 to 1280"},
        {"a margin out of range", withLine(4, "0.016 640 360 touch margin=-40 Back"), 4, "its margin \"-40\" is not a number"},
        {"the dump missing", withLine(n - 1, "{\"frame\":1}"), n - 1, "is not the final dump"},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "bad.replay";
        WriteFile(path, c.text);
        const Replayed r = Replay(path);
        EXPECT_EQ(r.code, ReplayRunner::kBadFile) << c.name << ": " << r.said;
        const std::string where = path + ":" + std::to_string(c.line) + ": ";
        // rfind from position 0 matches only at the very start, so the message must begin with the
        // path and line, with nothing printed ahead of it.
        EXPECT_EQ(r.said.rfind(where, 0), 0u) << c.name << ": wanted " << where << ", said " << r.said;
        EXPECT_NE(r.said.find(c.says), std::string::npos) << c.name << ": " << r.said;
    }

    const std::string path = dir / "elsewhere.replay";
    WriteFile(path, whole);
    Rewrite(path, [](Recording& r) { r.scene = "LEVEL1000"; });
    const Replayed r = Replay(path);
    EXPECT_EQ(r.code, ReplayRunner::kBadFile) << r.said;
    EXPECT_EQ(r.said, path + ":1: the start scene \"LEVEL1000\" is not in this game's build list\n");
}

// Read from text as from a file: past the size cap it stops taking bytes and says so.
TEST(ReplayTest, TextLargerThanAnyRecordingIsRefusedForItsSize) {
    Recording r;
    std::string error;
    // One byte over the limit and without a newline, so the size must be what is reported, not the
    // missing line end.
    const std::string text(Recording::kLargestFile + 1, ' ');  // a first line without end
    EXPECT_FALSE(Recording::Read(text, "big.replay", r, error));
    EXPECT_EQ(error.rfind("big.replay: the file is larger than a replay may be (32 MiB)", 0), 0u) << error;
}

// ---- the command line ----

// The game with `arguments`, after `environment` ("NAME=value ..."), in a window on a display of
// its own (no other test's window takes its focus away), or headless.
GameRun RunWith(const std::string& environment, const std::string& arguments, bool window) {
    // -a takes a free display number, so runs side by side don't collide, and -s passes the
    // screen's size and depth to the server.
    const std::string display = window ? "xvfb-run -a -s '-screen 0 1280x720x24' " : "";
    // A run that hangs is ended after 120 seconds, and killed 5 seconds later if it is still
    // there; its exit code is then not 0. Errors are joined to the output so that a test can
    // search both.
    return RunCommand("env " + environment + " timeout -k 5 120 " + display + DRAKEFEAST_EXE + " " + arguments + " 2>&1");
}

TEST(ReplayCommandTest, AWinRecordedInTheWindowReplaysHeadlessAndInTheWindowWithoutTouchingTheSave) {
    if (std::system("command -v xvfb-run >/dev/null") != 0) GTEST_SKIP() << "no xvfb-run";
    TempFolder dir;
    const std::string save = dir / "save.db", file = dir / "win.replay";
    const GameRun recorded = RunWith("", "--scene LEVEL1 --autoplay --save " + save + " --record " + file, true);
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    ASSERT_NE(recorded.output.find("LEVEL1: won"), std::string::npos) << recorded.output;
    Recording r;
    std::string error;
    ASSERT_TRUE(Recording::Read(ReadFile(file), file, r, error)) << error;
    EXPECT_TRUE(r.window);
    bool uneven = false;
    // With no frames the loop doesn't run, so frames[0] is never read and `uneven` stays false.
    for (const RecordedFrame& f : r.frames) uneven |= f.dt != r.frames[0].dt;
    EXPECT_TRUE(uneven) << "the window's own clock: steps of many lengths";

    // Taken after the recording and before the replays, to be compared byte for byte once both
    // have run.
    const std::string saved = ReadFile(save);
    // Points the player's folders at places inside the temporary folder that don't exist yet, so a
    // save opened there would show by their appearing. The / binds tighter than the +, so each
    // path is joined before it is appended.
    const std::string player = "HOME=" + dir / "home" + " XDG_DATA_HOME=" + dir / "data" + " XDG_CACHE_HOME=" + dir / "cache";
    const GameRun headless = RunWith(player, "--headless --replay " + file, false);
    EXPECT_EQ(headless.code, 0) << headless.output;
    EXPECT_NE(headless.output.find("the end matches the recording"), std::string::npos) << headless.output;
    // Without waiting for the display's refresh the window runs at another pace than when
    // recorded; the end must match all the same, since the steps come from the file.
    const GameRun shown = RunWith(player + " SDL_RENDER_VSYNC=0", "--replay " + file, true);
    EXPECT_EQ(shown.code, 0) << shown.output;
    EXPECT_NE(shown.output.find("the end matches the recording"), std::string::npos) << shown.output;

    EXPECT_EQ(ReadFile(save), saved) << "the recording's save is left as it was";
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "a replay opens no save of the player's";
    EXPECT_FALSE(std::filesystem::exists(dir / "home/.local")) << "a replay opens no save of the player's";
}

TEST(ReplayCommandTest, ARecordedScriptReplaysAndMayOnlyGiveInput) {
    TempFolder dir;
    const std::string script = dir / "throw.script", file = dir / "throw.replay";
    WriteFile(script, "wait 1\nclick Ok\nwait 4\ndrag 180 180 60 120 0.3\nwait 3\n");
    const GameRun recorded =
        RunGame("--headless --save :memory: --scene LEVEL1 --script " + script + " --record " + file);
    ASSERT_EQ(recorded.code, 0) << recorded.output;
    // No scene, script or save is given: the replay gets its start and its input from the file.
    const GameRun replayed = RunGame("--headless --replay " + file);
    EXPECT_EQ(replayed.code, 0) << replayed.output;

    const std::string other = dir / "other.replay";
    WriteFile(script, "wait 1\nset MOEDAS 500\nclick Ok\nload Menu\n");
    const GameRun refused = RunGame("--headless --save :memory: --script " + script + " --record " + other);
    EXPECT_EQ(refused.code, 2) << refused.output;
    EXPECT_NE(refused.output.find(script + ":2: set changes the game other than as input does"), std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find(script + ":4: load changes"), std::string::npos) << refused.output;
    EXPECT_FALSE(std::filesystem::exists(other)) << "nothing ran, nothing recorded";
}

TEST(ReplayCommandTest, ABadFileIsExitTwoAndADifferentEndExitOne) {
    TempFolder dir;
    const std::string file = dir / "win.replay";
    ASSERT_EQ(RunGame("--headless --save :memory: --scene LEVEL1 --autoplay --record " + file).code, 0);
    const std::string whole = ReadFile(file);

    // Where half the file ends depends on the session's length, so the check below asks for the
    // path and the colon but not for a line number.
    WriteFile(file, whole.substr(0, whole.size() / 2));
    const GameRun cut = RunGame("--headless --replay " + file);
    EXPECT_EQ(cut.code, 2) << cut.output;
    EXPECT_NE(cut.output.find(file + ":"), std::string::npos) << cut.output;
    EXPECT_NE(cut.output.find("cut short"), std::string::npos) << cut.output;

    WriteFile(file, whole);
    // Only the recorded end is altered, and the file stays well formed, so the replay runs through
    // and exits with 1, not with the 2 of bad input.
    Rewrite(file, [](Recording& r) { r.dump["frame"] = 1; });
    const GameRun differs = RunGame("--headless --replay " + file);
    EXPECT_EQ(differs.code, 1) << differs.output;
    EXPECT_NE(differs.output.find("first at /frame: recorded 1, replayed "), std::string::npos) << differs.output;

    EXPECT_EQ(RunGame("--headless --replay " + dir / "missing.replay").code, 2);
    const GameRun nowhere = RunGame("--headless --frames 5 --record " + dir / "no/such/folder/x.replay");
    EXPECT_EQ(nowhere.code, 2) << nowhere.output;
    EXPECT_NE(nowhere.output.find("there is no folder"), std::string::npos) << nowhere.output;
    // The file still holds the altered dump, which alone gives exit 1; the 2 shows that the
    // options are refused together, before any comparison.
    EXPECT_EQ(RunGame("--replay " + file + " --seed 3").code, 2) << "a replay takes its seed from the file";
}

}  // namespace
}  // namespace df

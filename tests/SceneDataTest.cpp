/*
 * Checks how scene data becomes live objects, from the JSON text up to a loaded scene. The first
 * tests drive the JSON reader and the field reader alone; the rest start an Engine on a data
 * folder, then build or load scenes and look at the objects made or at the error thrown. Two small
 * components carry fields of many kinds and note their waking in a shared log, which must be
 * cleared before a test compares it. Bad data has to end in a DataError whose text gives file,
 * line and path, so those tests compare message text. Folders come from the checked-in test data,
 * from files written for one test, or from the shipped scenes.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Physics.h"
#include "platform/SceneData.h"
#include "platform/Widgets.h"
#include "tests/TempFolder.h"

namespace df {
namespace {

// Root of the checked-in data. Its subfolders bad, good and load/<case> each serve as a whole data
// folder of their own.
const std::string kData = DRAKEFEAST_TEST_DATA;

// Options with the data folder set and everything else at its default. The path is taken by value,
// so a temporary string is moved in rather than copied again.
EngineOptions DataAt(std::string dir) {
    EngineOptions options;
    options.dataDir = std::move(dir);
    return options;
}

// The log is a static inside a function, so it is made on first use, and it lasts for the whole
// process. Entries of an earlier test stay in it until someone clears it.
std::vector<std::string>& AwakeLog() {
    static std::vector<std::string> log;
    return log;
}

// A plain record for nested fields: DF_RECORD names the members the reader may fill, here both of
// them. It is read on its own as record, in a list as records, and from table rows.
struct TestRecord {
    int32_t weight = 0;
    std::string name;
    DF_RECORD(weight, name)
};

enum class TestMode { Off, Slow, Fast };

// The component the scene files configure, with single values, assets, references, lists and a
// nested record. The initial values matter: a field the data leaves out keeps them.
class TestThing : public Component {
public:
    float radius = 1;
    int32_t count = 0;
    bool flag = false;
    std::string label;
    Vec2 offset;
    Vec3 point;
    Color tint;
    Sprite sprite;
    AudioClip sound;
    Template spawn;
    Clip anim;
    Ref<GameObject> target;
    Ref<TestThing> peer;
    std::vector<int32_t> numbers;
    // The braces zero the array, so a list shorter than three leaves zeros behind instead of stray
    // values.
    std::array<float, 3> triple{};
    TestRecord record;
    std::vector<TestRecord> records;
    TestMode mode = TestMode::Off;

    // One entry for each waking, in the order it happens. A build that fails must therefore leave
    // the log without entries.
    void Awake() override { AwakeLog().push_back(gameObject().name); }

    // The order is part of a tested message: the unknown_field case expects "TestThing has radius,
    // count, flag,". Moving the first three names breaks that case, and a member left out of the
    // list could no longer be set from JSON.
    DF_FIELDS(radius, count, flag, label, offset, point, tint, sprite, sound, spawn, anim, target, peer, numbers,
              triple, record, records, mode)
};

// A second component without fields. Its suffix tells its entry from the TestThing's on the same
// object, so the log also shows the order of waking within one object.
class TestMarker : public Component {
public:
    void Awake() override { AwakeLog().push_back(gameObject().name + "+marker"); }
};

}  // namespace
}  // namespace df

// The registrations stand outside the namespaces, so the unnamed one is closed before them and
// opened again after. The quoted name is what a scene file writes as "type".
DF_COMPONENT_NAMED(df::TestThing, "TestThing");
DF_COMPONENT_NAMED(df::TestMarker, "TestMarker");

namespace df {
namespace {

// Turns a thrown DataError into its text so that a test can compare it. Other exceptions pass
// through and fail the test, and an action that ends normally gives "(no error)", which no
// expected message starts with.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DataError& e) {
        return e.what();
    }
    return "(no error)";
}

// With a start position of 0, rfind can match only at the beginning, so this compares the prefix
// without searching the rest of the text.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// Names in the engine's own object order, inactive objects included: Kid is switched off in the
// Main scene and is still listed.
std::vector<std::string> NamesInOrder(const Engine& engine) {
    std::vector<std::string> names;
    for (const auto& o : engine.objects()) names.push_back(o->name);
    return names;
}

// ---- the JSON reader ----

TEST(Json, SyntaxErrorsNameLineAndColumn) {
    // The column is where reading had to stop, counted from 1. In {"a": 01} the 0 is in column 7
    // and is fine by itself; the 1 in column 8 makes it an error. An unterminated string is told
    // at its end: the quote of "open stands in column 3, the text ends at column 8.
    struct Case { const char* text; const char* error; };
    const Case cases[] = {
        {"{\n  \"a\": 1,\n}", "t.json:3:1: expected a key in quotes, got '}'"},
        {"[1, 2", "t.json:1:6: expected ',' or ']' after a list element, got end of file"},
        {"{\"a\": 1, \"a\": 2}", "t.json:1:10: duplicate key \"a\""},
        {"{\"a\": 01}", "t.json:1:8: a number can't start with 0"},
        {"\n\n  \"open", "t.json:3:8: unterminated string"},
        {"{\"a\": tru}", "t.json:1:7: expected a value, got 't'"},
        {"{} {}", "t.json:1:4: unexpected '{' after the document"},
        {"// note\n{}", "t.json:1:1: expected a value, got '/'"},
    };
    const std::string file = "t.json";
    for (const auto& c : cases) {
        // The whole message is compared here, not just its start, so a change of wording in the
        // reader shows up in this table.
        EXPECT_EQ(ErrorOf([&] { Json::Parse(c.text, file); }), c.error) << c.text;
        // An outline checks the same text the same way.
        std::vector<JsonMember> members;
        // The list is new for each case, so members found before an error can't carry over into
        // the next one.
        EXPECT_EQ(ErrorOf([&] { Json::Outline(c.text, file, members); }), c.error) << c.text;
    }
}

TEST(Json, AnOutlineFindsTheMembersAndEachIsReadWhereItStands) {
    const std::string file = "t.json";
    // The fourth line holds both "b" and "d". Its columns are used below: the brace of b's value
    // is in column 7, the string "x" in column 13 and the second "e" in column 33.
    const std::string text = "{\n \"a\": [1,\n  2],\n \"b\": {\"c\": \"x\"}, \"d\": {\"e\": 1, \"e\": 2}}";
    std::vector<JsonMember> members;
    // The outline succeeds although "d" repeats a key inside its value. Only the members of the
    // top object are compared at this stage; what is inside a member waits until that member is
    // parsed.
    ASSERT_TRUE(Json::Outline(text, file, members));
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].key, "a");
    EXPECT_EQ(members[2].key, "d");
    const Json a = Json::ParseMember(text, file, members[0]);
    ASSERT_EQ(a.items().size(), 2u);
    // The 2 stands on the third line of the whole text. A member parsed by itself must still count
    // lines from the start of the document, or its errors would point to the wrong place.
    EXPECT_EQ(a.items()[1].line(), 3);
    const Json b = Json::ParseMember(text, file, members[1]);
    EXPECT_EQ(b.Where(), "t.json:4");
    EXPECT_EQ(b.column(), 7);
    EXPECT_EQ(b.Find("c")->text(), "x");
    EXPECT_EQ(b.Find("c")->column(), 13);
    // A key repeated inside a member is told as the member is read.
    EXPECT_EQ(ErrorOf([&] { Json::ParseMember(text, file, members[2]); }), "t.json:4:33: duplicate key \"e\"");
    // A document that is valid but is no object has no members to outline: the answer is false,
    // not an exception.
    EXPECT_FALSE(Json::Outline("[1]", file, members));
}

// The text opens 100000 lists and closes none. The reader has to give up at the 258th bracket, by
// counting its depth, rather than go one call deeper for each bracket until the stack is gone.
TEST(Json, RefusesDeepNestingInsteadOfCrashing) {
    const std::string file = "deep.json";
    std::string deep(100000, '[');
    EXPECT_TRUE(StartsWith(ErrorOf([&] { Json::Parse(deep, file); }), "deep.json:1:258: nested deeper than"));
}

TEST(Json, ValuesKeepTheirLinesAndDecodeEscapes) {
    const std::string file = "t.json";
    Json doc = Json::Parse("{\n \"a\": [1,\n  \"x\\u00e9\\ud83d\\ude00\\n\"],\n \"b\": -2.5e1}", file);
    ASSERT_TRUE(doc.isObject());
    const Json& a = *doc.Find("a");
    EXPECT_EQ(a.line(), 2);
    EXPECT_EQ(a.items()[1].line(), 3);
    EXPECT_EQ(a.items()[1].text(), "x\xc3\xa9\xf0\x9f\x98\x80\n");
    EXPECT_EQ(doc.Find("b")->number(), -25);
    EXPECT_EQ(doc.Find("b")->Where(), "t.json:4");
}

// ---- reading fields ----

struct Sample {
    int32_t i = 0;
    float f = 0;
    Color c;
    // The 7 is there to be seen: a two-element vector must leave it alone, which a default of 0
    // could not show.
    Vec3 v{0, 0, 7};
    std::array<int32_t, 2> pair{};
    DF_RECORD(i, f, c, v, pair)
};

// Reads one object into a Sample that starts from its defaults, so a member missing from the text
// keeps its initial value. "sample" becomes the first part of the path in messages, as in
// sample.v[1].
Sample ReadSample(const std::string& text) {
    static const std::string file = "s.json";
    Json doc = Json::Parse(text, file);
    Sample s;
    DataNames names;
    FieldReader(doc, "sample", names).Read(s);
    return s;
}

TEST(FieldReader, AcceptsEachWrittenForm) {
    // Covers the lower end of int32 and a colour with alpha: ff, 80, 00 and 40 are 255, 128, 0 and
    // 64, each divided by 255. The one-element list for pair fills the first place and leaves the
    // second at 0.
    Sample s = ReadSample(R"({"i": -2147483648, "f": 1e-3, "c": "#ff800040", "v": [1, 2], "pair": [4]})");
    EXPECT_EQ(s.i, INT32_MIN);
    EXPECT_FLOAT_EQ(s.f, 0.001f);
    EXPECT_EQ(s.c, (Color{1, 128 / 255.0f, 0, 64 / 255.0f}));
    EXPECT_EQ(s.v, (Vec3{1, 2, 7}));  // [x, y] keeps z
    EXPECT_EQ(s.pair, (std::array<int32_t, 2>{4, 0}));
    // Three colour numbers mean an opaque colour: the missing alpha is 1, not 0.
    EXPECT_EQ(ReadSample(R"({"c": [0, 0.5, 1]})").c, (Color{0, 0.5f, 1, 1}));
    // What counts is the value and not how it is written: 3.0 is a whole number, while 2.5 is
    // refused below.
    EXPECT_EQ(ReadSample(R"({"i": 3.0})").i, 3);
}

TEST(FieldReader, RejectsValuesThatDoNotFit) {
    struct Case { const char* text; const char* error; };
    // The limits are tried just outside: 2147483648 is one more than an int32 holds, and 1e39 is
    // beyond the largest float, about 3.4e38. A fault inside a list is told at its element, such
    // as sample.c[2], but a list of the wrong length at the field itself.
    const Case cases[] = {
        {R"({"i": 2.5})", "s.json:1: sample.i: expected a whole number, got 2.5"},
        {R"({"i": 2147483648})", "s.json:1: sample.i: expected a whole number from -2147483648 to 2147483647, got 2147483648"},
        {R"({"i": "1"})", "s.json:1: sample.i: expected a whole number, got \"1\""},
        {R"({"f": 1e39})", "s.json:1: sample.f: expected a number within float range, got 1e39"},
        {R"({"c": "#12345"})", "s.json:1: sample.c: expected a colour"},
        {R"({"c": [1, 0, -0.5]})", "s.json:1: sample.c[2]: expected a number from 0 to 1, got -0.5"},
        {R"({"v": [1]})", "s.json:1: sample.v: expected [x, y] or [x, y, z], got a list of 1 element"},
        {R"({"v": [1, "2"]})", "s.json:1: sample.v[1]: expected a number, got \"2\""},
        {R"({"pair": [1, 2, 3]})", "s.json:1: sample.pair: expected at most 2 elements, got 3"},
        {R"({"pair": 1})", "s.json:1: sample.pair: expected a list, got 1"},
        {"{\n\"i\": 1,\n\"j\": 2}", "s.json:3: sample.j: unknown field; expected one of i, f, c, v, pair"},
        {R"([])", "s.json:1: sample: expected an object, got an empty list"},
    };
    // Reading has no lasting effect, so the failure message can simply read the text again to show
    // what came out instead.
    for (const auto& c : cases)
        EXPECT_TRUE(StartsWith(ErrorOf([&] { ReadSample(c.text); }), c.error))
            << c.text << "\n  got: " << ErrorOf([&] { ReadSample(c.text); });
}

TEST(FieldReader, DataPathsStayInsideTheirFolder) {
    // An empty answer means the path is accepted; otherwise the text says why it is not. The
    // refused ones are a climb with "..", an absolute path, a backslash, an empty segment between
    // two slashes and the empty path itself.
    EXPECT_EQ(CheckDataPath("demo/apple.svg"), "");
    EXPECT_NE(CheckDataPath("demo/../../etc/passwd"), "");
    EXPECT_NE(CheckDataPath(".."), "");
    EXPECT_NE(CheckDataPath("/etc/passwd"), "");
    EXPECT_NE(CheckDataPath("demo\\apple.svg"), "");
    EXPECT_NE(CheckDataPath("demo//apple.svg"), "");
    EXPECT_NE(CheckDataPath(""), "");
}

// ---- bad scene files ----

TEST(SceneData, BadFilesNameFileLineAndPath) {
    struct Case { const char* scene; const char* error; };
    // The first string is a scene's name in the build list, the second the start of the expected
    // message. The path in it counts from 0, so objects[2].components[1] is the second component
    // of the third object. Messages that go on to list known names are given only as far as the
    // test needs.
    const Case cases[] = {
        {"unknown_component", "scenes/unknown_component.json:3: objects[0].components[0].type: unknown component type \"Spinner\""},
        {"unknown_field", "scenes/unknown_field.json:5: objects[0].components[0].radiuss: unknown field; TestThing has radius, count, flag,"},
        {"wrong_type", "scenes/wrong_type.json:11: objects[2].components[1].radius: expected a number, got \"big\""},
        {"not_whole", "scenes/not_whole.json:3: objects[0].components[0].count: expected a whole number, got 2.5"},
        {"out_of_range", "scenes/out_of_range.json:4: objects[0].components[0].records[1].weight: expected a whole number from -2147483648 to 2147483647, got 3000000000"},
        {"dangling_ref", "scenes/dangling_ref.json:6: objects[1].components[0].target: no object \"A/Ghost\" in the scene"},
        {"wrong_component_ref", "scenes/wrong_component_ref.json:4: objects[1].components[0].peer: the object \"Plain\" has no component of the kind this field refers to"},
        {"unknown_template", "scenes/unknown_template.json:4: objects[1].template: no template named \"Nope\" in scenes/templates/"},
        {"unknown_template_field", "scenes/unknown_template_field.json:3: objects[0].components[0].spawn: no template named \"Nope\" in scenes/templates/"},
        {"missing_asset", "scenes/missing_asset.json:4: objects[1].components[0].sprite: no file assets/none.svg"},
        {"escaping_asset", "scenes/escaping_asset.json:3: objects[0].components[0].sound: expected the path of a sound under assets/, got \"../scenes/build.json\" (a \"..\" segment)"},
        {"absolute_asset", "scenes/absolute_asset.json:3: objects[0].components[0].sprite: expected the path of a sprite under assets/, got \"/etc/passwd\" (an absolute path)"},
        {"escaping_extends", "scenes/escaping_extends.json:2: extends: expected a file path under scenes/, got \"../bad/scenes/syntax.json\" (a \"..\" segment)"},
        {"syntax", "scenes/syntax.json:5:6: expected ',' or '}' after an object member, got '\"'"},
        {"unknown_clip", "scenes/unknown_clip.json:2: objects[0].components[0].anim: no clip named \"Dance\" in scenes/clips/"},
        {"bad_colour", "scenes/bad_colour.json:2: objects[0].components[0].tint[2]: expected a number from 0 to 1, got 2"},
        {"too_many", "scenes/too_many.json:2: objects[0].components[0].triple: expected at most 3 elements, got 4"},
        {"unknown_object_key", "scenes/unknown_object_key.json:3: objects[0].positon: unknown field; expected one of name, tag, active, position, scale, rotation, layer, components, children, template"},
        {"bad_layer", "scenes/bad_layer.json:2: objects[0].layer: expected a layer 0..31, \"Default\" or \"IgnoreRaycast\", got \"Water\""},
        {"override_missing", "scenes/override_missing.json:3: overrides[\"A/B\"]: no object at this path in the base scene"},
        {"cycle", "scenes/cycle_b.json:2: extends: scenes/cycle_a.json extends itself through this file"},
        {"missing_name", "scenes/missing_name.json:2: objects[0]: expected a \"name\""},
        // The throw's force per pixel is the game's own, not a level's to change.
        {"throw_force", "scenes/throw_force.json:5: objects[0].components[0].forca: unknown field; Shoot_Script has startPos, "},
        // A view of no height would make every sprite's raster without end.
        {"camera_zero", "scenes/camera_zero.json:1: objects[0].components[0].orthographicSize: expected a number from 0.1 to 1000, got 0"},
        {"camera_negative", "scenes/camera_negative.json:1: objects[0].components[0].orthographicSize: expected a number from 0.1 to 1000, got -5"},
        // Physics would take these as positive or as slivers without mass.
        {"box_zero", "scenes/box_zero.json:1: objects[0].components[0].size[1]: expected a number from 0.01 to 1000, got 0"},
        {"box_negative", "scenes/box_negative.json:1: objects[0].components[0].size[0]: expected a number from 0.01 to 1000, got -1"},
        {"circle_zero", "scenes/circle_zero.json:1: objects[0].components[0].radius: expected a number from 0.01 to 1000, got 0"},
        {"circle_negative", "scenes/circle_negative.json:1: objects[0].components[0].radius: expected a number from 0.01 to 1000, got -0.5"},
        // More speed back than came in would pump a food up bounce by bounce; friction is never negative.
        {"box_springier", "scenes/box_springier.json:1: objects[0].components[0].bounciness: expected a number from 0 to 1, got 1.5"},
        {"circle_grippier", "scenes/circle_grippier.json:1: objects[0].components[0].friction: expected a number from 0 to 1, got -0.2"},
        // A touch area is never smaller than what is drawn; a negative one is a slip.
        {"touch_negative", "scenes/touch_negative.json:1: objects[0].components[0].touchSize[1]: expected a number from 0 to 1280, got -88"},
        {"scale_zero", "scenes/scale_zero.json:1: objects[0].scale[1]: expected a scale from 0.001 to 1000 either way (a negative one mirrors), got 0"},
        // A side the screen has not: left 0, centre 1, right 2.
        {"anchor_side", "scenes/anchor_side.json:2: objects[0].children[0].components[0].side: expected a number from 0 to 2, got 3"},
    };
    // One engine serves all the cases. Each failed build must therefore leave it empty and able to
    // try the next scene.
    Engine engine{DataAt(kData + "/bad")};
    for (const auto& c : cases) {
        int index = engine.scenes().IndexOf(c.scene);
        // IndexOf gives -1 for a name it does not know. Without this stop, a scene missing from
        // the list would look like a wrong message.
        ASSERT_GE(index, 0) << c.scene;
        std::string error = ErrorOf([&] { engine.scenes().Build(index); });
        EXPECT_TRUE(StartsWith(error, c.error)) << c.scene << "\n  got: " << error;
        EXPECT_TRUE(engine.objects().empty()) << c.scene << ": a failed build left objects";
    }
}

// A browser's page keeps its music beside it, fetched when played: the data names those files in
// assets/fetched.txt, so a scene naming one loads; any other missing file still fails.
TEST(SceneData, FilesListedAsFetchedCountAsThere) {
    namespace fs = std::filesystem;
    // The folder is made here since the three cases differ only in one file. far.ogg itself is
    // never written, so nothing but the list can make the scene load.
    TempFolder data;
    fs::create_directories(data.path / "scenes");
    WriteFile(data / "scenes/build.json", R"({"scenes": [{"name": "Tune", "file": "tune.json"}]})");
    WriteFile(data / "scenes/tune.json",
              R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "clip": "sound/music/far.ogg"}]}]})");
    const std::string missing = "scenes/tune.json:1: objects[0].components[0].clip: no file assets/sound/music/far.ogg";
    struct Case { const char* list; bool loads; };
    // No list at all, a list naming a different file, and a list naming the right one after
    // another entry. The second shows that having a list is not enough; the third that more than
    // its first line counts.
    const Case cases[] = {{nullptr, false}, {"sound/music/near.ogg\n", false}, {"sound/music/near.ogg\nsound/music/far.ogg\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list ? c.list : "no list");
        // Takes away the list of the case before, so the first case has no assets folder and the
        // others only their own list.
        fs::remove_all(data.path / "assets");
        if (c.list) {
            fs::create_directories(data.path / "assets");
            WriteFile(data / "assets/fetched.txt", c.list);
        }
        // A new engine for each case, made after the list is written, so that nothing learnt from
        // an earlier list can decide the result.
        Engine engine{DataAt(data.path.string())};
        std::string error = ErrorOf([&] { engine.scenes().Build(0); });
        if (c.loads) EXPECT_EQ(error, "(no error)");
        else EXPECT_TRUE(StartsWith(error, missing)) << error;
    }
}

TEST(SceneData, BadLibraryFilesStopTheEngineFromStarting) {
    struct Case { const char* dir; const char* error; };
    // The build list is read as the engine is constructed, so these errors come before any scene
    // is asked for. The aliases share one set of names with the scenes: an alias "Menu" clashes
    // with the scene "Menu".
    const Case cases[] = {
        {"missing_file", "scenes/build.json:3: scenes[0].file: no file scenes/nope.json"},
        {"escaping_file", "scenes/build.json:3: scenes[0].file: expected a file path under scenes/, got \"levels/../../secret.json\" (a \"..\" segment)"},
        {"duplicate_name", "scenes/build.json:4: scenes[1].aliases[0]: the scene name \"Menu\" is already in the list"},
        {"range_without_n", "scenes/build.json:3: scenes[0].name: a range's name needs {n}"},
        {"build_syntax", "scenes/build.json:4:3: expected a value, got ']'"},
    };
    for (const auto& c : cases) {
        // Only the construction is inside the action. An error that came later, at a build, would
        // show up here as "(no error)".
        std::string error = ErrorOf([&] { Engine engine{DataAt(kData + "/load/" + c.dir)}; });
        EXPECT_TRUE(StartsWith(error, c.error)) << c.dir << "\n  got: " << error;
    }
}

// A template or clip is read when a scene first uses it: the engine starts and builds a scene
// that does not use a broken one, the scene that does fails to build with its file and line,
// and the check of all the data finds it too.
TEST(SceneData, ABrokenTemplateOrClipIsToldWhenASceneFirstUsesIt) {
    struct Case { const char* dir; const char* error; };
    const Case cases[] = {
        {"template_field", "scenes/templates/food.json:4: Food.components[0].radius: expected a number, got true"},
        {"template_cycle", "scenes/templates/loop.json:3: Hen.children[0].template: the template \"Egg\" contains a copy of itself"},
        {"clip_field", "scenes/clips/walk.json:4: Walk.tracks[0].keys[0].vector: expected [x, y] or [x, y, z], got a list of 1 element"},
        {"clip_no_length", "scenes/clips/spin.json:3: Spin.length: expected a number from 0.01 to 3600, got 0"},
        {"clip_endless", "scenes/clips/spin.json:3: Spin.length: expected a number from 0.01 to 3600, got 1e30"},
    };
    for (const auto& c : cases) {
        // The two levels separate two claims. The outer call expects no error from starting the
        // engine and loading Plain; the inner one catches the failure that belongs to Uses. An
        // ASSERT in here leaves only the lambda, so the checks after it still run.
        std::string started = ErrorOf([&] {
            Engine engine{DataAt(kData + "/load/" + c.dir)};
            ASSERT_TRUE(engine.LoadSceneNow(engine.scenes().IndexOf("Plain")));
            EXPECT_EQ(NamesInOrder(engine), std::vector<std::string>{"Plain"}) << c.dir;
            std::string error = ErrorOf([&] { engine.scenes().Build(engine.scenes().IndexOf("Uses")); });
            EXPECT_TRUE(StartsWith(error, c.error)) << c.dir << "\n  got: " << error;
            // Asked for again, it is read again and told again.
            EXPECT_EQ(ErrorOf([&] { engine.scenes().Build(engine.scenes().IndexOf("Uses")); }), error) << c.dir;
        });
        EXPECT_EQ(started, "(no error)") << c.dir;
        // The full check gets an engine of its own, so it has to find the fault by itself and not
        // through the failed builds above.
        std::string checked = ErrorOf([&] { Engine{DataAt(kData + "/load/" + c.dir)}.scenes().ValidateAll(); });
        EXPECT_TRUE(StartsWith(checked, c.error)) << c.dir << "\n  got: " << checked;
    }
}

TEST(SceneData, AFailedBuildWakesNothingAndTheNextBuildWorks) {
    Engine engine{DataAt(kData + "/bad")};
    // The log outlives tests, so it is emptied first; otherwise the check below could fail on
    // entries made by other tests.
    AwakeLog().clear();
    // The missing object is named by a reference, which is known to be wrong only once objects
    // have been made. Waking has to wait until the references are resolved, or components would
    // already have run for a scene that is then thrown away.
    EXPECT_THROW(engine.scenes().Build(engine.scenes().IndexOf("dangling_ref")), DataError);
    EXPECT_TRUE(AwakeLog().empty());
    EXPECT_TRUE(engine.objects().empty());
    // The same engine goes on to build a sound scene, and exactly one object is there: nothing of
    // the failed one has been left behind.
    engine.scenes().Build(engine.scenes().IndexOf("plain"));
    EXPECT_EQ(NamesInOrder(engine), std::vector<std::string>{"A"});
}

// ---- good scenes ----

class GoodScenes : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture, and so a new engine, for each test; the log is the one thing
    // shared between them and is cleared here. No scene is loaded yet at this point.
    void SetUp() override { AwakeLog().clear(); }
    int Index(const char* name) { return engine.scenes().IndexOf(name); }
    // The ASSERTs end only this helper, not the test that called it. A test goes on after a failed
    // load and stops at the first Object that is not found.
    void Load(const char* name) {
        ASSERT_GE(Index(name), 0) << name;
        ASSERT_TRUE(engine.LoadSceneNow(Index(name)));
    }
    // Throws instead of returning null, so callers can use the result at once and a missing object
    // fails the test with its name in the message.
    GameObject& Object(const char* name) {
        GameObject* o = engine.Find(name);
        if (!o) throw std::runtime_error(std::string("no object ") + name);
        return *o;
    }
    // For objects known to carry a TestThing: the component is used without a check for null.
    TestThing& Thing(GameObject& o) { return *o.GetComponent<TestThing>(); }

    Engine engine{DataAt(kData + "/good")};
};

TEST_F(GoodScenes, BuildsObjectsInSceneOrderWithTheirValues) {
    Load("Main");
    // Children follow their parent directly, before the next object of the scene: Kid stands
    // between First and Second, and Lid after the crate that holds it.
    EXPECT_EQ(NamesInOrder(engine),
              (std::vector<std::string>{"First", "Kid", "Second", "Child", "PlacedCrate", "Lid"}));
    // The waking order follows the object order, and within First the TestThing comes before the
    // marker. Kid and Child are in the scene but have no entry.
    EXPECT_EQ(AwakeLog(), (std::vector<std::string>{"First", "First+marker", "Second", "PlacedCrate", "Lid"}));
    EXPECT_EQ(engine.physics().gravity(), (Vec2{0, -5}));

    GameObject& first = Object("First");
    EXPECT_EQ(first.tag, "Player");
    EXPECT_EQ(first.layer, kIgnoreRaycastLayer);
    EXPECT_EQ(first.transform.localPosition, (Vec3{1, 2, 0}));
    EXPECT_EQ(first.transform.localScale, (Vec3{2, 3, 1}));
    EXPECT_EQ(first.transform.localRotation, 45);
    ASSERT_EQ(first.children().size(), 1u);
    GameObject& kid = *first.children()[0];
    EXPECT_EQ(kid.name, "Kid");
    EXPECT_FALSE(kid.activeSelf());
    EXPECT_EQ(kid.transform.localPosition, (Vec3{0.5f, 0, -1}));
    EXPECT_EQ(Object("Second").layer, 5);
    EXPECT_EQ(Object("Second").tag, "Untagged");
    EXPECT_EQ(Object("Child").tag, "Inner");

    TestThing& t = Thing(first);
    EXPECT_EQ(t.radius, 2.5f);
    EXPECT_EQ(t.count, -7);
    EXPECT_TRUE(t.flag);
    EXPECT_EQ(t.label, "hello");
    EXPECT_EQ(t.offset, (Vec2{1, 2}));
    EXPECT_EQ(t.point, (Vec3{1, 2, 3}));
    // The last part is 128/255, the value of the two hex digits 80, and not an exact half.
    EXPECT_EQ(t.tint, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(t.sprite.path(), "test/dot.svg");
    EXPECT_EQ(t.sound.name(), "beep");
    EXPECT_EQ(t.spawn.name(), "Crate");
    ASSERT_TRUE(t.anim);
    EXPECT_EQ(t.anim.get()->length, 2);
    EXPECT_EQ(t.anim.get()->tracks[1].keys[0].sprite.path(), "test/dot.svg");
    EXPECT_EQ(t.numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(t.triple, (std::array<float, 3>{1.5f, 2.5f, 0}));
    EXPECT_EQ(t.record.weight, 3);
    EXPECT_EQ(t.record.name, "r");
    ASSERT_EQ(t.records.size(), 2u);
    EXPECT_EQ(t.records[1].name, "two");
    EXPECT_EQ(t.mode, TestMode::Fast);
    // Compares addresses, not names: the reference must lead to the very object in this scene.
    EXPECT_EQ(t.target.get(), &Object("Child"));
    // A reference to a component is resolved through the object that carries it, so peer has to be
    // the TestThing on Second and not Second itself.
    EXPECT_EQ(t.peer.get(), &Thing(Object("Second")));
    EXPECT_EQ(Thing(Object("Second")).tint, (Color{0, 0.5f, 1, 1}));
}

TEST_F(GoodScenes, APlacedTemplateIsACopyWithItsOwnReferences) {
    Load("Main");
    GameObject& crate = Object("PlacedCrate");
    EXPECT_EQ(crate.transform.localPosition, (Vec3{10, 0, 0}));
    GameObject* lid = crate.FindChild("Lid");
    ASSERT_NE(lid, nullptr);
    // The crate's own Lid is looked up first and then compared by address with what the crate
    // refers to. A reference left pointing into the template would fail here.
    EXPECT_EQ(Thing(crate).target.get(), lid);
    EXPECT_EQ(Thing(crate).peer.get(), &Thing(crate));  // the copy answers to its template's name
    EXPECT_EQ(Thing(*lid).target.get(), &crate);
}

TEST_F(GoodScenes, InstantiateMakesAnUnrotatedCloneWhoseReferencesStayInside) {
    // Main already holds a placed crate with a Lid. With the two clones made below there are three
    // objects of that name, so a plain search by name through the scene could give a clone the
    // wrong one.
    Load("Main");
    Template crate = engine.scenes().FindTemplate("Crate");
    ASSERT_TRUE(crate);
    GameObject& a = engine.Instantiate(crate, {3, 4, 0});
    GameObject& b = engine.Instantiate(crate, {-3, 0, 1});
    EXPECT_EQ(a.name, "Crate(Clone)");
    EXPECT_EQ(a.transform.position(), (Vec3{3, 4, 0}));
    EXPECT_EQ(b.transform.position(), (Vec3{-3, 0, 1}));
    // The Lid keeps its place relative to its parent: with the clone at (3, 4, 0) it is found one
    // unit above, at (3, 5, 0).
    EXPECT_EQ(a.FindChild("Lid")->transform.position(), (Vec3{3, 5, 0}));
    // Both clones are checked because one alone could pass by luck, if each lookup happened to
    // find the same Lid.
    for (GameObject* copy : {&a, &b}) {
        GameObject* lid = copy->FindChild("Lid");
        EXPECT_EQ(Thing(*copy).target.get(), lid);
        EXPECT_EQ(Thing(*copy).peer.get(), &Thing(*copy));
        EXPECT_EQ(Thing(*lid).target.get(), copy);
    }

    GameObject& ball = engine.Instantiate(engine.scenes().FindTemplate("Ball"), {1, 1, 0});
    EXPECT_EQ(ball.name, "Ball(Clone)");
    EXPECT_EQ(ball.transform.rotation(), 0);                  // the template's 30 degrees don't apply
    EXPECT_EQ(ball.transform.localScale, (Vec3{2, 2, 1}));    // its scale does
    EXPECT_EQ(Thing(ball).target.get(), &Object("First"));    // not in the copy: found in the scene
    EXPECT_EQ(Thing(ball).spawn.name(), "Ball");
}

TEST_F(GoodScenes, InstantiateWithAnEmptyTemplateIsADataError) {
    // An empty handle and one from a failed lookup must behave alike. FindTemplate itself does not
    // throw for an unknown name; the error comes when the result is used.
    EXPECT_THROW(engine.Instantiate(Template(), {0, 0, 0}), DataError);
    EXPECT_THROW(engine.Instantiate(engine.scenes().FindTemplate("Ghost"), {0, 0, 0}), DataError);
}

TEST_F(GoodScenes, ExtendsChangesAddsAndRemovesObjectsOfTheBase) {
    Load("Derived");
    // Compared with the base list further down, Hint is gone and Extra has been added at the end,
    // while the other objects keep their order.
    EXPECT_EQ(NamesInOrder(engine), (std::vector<std::string>{"Canvas", "Title", "Floor", "Box", "Lid", "Extra"}));
    GameObject& title = Object("Title");
    EXPECT_FALSE(title.activeSelf());
    EXPECT_EQ(title.transform.localPosition, (Vec3{5, 6, 0}));
    EXPECT_EQ(Thing(title).label, "derived");
    EXPECT_EQ(Thing(title).radius, 4);  // fields the override leaves alone keep the base's values
    EXPECT_NE(title.GetComponent<TestMarker>(), nullptr);
    EXPECT_EQ(Object("Lid").tag, "LidTag");
    // An object added by the derived scene can refer to one that comes from the base.
    EXPECT_EQ(Thing(Object("Extra")).target.get(), &title);
    EXPECT_EQ(engine.physics().gravity(), (Vec2{1, -2}));

    // The base itself is untouched.
    Load("Menu_Fases");
    // The same engine loads the base after the derived scene. If the overrides had been written
    // into data kept from the base, the label would now be "derived" and Hint would be missing.
    EXPECT_EQ(NamesInOrder(engine), (std::vector<std::string>{"Canvas", "Title", "Hint", "Floor", "Box", "Lid"}));
    EXPECT_EQ(Thing(Object("Title")).label, "base");
    EXPECT_TRUE(Object("Title").activeSelf());
    EXPECT_EQ(engine.physics().gravity(), (Vec2{0, -9}));
}

TEST_F(GoodScenes, ReloadingASceneBuildsAFreshCopy) {
    Load("Main");
    // The change is made to the live object. It must not reach the data the next load is built
    // from.
    Thing(Object("First")).label = "changed at run time";
    Load("Main");
    // Six and not twelve: a load replaces the scene before it. The target is then compared with
    // the new Child, since the old objects are gone.
    EXPECT_EQ(NamesInOrder(engine).size(), 6u);
    EXPECT_EQ(Thing(Object("First")).label, "hello");
    EXPECT_EQ(Thing(Object("First")).target.get(), &Object("Child"));
}

TEST_F(GoodScenes, BuildListNamesAliasesAndRanges) {
    SceneLibrary& s = engine.scenes();
    // A range counts once for each number: three single scenes at 0 to 2, LEVEL1 to LEVEL3 at 3 to
    // 5 and two stages at 6 and 7 make eight.
    EXPECT_EQ(s.count(), 8);
    EXPECT_EQ(s.IndexOf("Main"), 0);
    EXPECT_EQ(s.IndexOf("Menu_Fases"), 1);
    // Names are compared with their case, so this spelling works only as an alias of scene 1.
    // NameOf still gives the main name, and menu_fases, which is neither, gives -1.
    EXPECT_EQ(s.IndexOf("Menu_fases"), 1);
    EXPECT_EQ(s.NameOf(1), "Menu_Fases");
    EXPECT_EQ(s.IndexOf("LEVEL1"), 3);
    EXPECT_EQ(s.IndexOf("LEVEL3"), 5);
    EXPECT_EQ(s.IndexOf("LEVEL4"), -1);
    EXPECT_EQ(s.IndexOf("menu_fases"), -1);
    EXPECT_EQ(s.NameOf(4), "LEVEL2");
    // The number need not appear in the file name: all the LEVEL scenes share one file, while each
    // stage has its own.
    EXPECT_EQ(s.FileOf(3), "levels/level.json");
    EXPECT_EQ(s.FileOf(5), "levels/level.json");
    EXPECT_EQ(s.FileOf(6), "stages/stage1.json");
    EXPECT_EQ(s.FileOf(7), "stages/stage2.json");
    // One past the end: an index outside the list gives an empty name, not an error.
    EXPECT_EQ(s.NameOf(8), "");

    Load("Stage2");
    EXPECT_EQ(Object("Ground").transform.localPosition, (Vec3{2, 0, 0}));
    EXPECT_EQ(Object("Ground").tag, "PISO");
    Load("LEVEL2");
    EXPECT_EQ(engine.activeSceneIndex(), 4);
    EXPECT_EQ(engine.activeSceneName(), "LEVEL2");
    // LEVEL2 has its Ground at the origin and Stage2 has it at x = 2, so this also shows that the
    // right file was loaded.
    EXPECT_EQ(Object("Ground").transform.localPosition, (Vec3{0, 0, 0}));
}

TEST_F(GoodScenes, ValidateAllAcceptsGoodDataAndWakesNothing) {
    // There is no catch around the call: an error in the data ends the test as an uncaught
    // exception, with the message in the report. Checking the data must not put objects into the
    // engine or run component code.
    engine.scenes().ValidateAll();
    EXPECT_TRUE(engine.objects().empty());
    EXPECT_TRUE(AwakeLog().empty());
}

TEST(SceneData, ValidateAllFindsTheFirstBadScene) {
    Engine engine{DataAt(kData + "/bad")};
    // The check follows the build list and stops at the first fault, so the other broken scenes in
    // this folder are not mentioned.
    EXPECT_TRUE(StartsWith(ErrorOf([&] { engine.scenes().ValidateAll(); }), "scenes/unknown_component.json:3:"));
}

TEST(SceneData, WithoutDataThereAreNoScenes) {
    Engine engine;
    // An engine without a data folder is still usable: lookups come back empty, and only asking
    // for a scene to be built is an error.
    EXPECT_EQ(engine.scenes().count(), 0);
    EXPECT_FALSE(engine.scenes().FindTemplate("Crate"));
    EXPECT_THROW(engine.scenes().Build(0), DataError);
}

// ---- scenes and lists made from a table ----

// One object per row: the row's "name", with a TestThing counting the row's "count".
SceneMaker MakeTestRows(const Json& table, int from, int to) {
    // Checked once, when the maker is created, so the indexing below stays within the table. A
    // range from 1 to 3 needs 3 rows; from 1 to 5 with the same three rows is refused, which is
    // the "builder's own check" case further down.
    if (table.items().size() != static_cast<size_t>(to - from + 1))
        throw DataError(table.Where() + ": expected one row per scene");
    // The maker is used after this function has returned, so it can't hold a reference to the
    // caller's table. It owns a copy behind a shared pointer, and copies of the maker share that
    // one.
    return [rows = std::make_shared<Json>(table), from](int n) {
        // n is the scene's number and not an index: with from = 1, scene 2 reads row 1, the second
        // one.
        const Json& row = rows->items()[static_cast<size_t>(n - from)];
        // Each node made here is given the row as its origin. That is how an error in the finished
        // scene can name the table's file and the row's line although no scene file exists.
        Json thing = Json::Object(row);
        thing.Set("type", Json::String("TestThing", row));
        // The value is passed on as it stands, even if it is no number; the field reader judges it
        // later. Find is used without a check, so each row must have both "count" and "name".
        thing.Set("count", *row.Find("count"));
        Json object = Json::Object(row);
        object.Set("name", *row.Find("name"));
        object.Set("components", Json::Array(row));
        // The list goes into the object first and is filled in place afterwards, through the
        // pointer that Find returns.
        object.Find("components")->items().push_back(thing);
        Json scene = Json::Object(row);
        scene.Set("objects", Json::Array(row));
        scene.Find("objects")->items().push_back(object);
        return scene;
    };
}
// Makes the function known under the name that a build list gives as "builder".
DF_SCENE_BUILDER("TestRows", MakeTestRows);

// A data folder written for one test, gone after it.
class DataFolder {
public:
    // The keys are paths below scenes/, which is added here, so a test can write
    // "templates/a.json" and needs no folder list.
    explicit DataFolder(const std::map<std::string, std::string>& files) {
        static int made = 0;
        // The process id keeps test programs running side by side apart, and the counter keeps the
        // folders of one process apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("drakefeast-table-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        for (const auto& [path, text] : files) {
            std::filesystem::path full = dir_ / "scenes" / path;
            std::filesystem::create_directories(full.parent_path());
            // The stream is a temporary: it is flushed and closed at the end of this statement, so
            // the file is complete before an engine reads it.
            std::ofstream(full) << text;
        }
    }
    ~DataFolder() {
        std::error_code error;
        // The form with an error code does not throw on a failed removal. An exception leaving a
        // destructor would end the whole test program.
        std::filesystem::remove_all(dir_, error);
    }
    // The folder above scenes/, which is what the engine expects as its data folder.
    std::string path() const { return dir_.string(); }

private:
    std::filesystem::path dir_;
};

const char* const kRows =
    "[\n"
    "{\"name\": \"One\", \"count\": 1, \"record\": {\"weight\": 1, \"name\": \"a\"}},\n"
    "{\"name\": \"Two\", \"count\": 2, \"record\": {\"weight\": 2, \"name\": \"b\"}},\n"
    "{\"name\": \"Three\", \"count\": \"three\", \"record\": {\"weight\": 3, \"name\": \"c\"}}\n"
    "]\n";
// Menu takes index 0 and the range 1 to 3 adds ROW1, ROW2 and ROW3 after it, four scenes in all.
const char* const kTableBuild =
    R"({"scenes": [{"name": "Menu", "file": "menu.json"},)"
    R"( {"name": "ROW{n}", "table": "rows.json", "builder": "TestRows", "from": 1, "to": 3}]})";
// Here "records" is not a list but names a table and a member: the list is filled with that member
// of each row.
const char* const kKeeper =
    R"({"objects": [{"name": "Keeper", "components": [{"type": "TestThing", "records": {"table": "rows.json", "member": "record"}}]}]})";

TEST(TableScenes, EachSceneOfTheRangeIsMadeFromItsRow) {
    DataFolder data({{"build.json", kTableBuild}, {"menu.json", kKeeper}, {"rows.json", kRows}});
    Engine engine{DataAt(data.path())};
    SceneLibrary& s = engine.scenes();
    EXPECT_EQ(s.count(), 4);
    EXPECT_EQ(s.IndexOf("ROW2"), 2);
    EXPECT_EQ(s.FileOf(2), "rows.json");
    ASSERT_TRUE(engine.LoadSceneNow(s.IndexOf("ROW2")));
    EXPECT_EQ(NamesInOrder(engine), std::vector<std::string>{"Two"});
    EXPECT_EQ(engine.Find("Two")->GetComponent<TestThing>()->count, 2);
    // Going back to an earlier row shows that scenes can be made in any order and that making one
    // does not use up the table.
    ASSERT_TRUE(engine.LoadSceneNow(s.IndexOf("ROW1")));
    EXPECT_EQ(NamesInOrder(engine), std::vector<std::string>{"One"});
}

TEST(TableScenes, AnErrorInAMadeSceneNamesTheTableAndTheRowsLine) {
    DataFolder data({{"build.json", kTableBuild}, {"menu.json", kKeeper}, {"rows.json", kRows}});
    Engine engine{DataAt(data.path())};
    // The two halves come from different places: file and line from the row, the path from the
    // scene the builder made out of it.
    const char* error = "scenes/rows.json:4: objects[0].components[0].count: expected a whole number, got \"three\"";
    EXPECT_TRUE(StartsWith(ErrorOf([&] { engine.scenes().Build(engine.scenes().IndexOf("ROW3")); }), error));
    EXPECT_TRUE(engine.objects().empty());
    EXPECT_TRUE(StartsWith(ErrorOf([&] { engine.scenes().ValidateAll(); }), error));
}

// Only the "record" member of a row is read for the list, so the bad count in the third row does
// no harm here.
TEST(TableScenes, AListFieldReadsOneRecordPerRow) {
    DataFolder data({{"build.json", kTableBuild}, {"menu.json", kKeeper}, {"rows.json", kRows}});
    Engine engine{DataAt(data.path())};
    ASSERT_TRUE(engine.LoadSceneNow(engine.scenes().IndexOf("Menu")));
    const auto& records = engine.Find("Keeper")->GetComponent<TestThing>()->records;
    ASSERT_EQ(records.size(), 3u);
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].weight, static_cast<int32_t>(i + 1));
        // The rows name their records a, b and c, so row i must give the letter i places after a:
        // for i = 2, c. Together with the weights this checks that the order of the table is kept.
        EXPECT_EQ(records[i].name, std::string(1, static_cast<char>('a' + i)));
    }
}

// Data folders that stop the engine as it starts, or else as it builds "Menu", with an error
// that starts as given.
struct FolderCase {
    // A label for the failure report; it takes no part in the check.
    const char* what;
    std::map<std::string, std::string> files;
    const char* error;
};

// Takes the array by reference so that its length is known from its type and each test can pass
// its table without a count.
template <size_t N>
void ExpectBuildErrors(const FolderCase (&cases)[N]) {
    for (const auto& c : cases) {
        DataFolder data(c.files);
        std::string error = ErrorOf([&] {
            // The engine is made inside the action, so an error at the start and one at the build
            // of Menu are caught alike. A case does not say which of the two it expects.
            Engine engine{DataAt(data.path())};
            engine.scenes().Build(engine.scenes().IndexOf("Menu"));
        });
        EXPECT_TRUE(StartsWith(error, c.error)) << c.what << "\n  got: " << error;
    }
}

TEST(TableScenes, BadTablesAndBuildersNameTheirPlace) {
    // Puts the given entry second in the list, after Menu, which is why the messages speak of
    // scenes[1].
    auto build = [](const char* range) {
        return std::string(R"({"scenes": [{"name": "Menu", "file": "menu.json"}, )") + range + "]}";
    };
    auto keeper = [](const char* list) {
        return std::string(R"({"objects": [{"name": "Keeper", "components": [{"type": "TestThing", "records": )") +
               list + "}]}]}";
    };
    // An empty scene, sound in itself. Where Menu is this one, the error has to come from the
    // range in the build list, although none of its scenes is asked for.
    const std::string plain = R"({"objects": []})";
    // Each case breaks one rule and keeps the others. The row that is no object has a range from 1
    // to 1, for instance, so the number of rows is right and only the row can be blamed. A missing
    // member is told at the row's line, with the field that wanted it in brackets.
    const FolderCase cases[] = {
        {"an unknown builder",
         {{"build.json", build(R"({"name": "R{n}", "table": "rows.json", "builder": "Nope", "from": 1, "to": 3})")},
          {"menu.json", plain}, {"rows.json", kRows}},
         "scenes/build.json:1: scenes[1].builder: no scene builder named \"Nope\"; the game has "},
        {"a table and a file",
         {{"build.json", build(R"({"name": "R{n}", "file": "menu.json", "table": "rows.json", "builder": "TestRows", "from": 1, "to": 3})")},
          {"menu.json", plain}, {"rows.json", kRows}},
         "scenes/build.json:1: scenes[1].file: a range made from a table has no file"},
        {"a table without a range",
         {{"build.json", build(R"({"name": "R", "table": "rows.json", "builder": "TestRows"})")}, {"menu.json", plain},
          {"rows.json", kRows}},
         "scenes/build.json:1: scenes[1]: a scene made from a table is a range"},
        {"a missing table",
         {{"build.json", build(R"({"name": "R{n}", "table": "none.json", "builder": "TestRows", "from": 1, "to": 3})")},
          {"menu.json", plain}},
         "scenes/build.json:1: scenes[1].table: no file scenes/none.json"},
        {"a table that is no list",
         {{"build.json", build(R"({"name": "R{n}", "table": "rows.json", "builder": "TestRows", "from": 1, "to": 3})")},
          {"menu.json", plain}, {"rows.json", "{}"}},
         "scenes/rows.json:1: expected a table: a list of rows {...}, got an object"},
        {"a row that is no object",
         {{"build.json", build(R"({"name": "R{n}", "table": "rows.json", "builder": "TestRows", "from": 1, "to": 1})")},
          {"menu.json", plain}, {"rows.json", "[\n7]"}},
         "scenes/rows.json:2: [0]: expected a row {...}, got 7"},
        {"the builder's own check",
         {{"build.json", build(R"({"name": "R{n}", "table": "rows.json", "builder": "TestRows", "from": 1, "to": 5})")},
          {"menu.json", plain}, {"rows.json", kRows}},
         "scenes/rows.json:1: expected one row per scene"},
        {"a row without the member",
         {{"build.json", R"({"scenes": [{"name": "Menu", "file": "menu.json"}]})"},
          {"menu.json", keeper(R"({"table": "rows.json", "member": "recrd"})")}, {"rows.json", kRows}},
         "scenes/rows.json:2: expected a \"recrd\" member in this row (objects[0].components[0].records reads it)"},
        {"an unknown key",
         {{"build.json", R"({"scenes": [{"name": "Menu", "file": "menu.json"}]})"},
          {"menu.json", keeper(R"({"table": "rows.json", "column": "record"})")}, {"rows.json", kRows}},
         "scenes/menu.json:1: objects[0].components[0].records.column: unknown key; a list read from a table has"},
        {"a table name that escapes",
         {{"build.json", R"({"scenes": [{"name": "Menu", "file": "menu.json"}]})"},
          {"menu.json", keeper(R"({"table": "../rows.json", "member": "record"})")}},
         "scenes/menu.json:1: objects[0].components[0].records.table: expected a file path under scenes/"},
    };
    ExpectBuildErrors(cases);
}

// ---- the generators' note ----

// A generated file names its generator in a "generated" member (JSON has no comments): the
// reader skips it at the top of the build list, a scene file, a template file and a clip file.
const char* const kNote = R"("generated": "by tools/make_scenes.py from tools/scenedata/", )";

TEST(GeneratedNote, IsSkippedAtTheTopOfEveryKindOfFile) {
    // The same note stands in all four files, and the scene needs each of them: Menu places Hen,
    // and Hen names the clip Peck. A reader that stumbled over the note in one of them would fail
    // the load.
    DataFolder data({
        {"build.json", std::string("{") + kNote + R"("scenes": [{"name": "Menu", "file": "menu.json"}]})"},
        {"menu.json", std::string("{") + kNote + R"("objects": [{"name": "Coop", "template": "Hen"}]})"},
        {"templates/hens.json",
         std::string("{") + kNote + R"("Hen": {"components": [{"type": "TestThing", "anim": "Peck"}]}})"},
        {"clips/hens.json", std::string("{") + kNote + R"("Peck": {"length": 1, "tracks": []}})"},
    });
    Engine engine{DataAt(data.path())};
    EXPECT_EQ(engine.scenes().count(), 1);
    ASSERT_TRUE(engine.LoadSceneNow(engine.scenes().IndexOf("Menu")));
    EXPECT_EQ(NamesInOrder(engine), std::vector<std::string>{"Coop"});
    EXPECT_EQ(engine.Find("Coop")->GetComponent<TestThing>()->anim.name(), "Peck");
    // Template and clip files have names as their top keys, so the note could be mistaken for an
    // entry called "generated". It must not become one.
    EXPECT_FALSE(engine.scenes().FindTemplate("generated"));
    EXPECT_FALSE(engine.scenes().FindClip("generated"));
}

TEST(GeneratedNote, IsAStringAtTheTopAndNowhereElse) {
    // The good build list, for the cases whose fault lies in the scene file.
    const std::string build = R"({"scenes": [{"name": "Menu", "file": "menu.json"}]})";
    const FolderCase cases[] = {
        {"a note that is no string",
         {{"build.json", R"({"generated": 3, "scenes": [{"name": "Menu", "file": "menu.json"}]})"},
          {"menu.json", R"({"objects": []})"}},
         "scenes/build.json:1: generated: expected a string saying which tool wrote this file, got 3"},
        {"a misspelt note",
         {{"build.json", build}, {"menu.json", R"({"generatedBy": "me", "objects": []})"}},
         "scenes/menu.json:1: generatedBy: unknown key; expected one of extends, settings, overrides, remove, objects"},
        {"a note inside a build list entry",
         {{"build.json", R"({"scenes": [{"generated": "me", "name": "Menu", "file": "menu.json"}]})"},
          {"menu.json", R"({"objects": []})"}},
         "scenes/build.json:1: scenes[0].generated: unknown key"},
        {"a note on an object",
         {{"build.json", build}, {"menu.json", R"({"objects": [{"name": "A", "generated": "me"}]})"}},
         "scenes/menu.json:1: objects[0].generated: unknown field"},
    };
    ExpectBuildErrors(cases);
}

// Templates and clips of every file answer by name, each read on the first question; a name
// given twice is told whichever is asked for first.
TEST(SceneData, TemplatesAndClipsAreFoundInAnyOfTheirFiles) {
    // The names cross over on purpose: Hen in the second template file uses Egg from the first,
    // and their clips lie in opposite files as well. Looking only in the first file, or in the one
    // being read, would not find them.
    DataFolder data({
        {"build.json", R"({"scenes": [{"name": "Menu", "file": "menu.json"}]})"},
        {"menu.json", R"({"objects": [{"name": "Coop", "template": "Hen"}]})"},
        {"templates/a.json", R"({"Egg": {"components": [{"type": "TestThing", "anim": "Roll"}]}})"},
        {"templates/b.json", R"({"Hen": {"components": [{"type": "TestThing", "spawn": "Egg", "anim": "Peck"}]}})"},
        {"clips/a.json", R"({"Peck": {"length": 1, "tracks": []}})"},
        {"clips/b.json", R"({"Roll": {"length": 2, "tracks": []}})"},
    });
    Engine engine{DataAt(data.path())};
    ASSERT_TRUE(engine.LoadSceneNow(engine.scenes().IndexOf("Menu")));
    TestThing* hen = engine.Find("Coop")->GetComponent<TestThing>();
    EXPECT_EQ(hen->anim.name(), "Peck");
    ASSERT_TRUE(hen->spawn);
    // Hen only refers to Egg. Making a copy of it shows that the reference leads to the real
    // template, whose clip comes from yet another file.
    GameObject& egg = engine.Instantiate(hen->spawn, {1, 2, 0});
    EXPECT_EQ(egg.name, "Egg(Clone)");
    EXPECT_EQ(egg.GetComponent<TestThing>()->anim.name(), "Roll");
    EXPECT_FALSE(engine.scenes().FindTemplate("Rooster"));
    EXPECT_FALSE(engine.scenes().FindClip("Crow"));

    // Files are taken in the order of their names, so the second entry, in b.json, is the one
    // reported. In the last case the scene wants only Hen, but the broken Egg beside it is told
    // all the same: a file's syntax is checked as a whole. There the 1 stands in column 17, where
    // a colon was due.
    const FolderCase twice[] = {
        {"a template in two files",
         {{"build.json", R"({"scenes": [{"name": "Menu", "file": "menu.json"}]})"},
          {"menu.json", R"({"objects": [{"name": "Coop", "template": "Hen"}]})"},
          {"templates/a.json", R"({"Hen": {}})"},
          {"templates/b.json", "{\n\"Hen\": {}}"}},
         "scenes/templates/b.json:2: Hen: a template of this name is already in scenes/templates/a.json:1"},
        {"a clip in two files",
         {{"build.json", R"({"scenes": [{"name": "Menu", "file": "menu.json"}]})"},
          {"menu.json", R"({"objects": [{"name": "A", "components": [{"type": "TestThing", "anim": "Peck"}]}]})"},
          {"clips/a.json", R"({"Peck": {"length": 1, "tracks": []}})"},
          {"clips/b.json", R"({"Peck": {"length": 1, "tracks": []}})"}},
         "scenes/clips/b.json:1: Peck: a clip of this name is already in another file"},
        {"a syntax error in a template file",
         {{"build.json", R"({"scenes": [{"name": "Menu", "file": "menu.json"}]})"},
          {"menu.json", R"({"objects": [{"name": "Coop", "template": "Hen"}]})"},
          {"templates/a.json", "{\"Hen\": {},\n \"Egg\": {\"name\" 1}}"}},
         "scenes/templates/a.json:2:17: expected ':' after the key \"name\", got '1'"},
    };
    ExpectBuildErrors(twice);
    // A look through the files that failed is made again, and fails the same way.
    DataFolder repeated(twice[0].files);
    // One engine for both tries. If the first failure left a half-filled index behind, the second
    // build could find Hen and succeed.
    Engine again{DataAt(repeated.path())};
    const int menu = again.scenes().IndexOf("Menu");
    const std::string first = ErrorOf([&] { again.scenes().Build(menu); });
    EXPECT_TRUE(StartsWith(first, twice[0].error)) << first;
    EXPECT_EQ(ErrorOf([&] { again.scenes().Build(menu); }), first);
}

// ---- data that would take the stack or the memory ----

// Scene files made by a test: `count` files, each one a line of JSON from `line(i)`.
std::map<std::string, std::string> Made(int count, const std::function<std::string(int)>& line,
                                        const std::function<std::string(int)>& name) {
    // The name is the map's key, so two numbers with the same name would leave just one file.
    std::map<std::string, std::string> files;
    for (int i = 0; i < count; ++i) files[name(i)] = line(i);
    return files;
}

// Templates T0 .. T<depth-1>, each placing two copies of the next: 2^depth - 1 objects in T0.
std::string Doubling(int depth) {
    std::string text = "{\n";
    for (int i = 0; i < depth; ++i) {
        std::string next = "{\"template\": \"T" + std::to_string(i + 1) + "\"}";
        text += "\"T" + std::to_string(i) + "\": {\"children\": [" +
                (i + 1 < depth ? next + ", " + next : std::string()) + "]}" + (i + 1 < depth ? ",\n" : "\n");
    }
    return text + "}\n";
}

TEST(SceneData, RunawayDataStopsWithAMessage) {
    const std::string menu = R"({"scenes": [{"name": "Menu", "file": "menu.json"}]})";
    const std::string plain = R"({"objects": []})";
    // menu.json extends c1.json, that one c2.json, and so on. c32.json is the 32nd base, so its
    // own "extends" would bring in the 33rd and is where the error is told.
    std::map<std::string, std::string> chain = Made(
        20000, [](int i) { return "{\"extends\": \"c" + std::to_string(i + 1) + ".json\"}"; },
        [](int i) { return i == 0 ? std::string("menu.json") : "c" + std::to_string(i) + ".json"; });
    // Gives the chain a proper end, so that its length is the only thing wrong with it.
    chain["c20000.json"] = plain;
    chain["build.json"] = menu;
    std::string many = "{\"objects\": [\n";
    for (int i = 0; i <= 20000; ++i) many += std::string(i ? ",\n" : "") + "{\"name\": \"O" + std::to_string(i) + "\"}";
    many += "\n]}\n";
    const std::string placesT0 = R"({"objects": [{"template": "T0"}, {"template": "T0"}]})";
    const std::string placesT0Once = R"({"objects": [{"template": "T0"}]})";
    // The depth rule stops the 30 levels: T0 is the first, T15 the 16th, and T16 would be one too
    // many. Fifteen levels pass that rule but give 2^15 - 1 = 32767 objects: T0 and its first T1
    // make 16384, and the second T1 goes over 20000. With 14 levels one copy of 16383 fits and the
    // second does not, so the total is kept for the scene and not for each copy.
    const FolderCase cases[] = {
        {"an extends chain of 20000 files", chain,
         "scenes/c32.json:1: extends: more than 32 bases in a chain of extends"},
        {"templates doubling 30 deep", {{"build.json", menu}, {"menu.json", placesT0Once}, {"templates/t.json", Doubling(30)}},
         "scenes/templates/t.json:17: T15.children[0].template: templates placed inside one another more than 16 deep"},
        {"templates doubling to 32767 objects",
         {{"build.json", menu}, {"menu.json", placesT0Once}, {"templates/t.json", Doubling(15)}},
         "scenes/templates/t.json:2: T0.children[1].template: this copy of \"T1\" makes more than 20000 objects in all"},
        {"a scene of two copies of 16383 objects",
         {{"build.json", menu}, {"menu.json", placesT0}, {"templates/t.json", Doubling(14)}},
         "scenes/menu.json:1: objects[1].template: this copy of \"T0\" makes more than 20000 objects in all"},
        {"a scene of 20001 objects", {{"build.json", menu}, {"menu.json", many}},
         "scenes/menu.json:20002: objects[20000]: more than 20000 objects in all"},
    };
    ExpectBuildErrors(cases);
}

// ---- the shipped data ----

TEST(ShippedScenes, EverySceneAndTemplateIsValid) {
    Engine engine{DataAt(DRAKEFEAST_SOURCE_DATA)};
    // Without this, a wrong path that gave an empty list would let the check below pass with
    // nothing checked.
    ASSERT_GT(engine.scenes().count(), 0);
    engine.scenes().ValidateAll();
}

TEST(ShippedScenes, TheTitleStartsWithItsCameraAndTitle) {
    Engine engine{DataAt(DRAKEFEAST_SOURCE_DATA)};
    // The title has to be the first in the build list, since it is loaded by index 0 on the next
    // line.
    ASSERT_EQ(engine.scenes().IndexOf("Title"), 0);
    ASSERT_TRUE(engine.LoadSceneNow(0));
    GameObject* camera = engine.FindWithTag("MainCamera");
    // The ASSERTs stop the test before a null pointer is used, first for the object and then for
    // its component.
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetComponent<Camera>(), nullptr);
    EXPECT_EQ(camera->GetComponent<Camera>()->orthographicSize, 5);
    GameObject* title = engine.Find("Title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->GetComponent<Text>(), nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text, "Drakefeast");
}

}  // namespace
}  // namespace df

// Automation scripts from untrusted bytes, checked and then run, headless with the settings in
// memory, on a small world of its own (the shipped game takes too long to start for each input):
// scenes to load, a button that loads one, texts, a toggle, a ball under physics with an animator,
// and a probe with operations of every kind (none, a number, a text, quitting the game). A run
// has at most kFramesPerInput frames: past them the game reads as a closed window, which ends a
// script as done. A bad line must end in a message and the bad-script exit code before any frame
// has run, a failed command in a message naming its line; never a crash, a hang or a sanitizer
// report.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>

#include "platform/Backend.h"
#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/SceneData.h"
#include "platform/Script.h"
#include "platform/backend/HeadlessBackend.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kFramesPerInput = 240;

class FuzzProbe : public df::Behaviour {
public:
    int number = 0;
    std::string text;
    void Reset() { number = -1; }
    void SetNumber(int n) { number = n; }
    void SetText(const std::string& t) { text = t; }
    void Quit() { engine().Quit(); }
    DF_FIELDS(number, text)
    DF_OPERATIONS(Reset, SetNumber, SetText, Quit)
};
DF_COMPONENT(FuzzProbe);

// A button's way to change scene, as the game's own controllers do.
class FuzzLoader : public df::Behaviour {
public:
    void Load(const std::string& scene) { engine().LoadScene(scene); }
    DF_OPERATIONS(Load)
};
DF_COMPONENT(FuzzLoader);

const std::map<std::string, std::string> kWorld = {
    {"scenes/build.json",
     R"({"scenes": [{"name": "Title", "file": "title.json"},
                    {"name": "LEVEL{n}", "file": "level.json", "from": 1, "to": 2},
                    {"name": "Loja", "aliases": ["Shop"], "file": "shop.json"}]})"},
    {"scenes/title.json",
     R"({"objects": [
           {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 5}]},
           {"name": "Loader", "components": [{"type": "FuzzLoader"}]},
           {"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [
              {"name": "Play", "tag": "PlayButton", "position": [640, 360],
               "components": [{"type": "Image", "sprite": "demo/button.svg", "size": [200, 80]},
                              {"type": "Button", "size": [200, 80],
                               "onClick": [{"target": "Loader", "operation": "Load", "argument": "LEVEL1"}]}]},
              {"name": "Shop", "position": [1100, 100],
               "components": [{"type": "Button", "size": [120, 60],
                               "onClick": [{"target": "Loader", "operation": "Load", "argument": "Loja"}]}]},
              {"name": "Score", "tag": "Score", "position": [640, 600],
               "components": [{"type": "Text", "text": "0", "size": [200, 60]}]},
              {"name": "Sound", "tag": "SoundToggle", "position": [100, 100],
               "components": [{"type": "Toggle", "isOn": true, "size": [60, 60]}]}]}]})"},
    {"scenes/level.json",
     R"({"settings": {"gravity": [0, -9.81]},
         "objects": [
           {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 5}]},
           {"name": "Piso", "tag": "PISO", "position": [0, -4],
            "components": [{"type": "BoxCollider2D", "size": [40, 1]}]},
           {"name": "Ball", "tag": "FOOD", "position": [0, 2],
            "components": [{"type": "SpriteRenderer", "sprite": "demo/apple.svg"},
                           {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5},
                           {"type": "AudioSource", "clip": "demo/tone.wav"},
                           {"type": "Animator", "states": [{"name": "Spin", "clip": "Spin"}], "defaultState": "Spin"},
                           {"type": "FuzzProbe"}]},
           {"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "Back", "tag": "BTN_VOLTAR", "position": [100, 650],
                          "components": [{"type": "Button", "size": [120, 60],
                                          "onClick": [{"target": "Ball", "operation": "Quit"}]}]}]}]})"},
    {"scenes/shop.json",
     R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                      "components": [{"type": "Camera", "orthographicSize": 5}]},
                     {"name": "Coins", "tag": "COIN_UILOJA", "components": [{"type": "Text", "text": "5"}]}]})"},
    {"scenes/clips/fuzz.json",
     R"({"Spin": {"length": 1, "loop": true,
                  "tracks": [{"path": "", "property": "rotation",
                              "keys": [{"time": 0, "number": 0}, {"time": 1, "number": 360}]}],
                  "events": [{"time": 0.5, "function": "SetNumber", "argument": "3"}]}})"},
};

// Removed at exit.
struct World {
    fs::path path;
    World() : path(fs::temp_directory_path() / ("drakefeast-fuzz-script-" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path / "scenes" / "clips");
        fs::create_directories(path / "scenes" / "templates");
        fs::create_directory_symlink(fs::path(DRAKEFEAST_SOURCE_DATA) / "assets", path / "assets");
        for (const auto& [file, text] : kWorld) std::ofstream(path / file, std::ios::binary) << text;
        df::Engine check(Options());
        check.scenes().ValidateAll();  // a DataError here is the harness's own fault
    }
    ~World() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    df::EngineOptions Options() const {
        df::EngineOptions o;
        o.dataDir = path.string();
        o.savePath = ":memory:";
        o.headless = true;
        o.ads = "none";
        return o;
    }
};

class LimitedFrames : public df::HeadlessBackend {
public:
    float BeginFrame(df::Engine& engine, df::Pointer& pointer) override {
        ++frames_;
        return HeadlessBackend::BeginFrame(engine, pointer);
    }
    bool closeRequested() const override { return frames_ >= kFramesPerInput; }
    // A fuzzed file name could be any file of the machine's.
    bool Screenshot(df::Engine&, const std::string&) override { return false; }

private:
    uint64_t frames_ = 0;
};

// Dumps are made and thrown away.
struct Discard : std::streambuf {
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Checks and runs `text` on a fresh game; the runner's messages land in `errors`.
int Run(const World& world, const std::string& text, std::string& errors) {
    df::Engine engine(world.Options());
    engine.SetBackend(std::make_unique<LimitedFrames>());
    if (!engine.LoadSceneNow(0)) __builtin_trap();
    const uint64_t before = engine.frameCount();
    std::istringstream script(text);
    Discard discard;
    std::ostream out(&discard);
    std::ostringstream said;
    const int result = df::ScriptRunner(engine, said).Run(script, "input.script", out);
    errors = said.str();
    if (result != df::ScriptRunner::kDone && result != df::ScriptRunner::kFailed && result != df::ScriptRunner::kBadScript)
        __builtin_trap();
    if (result == df::ScriptRunner::kBadScript && engine.frameCount() != before) __builtin_trap();  // ran unchecked
    if (result != df::ScriptRunner::kDone && errors.rfind("input.script:", 0) != 0) __builtin_trap();  // said nothing
    return result;
}

// The text with the lines that `errors` names blanked, so the others keep their numbers.
std::string WithoutBadLines(const std::string& text, const std::string& errors) {
    std::set<long long> bad;
    std::istringstream said(errors);
    for (std::string message; std::getline(said, message);) {
        const std::string prefix = "input.script:";
        if (message.rfind(prefix, 0) == 0) bad.insert(std::atoll(message.c_str() + prefix.size()));
    }
    std::string kept;
    long long line = 1;
    for (size_t at = 0; at <= text.size(); ++line) {
        const size_t end = std::min(text.find('\n', at), text.size());
        if (!bad.count(line)) kept.append(text, at, end - at);
        if (end < text.size()) kept += '\n';
        at = end + 1;
    }
    return kept;
}

}  // namespace

// A script with bad lines runs nothing; its other lines are then run on their own, so that
// mutations which break one line still drive the game. They must pass the check: it is line by line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const World world;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string errors;
    if (Run(world, text, errors) != df::ScriptRunner::kBadScript) return 0;
    if (Run(world, WithoutBadLines(text, errors), errors) == df::ScriptRunner::kBadScript) __builtin_trap();
    return 0;
}

// Scene data from untrusted bytes. The first byte says which file of a small data folder the rest
// replaces: 'b' the build list, 's' the scene that is loaded, 't' a template file, 'c' a clip
// file, 'j' none (the JSON parser alone); other bytes pick one of these in turn. The folder is
// read, checked, the first scene built and run for a few frames, and dumped: bad data must end in
// a DataError, never a crash, a hang or a sanitizer report.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/Dump.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/SceneData.h"

namespace fs = std::filesystem;

namespace {

// Removed at exit with what the inputs left in it.
struct TempFolder {
    fs::path path;
    TempFolder(fs::path p) : path(std::move(p)) {}
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// The folder's files as they are when no input replaces them: a little of everything the
// loader reads, using sprites and sounds of the shipped assets.
const std::map<std::string, std::string> kDefaults = {
    {"scenes/build.json",
     R"({"scenes": [{"name": "Main", "file": "main.json"},
                    {"name": "Base", "aliases": ["Base_alias"], "file": "base.json"},
                    {"name": "LEVEL{n}", "file": "levels/level{n}.json", "from": 1, "to": 2}]})"},
    {"scenes/base.json",
     R"({"settings": {"gravity": [0, -9.81]},
         "objects": [
           {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 5}]},
           {"name": "Piso", "tag": "PISO", "position": [0, -4],
            "components": [{"type": "BoxCollider2D", "size": [40, 1]}]},
           {"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "Title", "components": [{"type": "Text", "text": "hi"}]},
                         {"name": "Hint"}]}]})"},
    {"scenes/main.json",
     R"({"extends": "base.json",
         "overrides": {"Canvas/Title": {"components": [{"type": "Text", "text": "main"}]}},
         "remove": ["Canvas/Hint"],
         "objects": [{"template": "Crate", "name": "Box", "position": [1, 2]}]})"},
    {"scenes/levels/level1.json", R"({"extends": "base.json"})"},
    {"scenes/levels/level2.json", R"({"objects": [{"name": "Ground", "tag": "PISO"}]})"},
    {"scenes/templates/fuzz.json",
     R"({"Crate": {"components": [{"type": "SpriteRenderer", "sprite": "demo/apple.svg"},
                                  {"type": "Rigidbody2D"},
                                  {"type": "CircleCollider2D", "radius": 0.5},
                                  {"type": "Animator", "states": [{"name": "Spin", "clip": "Spin"}]}],
                  "children": [{"name": "Lid", "position": [0, 1]}]}})"},
    {"scenes/clips/fuzz.json",
     R"({"Spin": {"length": 1, "loop": true,
                  "tracks": [{"path": "", "property": "rotation",
                              "keys": [{"time": 0, "number": 0}, {"time": 1, "number": 360}]},
                             {"path": "Lid", "property": "active", "keys": [{"time": 0.5, "on": false}]}]}})"},
};

const char* const kRoles[] = {"scenes/build.json", "scenes/main.json", "scenes/templates/fuzz.json",
                              "scenes/clips/fuzz.json", nullptr};

void Write(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
}

const fs::path& Folder() {
    static const TempFolder folder = [] {
        const fs::path dir = fs::temp_directory_path() / ("drakefeast-fuzz-scenes-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes" / "levels");
        fs::create_directories(dir / "scenes" / "templates");
        fs::create_directories(dir / "scenes" / "clips");
        fs::create_directory_symlink(fs::path(DRAKEFEAST_SOURCE_DATA) / "assets", dir / "assets");
        for (const auto& [file, text] : kDefaults) Write(dir / file, text);
        return dir;
    }();
    return folder.path;
}

// 0..4: an index into kRoles.
size_t RoleOf(uint8_t byte) {
    switch (byte) {
        case 'b': return 0;
        case 's': return 1;
        case 't': return 2;
        case 'c': return 3;
        case 'j': return 4;
        default: return byte % 5;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t role = RoleOf(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (!kRoles[role]) {
        static const std::string name = "input.json";
        try {
            (void)df::Json::Parse(text, name).Describe();
        } catch (const df::DataError&) {
        }
        return 0;
    }

    const fs::path& folder = Folder();
    Write(folder / kRoles[role], text);
    try {
        df::EngineOptions options;
        options.dataDir = folder.string();
        options.ads = "none";
        df::Engine engine(options);
        engine.scenes().ValidateAll();
        if (engine.scenes().count() > 0 && engine.LoadSceneNow(0)) {
            for (int i = 0; i < 3; ++i) engine.Frame(0.4f);
            (void)df::Dump(engine).dump();
        }
    } catch (const df::DataError&) {
    }
    Write(folder / kRoles[role], kDefaults.at(kRoles[role]));
    return 0;
}

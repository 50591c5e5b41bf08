// drakefeast: the game, in a window or headless, optionally driven by a script.
// Exit codes: 0 done, 1 a failure (window, script expectation), 2 bad input (data, scene, script line).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/Engine.h"
#include "platform/SceneData.h"
#include "platform/Script.h"
#include "platform/Store.h"
#include "platform/WindowBackend.h"

namespace {

namespace fs = std::filesystem;

struct Options {
    bool headless = false;
    std::string save;
    uint64_t seed = df::EngineOptions{}.seed;
    std::string scene = "0";
    int64_t frames = 0;
    std::string script;
    std::string ads = "local";
    std::string adGameId = df::EngineOptions{}.adGameId;
    std::string data;
};

// The build tree's data when it is there, else the installed copy beside the executable.
std::string DefaultDataDir(const char* argv0) {
    std::error_code ec;
    if (fs::exists(fs::path(DRAKEFEAST_SOURCE_DATA) / "scenes" / "build.json", ec)) return DRAKEFEAST_SOURCE_DATA;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return (exe.parent_path() / ".." / "share" / "drakefeast").lexically_normal().string();
}

// The build index of NAME|INDEX, or -1.
int SceneIndex(df::Engine& engine, const std::string& scene) {
    int index = -1;
    auto [end, error] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    if (error == std::errc() && end == scene.data() + scene.size())
        return index >= 0 && index < engine.scenes().count() ? index : -1;
    return engine.scenes().IndexOf(scene);
}

bool InstallWindow(df::Engine& engine) {
    std::string error;
    auto window = df::WindowBackend::Create(engine, error);
    if (!window) {
        std::fprintf(stderr, "drakefeast: cannot open the window: %s (try --headless)\n", error.c_str());
        return false;
    }
    engine.SetBackend(std::move(window));
    return true;
}

int Play(const Options& o) {
    df::EngineOptions options;
    options.dataDir = o.data;
    options.savePath = o.save.empty() ? df::Store::DefaultPath() : o.save;
    options.seed = o.seed;
    options.headless = o.headless;
    options.ads = o.ads;
    options.adGameId = o.adGameId;
    df::Engine engine(options);

    int index = SceneIndex(engine, o.scene);
    if (index < 0) {
        std::string buildList = (fs::path(o.data) / "scenes" / "build.json").string();
        std::error_code ec;
        if (!fs::exists(buildList, ec))
            std::fprintf(stderr, "drakefeast: there is no %s (choose the data folder with --data DIR)\n", buildList.c_str());
        else
            std::fprintf(stderr, "drakefeast: --scene %s: no such scene in %s (it lists %d)\n", o.scene.c_str(),
                         buildList.c_str(), engine.scenes().count());
        return 2;
    }
    if (!o.headless && !InstallWindow(engine)) return 1;
    if (!engine.LoadSceneNow(index)) return 2;

    if (o.script.empty()) return engine.Run(o.frames);
    std::ifstream file(o.script);
    if (!file) {
        std::fprintf(stderr, "drakefeast: --script %s: cannot read the file\n", o.script.c_str());
        return 2;
    }
    return df::ScriptRunner(engine).Run(file, o.script, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Drakefeast: throw food into the dragons' mouths.", "drakefeast"};
    app.set_version_flag("--version", DRAKEFEAST_VERSION);
    app.add_flag("--headless", o.headless, "No window and no sound: fixed 1/60 s frames");
    app.add_option("--save", o.save, "The settings file (default: " + df::Store::DefaultPath() + ")");
    app.add_option("--seed", o.seed, "Seed of the game's random numbers")->capture_default_str();
    app.add_option("--scene", o.scene, "Start scene, by name or build index")->capture_default_str();
    const CLI::Validator atLeastOne(
        [](std::string& text) {
            int64_t n = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
            return error == std::errc() && end == text.data() + text.size() && n >= 1 ? "" : "needs a whole number, 1 or more";
        },
        "N>=1");
    auto* frames = app.add_option("--frames", o.frames, "Run N frames, then exit")->check(atLeastOne);
    app.add_option("--script", o.script, "Run the commands of a script file, then exit")->excludes(frames);
    app.add_option("--ads", o.ads, "Advertising: a local stand-in, or none")
        ->check(CLI::IsMember({"local", "none"}))
        ->capture_default_str();
    app.add_option("--ad-game-id", o.adGameId, "The game's identifier at the advertising service")
        ->capture_default_str();
    app.add_option("--data", o.data, "The folder holding scenes/ and assets/ (default: the build tree's, else the installed)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (o.data.empty()) o.data = DefaultDataDir(argv[0]);

    try {
        return Play(o);
    } catch (const df::DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drakefeast: %s\n", e.what());
        return 1;
    }
}

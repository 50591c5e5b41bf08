/*
 * Replays a recorded session in an engine built for it and turns the outcome into an exit code.
 * The recording is read whole and its seal checked before an engine exists, so a bad file starts
 * no game. Run then goes in a fixed order: class-wide fields, engine, settings, window, backend,
 * start scene, frames. Both dumps pass through the same normalising step before they are compared,
 * so only differences in game state count.
 */
#include "platform/Replay.h"

#include <cstdio>
#include <iostream>

#include "platform/Backend.h"
#include "platform/Dump.h"
#include "platform/JsonDifference.h"
#include "platform/Recording.h"
#include "platform/Registry.h"
#include "platform/SceneData.h"
#include "platform/Store.h"
#include "platform/WholeFile.h"
#include "platform/backend/ReplayBackend.h"
#include "platform/backend/WindowBackend.h"

namespace df {

using nlohmann::json;

namespace {

// The dump as a file holds it (every number as it reads back), without what is no game state.
json Comparable(const json& dump) {
    // Text that is not valid UTF-8 gets replacement characters here; dump() would throw on it by
    // default.
    json d = json::parse(dump.dump(-1, ' ', false, json::error_handler_t::replace));
    if (d.is_object()) {
        d.erase("notices");
        d.erase("audio");
    }
    return d;
}

}  // namespace

ReplayRunner::ReplayRunner(EngineOptions base, StartScene open) : base_(std::move(base)), open_(std::move(open)) {}

int ReplayRunner::Run(const std::string& path, std::ostream& out, std::ostream& errors) {
    std::string error;
    std::FILE* file = OpenRegularFile(path, error);
    if (!file) {
        errors << path << ": cannot read the replay file: " << error << '\n';
        return kBadFile;
    }
    Recording recording;
    const bool read = Recording::Read(file, path, recording, error);
    // Closed before the result is looked at, so a failed read leaves no open file either.
    std::fclose(file);
    if (!read) {
        errors << error << '\n';
        return kBadFile;
    }
    // Another version only earns a warning: the comparison at the end still decides the exit code.
    if (recording.game != DRAKEFEAST_VERSION)
        errors << path << ": recorded by Drakefeast " << recording.game << ", this is " << DRAKEFEAST_VERSION
               << ": the game may play differently\n";

    ResetClassWideFields();  // the recording began in a fresh game
    EngineOptions options = base_;
    options.savePath.clear();
    options.seed = recording.seed;
    options.ads = recording.ads;
    options.adGameId = recording.adGameId;
    options.headless = !window_;
    Engine engine(options);
    const int index = engine.scenes().IndexOf(recording.scene);
    if (index < 0) {
        errors << path << ":1: the start scene " << json(recording.scene).dump(-1, ' ', false, json::error_handler_t::replace)
               << " is not in this game's build list\n";
        return kBadFile;
    }
    // Set before the scene opens, so code that runs on opening it already finds the recorded
    // settings.
    for (const auto& [key, value] : recording.store) engine.store().Set(key, value);

    std::unique_ptr<WindowBackend> window;
    if (window_ && !(window = window_(engine, error))) {
        errors << path << ": cannot open the window: " << error << " (try --headless)\n";
        return kDiffers;
    }
    auto backend = std::make_unique<ReplayBackend>(recording.frames, std::move(window));
    // Taken before the move, as the frame count and the closed window are asked of the backend
    // after the run.
    ReplayBackend& replay = *backend;
    engine.SetBackend(std::move(backend));
    if (!open_(engine, index)) {
        errors << path << ":1: the start scene " << recording.scene << " cannot be opened\n";
        return kBadFile;
    }
    // With no frames the dump is taken straight after the scene opened.
    if (!recording.frames.empty()) engine.Run();

    const size_t total = recording.frames.size();
    // With 3 frames recorded and 2 played, a closed window returns here, while a game that quit
    // goes on to the comparison.
    if (replay.played() < total) {
        if (replay.windowClosed()) {
            errors << path << ": the window was closed after frame " << replay.played() << " of " << total
                   << ": the end was not checked\n";
            return kDiffers;
        }
        errors << path << ": the game quit after frame " << replay.played() << " of " << total << '\n';
    }
    // The recorded dump goes first, so `left` below is the recorded value and `right` the replayed
    // one.
    const auto difference = FirstDifference(Comparable(recording.dump), Comparable(Dump(engine)));
    if (!difference) {
        out << path << ": " << total << " frames replayed; the end matches the recording\n";
        return kSame;
    }
    errors << path << ": the replay ends differently from the recording, first at "
           << (difference->pointer.empty() ? "the top" : difference->pointer) << ": recorded "
           << DescribeJson(difference->left) << ", replayed " << DescribeJson(difference->right) << '\n';
    return kDiffers;
}

}  // namespace df

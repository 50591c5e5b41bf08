#pragma once
// Plays a replay file (platform/Recording.h) back on a fresh game and checks that it ends as the
// recording did. The game starts from the recorded seed, advertising and settings, in a store of
// its own in memory (the player's save is never opened), opens the recorded start scene the way
// the recording game did, and runs the recorded frames (platform/backend/ReplayBackend.h). Then
// its dump is compared with the recorded one, less what is no part of the game's state: the
// notices (they come from the save file, which a replay has not) and the clips played (a script's
// `dump` takes them as it goes).
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/Engine.h"

namespace df {

class WindowBackend;

class ReplayRunner {
public:
    enum ExitCode { kSame = 0, kDiffers = 1, kBadFile = 2 };
    // Opens the start scene as the game's command line does (flow/StartScene.h); false when it cannot.
    using StartScene = std::function<bool(Engine&, int index)>;
    // Opens the window to show the replay in; null with `error` set when it cannot.
    using Window = std::function<std::unique_ptr<WindowBackend>(Engine&, std::string& error)>;

    // The game's data and made folders come from `base`; the rest from the file.
    ReplayRunner(EngineOptions base, StartScene open);
    // In the window rather than headless.
    void ShowIn(Window window) { window_ = std::move(window); }

    // kSame when the end matches (said on `out`); kDiffers when it does not, the first place they
    // differ on `errors` (or when the window was closed before the end); kBadFile when the file
    // cannot be read, is cut short, changed or malformed, or names a scene the game has not, with
    // "FILE:LINE: why" on `errors`.
    int Run(const std::string& path, std::ostream& out, std::ostream& errors);

private:
    EngineOptions base_;
    StartScene open_;
    Window window_;
};

}  // namespace df

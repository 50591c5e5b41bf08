#pragma once
// Automation scripts: one command a line (`frames 60`, `click Play`, `expect /scene "Menu"`),
// driving the engine frame by frame through its backend, headless or the window. The whole
// script is checked before anything runs. The commands are listed in README.md ("Scripts").
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace df {

class Engine;

// `autoplay [THROWS]` hands the frames to a player installed by the game (the bot): it gets a
// frame step that moves the pointer the way the script's own commands do (false once the game
// has stopped) and the throw limit (-1: till the level ends); it returns "" or why it failed.
using ScriptPointerFrame = std::function<bool(bool held, Vec2 at)>;
using AutoplayHandler = std::function<std::string(Engine&, const ScriptPointerFrame&, int throws)>;
void SetAutoplayHandler(AutoplayHandler handler);

class ScriptRunner {
public:
    enum ExitCode { kDone = 0, kFailed = 1, kBadScript = 2 };

    // Messages (bad lines, failed expectations) go to `errors`, stderr by default.
    explicit ScriptRunner(Engine& engine);
    ScriptRunner(Engine& engine, std::ostream& errors);

    // Runs the script; `dump` lines go to `out`. Returns kDone when it ends or quits, kFailed
    // when a command fails (an `expect` mismatch, an unknown object, a file or `out` that cannot
    // be written), kBadScript when a line is malformed or the script cannot be read (then nothing
    // has run). A scene that fails to load throws DataError. The script costs about its own size
    // in memory: lines are checked, then read again as they run.
    int Run(std::istream& script, const std::string& fileName, std::ostream& out);
    // The same for a script's whole text (read with ReadWholeFile, which refuses a FIFO).
    int RunText(std::string_view text, const std::string& fileName, std::ostream& out);

    // For a recorded run (platform/Recorder.h): a line that changes the game other than as the
    // player's input does (load, set, erase-all, call) is malformed, as a replay, which repeats
    // only the input, could not repeat it.
    void RefuseNonInput() { refuseNonInput_ = true; }

private:
    Engine& engine_;
    std::ostream& errors_;
    bool refuseNonInput_ = false;
};

}  // namespace df

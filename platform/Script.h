#pragma once
// Automation scripts: one command a line (`frames 60`, `click Play`, `expect /scene "Menu"`),
// driving the engine frame by frame through its backend, headless or the window. The whole
// script is checked before anything runs. The commands are listed in README.md ("Scripts").
#include <iosfwd>
#include <string>

namespace df {

class Engine;

class ScriptRunner {
public:
    enum ExitCode { kDone = 0, kFailed = 1, kBadScript = 2 };

    // Messages (bad lines, failed expectations) go to `errors`, stderr by default.
    explicit ScriptRunner(Engine& engine);
    ScriptRunner(Engine& engine, std::ostream& errors);

    // Runs the script; `dump` lines go to `out`. Returns kDone when it ends or quits, kFailed
    // when a command fails (an `expect` mismatch, an unknown object), kBadScript when a line is
    // malformed (then nothing has run). A scene that fails to load throws DataError.
    int Run(std::istream& script, const std::string& fileName, std::ostream& out);

private:
    Engine& engine_;
    std::ostream& errors_;
};

}  // namespace df

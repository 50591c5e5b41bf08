#pragma once
// Runs the real drakefeast executable with arguments and collects what it printed (stdout and
// stderr together) and its exit code (-1 when it did not exit normally).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace df {

struct GameRun {
    int code = -1;
    std::string output;
};

// A shell command's output and exit code.
inline GameRun RunCommand(const std::string& command) {
    GameRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// `seconds` > 0 stops a run that goes on longer (its code is then timeout(1)'s 124): for a run
// that ought to end at once, a fault that keeps it going fails the test instead of stalling it.
inline GameRun RunGame(const std::string& arguments, int seconds = 0) {
    const std::string limit = seconds > 0 ? "timeout -k 5 " + std::to_string(seconds) + " " : "";
    return RunCommand(limit + DRAKEFEAST_EXE + " " + arguments + " 2>&1");
}

}  // namespace df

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

inline GameRun RunGame(const std::string& arguments) {
    const std::string command = std::string(DRAKEFEAST_EXE) + " " + arguments + " 2>&1";
    GameRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace df

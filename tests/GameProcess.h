#pragma once
// The real game as a child process, its standard output read as it comes and its standard error
// appended to a file; killed (SIGKILL) if it still runs when it goes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace df {

class GameProcess {
public:
    using Clock = std::chrono::steady_clock;

    GameProcess(const std::vector<std::string>& args, const std::string& errors) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~GameProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    bool started() const { return pid_ > 0; }

    // Reads until the game ends or the moment comes, then kills it if it still runs. Returns
    // the exit status (as waitpid gives it).
    int KillAt(Clock::time_point moment) {
        bool open = true;
        while (open) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(moment - Clock::now()).count();
            if (left <= 0) break;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) > 0) open = Read();
        }
        if (open) kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        while (Read()) {
        }
        return status;
    }

    // Reads until `count` whole lines have come, the game closes its output or the moment comes;
    // true when the lines came.
    bool WaitForLines(size_t count, Clock::time_point moment) {
        while (Lines().size() < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(moment - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) > 0 && !Read()) return Lines().size() >= count;
        }
        return true;
    }

    // When the first line came, if one did.
    const std::optional<Clock::time_point>& firstLine() const { return firstLine_; }

    // The complete lines written (a line cut by the kill is not one).
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::string::size_type from = 0, end;
        while ((end = text_.find('\n', from)) != std::string::npos) {
            lines.push_back(text_.substr(from, end - from));
            from = end + 1;
        }
        return lines;
    }

private:
    bool Read() {
        char buffer[65536];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        text_.append(buffer, static_cast<size_t>(n));
        if (!firstLine_ && text_.find('\n') != std::string::npos) firstLine_ = Clock::now();
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string text_;
    std::optional<Clock::time_point> firstLine_;
};

}  // namespace df

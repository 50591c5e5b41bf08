#include "bot/WorkerPool.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace df {

namespace {

struct Worker {
    pid_t pid = -1;
    int fd = -1;              // its end of a socket pair: the work goes in, the answers come out
    long playing = -1;        // the piece it was handed; -1: none
    std::string pending;      // what it said short of a newline
};

std::string HowItEnded(pid_t pid, int status) {
    const std::string who = "the worker " + std::to_string(pid);
    if (WIFSIGNALED(status))
        return who + " was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status)) return who + " exited with code " + std::to_string(WEXITSTATUS(status));
    return who + " stopped";
}

// A socket, not a pipe: a send to a worker that is gone fails instead of killing this process.
bool SendLine(int fd, const std::string& text) {
    const std::string line = text + '\n';
    size_t sent = 0;
    while (sent < line.size()) {
        const ssize_t n = send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// The worker's standard input and output are both its end of the pair; false when it could not
// be started (errno says why).
bool Start(const std::vector<std::string>& command, Worker& w) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
    std::cout.flush();
    std::cerr.flush();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pair[1], STDIN_FILENO);
        dup2(pair[1], STDOUT_FILENO);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "drakefeast: cannot start the worker %s (%s)\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    const int error = errno;
    close(pair[1]);
    if (pid < 0) {
        close(pair[0]);
        errno = error;
        return false;
    }
    w.pid = pid;
    w.fd = pair[0];
    return true;
}

}  // namespace

DealtWork DealToWorkers(const std::vector<std::string>& command, int workers, const std::vector<std::string>& work,
                        const std::function<void(size_t done)>& done) {
    DealtWork out;
    out.answers.resize(work.size());
    size_t next = 0, answered = 0;
    // The next piece in order, or the end of its input when none is left.
    auto handOut = [&](Worker& w) {
        w.playing = -1;
        if (next == work.size()) {
            shutdown(w.fd, SHUT_WR);
            return;
        }
        w.playing = static_cast<long>(next++);
        SendLine(w.fd, work[w.playing]);  // to one that is gone: its end says so below
    };
    auto ended = [&](Worker& w) {
        close(w.fd);
        w.fd = -1;
        int status = 0;
        waitpid(w.pid, &status, 0);
        const std::string how = HowItEnded(w.pid, status);
        w.pid = -1;
        if (w.playing >= 0)
            out.answers[w.playing].why = how + " before answering";
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            out.troubles.push_back(how);
    };

    std::vector<Worker> pool;
    const size_t wanted = std::min(static_cast<size_t>(std::max(workers, 1)), work.size());
    for (size_t i = 0; i < wanted; ++i) {
        Worker w;
        if (!Start(command, w)) {
            out.troubles.push_back(std::string("a worker could not be started (") + std::strerror(errno) + ")");
            continue;
        }
        pool.push_back(w);
        handOut(pool.back());
    }

    std::vector<pollfd> fds;
    char buffer[4096];
    while (true) {
        fds.clear();
        for (const Worker& w : pool)
            if (w.fd >= 0) fds.push_back({w.fd, POLLIN, 0});
        if (fds.empty()) break;
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            out.troubles.push_back(std::string("cannot wait for the workers (") + std::strerror(errno) + ")");
            break;
        }
        size_t k = 0;
        for (Worker& w : pool) {
            if (w.fd < 0) continue;
            if (!(fds[k++].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t got = read(w.fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ended(w);
                continue;
            }
            w.pending.append(buffer, static_cast<size_t>(got));
            for (size_t newline; (newline = w.pending.find('\n')) != std::string::npos;) {
                std::string line = w.pending.substr(0, newline);
                w.pending.erase(0, newline + 1);
                if (w.playing < 0) continue;  // more than it was asked: nothing waits for it
                out.answers[w.playing] = {true, std::move(line), {}};
                if (done) done(++answered);
                handOut(w);
            }
        }
    }
    for (Worker& w : pool)
        if (w.fd >= 0) ended(w);  // its end closed: it reads the end of its input and goes
    for (size_t i = next; i < work.size(); ++i) out.answers[i].why = "not played: no worker was left to play it";
    return out;
}

}  // namespace df

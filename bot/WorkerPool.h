#pragma once
// Work dealt to child processes one piece at a time, each piece to whichever worker is free. A
// worker is a program that reads a piece of work a line from its standard input and answers each
// with one line on its standard output, and ends at the end of its input. The answers come back
// in the order of the work, whichever worker played what. A worker that stops before answering
// (it died, or exited) has its piece told as not answered, saying how it stopped; the rest goes to
// the workers still there, so nothing waits for one that is gone.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace df {

struct WorkerAnswer {
    bool answered = false;
    std::string line;  // the answer, without its newline
    std::string why;   // when not answered: what became of its worker
};

struct DealtWork {
    std::vector<WorkerAnswer> answers;  // one for each piece of work, in its order
    // Workers that ended other than with exit code 0 after answering all they were given (or
    // could not be started), each as "the worker <pid> ...".
    std::vector<std::string> troubles;
};

// Starts `workers` workers (no more than there are pieces) running `command` (the program, found
// on PATH when it names no folder, then its arguments). `done` hears the count of answers so far
// after each answer.
DealtWork DealToWorkers(const std::vector<std::string>& command, int workers, const std::vector<std::string>& work,
                        const std::function<void(size_t done)>& done = {});

}  // namespace df

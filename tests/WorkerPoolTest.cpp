// Work dealt to worker processes: here the workers are small shell programs, so a test decides
// which piece finishes first and which worker dies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/WorkerPool.h"
#include "tests/TempFolder.h"

namespace df {
namespace {

// A worker answering "<piece> played"; "wait" answers once the flag file is there (giving up after
// a while, so that a fault fails instead of stalling the test), "flag" makes it, "die" kills its
// worker.
std::vector<std::string> FakeWorker(const TempFolder& folder) {
    const std::string script = R"(flag="$1"
while read -r piece; do
  case "$piece" in
    wait) n=0; while [ ! -e "$flag" ] && [ $n -lt 2000 ]; do sleep 0.01; n=$((n + 1)); done
          if [ -e "$flag" ]; then echo "wait saw the flag"; else echo "wait gave up"; fi ;;
    flag) : > "$flag"; echo "flag made" ;;
    die) kill -9 $$ ;;
    *) echo "$piece played" ;;
  esac
done)";
    return {"/bin/sh", "-c", script, "worker", folder / "flag"};
}

TEST(WorkerPoolTest, AFreeWorkerTakesTheNextPieceAndTheAnswersKeepTheOrderOfTheWork) {
    TempFolder folder;
    // The first worker waits on its piece until the third piece is played: only a worker that is
    // free plays it (dealt in fixed turns, the waiting worker would hold it), and it finishes last.
    std::vector<size_t> counts;
    const DealtWork dealt = DealToWorkers(FakeWorker(folder), 2, {"wait", "b", "flag", "d"},
                                          [&counts](size_t done) { counts.push_back(done); });
    std::vector<std::string> lines;
    for (const WorkerAnswer& a : dealt.answers) {
        EXPECT_TRUE(a.answered) << a.why;
        lines.push_back(a.line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"wait saw the flag", "b played", "flag made", "d played"}));
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 4}));
    EXPECT_TRUE(dealt.troubles.empty());
}

// A worker that stops has the piece it held told; the others play the rest, and nothing waits.
TEST(WorkerPoolTest, APieceWhoseWorkerStopsIsToldAndTheRestIsPlayed) {
    TempFolder folder;
    struct Case {
        std::vector<std::string> work;
        int workers;
        std::vector<std::string> lines;  // "" for a piece told as not answered
        std::vector<std::string> whys;   // what is said of each of those, in order
    };
    const Case cases[] = {
        {{"a", "die", "c", "d", "e"}, 2, {"a played", "", "c played", "d played", "e played"}, {"was killed by signal 9"}},
        {{"die", "die", "x"}, 2, {"", "", ""},
         {"was killed by signal 9", "was killed by signal 9", "not played: no worker was left"}},
        {{"a", "die", "c"}, 1, {"a played", "", ""}, {"was killed by signal 9", "not played: no worker was left"}},
    };
    for (const Case& c : cases) {
        const DealtWork dealt = DealToWorkers(FakeWorker(folder), c.workers, c.work);
        ASSERT_EQ(dealt.answers.size(), c.work.size());
        size_t told = 0;
        for (size_t i = 0; i < c.work.size(); ++i) {
            const WorkerAnswer& a = dealt.answers[i];
            EXPECT_EQ(a.line, c.lines[i]) << c.work[i];
            EXPECT_EQ(a.answered, !c.lines[i].empty()) << c.work[i];
            if (a.answered) continue;
            ASSERT_LT(told, c.whys.size()) << a.why;
            EXPECT_NE(a.why.find(c.whys[told++]), std::string::npos) << a.why;
        }
        EXPECT_EQ(told, c.whys.size());
    }
}

TEST(WorkerPoolTest, WorkersThatCannotStartOrEndBadlyAreTold) {
    TempFolder folder;
    const DealtWork missing = DealToWorkers({folder / "no-such-worker"}, 2, {"a", "b", "c"});
    for (const WorkerAnswer& a : missing.answers) {
        EXPECT_FALSE(a.answered);
        EXPECT_FALSE(a.why.empty());
    }
    EXPECT_NE(missing.answers[0].why.find("exited with code 127 before answering"), std::string::npos)
        << missing.answers[0].why;

    // Every piece answered, then the worker fails as it ends.
    const DealtWork failing = DealToWorkers({"/bin/sh", "-c", "while read -r p; do echo ok; done; exit 3"}, 1, {"a", "b"});
    for (const WorkerAnswer& a : failing.answers) EXPECT_EQ(a.line, "ok");
    ASSERT_EQ(failing.troubles.size(), 1u);
    EXPECT_NE(failing.troubles[0].find("exited with code 3"), std::string::npos) << failing.troubles[0];
}

}  // namespace
}  // namespace df

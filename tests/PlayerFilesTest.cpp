// The files the game reads or writes by name (a script, a replay, a recording, a screenshot, the
// verifier's tables): only a regular file or a missing one is ever opened, nothing the game
// writes goes over the save or its companions, and a write that fails leaves nothing behind.
// Each is the real game, in a process of its own, stopped if it hangs.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Store.h"
#include "tests/RunGame.h"
#include "tests/ScratchDisk.h"
#include "tests/TempFolder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace df {
namespace {

// A run that ought to end at once; one that hangs is stopped and fails.
constexpr int kSeconds = 60;

bool IsFifo(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Each place a file is named, given a FIFO there: refused at once (exit 2), the FIFO left alone.
struct Named {
    const char* name;
    // The arguments, given the FIFO's path and the test's folder (where a script may be written).
    std::function<std::string(const std::string& fifo, const std::string& folder)> arguments;
    friend void PrintTo(const Named& n, std::ostream* out) { *out << n.name; }
};

const Named kNamed[] = {
    {"Replay", [](const std::string& fifo, const std::string&) { return "--headless --replay " + fifo; }},
    {"Script", [](const std::string& fifo, const std::string&) { return "--headless --save :memory: --script " + fifo; }},
    {"Recording",
     [](const std::string& fifo, const std::string&) { return "--headless --save :memory: --frames 5 --record " + fifo; }},
    {"Screenshot",
     [](const std::string& fifo, const std::string& folder) {
         WriteFile(folder + "/shot.script", "frames 2\nscreenshot " + fifo + "\n");
         return "--headless --save :memory: --script " + folder + "/shot.script";
     }},
    {"VerifierTable",
     [](const std::string& fifo, const std::string&) {
         return "--verify-levels 1 --attempts 1 --jobs 1 --out " + fs::path(fifo).parent_path().string();
     }},
};

class NamedFifo : public testing::TestWithParam<Named> {};

TEST_P(NamedFifo, IsRefusedAtOnceAndLeftAlone) {
    TempFolder folder;
    fs::create_directory(folder.path / "pipes");
    const std::string fifo = folder / "pipes/verify-levels.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const GameRun run = RunGame(GetParam().arguments(fifo, folder.path.string()), kSeconds);
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("it is a FIFO, not a regular file"), std::string::npos) << run.output;
    EXPECT_TRUE(IsFifo(fifo));
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder.path / "pipes"), {}).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PlayerFiles, NamedFifo, testing::ValuesIn(kNamed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerFiles, ADeviceIsNoReplayNorScript) {
    for (const char* option : {"--replay", "--script"}) {
        const GameRun run = RunGame(std::string("--headless ") + option + " /dev/null", kSeconds);
        EXPECT_EQ(run.code, 2) << option << ": " << run.output;
        EXPECT_NE(run.output.find("/dev/null: it is a character device, not a regular file"), std::string::npos)
            << option << ": " << run.output;
    }
}

// Every way of naming the save or a companion of it, as an output: refused before anything runs.
struct SaveOutput {
    const char* name;
    std::function<std::string(const TempFolder& folder, const std::string& save)> arguments;
    bool opensTheSave = false;  // a script's lines are checked once the game has its save open
    friend void PrintTo(const SaveOutput& o, std::ostream* out) { *out << o.name; }
};

const SaveOutput kSaveOutputs[] = {
    {"RecordingOverTheSave", [](const TempFolder&, const std::string& save) { return "--frames 5 --record " + save; }},
    {"RecordingOverItsLog", [](const TempFolder&, const std::string& save) { return "--frames 5 --record " + save + "-wal"; }},
    {"RecordingOverItsIndex", [](const TempFolder&, const std::string& save) { return "--frames 5 --record " + save + "-shm"; }},
    {"RecordingOverItsJournal",
     [](const TempFolder&, const std::string& save) { return "--frames 5 --record " + save + "-journal"; }},
    {"RecordingByAnotherSpelling",
     [](const TempFolder& folder, const std::string&) { return "--frames 5 --record " + folder / "saves/../saves/save.db"; }},
    {"RecordingThroughALink",
     [](const TempFolder& folder, const std::string& save) {
         fs::create_symlink(save, folder / "link.replay");
         return "--frames 5 --record " + folder / "link.replay";
     }},
    {"RecordingOverAHardLink",
     [](const TempFolder& folder, const std::string& save) {
         fs::create_hard_link(save, folder / "hard.replay");
         return "--frames 5 --record " + folder / "hard.replay";
     }},
    {"Screenshot",
     [](const TempFolder& folder, const std::string& save) {
         WriteFile(folder / "shot.script", "frames 2\nscreenshot " + save + "-wal\n");
         return "--script " + folder / "shot.script";
     },
     true},
};

class OutputOverTheSave : public testing::TestWithParam<SaveOutput> {};

TEST_P(OutputOverTheSave, IsRefusedBeforeAnythingRuns) {
    TempFolder folder;
    fs::create_directory(folder.path / "saves");
    const std::string save = folder / "saves/save.db";
    { Store(save).Set("MOEDAS", 500); }
    const std::string saved = ReadFile(save);
    const auto before = std::vector<fs::path>(fs::directory_iterator(folder.path / "saves"), {});

    const GameRun run = RunGame("--headless --ads none --save " + save + " " + GetParam().arguments(folder, save), kSeconds);
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("save"), std::string::npos) << run.output;
    if (!GetParam().opensTheSave) {
        EXPECT_TRUE(ReadFile(save) == saved) << "the save was changed";
    }
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder.path / "saves"), {}), before);
    Store kept(save);
    EXPECT_EQ(kept.warning(), "");
    EXPECT_EQ(kept.Get("MOEDAS"), 500);
}

INSTANTIATE_TEST_SUITE_P(PlayerFiles, OutputOverTheSave, testing::ValuesIn(kSaveOutputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerFiles, TheVerifiersTablesNeverGoOverTheSave) {
    TempFolder folder;
    const std::string save = folder / "verify-levels.csv";
    { Store(save).Set("MOEDAS", 500); }
    const GameRun run = RunGame("--save " + save + " --verify-levels 1 --attempts 1 --jobs 1 --out " +
                                    folder.path.string(),
                                kSeconds);
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("it is the save"), std::string::npos) << run.output;
    EXPECT_EQ(Store(save).Get("MOEDAS"), 500);
    EXPECT_FALSE(fs::exists(folder / "verify-levels.svg")) << "nothing ran";
}

// A screenshot on a full disk: the run fails, and neither a new file nor a cut one is left; an
// older picture of that name is kept whole.
TEST(PlayerFiles, AScreenshotThatCannotBeWrittenLeavesNoFile) {
    ScratchDisk disk("1m");
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::string old = disk / "old.png";
    WriteFile(old, "an older picture");
    disk.Fill();
    TempFolder folder;
    WriteFile(folder / "shot.script", "frames 2\nscreenshot " + disk / "new.png" + "\nscreenshot " + old + "\n");
    const GameRun fresh = RunGame("--headless --save :memory: --script " + folder / "shot.script", kSeconds);
    EXPECT_EQ(fresh.code, 1) << fresh.output;
    EXPECT_FALSE(fs::exists(disk / "new.png"));

    WriteFile(folder / "shot.script", "frames 2\nscreenshot " + old + "\n");
    const GameRun over = RunGame("--headless --save :memory: --script " + folder / "shot.script", kSeconds);
    EXPECT_EQ(over.code, 1) << over.output;
    EXPECT_EQ(ReadFile(old), "an older picture");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk / "")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "old.png"}));
}

// The most memory a run of the game took, in KiB (its peak resident size), and its exit code.
struct Measured {
    int code = -1;
    long peakKiB = 0;
};

Measured RunMeasured(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Measured m;
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage {};
        wait4(pid, &status, 0, &usage);
        m.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m.peakKiB = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    return m;
}

// A replay is read a line at a time and its header first: a file of many empty lines is refused
// at its first line, in about the memory of a game that reads a small bad file.
TEST(PlayerFiles, AReplayOfManyLinesIsRefusedWithoutTakingManyTimesItsSize) {
    TempFolder folder;
    WriteFile(folder / "small.replay", "\n\n\n");
    WriteFile(folder / "lines.replay", std::string(20 << 20, '\n'));
    const Measured small = RunMeasured({DRAKEFEAST_EXE, "--headless", "--replay", folder / "small.replay"});
    const Measured lines = RunMeasured({DRAKEFEAST_EXE, "--headless", "--replay", folder / "lines.replay"});
    EXPECT_EQ(small.code, 2);
    EXPECT_EQ(lines.code, 2);
    EXPECT_LT(lines.peakKiB - small.peakKiB, 100 << 10) << "KiB more than for a small file";
}

TEST(PlayerFiles, AReplayLargerThanAnyRecordingIsRefusedUnread) {
    TempFolder folder;
    const std::string file = folder / "huge.replay";
    WriteFile(file, "{\"drakefeast-replay\":1}\n");
    fs::resize_file(file, 100 << 20);  // sparse: no disk taken
    const GameRun run = RunGame("--headless --replay " + file, kSeconds);
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find(file + ": the file is larger than a replay may be (32 MiB)"), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace df

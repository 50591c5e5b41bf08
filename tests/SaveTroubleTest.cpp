// The real game with its save in trouble: a second game on the same save, a path that is no
// file or that looks like a SQLite URI, a disk that is full or read-only. In each the game
// starts, plays, says once on stderr what happened and tells the player on screen (the dump's
// notices); what is on disk is changed only as the README's promises say.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Store.h"
#include "tests/GameProcess.h"
#include "tests/SaveLock.h"
#include "tests/ScratchDisk.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace df {
namespace {

using Clock = GameProcess::Clock;

constexpr const char* kInUse = "Your progress can't be saved: another Drakefeast is using the save.";
constexpr const char* kNotAFile = "Your progress can't be saved: the save is not a file.";
constexpr const char* kFull = "Your progress can't be saved: the disk is full.";
constexpr const char* kReadOnly = "Your progress can't be saved: the save is read-only.";
constexpr const char* kLocked = "Your progress can't be saved: the save is locked.";

// A game run to its end (killed after a minute: a game that hangs fails, never stalls the suite).
struct Played {
    int status = -1;
    std::vector<json> dumps;
    std::string errors;
    bool exitedWell() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

Played Play(const std::string& save, const std::string& script, const std::string& folder) {
    const std::string scriptFile = folder + "/play.script", errors = folder + "/stderr.txt";
    WriteFile(scriptFile, script);
    std::remove(errors.c_str());
    GameProcess game({DRAKEFEAST_EXE, "--headless", "--ads", "none", "--save", save, "--script", scriptFile}, errors);
    Played played;
    played.status = game.KillAt(Clock::now() + std::chrono::seconds(60));
    for (const std::string& line : game.Lines()) played.dumps.push_back(json::parse(line, nullptr, false));
    played.errors = ReadFile(errors);
    std::remove(errors.c_str());
    std::remove(scriptFile.c_str());
    return played;
}

// Script lines that write `count` settings: <prefix><i> = i.
std::string Settings(char prefix, int count) {
    std::ostringstream lines;
    for (int i = 0; i < count; ++i) lines << "set " << prefix << i << ' ' << i << '\n';
    return lines.str();
}

// Two games on one save: the first keeps it, the second reads it, says it is in use, plays on
// unsaved and never writes to it. Every write the first acknowledged is in the file.
TEST(SaveTrouble, ASecondGameOnTheSaveSaysSoAndLeavesItAlone) {
    constexpr int kWrites = 1500;
    TempFolder folder;
    const std::string save = folder / "save.db";
    WriteFile(folder / "first.script", "dump\n" + Settings('a', kWrites) + "dump\nframes 1000000\n");
    WriteFile(folder / "second.script", "dump\n" + Settings('b', kWrites) + "dump\n");

    const auto deadline = Clock::now() + std::chrono::seconds(90);
    GameProcess a({DRAKEFEAST_EXE, "--headless", "--ads", "none", "--save", save, "--script", folder / "first.script"},
                  folder / "first.txt");
    ASSERT_TRUE(a.WaitForLines(1, deadline)) << ReadFile(folder / "first.txt");
    GameProcess b({DRAKEFEAST_EXE, "--headless", "--ads", "none", "--save", save, "--script", folder / "second.script"},
                  folder / "second.txt");
    const int status = b.KillAt(deadline);
    const std::string said = ReadFile(folder / "second.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    ASSERT_TRUE(a.WaitForLines(2, deadline)) << ReadFile(folder / "first.txt");
    a.KillAt(Clock::now());

    const auto dumps = b.Lines();
    ASSERT_EQ(dumps.size(), 2u);
    for (const std::string& line : dumps) EXPECT_EQ(json::parse(line)["notices"], json::array({kInUse}));
    EXPECT_EQ(json::parse(dumps[1])["store"].value("b1499", -1), kWrites - 1) << "the second game plays on";
    const auto aboutIt = LinesWith(said, save);
    ASSERT_EQ(aboutIt.size(), 1u) << said;
    EXPECT_NE(aboutIt[0].find("another running Drakefeast"), std::string::npos) << aboutIt[0];
    EXPECT_EQ(ReadFile(folder / "first.txt"), "");

    Store kept(save);
    EXPECT_TRUE(kept.persistent()) << kept.warning();
    EXPECT_EQ(kept.warning(), "");
    int firsts = 0, seconds = 0;
    for (const auto& [key, value] : kept.All()) {
        firsts += key[0] == 'a' && value == std::stoi(key.substr(1));
        seconds += key[0] == 'b';
    }
    EXPECT_EQ(firsts, kWrites);
    EXPECT_EQ(seconds, 0);
}

// Another program holds the save's write lock (a database browser with a transaction open) while
// a level is won: the game plays on with the win, tells the player once the lock has lasted a few
// seconds, and a run that ends before the lock goes fails; the save keeps what it had.
TEST(SaveTrouble, ASaveLockedByAnotherProgramIsToldOnScreenAndFailsTheRun) {
    TempFolder folder;
    const std::string save = folder / "save.db";
    { Store(save).Set("MOEDAS", 500); }
    Locker other(save);

    // A dump each half second of game time, a notice's time on screen being a few. The game
    // writes them no faster than they are read, so the test's pace is its wall clock.
    std::string script = "set MOEDAS 508\nset LEVEL2 1\n";
    for (int i = 0; i < 3000; ++i) script += "frames 30\ndump\n";
    WriteFile(folder / "long.script", script);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    GameProcess game({DRAKEFEAST_EXE, "--headless", "--ads", "none", "--save", save, "--script", folder / "long.script"},
                     folder / "long.txt");
    const auto started = Clock::now();
    ASSERT_TRUE(game.WaitForLines(1, deadline)) << ReadFile(folder / "long.txt");
    EXPECT_EQ(json::parse(game.Lines()[0]).at("store").value("MOEDAS", -1), 508) << "the game plays on with it";
    std::string told;
    for (size_t lines = 2; told.empty() && game.WaitForLines(lines, deadline); ++lines) {
        const std::string line = game.Lines()[lines - 1];
        if (line.find("\"notices\":[]") == std::string::npos) told = line;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto after = Clock::now() - started;
    game.KillAt(Clock::now());
    ASSERT_FALSE(told.empty()) << ReadFile(folder / "long.txt");
    EXPECT_EQ(json::parse(told).at("notices"), json::array({kLocked}));
    EXPECT_GE(after, std::chrono::seconds(4)) << "a lock of a moment is not worth a notice";
    EXPECT_NE(ReadFile(folder / "long.txt").find("another program has kept it locked"), std::string::npos)
        << ReadFile(folder / "long.txt");

    const Played ended = Play(save, "set MOEDAS 508\nframes 10\n", folder.path.string());
    EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 1) << ended.errors;
    EXPECT_NE(ended.errors.find("changed settings could not be saved to " + save), std::string::npos) << ended.errors;
    other.Release();
    Store kept(save);
    EXPECT_EQ(kept.Get("MOEDAS"), 500);
    EXPECT_FALSE(kept.Has("LEVEL2"));
}

// Only a regular file is ever a save: anything else is left as it is, the game starts at once
// and plays unsaved.
struct NoFile {
    const char* name;
    std::function<bool(const fs::path& folder, const std::string& path)> make;
    friend void PrintTo(const NoFile& n, std::ostream* out) { *out << n.name; }
};

const NoFile kNoFiles[] = {
    {"Fifo", [](const fs::path&, const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }},
    // Numbered as /dev/full is; only root may make one.
    {"CharacterDevice",
     [](const fs::path&, const std::string& path) { return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; }},
    {"LinkToAFifo",
     [](const fs::path& folder, const std::string& path) {
         return mkfifo((folder / "pipe").c_str(), 0644) == 0 && symlink("pipe", path.c_str()) == 0;
     }},
};

struct Entry {
    std::string name;
    mode_t mode;
    ino_t inode;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> Entries(const fs::path& folder) {
    std::vector<Entry> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat st {};
        lstat(entry.path().c_str(), &st);
        entries.push_back({entry.path().filename().string(), st.st_mode, st.st_ino});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

class GameAtNoFile : public testing::TestWithParam<NoFile> {};

TEST_P(GameAtNoFile, StartsLeavesItAloneAndPlaysUnsaved) {
    TempFolder folder;
    fs::create_directory(folder.path / "saves");
    const std::string save = folder / "saves/save.db";
    if (!GetParam().make(folder.path / "saves", save)) GTEST_SKIP() << "cannot make it here: " << std::strerror(errno);
    const auto before = Entries(folder.path / "saves");

    const Played played = Play(save, "dump\nset MOEDAS 7\nexpect /store/MOEDAS 7\n", folder.path.string());
    ASSERT_TRUE(played.exitedWell()) << played.errors;
    ASSERT_EQ(played.dumps.size(), 1u);
    EXPECT_EQ(played.dumps[0]["notices"], json::array({kNotAFile}));
    const auto aboutIt = LinesWith(played.errors, save);
    ASSERT_EQ(aboutIt.size(), 1u) << played.errors;
    EXPECT_NE(aboutIt[0].find("not a regular file"), std::string::npos) << aboutIt[0];
    EXPECT_EQ(Entries(folder.path / "saves"), before);
}

INSTANTIATE_TEST_SUITE_P(SaveTrouble, GameAtNoFile, testing::ValuesIn(kNoFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// --save takes a file name, never a SQLite URI: whatever it holds is the name of the file that
// keeps the settings. ":memory:" alone means no file.
struct SaveName {
    const char* name;
    std::vector<std::string> made;  // what the folder holds afterwards, besides the script
    friend void PrintTo(const SaveName& n, std::ostream* out) { *out << n.name; }
};

const SaveName kSaveNames[] = {
    {"file:save.db?mode=memory", {"file:save.db?mode=memory"}},
    {"file:save.db?immutable=1", {"file:save.db?immutable=1"}},
    {"file:sub/save.db?mode=memory&cache=shared", {"file:sub", "file:sub/save.db?mode=memory&cache=shared"}},
    {"odd%41name.db#1", {"odd%41name.db#1"}},
    {":memory:", {}},
};

class GameSaveName : public testing::TestWithParam<SaveName> {};

TEST_P(GameSaveName, IsAPlainFileName) {
    TempFolder folder;
    const std::string name = GetParam().name;
    WriteFile(folder / "play.script", "set MOEDAS 7\n");
    const std::string command = "cd '" + folder.path.string() + "' && " + DRAKEFEAST_EXE +
                                " --headless --ads none --save '" + name + "' --script play.script 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) printed.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;
    EXPECT_EQ(printed, "");

    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path))
        if (entry.path().filename() != "play.script") found.push_back(fs::relative(entry.path(), folder.path).string());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, GetParam().made);
    if (!GetParam().made.empty()) {
        EXPECT_TRUE(fs::is_regular_file(folder / name));
        EXPECT_EQ(Store(folder / name).Get("MOEDAS"), 7);
    }
}

INSTANTIATE_TEST_SUITE_P(SaveTrouble, GameSaveName, testing::ValuesIn(kSaveNames), [](const auto& info) {
    std::string name;
    for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// A disk that is already full: the game reads the save, tells the player and plays on; the
// save keeps what it had.
TEST(SaveTrouble, OnAFullDiskTheGamePlaysWithItsProgressAndSaysSo) {
    ScratchDisk disk("256k");
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::string save = disk / "save.db";
    { Store(save).Set("MOEDAS", 42); }
    const std::string filler = disk.Fill();

    TempFolder folder;
    const Played played = Play(save, "dump\nset MOEDAS 9\nexpect /store/MOEDAS 9\n", folder.path.string());
    ASSERT_TRUE(played.exitedWell()) << played.errors;
    ASSERT_EQ(played.dumps.size(), 1u);
    EXPECT_EQ(played.dumps[0]["store"].value("MOEDAS", -1), 42);
    EXPECT_EQ(played.dumps[0]["notices"], json::array({kFull}));
    EXPECT_FALSE(LinesWith(played.errors, save).empty()) << played.errors;

    fs::remove(filler);
    Store kept(save);
    EXPECT_EQ(kept.warning(), "");
    EXPECT_EQ(kept.Get("MOEDAS"), 42);
}

// A good save on a read-only disk is read (immutable, when no -shm can be made beside it) and
// played unsaved; nothing on the disk changes.
struct ReadOnlySave {
    const char* name;
    std::function<void(const std::string& save)> make;
    std::map<std::string, int> read;
    friend void PrintTo(const ReadOnlySave& r, std::ostream* out) { *out << r.name; }
};

const ReadOnlySave kReadOnlySaves[] = {
    {"ClosedCleanly", [](const std::string& save) { Store(save).Set("MOEDAS", 42); }, {{"MOEDAS", 42}}},
    // Its last write only in the -wal, the -shm beside it: as a game killed there leaves it.
    {"LeftByAKill",
     [](const std::string& save) {
         Store(save).Set("MOEDAS", 42);
         sqlite3* db = nullptr;
         sqlite3_open(save.c_str(), &db);
         sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
         sqlite3_exec(db, "INSERT INTO settings VALUES('LEVEL2', 1)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     },
     {{"MOEDAS", 42}, {"LEVEL2", 1}}},
};

class GameOnAReadOnlyDisk : public testing::TestWithParam<ReadOnlySave> {};

TEST_P(GameOnAReadOnlyDisk, PlaysWithTheSavedProgressUnsaved) {
    ScratchDisk disk("1m");
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::string save = disk / "save.db";
    GetParam().make(save);
    std::string why;
    if (!disk.MakeReadOnly(why)) GTEST_SKIP() << why;
    std::map<std::string, std::string> before;
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(save + suffix)) before[suffix] = ReadFile(save + suffix);

    TempFolder folder;
    const Played played = Play(save, "dump\nset MOEDAS 5\nexpect /store/MOEDAS 5\n", folder.path.string());
    ASSERT_TRUE(played.exitedWell()) << played.errors;
    ASSERT_EQ(played.dumps.size(), 1u);
    for (const auto& [key, value] : GetParam().read) EXPECT_EQ(played.dumps[0]["store"].value(key, -1), value) << key;
    EXPECT_EQ(played.dumps[0]["notices"], json::array({kReadOnly}));
    const auto aboutIt = LinesWith(played.errors, save);
    ASSERT_EQ(aboutIt.size(), 1u) << played.errors;
    EXPECT_NE(aboutIt[0].find("without saving"), std::string::npos) << aboutIt[0];

    std::map<std::string, std::string> after;
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(save + suffix)) after[suffix] = ReadFile(save + suffix);
    EXPECT_TRUE(after == before) << "the read-only disk was changed";
}

INSTANTIATE_TEST_SUITE_P(SaveTrouble, GameOnAReadOnlyDisk, testing::ValuesIn(kReadOnlySaves),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace df

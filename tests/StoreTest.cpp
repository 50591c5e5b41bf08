#include "platform/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace df {
namespace {

// A fresh folder per test, removed afterwards even if a test left it read-only.
struct TempFolder {
    fs::path path;
    TempFolder() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("store-") + test->test_suite_name() + "-" + test->name() +
                           "-" + std::to_string(getpid());
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
        path = fs::path(testing::TempDir()) / name;
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(path, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& file) const { return (path / file).string(); }
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a plain connection, to build files the way another program would.
void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::vector<std::string> Named(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// Root ignores file modes, so a chmod test only means something when it really locks.
bool Locked(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return access(folder.c_str(), W_OK) != 0 ||
           (fs::exists(path) && access(path.c_str(), W_OK) != 0);
}

using Settings = std::vector<std::pair<std::string, int32_t>>;

TEST(Store, NewStoreIsEmpty) {
    TempFolder folder;
    Store store(folder / "deep/er/save.db");
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.warning(), "");
    EXPECT_EQ(store.path(), folder / "deep/er/save.db");
    EXPECT_TRUE(fs::exists(store.path()));
    EXPECT_FALSE(store.Has("level"));
    EXPECT_EQ(store.Get("level"), 0);
    EXPECT_TRUE(store.All().empty());
}

TEST(Store, ValuesSurviveReopen) {
    TempFolder folder;
    const Settings values = {{"zero", 0},        {"one", 1},         {"minus", -1},
                             {"max", INT32_MAX}, {"min", INT32_MIN}, {"big", 1 << 30}};
    {
        Store store(folder / "save.db");
        for (const auto& [key, value] : values) store.Set(key, value ^ 1);  // then overwritten
        for (const auto& [key, value] : values) store.Set(key, value);
    }
    Store store(folder / "save.db");
    for (const auto& [key, value] : values) {
        EXPECT_TRUE(store.Has(key)) << key;
        EXPECT_EQ(store.Get(key), value) << key;
    }
    Settings sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(store.All(), sorted);
}

TEST(Store, KeysAreTakenLiterally) {
    TempFolder folder;
    const std::vector<std::string> keys = {"",
                                           "a",
                                           "A",
                                           "a ",
                                           "it's",
                                           "x'); DROP TABLE settings;--",
                                           "%",
                                           "_",
                                           std::string("a\0b", 3),
                                           "drachen\xc3\xa4"};
    {
        Store store(folder / "save.db");
        for (size_t i = 0; i < keys.size(); ++i) store.Set(keys[i], int32_t(i) + 100);
    }
    Store store(folder / "save.db");
    EXPECT_EQ(store.All().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.Get(keys[i]), int32_t(i) + 100) << i;
    EXPECT_FALSE(store.Has("b"));
}

TEST(Store, WritesAreSeenByAnotherConnectionAtOnce) {
    TempFolder folder;
    Store writer(folder / "save.db");
    Store reader(folder / "save.db");
    writer.Set("coins", 42);
    EXPECT_EQ(reader.Get("coins"), 42);
    writer.EraseAll();
    EXPECT_FALSE(reader.Has("coins"));
}

TEST(Store, EraseAllEmptiesForGood) {
    TempFolder folder;
    {
        Store store(folder / "save.db");
        store.Set("a", 1);
        store.Set("b", 2);
        store.EraseAll();
        EXPECT_FALSE(store.Has("a"));
        EXPECT_TRUE(store.All().empty());
        store.Set("c", 3);
    }
    Store store(folder / "save.db");
    EXPECT_EQ(store.All(), (Settings{{"c", 3}}));
}

TEST(Store, ReadsCommitsLeftInTheWriteAheadLog) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    { Store(path).Set("early", 1); }
    // A writer that stops without a checkpoint leaves its commits only in the -wal file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES('late', 2)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);

    Store store(path);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.warning(), "");
    EXPECT_EQ(store.All(), (Settings{{"early", 1}, {"late", 2}}));
    EXPECT_TRUE(Named(folder.path, "save.db.damaged").empty());
}

// One kind of damaged file: how to make it at a path.
struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    uint32_t x = 12345;
    for (char& byte : bytes) byte = char((x = x * 1664525u + 1013904223u) >> 24);
    return bytes;
}

// A whole 1x1 PNG: a file of another format where the settings should be.
std::string PngPicture() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4,
        0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
        0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
        0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void RealStore(const std::string& path) {
    Store store(path);
    for (int i = 0; i < 400; ++i) store.Set("setting-" + std::to_string(i), i);
}

const Damage kDamages[] = {
    {"RandomBytes", [](const std::string& path) { WriteFile(path, RandomBytes(8192)); }},
    {"TextFile", [](const std::string& path) { WriteFile(path, "volume=7\nmusic=on\n"); }},
    {"OneByte", [](const std::string& path) { WriteFile(path, "x"); }},
    {"PngPicture", [](const std::string& path) { WriteFile(path, PngPicture()); }},
    {"HeaderOnly",
     [](const std::string& path) {
         RealStore(path);
         fs::resize_file(path, 50);
     }},
    {"TruncatedDatabase",
     [](const std::string& path) {
         RealStore(path);
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"OverwrittenPage",
     [](const std::string& path) {
         RealStore(path);
         std::string bytes = ReadFile(path);
         bytes.replace(4096, 4096, RandomBytes(4096));
         WriteFile(path, bytes);
     }},
    {"BrokenKeyIndex",
     [](const std::string& path) {
         // Only a full check reads the index; plain reads of the table would not notice.
         RealStore(path);
         sqlite3* db = nullptr;
         sqlite3_stmt* query = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_prepare_v2(db,
                            "SELECT rootpage FROM sqlite_master WHERE type = 'index'"
                            " AND tbl_name = 'settings'",
                            -1, &query, nullptr);
         ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
         const int page = sqlite3_column_int(query, 0);
         sqlite3_finalize(query);
         sqlite3_close(db);
         std::string bytes = ReadFile(path);
         bytes.replace(size_t(page - 1) * 4096, 4096, RandomBytes(4096));
         WriteFile(path, bytes);
     }},
    {"KeyIndexOutOfStep",
     [](const std::string& path) {
         // A whole, well-formed index whose key no longer matches its row: a quick check passes
         // it, and lookups by key would miss the setting.
         Sql(path,
             "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
             "INSERT INTO settings VALUES('coins', 5);");
         sqlite3* db = nullptr;
         sqlite3_stmt* query = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &query, nullptr);
         ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
         const size_t page = size_t(sqlite3_column_int(query, 0));
         sqlite3_finalize(query);
         sqlite3_close(db);
         std::string bytes = ReadFile(path);
         const size_t key = bytes.find("coins", (page - 1) * 4096);
         ASSERT_LT(key, page * 4096);
         bytes.replace(key, 5, "cions");
         WriteFile(path, bytes);
     }},
    {"OtherSchema",
     [](const std::string& path) { Sql(path, "CREATE TABLE scores(name TEXT, points INT)"); }},
    {"SettingsWithOtherColumns",
     [](const std::string& path) {
         Sql(path, "CREATE TABLE settings(name TEXT, amount REAL, note TEXT)");
     }},
    {"SettingsWithTextValueColumn",
     [](const std::string& path) {
         Sql(path, "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
     }},
    {"SettingsBesideAnotherTable",
     [](const std::string& path) {
         Sql(path,
             "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
             "CREATE TABLE extra(x);");
     }},
    {"SettingsHoldingText",
     [](const std::string& path) {
         Sql(path,
             "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
             "INSERT INTO settings VALUES('volume', 'loud');");
     }},
    {"SettingsBeyond32Bits",
     [](const std::string& path) {
         Sql(path,
             "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
             "INSERT INTO settings VALUES('coins', 4294967296);");
     }},
};

class DamagedStore : public testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsMovedAsideAndReplacedByAnEmptyOne) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    GetParam().make(path);
    const std::string original = ReadFile(path);

    {
        Store store(path);
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.All().empty());
        const auto aside = Named(folder.path, "save.db.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(std::regex_match(fs::path(aside[0]).filename().string(),
                                     std::regex(R"(save\.db\.damaged-\d{8}-\d{6})")))
            << aside[0];
        EXPECT_EQ(ReadFile(aside[0]), original);
        EXPECT_NE(store.warning().find(path + " "), std::string::npos) << store.warning();
        EXPECT_NE(store.warning().find(aside[0]), std::string::npos) << store.warning();
        EXPECT_EQ(store.warning().find('\n'), std::string::npos) << store.warning();
        store.Set("fresh", 1);
    }
    Store reopened(path);
    EXPECT_EQ(reopened.warning(), "");
    EXPECT_EQ(reopened.All(), (Settings{{"fresh", 1}}));
}

INSTANTIATE_TEST_SUITE_P(Store, DamagedStore, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Store, NeverMovesOneDamagedFileOverAnother) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    WriteFile(path, "first");
    { Store store(path); }
    WriteFile(path, "second");
    { Store store(path); }
    const auto aside = Named(folder.path, "save.db.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST(Store, MovesTheLogOfADamagedFileWithIt) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    // Without a checkpoint the 'stale' row lives only in the log, which must not reach the new
    // file.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(
            sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL;"
                         "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                         "INSERT INTO settings VALUES('stale', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string log = ReadFile(path + "-wal");
    ASSERT_FALSE(log.empty());
    WriteFile(path, RandomBytes(4096));

    Store store(path);
    EXPECT_TRUE(store.All().empty());
    const auto aside = Named(folder.path, "save.db.damaged-");
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadFile(aside[0] + "-wal"), log);
}

// One kind of place that cannot be written, made inside a folder; returns the store's path.
struct Unwritable {
    const char* name;
    bool needsModes;  // relies on file modes, which root ignores
    bool keepsSaved;  // what was saved before can still be read
    std::function<std::string(const fs::path& folder)> make;
    friend void PrintTo(const Unwritable& place, std::ostream* out) { *out << place.name; }
};

const Unwritable kUnwritables[] = {
    {"ParentIsAFile", false, false,
     [](const fs::path& folder) {
         WriteFile((folder / "file").string(), "not a folder");
         return (folder / "file" / "save.db").string();
     }},
    {"PathIsAFolder", false, false,
     [](const fs::path& folder) {
         fs::create_directory(folder / "save.db");
         return (folder / "save.db").string();
     }},
    {"ReadOnlyFolder", true, false,
     [](const fs::path& folder) {
         fs::create_directory(folder / "locked");
         fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return (folder / "locked" / "save.db").string();
     }},
    {"ReadOnlyFolderWithStore", true, false,
     [](const fs::path& folder) {
         fs::create_directory(folder / "locked");
         const std::string path = (folder / "locked" / "save.db").string();
         Store(path).Set("kept", 5);
         fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return path;
     }},
    {"DamagedInReadOnlyFolder", true, false,
     [](const fs::path& folder) {
         fs::create_directory(folder / "locked");
         const std::string path = (folder / "locked" / "save.db").string();
         WriteFile(path, "not a database");
         fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return path;
     }},
    {"ReadOnlyFile", true, true,
     [](const fs::path& folder) {
         const std::string path = (folder / "save.db").string();
         Store(path).Set("kept", 5);
         fs::permissions(path, fs::perms::owner_read);
         return path;
     }},
};

class UnwritableStore : public testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableStore, PlaysOnInMemory) {
    TempFolder folder;
    const std::string path = GetParam().make(folder.path);
    if (GetParam().needsModes && !Locked(path))
        GTEST_SKIP() << "file modes do not stop this user from writing";
    const bool existed = fs::is_regular_file(path);
    const std::string before = existed ? ReadFile(path) : "";

    Store store(path);
    EXPECT_FALSE(store.persistent());
    EXPECT_NE(store.warning().find(path), std::string::npos) << store.warning();
    store.Set("coins", 9);
    store.Set("coins", 10);
    EXPECT_EQ(store.Get("coins"), 10);
    EXPECT_TRUE(store.Has("coins"));
    if (existed) {
        EXPECT_EQ(ReadFile(path), before);
    }
    if (GetParam().keepsSaved) {
        EXPECT_EQ(store.Get("kept"), 5);
    }
    store.EraseAll();
    EXPECT_TRUE(store.All().empty());
}

INSTANTIATE_TEST_SUITE_P(Store, UnwritableStore, testing::ValuesIn(kUnwritables),
                         [](const auto& info) { return std::string(info.param.name); });

// The game itself with a save it cannot use: it starts, says once on stderr what happened, and
// plays; a damaged file is kept aside and a fresh one saves, an unwritable place plays unsaved.
struct BadSave {
    const char* name;
    bool needsModes;  // relies on file modes, which root ignores
    bool damaged;     // else: the place cannot be written
    std::function<std::string(const fs::path& folder)> make;  // returns the save's path
    friend void PrintTo(const BadSave& save, std::ostream* out) { *out << save.name; }
};

const BadSave kBadSaves[] = {
    {"RandomBytes", false, true,
     [](const fs::path& folder) {
         WriteFile(folder / "save.db", RandomBytes(8192));
         return (folder / "save.db").string();
     }},
    {"TruncatedDatabase", false, true,
     [](const fs::path& folder) {
         const std::string path = (folder / "save.db").string();
         RealStore(path);
         fs::resize_file(path, fs::file_size(path) / 2);
         return path;
     }},
    {"PngPicture", false, true,
     [](const fs::path& folder) {
         WriteFile(folder / "save.db", PngPicture());
         return (folder / "save.db").string();
     }},
    {"ParentIsAFile", false, false,
     [](const fs::path& folder) {
         WriteFile(folder / "file", "not a folder");
         return (folder / "file" / "save.db").string();
     }},
    {"ReadOnlyFile", true, false,
     [](const fs::path& folder) {
         const std::string path = (folder / "save.db").string();
         Store(path).Set("kept", 5);
         fs::permissions(path, fs::perms::owner_read);
         return path;
     }},
    {"ReadOnlyFolder", true, false,
     [](const fs::path& folder) {
         fs::create_directory(folder / "locked");
         fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return (folder / "locked" / "save.db").string();
     }},
};

class GameWithBadSave : public testing::TestWithParam<BadSave> {};

TEST_P(GameWithBadSave, StartsSaysWhatHappenedOnceAndPlays) {
    TempFolder folder;
    const BadSave& bad = GetParam();
    const std::string path = bad.make(folder.path);
    if (bad.needsModes && !Locked(path)) GTEST_SKIP() << "file modes do not stop this user from writing";
    const std::string before = fs::is_regular_file(path) ? ReadFile(path) : "";
    const std::string script = folder / "play.script", errors = folder / "stderr.txt";
    WriteFile(script, "load Menu_Fases\nframes 30\nset MOEDAS 7\nexpect /store/MOEDAS 7\nclick Shop\nframes 5\n"
                      "expect /scene \"Loja\"\n");

    const std::string command = std::string(DRAKEFEAST_EXE) + " --headless --ads none --save '" + path +
                                "' --script '" + script + "' > /dev/null 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    const std::string printed = ReadFile(errors);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;

    std::vector<std::string> aboutTheSave;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);)
        if (line.find(path) != std::string::npos) aboutTheSave.push_back(line);
    ASSERT_EQ(aboutTheSave.size(), 1u) << printed;
    const std::string& message = aboutTheSave[0];

    if (bad.damaged) {
        const auto aside = Named(folder.path, "save.db.damaged-");
        ASSERT_EQ(aside.size(), 1u) << message;
        EXPECT_EQ(ReadFile(aside[0]), before);
        EXPECT_NE(message.find("damaged"), std::string::npos) << message;
        EXPECT_NE(message.find(aside[0]), std::string::npos) << message;
        Store fresh(path);
        EXPECT_EQ(fresh.warning(), "");
        EXPECT_EQ(fresh.Get("MOEDAS"), 7) << "the fresh file saves";
    } else {
        EXPECT_NE(message.find("without saving"), std::string::npos) << message;
        if (!before.empty()) {
            EXPECT_EQ(ReadFile(path), before);
        }
        EXPECT_TRUE(Named(folder.path, "save.db.damaged").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Store, GameWithBadSave, testing::ValuesIn(kBadSaves),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite takes any bytes as text: a key written by another program need not be UTF-8. The game
// keeps it, and its dump still comes out (the key shown with U+FFFD).
TEST(Store, AKeyThatIsNotUtf8StillDumps) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    Store(path).Set("coins\xff", 3);
    const std::string script = folder / "dump.script", out = folder / "dump.txt";
    WriteFile(script, "dump\n");
    const std::string command = std::string(DRAKEFEAST_EXE) + " --headless --ads none --save '" + path + "' --script '" +
                                script + "' > '" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(out);
    EXPECT_NE(ReadFile(out).find("\"coins\xef\xbf\xbd\":3"), std::string::npos) << ReadFile(out).substr(0, 300);
    EXPECT_EQ(Store(path).Get("coins\xff"), 3);
}

TEST(Store, FailedWriteKeepsValuesInMemoryAndWarnsOnce) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    Store store(path);
    store.Set("saved", 1);

    // Another writer holding the lock past the wait makes the next write fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    testing::internal::CaptureStderr();
    store.Set("unsaved", 2);
    store.Set("unsaved", 3);
    const Settings afterFailure = store.All();
    store.EraseAll();
    store.Set("later", 4);
    const std::string printed = testing::internal::GetCapturedStderr();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(afterFailure, (Settings{{"saved", 1}, {"unsaved", 3}}));
    EXPECT_EQ(store.All(), (Settings{{"later", 4}}));
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(printed, store.warning() + "\n");
    EXPECT_NE(store.warning().find(path), std::string::npos) << store.warning();
    EXPECT_EQ(Store(path).All(), (Settings{{"saved", 1}}));
}

TEST(Store, DefaultPathFollowsTheEnvironment) {
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data", "/home/p", "/data/drakefeast/save.db"},
        {nullptr, "/home/p", "/home/p/.local/share/drakefeast/save.db"},
        {"", "/home/p", "/home/p/.local/share/drakefeast/save.db"},
        {"relative/dir", "/home/p", "/home/p/.local/share/drakefeast/save.db"},
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto put = [](const char* name, const char* value) {
        value ? setenv(name, value, 1) : unsetenv(name);
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(Store::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace df

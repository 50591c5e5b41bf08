/*
 * Exercises the settings store against real files: ordinary saving and reopening, damaged files,
 * places that cannot be written, locks, full disks and files taken away while open. The usual path
 * is that a test or a table row builds a state on disk in a temporary folder, a Store opens it or
 * writes to it, and the test compares what the Store reads back, what it reports and what lies in
 * the folder. Order matters, because opening a Store may move or replace the file, so the starting
 * bytes are read before it is opened. Stores often sit in an inner block so that they are closed
 * before a second Store reads the file. Plain SQLite connections build the states a Store would
 * not make itself, and two tests run the built game instead.
 */
#include "platform/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/SaveLock.h"
#include "tests/ScratchDisk.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace df {
namespace {

// Runs SQL on a plain connection, to build files the way another program would.
void Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT here returns from this helper alone, so the calling test goes on with
    // whatever file there is.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // One call runs several statements separated by semicolons, which lets the tables below build
    // a schema and its rows in one string.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // The message is allocated by SQLite and has to go back through its own free; on success it is
    // null, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives full paths in sorted order, since a directory iterator promises none. The match is by
// prefix, so a moved file's companions are found too: "save.db.damaged-" also matches a name that
// ends in "-wal", and callers that count results rely on that.
std::vector<std::string> Named(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// Root ignores file modes, so a chmod test only means something when it really locks.
bool Locked(const std::string& path) {
    // SQLite creates companion files beside the database, so a folder that refuses writes locks
    // the save as much as a read-only file does. Either one is enough here; the file is asked
    // about only when it exists.
    const std::string folder = fs::path(path).parent_path().string();
    return access(folder.c_str(), W_OK) != 0 ||
           (fs::exists(path) && access(path.c_str(), W_OK) != 0);
}

using Settings = std::vector<std::pair<std::string, int32_t>>;

// The path lies two folders deep in an empty one, so the store has to make "deep/er" itself. A key
// that is not there reads as 0, which makes Has the way to tell it from a stored 0.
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
    // The ends of the 32-bit range and a stored 0 are the values most easily lost to a wrong width
    // or a mistaken "missing" check.
    const Settings values = {{"zero", 0},        {"one", 1},         {"minus", -1},
                             {"max", INT32_MAX}, {"min", INT32_MIN}, {"big", 1 << 30}};
    {
        Store store(folder / "save.db");
        // Flipping the lowest bit gives a first value that differs from the final one, such as 1
        // for "zero" and INT32_MAX - 1 for "max". If a second Set did not replace the row, the
        // reopened store would show these instead.
        for (const auto& [key, value] : values) store.Set(key, value ^ 1);  // then overwritten
        for (const auto& [key, value] : values) store.Set(key, value);
    }
    Store store(folder / "save.db");
    for (const auto& [key, value] : values) {
        EXPECT_TRUE(store.Has(key)) << key;
        EXPECT_EQ(store.Get(key), value) << key;
    }
    // All() is expected in key order. The keys are distinct, so sorting the pairs sorts by key and
    // the values never decide.
    Settings sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(store.All(), sorted);
}

TEST(Store, KeysAreTakenLiterally) {
    TempFolder folder;
    // Keys that SQL text, pattern matching, case folding or trimming would confuse. The one with a
    // zero byte is given its length, 3, because a plain literal would stop at the zero and become
    // a second "a".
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
        // Values start at 100 so that none equals the 0 read for a missing key.
        for (size_t i = 0; i < keys.size(); ++i) store.Set(keys[i], int32_t(i) + 100);
    }
    Store store(folder / "save.db");
    // Comparing the number of rows catches two keys that were merged into one, for instance "a"
    // with "A" or with "a ".
    EXPECT_EQ(store.All().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.Get(keys[i]), int32_t(i) + 100) << i;
    // Nothing was stored under "b"; a lookup that took the stored "%" or "_" as a pattern could
    // still find it.
    EXPECT_FALSE(store.Has("b"));
}

// Both stores are open before the write, so the reader cannot pass by showing only what it loaded
// when it opened. The erase has to get across in the same way.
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
        // A write after the erase shows that the store stays usable, and the reopened file must
        // then hold this one row and neither of the old ones.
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
    // The journal mode is kept in the database file, so this plain connection goes on in the
    // write-ahead mode the Store left it in.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally folds the log into the database and deletes it.
    // Switching that off leaves 'late' in the log, as after a crash.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO settings VALUES('late', 2)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Checks the premise: with an empty log, the rest of the test would pass without reading one.
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);

    Store store(path);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.warning(), "");
    EXPECT_EQ(store.All(), (Settings{{"early", 1}, {"late", 2}}));
    // A leftover log is an ordinary state and must not be taken for damage, so nothing may have
    // been moved aside.
    EXPECT_TRUE(Named(folder.path, "save.db.damaged").empty());
}

// One kind of damaged file: how to make it at a path.
struct Damage {
    // Also the suffix of the test's name, so it has to be unique within its table and made of
    // letters and digits.
    const char* name;
    // Called with a path where nothing exists yet; it must leave the file closed, because the test
    // reads the bytes straight afterwards.
    std::function<void(const std::string& path)> make;
    // Googletest finds this by the argument's type and prints the name in reports; without it the
    // object would be shown as raw bytes.
    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

// The seed is fixed, so the bytes are the same on each run and a failure can be repeated. Each
// step multiplies and adds modulo 2^32 and keeps the top byte, since the low bits of such a
// generator repeat quickly. The first step gives x = 87628868, whose top byte is 5.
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

// Four hundred rows make the database several pages long, so that cutting it in half or
// overwriting its second page hits real content. The Store is closed on return, which lets callers
// edit the database as a single file.
void RealStore(const std::string& path) {
    Store store(path);
    for (int i = 0; i < 400; ++i) store.Set("setting-" + std::to_string(i), i);
}

// The rows run from files that are no database, through databases with broken pages, to sound
// databases whose tables or values are not the store's own. The same outcome is asked of them all:
// moved aside whole and replaced by an empty store.
const Damage kDamages[] = {
    {"RandomBytes", [](const std::string& path) { WriteFile(path, RandomBytes(8192)); }},
    {"TextFile", [](const std::string& path) { WriteFile(path, "volume=7\nmusic=on\n"); }},
    {"OneByte", [](const std::string& path) { WriteFile(path, "x"); }},
    {"PngPicture", [](const std::string& path) { WriteFile(path, PngPicture()); }},
    {"HeaderOnly",
     [](const std::string& path) {
         RealStore(path);
         // An SQLite header is 100 bytes long, so 50 bytes keep the opening signature that marks a
         // database but cut the header itself short.
         fs::resize_file(path, 50);
     }},
    {"TruncatedDatabase",
     [](const std::string& path) {
         RealStore(path);
         // The first page survives, so the header and schema can still be read while pages they
         // point to are gone.
         fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"OverwrittenPage",
     [](const std::string& path) {
         RealStore(path);
         std::string bytes = ReadFile(path);
         // Offset 4096 is where the second page starts at a page size of 4096. The first page,
         // with the header and schema, stays intact, so the damage shows only when content is
         // read.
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
         // The TEXT PRIMARY KEY makes SQLite keep an index of its own; its root page number is
         // looked up because it depends on how the file grew.
         sqlite3_prepare_v2(db,
                            "SELECT rootpage FROM sqlite_master WHERE type = 'index'"
                            " AND tbl_name = 'settings'",
                            -1, &query, nullptr);
         ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
         const int page = sqlite3_column_int(query, 0);
         sqlite3_finalize(query);
         sqlite3_close(db);
         std::string bytes = ReadFile(path);
         // SQLite numbers pages from 1, so page 3, for example, starts at byte (3 - 1) * 4096 =
         // 8192.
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
         // The table's own page holds "coins" as well, so the search starts at the index page to
         // change the index entry and leave the row alone.
         const size_t key = bytes.find("coins", (page - 1) * 4096);
         // A match at or past the end of the page, or no match at all, since npos is the largest
         // size_t, would mean that the index entry was not found.
         ASSERT_LT(key, page * 4096);
         // The replacement has the same five bytes in length, so the page's offsets and sizes stay
         // valid and only the order of letters disagrees with the row.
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
         // The names and the key are right and only the declared type of the value differs, so a
         // check of column names alone would let it pass.
         Sql(path, "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
     }},
    {"SettingsBesideAnotherTable",
     [](const std::string& path) {
         // The settings table is exactly right here; it is the second table that makes the file
         // somebody else's.
         Sql(path,
             "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
             "CREATE TABLE extra(x);");
     }},
    {"SettingsHoldingText",
     [](const std::string& path) {
         // SQLite's INTEGER column is a preference, not a rule: text that is no number is stored
         // as text. The schema therefore looks right and only the values give it away.
         Sql(path,
             "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
             "INSERT INTO settings VALUES('volume', 'loud');");
     }},
    {"SettingsBeyond32Bits",
     [](const std::string& path) {
         // 4294967296 is 2^32, whose low 32 bits are all zero. Read as a 32-bit number it would
         // quietly become 0 coins.
         Sql(path,
             "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
             "INSERT INTO settings VALUES('coins', 4294967296);");
     }},
};

class DamagedStore : public testing::TestWithParam<Damage> {};

// Follows one damaged file through both openings: the first moves it aside unchanged and starts
// empty, the second finds an ordinary store with nothing to report.
TEST_P(DamagedStore, IsMovedAsideAndReplacedByAnEmptyOne) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    GetParam().make(path);
    // Taken before the Store opens the path, as the only record of what the file aside has to
    // match byte for byte.
    const std::string original = ReadFile(path);

    {
        Store store(path);
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.All().empty());
        const auto aside = Named(folder.path, "save.db.damaged-");
        // The count covers companions as well, so a log or shared-memory file moved along with
        // these single files would fail here.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(std::regex_match(fs::path(aside[0]).filename().string(),
                                     std::regex(R"(save\.db\.damaged-\d{8}-\d{6})")))
            << aside[0];
        EXPECT_EQ(ReadFile(aside[0]), original);
        // The space after the path matters: the moved file's name begins with the same path, so
        // without it the new name alone would satisfy the search.
        EXPECT_NE(store.warning().find(path + " "), std::string::npos) << store.warning();
        EXPECT_NE(store.warning().find(aside[0]), std::string::npos) << store.warning();
        // The warning has to stay on one line, as other tests count the printed lines that mention
        // the save.
        EXPECT_EQ(store.warning().find('\n'), std::string::npos) << store.warning();
        store.Set("fresh", 1);
    }
    Store reopened(path);
    EXPECT_EQ(reopened.warning(), "");
    EXPECT_EQ(reopened.All(), (Settings{{"fresh", 1}}));
}

// Makes one test per row, named after it, such as
// Store/DamagedStore.IsMovedAsideAndReplacedByAnEmptyOne/OneByte.
INSTANTIATE_TEST_SUITE_P(Store, DamagedStore, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// The two openings usually fall within the same second, and the time in the moved file's name
// counts whole seconds. The second move therefore has to find a free name rather than replace the
// first file.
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
    // What the second name looks like is left open, so the contents are compared in sorted order
    // and not by which name holds which.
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
        // Keeps the log on disk after closing, as the row would otherwise be folded into the
        // database that is overwritten below.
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
    // Only the database is replaced; the log stays beside it under the name SQLite would look for
    // when the path is opened again.
    WriteFile(path, RandomBytes(4096));

    Store store(path);
    EXPECT_TRUE(store.All().empty());
    const auto aside = Named(folder.path, "save.db.damaged-");
    // The log moved along matches the prefix too, so this asks for at least one result and not for
    // exactly one.
    ASSERT_FALSE(aside.empty());
    // Sorted order puts the shorter name first, so aside[0] is the database and its log is that
    // name with "-wal" added.
    EXPECT_EQ(ReadFile(aside[0] + "-wal"), log);
}

// One kind of place that cannot be written, made inside a folder; returns the store's path.
struct Unwritable {
    const char* name;
    bool needsModes;  // relies on file modes, which root ignores
    bool keepsSaved;  // what was saved before can still be read
    // Anything the row wants saved has to be written before the permissions are taken away.
    std::function<std::string(const fs::path& folder)> make;
    friend void PrintTo(const Unwritable& place, std::ostream* out) { *out << place.name; }
};

// Besides two paths that no user can use as a file, the rows take write permission from the
// folder, from the file or from both. These differ for SQLite, which needs the folder for its
// companions and the file for its pages.
const Unwritable kUnwritables[] = {
    {"ParentIsAFile", false, false,
     [](const fs::path& folder) {
         // The path asks for a folder where a regular file stands, so neither the save nor its
         // folder can be made, whatever the user's rights.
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
         // Reading and entering stay allowed, so the folder can be looked into while creating,
         // renaming and deleting in it are refused.
         fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return (folder / "locked" / "save.db").string();
     }},
    {"ReadOnlyFolderWithStore", true, true,
     [](const fs::path& folder) {
         fs::create_directory(folder / "locked");
         const std::string path = (folder / "locked" / "save.db").string();
         // The temporary Store is closed at the end of this statement, before the folder is
         // locked, so its log is dealt with while that can still be done.
         Store(path).Set("kept", 5);
         fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return path;
     }},
    {"DamagedInReadOnlyFolder", true, false,
     [](const fs::path& folder) {
         fs::create_directory(folder / "locked");
         const std::string path = (folder / "locked" / "save.db").string();
         // Damage would normally be answered by moving the file aside, but a rename needs a
         // writable folder, so the store has to do without it and leave the file alone.
         WriteFile(path, "not a database");
         fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return path;
     }},
    {"ReadOnlyFile", true, true,
     [](const fs::path& folder) {
         const std::string path = (folder / "save.db").string();
         Store(path).Set("kept", 5);
         // The folder stays writable here, so companions could still be made; it is only the save
         // that refuses.
         fs::permissions(path, fs::perms::owner_read);
         return path;
     }},
    // As on a read-only disk: no -shm can be made beside the WAL file, so it is read immutable.
    {"ReadOnlyFileInReadOnlyFolder", true, true,
     [](const fs::path& folder) {
         fs::create_directory(folder / "locked");
         const std::string path = (folder / "locked" / "save.db").string();
         Store(path).Set("kept", 5);
         fs::permissions(path, fs::perms::owner_read);
         fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return path;
     }},
};

class UnwritableStore : public testing::TestWithParam<Unwritable> {};

// A store that cannot save has to behave like one that can for as long as it lives: values are
// set, replaced, read and erased, while the file on disk keeps its bytes.
TEST_P(UnwritableStore, PlaysOnInMemory) {
    TempFolder folder;
    const std::string path = GetParam().make(folder.path);
    if (GetParam().needsModes && !Locked(path))
        GTEST_SKIP() << "file modes do not stop this user from writing (as root, Store/ReadOnlySavesAsAnotherUser runs it as another user)";
    // False for a folder or a path that does not exist, where there are no bytes to compare.
    const bool existed = fs::is_regular_file(path);
    const std::string before = existed ? ReadFile(path) : "";

    Store store(path);
    EXPECT_FALSE(store.persistent());
    EXPECT_NE(store.warning().find(path), std::string::npos) << store.warning();
    store.Set("coins", 9);
    // The second write to the same key checks that the copy in memory replaces values just as the
    // file would.
    store.Set("coins", 10);
    EXPECT_EQ(store.Get("coins"), 10);
    EXPECT_TRUE(store.Has("coins"));
    if (existed) {
        // Compared after the writes, so a change that slipped through to the file would show.
        EXPECT_EQ(ReadFile(path), before);
    }
    if (GetParam().keepsSaved) {
        // Values saved earlier have to be visible beside the new ones, even though nothing more
        // can be written.
        EXPECT_EQ(store.Get("kept"), 5);
    }
    // Erasing has to cover the values read from the file as well as those set since, so "kept" may
    // not show through afterwards.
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
    // Runs before the game starts and leaves no Store open, so the game is the one that meets the
    // bad save.
    std::function<std::string(const fs::path& folder)> make;  // returns the save's path
    friend void PrintTo(const BadSave& save, std::ostream* out) { *out << save.name; }
};

// A smaller choice of the states tried on the store above, as each of these rows starts a whole
// process.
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

// Checks from outside what a player would meet: the exit status, the lines on stderr and the files
// left behind. The script fails the run if the value it sets cannot be read back or the shop does
// not open.
TEST_P(GameWithBadSave, StartsSaysWhatHappenedOnceAndPlays) {
    TempFolder folder;
    const BadSave& bad = GetParam();
    const std::string path = bad.make(folder.path);
    if (bad.needsModes && !Locked(path)) GTEST_SKIP() << "file modes do not stop this user from writing (as root, Store/ReadOnlySavesAsAnotherUser runs it as another user)";
    const std::string before = fs::is_regular_file(path) ? ReadFile(path) : "";
    const std::string script = folder / "play.script", errors = folder / "stderr.txt";
    // The coins are set and read back inside the running game, so the check holds whether or not
    // they reach the disk. The click and the scene check then show that play goes on after the bad
    // start.
    WriteFile(script, "load Menu_Fases\nframes 30\nset MOEDAS 7\nexpect /store/MOEDAS 7\nclick Shop\nframes 5\n"
                      "expect /scene \"Loja\"\n");

    // The paths are quoted for the shell, and stderr goes to a file of its own so that the dump of
    // ordinary output cannot add lines to the count.
    const std::string command = std::string(DRAKEFEAST_EXE) + " --headless --ads none --save '" + path +
                                "' --script '" + script + "' > /dev/null 2> '" + errors + "'";
    const int status = std::system(command.c_str());
    const std::string printed = ReadFile(errors);
    // The result of system() is a wait status: the exit code means something only if the process
    // ended by itself, so that is asked first.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;

    std::vector<std::string> aboutTheSave;
    std::istringstream lines(printed);
    // Picks the lines by the save's path. A message that also names the moved file still counts
    // once, as both names stand in one line.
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
        // The game has ended by now, so this reads what it left in the fresh file, and an empty
        // warning shows that the file is sound.
        Store fresh(path);
        EXPECT_EQ(fresh.warning(), "");
        EXPECT_EQ(fresh.Get("MOEDAS"), 7) << "the fresh file saves";
    } else {
        EXPECT_NE(message.find("without saving"), std::string::npos) << message;
        // Where the row left no regular file there is nothing to compare.
        if (!before.empty()) {
            EXPECT_EQ(ReadFile(path), before);
        }
        // A place that cannot be written is no damage, so no file may have been set aside.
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
    // The order of the redirections counts: stderr is sent to wherever stdout already points, so
    // both end up in the same file.
    const std::string command = std::string(DRAKEFEAST_EXE) + " --headless --ads none --save '" + path + "' --script '" +
                                script + "' > '" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(out);
    // The three bytes ef bf bd are U+FFFD in UTF-8 and stand where the single byte ff was.
    EXPECT_NE(ReadFile(out).find("\"coins\xef\xbf\xbd\":3"), std::string::npos) << ReadFile(out).substr(0, 300);
    // The replacement belongs to the dump alone; the key in the file still has its own byte and
    // its value.
    EXPECT_EQ(Store(path).Get("coins\xff"), 3);
}

// Another program holding the write lock past the wait: the writes wait in memory, read back as
// written, and reach the file with the next write once the lock has gone. Nothing for the
// player to hear: a lock is a moment.
struct WhileLocked {
    const char* name;
    // Runs while the lock is held, on a store that already has "saved" and "erased" in its file,
    // both 1.
    std::function<void(Store&)> writes;
    Settings expected;  // read back at once, and in the file in the end
    friend void PrintTo(const WhileLocked& c, std::ostream* out) { *out << c.name; }
};

// The waiting work has to keep its order. In "EraseThenSet" the erase must be remembered too, or
// "saved" would come back beside "fresh"; in "SetThenErase" the erase must also drop the write
// that was waiting before it. Two sets of one key leave the later value, 3.
const WhileLocked kWhileLocked[] = {
    {"Sets", [](Store& s) { s.Set("waiting", 2), s.Set("waiting", 3); },
     {{"erased", 1}, {"saved", 1}, {"waiting", 3}}},
    {"EraseThenSet", [](Store& s) { s.EraseAll(), s.Set("fresh", 5); }, {{"fresh", 5}}},
    {"SetThenErase", [](Store& s) { s.Set("waiting", 2), s.EraseAll(); }, {}},
};

class LockedStore : public testing::TestWithParam<WhileLocked> {};

TEST_P(LockedStore, KeepsTheWritesTillTheLockGoesThenSavesThem) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    Store store(path);
    store.Set("saved", 1);
    store.Set("erased", 1);

    // Taken after the first two writes, so those are in the file and only the row's own writes
    // meet the lock.
    Locker other(path);
    testing::internal::CaptureStderr();
    GetParam().writes(store);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.persistent()) << store.warning();
    EXPECT_EQ(store.All(), GetParam().expected);
    for (const auto& [key, value] : GetParam().expected) EXPECT_EQ(store.Get(key), value) << key;
    EXPECT_FALSE(store.Has("nothing"));
    // Only the "Sets" row expects three settings, and it is the one that does not erase, so the
    // size tells whether "erased" should still be there.
    EXPECT_EQ(store.Has("erased"), GetParam().expected.size() == 3);
    // Asks for more than zero because the number of waiting writes differs between the rows.
    EXPECT_GT(store.unsaved(), 0u);
    const auto aboutIt = LinesWith(printed, path);
    // One line for the whole lock, even though the rows make two calls each.
    ASSERT_EQ(aboutIt.size(), 1u) << printed;
    EXPECT_NE(aboutIt[0].find("busy"), std::string::npos) << aboutIt[0];
    // The line on stderr is all that is said; nothing is queued for the screen.
    EXPECT_TRUE(store.TakeNotices().empty());
    other.Release();

    // This write meets no lock, and it has to take the waiting ones with it, in order and ahead of
    // itself.
    store.Set("later", 4);
    EXPECT_EQ(store.unsaved(), 0u);
    Settings expected = GetParam().expected;
    expected.emplace_back("later", 4);
    std::sort(expected.begin(), expected.end());
    // Read through a second Store while the first is still open, so the values must have reached
    // the file and not just the first store's memory.
    EXPECT_EQ(Store(path).All(), expected);
}

INSTANTIATE_TEST_SUITE_P(Store, LockedStore, testing::ValuesIn(kWhileLocked),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes that wait need no later write: the engine's frames try them again, and so does
// closing the store.
TEST(Store, WritesThatWaitAreTriedAgainWithoutALaterWrite) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    {
        Store store(path);
        Locker other(path);
        testing::internal::CaptureStderr();
        store.Set("retried", 1);
        // The lock is still held and no time has passed since the write failed, so the write has
        // to be waiting still.
        store.Retry();  // too soon: it waits on
        EXPECT_EQ(store.unsaved(), 1u);
        other.Release();
        // Leaves more than a second between the failed try and the next, enough for Retry to act
        // again.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        store.Retry();
        EXPECT_EQ(store.unsaved(), 0u);

        // The second half leaves the write to the closing of the store: there is no further Set or
        // Retry before the block ends.
        Locker again(path);
        store.Set("closing", 2);
        EXPECT_EQ(store.unsaved(), 1u);
        // Released before the block ends, so the store's last try finds the file free.
        again.Release();
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(Store(path).All(), (Settings{{"closing", 2}, {"retried", 1}}));
}

// A write that finds the save locked only tries, so the frame it is made in goes on at once; the
// last try as the game ends waits a while for the lock, and says so when it still cannot save.
TEST(Store, AWriteToALockedSaveNeverWaitsForTheLock) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    Store store(path);
    store.Set("first", 1);
    Locker other(path);
    testing::internal::CaptureStderr();
    // A steady clock is used because a change of the system time would spoil the measurement.
    const auto start = std::chrono::steady_clock::now();
    store.Set("waiting", 2);
    store.Set("waiting", 3);
    const auto took = std::chrono::steady_clock::now() - start;
    // Counts settings and not calls: both writes go to "waiting", so one is left to save.
    EXPECT_EQ(store.unsaved(), 1u);
    // Covers both writes together. The limit is generous enough for a slow machine but would catch
    // a wait for the lock.
    EXPECT_LT(took, std::chrono::milliseconds(500)) << "a write waited for the lock";
    // The lock is held throughout, so even the patient last try has to give up and return false.
    EXPECT_FALSE(store.Finish());
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("1 changed settings could not be saved to " + path), std::string::npos) << printed;
    other.Release();
    // Reads 0 because the key is not in the file: the writes failed as reported and left nothing
    // behind.
    EXPECT_EQ(Store(path).Get("waiting"), 0);
}

// SQLite does not ask its busy handler at every step of opening a file: the open itself waits
// for a lock to go.
TEST(Store, OpeningWaitsOutAnotherProgramsLock) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    // Built by plain SQLite and so in its default rollback-journal mode, where an exclusive lock
    // shuts out readers too. In write-ahead mode readers would get past it and the open would have
    // nothing to wait for.
    Sql(path,
        "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
        "INSERT INTO settings VALUES('coins', 5);");
    Locker other(path, "BEGIN EXCLUSIVE");
    // The open blocks this thread, so another one has to let go of the lock, after more than a
    // second.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        other.Release();
    });
    testing::internal::CaptureStderr();
    Store store(path);
    const std::string printed = testing::internal::GetCapturedStderr();
    // Joined before anything is checked: the thread uses a local by reference, and destroying a
    // thread that was not joined ends the program.
    release.join();
    EXPECT_TRUE(store.persistent()) << printed;
    // A wait that ends well is no news, so nothing may be printed.
    EXPECT_EQ(printed, "");
    EXPECT_EQ(store.Get("coins"), 5);
    store.Set("coins", 6);
    EXPECT_EQ(Store(path).Get("coins"), 6);
}

// SQLite would go on writing to a file that is no longer the save, and lose it all on closing.
struct Removal {
    const char* name;
    // Runs while the store is open with one value saved, so the connection keeps a file that the
    // path no longer names.
    std::function<void(const std::string& path)> make;
    friend void PrintTo(const Removal& r, std::ostream* out) { *out << r.name; }
};

// In "Replaced" a valid settings file stands at the path again, so asking whether a file exists is
// not enough; the store has to notice that it is another file than the one it opened.
const Removal kRemovals[] = {
    {"Removed", [](const std::string& path) { fs::remove(path); }},
    {"Renamed", [](const std::string& path) { fs::rename(path, path + ".old"); }},
    {"Replaced",
     [](const std::string& path) {
         fs::remove(path);
         Sql(path, "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
     }},
};

class RemovedStore : public testing::TestWithParam<Removal> {};

TEST_P(RemovedStore, StopsSavingAndSaysSo) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    {
        Store store(path);
        store.Set("kept", 1);
        GetParam().make(path);
        testing::internal::CaptureStderr();
        store.Set("after", 2);
        store.Set("after", 3);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store.persistent());
        // Both the value saved earlier and the later writes must still be readable, although the
        // file behind them has gone.
        EXPECT_EQ(store.All(), (Settings{{"after", 3}, {"kept", 1}}));
        // Two writes follow the removal but only the first may report it.
        ASSERT_EQ(LinesWith(printed, path).size(), 1u) << printed;
        EXPECT_NE(printed.find("moved or removed"), std::string::npos) << printed;
        EXPECT_NE(printed.find("without saving"), std::string::npos) << printed;
        EXPECT_EQ(store.TakeNotices(),
                  (std::vector<std::string>{"Your progress can't be saved: the save file was removed."}));
    }
    // Whatever is at the path now never got the writes.
    if (fs::exists(path)) {
        // For "Replaced" this opens the new file. Finding "after" there would mean that the store
        // wrote into a file it never opened.
        EXPECT_FALSE(Store(path).Has("after"));
    }
}

INSTANTIATE_TEST_SUITE_P(Store, RemovedStore, testing::ValuesIn(kRemovals),
                         [](const auto& info) { return std::string(info.param.name); });

// What a folder holds, to the inode and link: a refused save changes none of it.
std::string Listing(const fs::path& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat st {};
        // lstat describes a link itself and does not follow it, so a link to nothing can be listed
        // as well.
        lstat(entry.path().c_str(), &st);
        // Type and permissions, inode and size together show a file that was replaced by one of
        // the same name. Times are left out, so merely reading something does not count as a
        // change.
        std::string line = entry.path().filename().string() + " " + std::to_string(st.st_mode) + " " +
                           std::to_string(st.st_ino) + " " + std::to_string(st.st_size);
        std::error_code ec;
        if (S_ISLNK(st.st_mode)) line += " -> " + fs::read_symlink(entry.path(), ec).string();
        entries.push_back(line);
    }
    // Directory order is not promised, and two listings have to compare equal as strings when
    // nothing has changed.
    std::sort(entries.begin(), entries.end());
    std::string all;
    for (const auto& line : entries) all += line + "\n";
    return all;
}

// A socket where the save should be. Bound in a short folder, as socket names are short, and
// moved into place.
bool MakeSocket(const std::string& path) {
    // A writable array, because mkdtemp puts the name it chose in place of the six X's.
    char folder[] = "/tmp/df-socket-XXXXXX";
    if (!mkdtemp(folder)) return false;
    const std::string made = std::string(folder) + "/s";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds; the structure was zeroed, so the name
    // stays terminated.
    std::strncpy(address.sun_path, made.c_str(), sizeof address.sun_path - 1);
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Closing the descriptor leaves the socket's name in the file system, and that name is all the
    // test needs.
    if (fd >= 0) close(fd);
    std::error_code ec;
    if (bound) fs::rename(made, path, ec);
    fs::remove_all(folder, ec);
    return bound && !ec;
}

// One thing at the save's path that is no regular file; returns false when it cannot be made here.
struct NotAFile {
    const char* name;
    // A piece of the warning that tells this kind from the others, including whether the object
    // was met directly or through a link.
    const char* says;  // in the message
    std::function<bool(const fs::path& folder, const std::string& path)> make;
    friend void PrintTo(const NotAFile& n, std::ostream* out) { *out << n.name; }
};

// The kinds come directly at the path, behind a link, and once beside a good save. For a link the
// message has to speak of what the link leads to.
const NotAFile kNotFiles[] = {
    {"Fifo", "is a FIFO", [](const fs::path&, const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }},
    {"Socket", "is a socket", [](const fs::path&, const std::string& path) { return MakeSocket(path); }},
    {"Folder", "is a folder", [](const fs::path&, const std::string& path) { return fs::create_directory(path); }},
    // Made here (as /dev/full is numbered): only root may make one.
    {"CharacterDevice", "is a character device",
     [](const fs::path&, const std::string& path) { return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; }},
    {"LinkToNothing", "which does not exist",
     [](const fs::path&, const std::string& path) { return symlink("nowhere.db", path.c_str()) == 0; }},
    {"LinkToAFifo", "which is a FIFO",
     [](const fs::path& folder, const std::string& path) {
         // The link's target is relative and so is looked up from the folder the link lies in,
         // where the pipe was just made.
         return mkfifo((folder / "pipe").c_str(), 0644) == 0 && symlink("pipe", path.c_str()) == 0;
     }},
    {"LinkLoop", "loop of links",
     [](const fs::path& folder, const std::string& path) {
         // The save leads to other.db and that leads back to the save, so following the links
         // never arrives at a file.
         return symlink("other.db", path.c_str()) == 0 && symlink("save.db", (folder / "other.db").c_str()) == 0;
     }},
    {"FifoBesideTheSave", "save.db-wal is a FIFO",
     [](const fs::path&, const std::string& path) {
         // Closing this store clears its log away, which leaves the "-wal" name free for the pipe.
         // The save itself is good; only its companion is not.
         Store(path).Set("kept", 5);
         return mkfifo((path + "-wal").c_str(), 0644) == 0;
     }},
};

class StoreAtNoFile : public testing::TestWithParam<NotAFile> {};

TEST_P(StoreAtNoFile, IsRefusedUntouchedAndPlaysOnInMemory) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    if (!GetParam().make(folder.path, path)) GTEST_SKIP() << "cannot make it here: " << std::strerror(errno);
    // Listed after the object is made and before the store opens, so that it describes what has to
    // be left alone.
    const std::string before = Listing(folder.path);

    {
        testing::internal::CaptureStderr();
        Store store(path);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store.persistent());
        // The output has to be the warning and nothing else, so the same fault may not be told
        // twice in other words.
        EXPECT_EQ(printed, store.warning() + "\n");
        EXPECT_NE(store.warning().find(path + ": "), std::string::npos) << store.warning();
        EXPECT_NE(store.warning().find(GetParam().says), std::string::npos) << store.warning();
        EXPECT_NE(store.warning().find("without saving"), std::string::npos) << store.warning();
        EXPECT_EQ(store.TakeNotices(),
                  (std::vector<std::string>{"Your progress can't be saved: the save is not a file."}));
        store.Set("coins", 9);
        // Holds for the pipe beside a good save too: its "kept" is not read, as the save is
        // refused as a whole.
        EXPECT_EQ(store.All(), (Settings{{"coins", 9}}));
        EXPECT_EQ(Listing(folder.path), before);
    }
    // Listed once more after closing, since a store could still create or clear away files as it
    // goes.
    EXPECT_EQ(Listing(folder.path), before);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreAtNoFile, testing::ValuesIn(kNotFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A link to a regular file is followed: the file it names is the save, its companions lie beside
// that file, and a damaged one is moved aside there while the link keeps naming the fresh one.
struct Linked {
    const char* name;
    // Is given the real file and not the link, which does not exist yet when this runs.
    std::function<void(const std::string& file)> make;
    Settings kept;  // read through the link
    bool damaged;
    friend void PrintTo(const Linked& l, std::ostream* out) { *out << l.name; }
};

const Linked kLinked[] = {
    {"GoodSave", [](const std::string& file) { Store(file).Set("coins", 5); }, {{"coins", 5}}, false},
    {"DamagedSave", [](const std::string& file) { WriteFile(file, RandomBytes(8192)); }, {}, true},
};

class StoreThroughALink : public testing::TestWithParam<Linked> {};

TEST_P(StoreThroughALink, SavesTheFileItNames) {
    TempFolder folder;
    fs::create_directory(folder.path / "real");
    const std::string file = folder / "real/save.db", link = folder / "save.db";
    GetParam().make(file);
    // The target is relative to the link's own folder, so it names the file under "real".
    ASSERT_EQ(symlink("real/save.db", link.c_str()), 0);
    {
        Store store(link);
        EXPECT_TRUE(store.persistent()) << store.warning();
        EXPECT_EQ(store.All(), GetParam().kept);
        store.Set("level", 3);
        // Looked at while the store is open, as the log normally goes when the last connection
        // closes. SQLite would look for a log beside the real file, so one beside the link would
        // be lost to other programs that open the file directly.
        EXPECT_TRUE(fs::exists(file + "-wal"));
        EXPECT_FALSE(fs::exists(link + "-wal"));
    }
    // Moving a damaged file aside by the link's name would have renamed the link and left a plain
    // file or nothing in its place.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real/save.db");
    EXPECT_EQ(Named(folder.path, "save.db.damaged").size(), 0u);
    EXPECT_EQ(Named(folder.path / "real", "save.db.damaged-").size(), GetParam().damaged ? 1u : 0u);
    Settings expected = GetParam().kept;
    expected.emplace_back("level", 3);
    std::sort(expected.begin(), expected.end());
    // Opened by the real name, which shows that the write went to the file and not to a copy at
    // the link.
    EXPECT_EQ(Store(file).All(), expected);
}

INSTANTIATE_TEST_SUITE_P(Store, StoreThroughALink, testing::ValuesIn(kLinked),
                         [](const auto& info) { return std::string(info.param.name); });

// A disk that fills up is a state that passes: the writes wait, the player hears it once, and
// all of it is saved when there is room again.
TEST(Store, AFullDiskKeepsTheWritesTillThereIsRoomAgain) {
    // A small disk of its own lets the test fill it without touching the one the tests run on;
    // where it cannot be mounted the test is skipped.
    ScratchDisk disk("256k");
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::string path = disk / "save.db";
    Store store(path);
    store.Set("before", 1);
    const std::string filler = disk.Fill();

    testing::internal::CaptureStderr();
    // Twenty writes go round five keys, so each key is written four times. "during-4" gets 4, 9,
    // 14 and at last 19.
    for (int i = 0; i < 20; ++i) store.Set("during-" + std::to_string(i % 5), i);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.persistent());
    // Only the latest value of each key waits, so five are unsaved and not twenty; with "before"
    // that makes the six settings counted below.
    EXPECT_EQ(store.unsaved(), 5u);
    EXPECT_EQ(store.Get("during-4"), 19);
    EXPECT_EQ(store.All().size(), 6u);
    const auto aboutIt = LinesWith(printed, path);
    ASSERT_EQ(aboutIt.size(), 1u) << printed;
    EXPECT_NE(aboutIt[0].find("full"), std::string::npos) << aboutIt[0];
    EXPECT_EQ(store.TakeNotices(), (std::vector<std::string>{"Your progress can't be saved: the disk is full."}));

    fs::remove(filler);
    testing::internal::CaptureStderr();
    // A single write once there is room has to bring the five waiting ones along.
    store.Set("after", 2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.unsaved(), 0u);
    EXPECT_TRUE(store.TakeNotices().empty());
    Settings expected = {{"after", 2}, {"before", 1}};
    // The last round alone counts: i from 15 to 19 gives "during-0" = 15 up to "during-4" = 19.
    for (int i = 15; i < 20; ++i) expected.emplace_back("during-" + std::to_string(i % 5), i);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Store(path).All(), expected);
}

// What a browser page's storage says of the save (its keeper): each told once, on screen; a save
// in use elsewhere or with no storage at all is played unsaved and its file never changes again.
TEST(Store, TellsWhatItsKeeperSays) {
    struct Case {
        Store::Keeper what;
        const char* notice;
        // Whether writes still go to the file afterwards. A full, failing or replaced save may
        // recover, so the store keeps trying there.
        bool savesOn;
    };
    const Case cases[] = {
        {Store::Keeper::Unavailable, "Your progress can't be saved.", false},
        {Store::Keeper::InUse, "Your progress can't be saved: another Drakefeast is using the save.", false},
        {Store::Keeper::Full, "Your progress can't be saved: the disk is full.", true},
        {Store::Keeper::Damaged, "Your save was damaged, so a new one was started.", true},
        {Store::Keeper::Failing, "Your progress can't be saved.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        TempFolder folder;
        const std::string path = folder / "save.db";
        // Declared outside the block so that it outlives the store whose callback refers to it.
        int saves = 0;
        {
            Store store(path);
            store.saved = [&saves] { ++saves; };
            store.Set("before", 1);
            testing::internal::CaptureStderr();
            store.KeeperSays(c.what);
            // The same message again must not queue a second notice.
            store.KeeperSays(c.what);
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(store.TakeNotices(), (std::vector<std::string>{c.notice}));
            store.Set("after", 2);
            EXPECT_EQ(store.Get("before"), 1);
            EXPECT_EQ(store.Get("after"), 2);
            EXPECT_EQ(store.persistent(), c.savesOn);
            // "before" counts once in each case; "after" adds a second save only where the store
            // still writes, so the count is 2 or 1.
            EXPECT_EQ(saves, c.savesOn ? 2 : 1);
        }
        // Where saving has stopped, the file must stay as it was when the keeper spoke, although
        // "after" could be read from memory.
        const Settings kept = c.savesOn ? Settings{{"after", 2}, {"before", 1}} : Settings{{"before", 1}};
        EXPECT_EQ(Store(path).All(), kept);
    }
}

TEST(Store, DefaultPathFollowsTheEnvironment) {
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        std::string expected;
    };
    // Only an absolute XDG_DATA_HOME is used; unset, empty and relative ones fall back to the
    // folder under HOME.
    const Case cases[] = {
        {"/data", "/home/p", "/data/drakefeast/save.db"},
        {nullptr, "/home/p", "/home/p/.local/share/drakefeast/save.db"},
        {"", "/home/p", "/home/p/.local/share/drakefeast/save.db"},
        {"relative/dir", "/home/p", "/home/p/.local/share/drakefeast/save.db"},
    };
    // Copies the value into a string because the pointer from getenv may no longer be valid once
    // the variable is changed.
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
        // An EXPECT and not an ASSERT, so a failing case does not leave the function before the
        // environment is put back.
        EXPECT_EQ(Store::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // A variable that was unset is unset again and not left empty, since code that reads the
    // environment may tell the two apart.
    put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace df

#include "platform/Store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace df {

namespace {

// Long enough to wait out another instance's write, short enough not to stall a frame badly.
constexpr int kBusyMilliseconds = 500;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

// The files SQLite keeps beside a database; they belong to it wherever it goes.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Resets a reused statement on every way out of a call.
struct Reset {
    sqlite3_stmt* statement;
    ~Reset() { sqlite3_reset(statement); }
};

std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
    // An empty view may have a null data(), which SQLite would bind as NULL.
    sqlite3_bind_text64(statement, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

std::string Reason(sqlite3* db, int rc) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // SQLite keeps an OS error only for these; for others it may be stale.
    if (db && ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_IOERR) &&
        sqlite3_system_errno(db) != 0)
        reason += std::string(": ") + std::strerror(sqlite3_system_errno(db));
    return reason;
}

// Says which of the file or its folder refuses writes, as SQLite's own message does not.
std::string WhyUnwritable(const std::string& path) {
    if (Exists(path) && access(path.c_str(), W_OK) != 0)
        return "the file is not writable (" + std::string(std::strerror(errno)) + ")";
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    if (access(folder.c_str(), W_OK) != 0) {
        const std::string error = std::strerror(errno);
        return "folder " + folder + " is not writable (" + error + ")";
    }
    return "";
}

// SQLite quietly takes a short file for an empty database, and reads pages from a -wal file
// over whatever the main file holds, so the main file's own header is checked first.
bool LooksLikeDatabase(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // unreadable: SQLite will say why
    char header[100];
    in.read(header, sizeof header);
    const auto count = in.gcount();
    return count == 0 ||
           (count == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0);
}

}  // namespace

std::string Store::DefaultPath() {
    fs::path base;
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = getpwuid(getuid());
            home = user ? user->pw_dir : nullptr;
        }
        base = fs::path(home && *home ? home : ".") / ".local" / "share";
    }
    return (base / "drakefeast" / "save.db").string();
}

Store::Store(std::string path) : path_(std::move(path)) {
    const std::string problem = path_ == ":memory:" ? "" : OpenFile();
    if (!persistent_) FallBackToMemory(problem);
}

Store::~Store() { Close(); }

std::string Store::OpenFile() {
    std::error_code ec;
    const fs::path file(path_);
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            return "cannot save settings to " + path_ + ": cannot create folder " +
                   file.parent_path().string() + ": " + ec.message();
    }
    if (fs::is_directory(file, ec)) return "cannot save settings to " + path_ + ": it is a folder";

    std::string problem;
    Outcome outcome = Attach(problem);
    if (outcome == Outcome::Damaged) {
        Close();
        std::string aside, why;
        if (!MoveAside(aside, why))
            return "settings file " + path_ + " is damaged (" + problem +
                   ") and could not be moved aside: " + why;
        Warn("settings file " + path_ + " was damaged (" + problem + "); moved it to " + aside +
             " and started with empty settings");
        outcome = Attach(problem);
    }
    if (outcome != Outcome::Ready) {
        const std::string why = WhyUnwritable(path_);
        return "cannot save settings to " + path_ + ": " + (why.empty() ? problem : why);
    }
    persistent_ = true;
    return "";
}

Store::Outcome Store::Attach(std::string& problem) {
    if (!LooksLikeDatabase(path_)) {
        problem = "not a SQLite database";
        return Outcome::Damaged;
    }
    const int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        problem = Reason(db_, rc);
        return IsDamage(rc) ? Outcome::Damaged : Outcome::Unusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    if (const Outcome outcome = Inspect(problem); outcome != Outcome::Ready) return outcome;

    Rows rows;
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
        if (const int step = Query(sql, rows, problem); step != SQLITE_DONE)
            return IsDamage(step) ? Outcome::Damaged : Outcome::Unusable;
    }
    if (!Prepare()) {
        problem = sqlite3_errmsg(db_);
        return Outcome::Unusable;
    }
    // One real write now, so a place that cannot be written shows before play starts.
    if (Query("PRAGMA user_version=1", rows, problem) != SQLITE_DONE) return Outcome::Unusable;
    return Outcome::Ready;
}

// Tells a sound settings file from a broken or foreign one, without writing to it.
Store::Outcome Store::Inspect(std::string& problem) {
    Rows rows;
    auto fail = [&](int rc) { return IsDamage(rc) ? Outcome::Damaged : Outcome::Unusable; };

    // The full check, not quick_check: only it compares the key index with the rows, and a
    // settings file is small. Its first finding is enough.
    if (const int rc = Query("PRAGMA integrity_check(1)", rows, problem); rc != SQLITE_DONE)
        return fail(rc);
    if (rows.size() != 1 || rows[0][0] != "ok") {
        std::string finding = rows.empty() ? "no answer" : rows[0][0];
        const std::string heading = "*** in database main ***\n";
        if (finding.starts_with(heading)) finding.erase(0, heading.size());
        problem = "integrity check: " + finding;
        return Outcome::Damaged;
    }

    const char* objects =
        "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view', 'trigger') "
        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    if (const int rc = Query(objects, rows, problem); rc != SQLITE_DONE) return fail(rc);
    for (const auto& row : rows) {
        if (row[0] != "table" || strcasecmp(row[1].c_str(), "settings") != 0) {
            problem = "holds a foreign " + row[0] + " '" + row[1] + "'";
            return Outcome::Damaged;
        }
    }

    // Rows of table_info: cid, name, type, notnull, default, pk.
    if (const int rc = Query("PRAGMA table_info(settings)", rows, problem); rc != SQLITE_DONE)
        return fail(rc);
    if (rows.empty()) return Outcome::Ready;  // a new or empty database
    auto column = [](const std::vector<std::string>& row, const char* name, const char* type,
                     const char* notNull, const char* key) {
        return row[1] == name && strcasecmp(row[2].c_str(), type) == 0 &&
               (!notNull || row[3] == notNull) && row[5] == key;
    };
    if (rows.size() != 2 || !column(rows[0], "key", "TEXT", nullptr, "1") ||
        !column(rows[1], "value", "INTEGER", "1", "0")) {
        problem = "its settings table has other columns";
        return Outcome::Damaged;
    }

    const char* strays =
        "SELECT count(*) FROM settings WHERE typeof(key) <> 'text' OR typeof(value) <> 'integer' "
        "OR value NOT BETWEEN -2147483648 AND 2147483647";
    if (const int rc = Query(strays, rows, problem); rc != SQLITE_DONE) return fail(rc);
    if (rows.size() != 1 || rows[0][0] != "0") {
        problem = "it holds settings that are not 32-bit integers";
        return Outcome::Damaged;
    }
    return Outcome::Ready;
}

int Store::Query(const char* sql, Rows& rows, std::string& problem) {
    rows.clear();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            auto& row = rows.emplace_back();
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row.push_back(Text(statement, i));
        }
    }
    if (rc != SQLITE_DONE) problem = Reason(db_, rc);
    sqlite3_finalize(statement);
    return rc;
}

bool Store::MoveAside(std::string& aside, std::string& why) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path_ + ".damaged-" + stamp;
    aside = base;
    for (int n = 2; Exists(aside); ++n) aside = base + "-" + std::to_string(n);

    // A journal left here would be replayed into the fresh database, so it goes too, and first:
    // stopped between the two moves, the game finds the damaged file again next time, never a
    // fresh file beside the old journal.
    std::error_code ec;
    for (const char* suffix : kCompanions) {
        if (!Exists(path_ + suffix)) continue;
        fs::rename(path_ + suffix, aside + suffix, ec);
        if (ec) fs::remove(path_ + suffix, ec);
    }
    fs::rename(path_, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    return true;
}

bool Store::Prepare() {
    auto prepare = [&](const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) ==
               SQLITE_OK;
    };
    return prepare("SELECT value FROM settings WHERE key = ?1", get_) &&
           prepare(
               "INSERT INTO settings(key, value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
               set_) &&
           prepare("DELETE FROM settings", clear_) &&
           prepare("SELECT key, value FROM settings ORDER BY key", all_);
}

void Store::Close() {
    for (sqlite3_stmt** statement : {&get_, &set_, &clear_, &all_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

void Store::FallBackToMemory(const std::string& problem) {
    // Keep whatever the old connection can still read, so play goes on with it.
    const auto rows = All();
    Close();
    persistent_ = false;
    std::string ignored;
    Rows none;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK ||
        Query(kSchema, none, ignored) != SQLITE_DONE || !Prepare()) {
        Close();
    }
    for (const auto& [key, value] : rows) Write(key, value, ignored);
    if (!problem.empty()) Warn(problem + "; playing on without saving");
}

void Store::Warn(std::string line) const {
    std::replace(line.begin(), line.end(), '\n', ' ');  // one line, whatever SQLite said
    warning_ = "drakefeast: " + std::move(line);
    std::cerr << warning_ << '\n';
}

void Store::ReadFailed() const {
    if (readFailed_) return;
    readFailed_ = true;
    Warn("cannot read settings from " + path_ + ": " + sqlite3_errmsg(db_));
}

// Runs a write; a reused statement comes back reset, whatever happened.
bool Store::Run(sqlite3_stmt* statement, std::string& problem) {
    if (!statement) return false;
    Reset reset{statement};
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) problem = Reason(db_, rc);
    return rc == SQLITE_DONE;
}

bool Store::Write(std::string_view key, int32_t value, std::string& problem) {
    if (!set_) return false;
    BindKey(set_, key);
    sqlite3_bind_int(set_, 2, value);
    return Run(set_, problem);
}

int Store::Lookup(std::string_view key, int32_t& value) const {
    if (!get_) return SQLITE_DONE;
    Reset reset{get_};
    BindKey(get_, key);
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW)
        value = sqlite3_column_int(get_, 0);
    else if (rc != SQLITE_DONE)
        ReadFailed();
    return rc;
}

bool Store::Has(std::string_view key) const {
    int32_t value = 0;
    return Lookup(key, value) == SQLITE_ROW;
}

int32_t Store::Get(std::string_view key) const {
    int32_t value = 0;
    Lookup(key, value);
    return value;
}

void Store::Set(std::string_view key, int32_t value) {
    std::string problem;
    if (Write(key, value, problem) || !persistent_) return;
    FallBackToMemory("cannot save settings to " + path_ + ": " + problem);
    Write(key, value, problem);
}

void Store::EraseAll() {
    std::string problem;
    if (Run(clear_, problem) || !persistent_) return;
    FallBackToMemory("cannot save settings to " + path_ + ": " + problem);
    Run(clear_, problem);
}

std::vector<std::pair<std::string, int32_t>> Store::All() const {
    std::vector<std::pair<std::string, int32_t>> rows;
    if (!all_) return rows;
    Reset reset{all_};
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW)
        rows.emplace_back(Text(all_, 0), sqlite3_column_int(all_, 1));
    if (rc != SQLITE_DONE) ReadFailed();
    return rows;
}

}  // namespace df

#include "platform/Store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <thread>

#include "platform/SaveFile.h"

namespace fs = std::filesystem;

namespace df {

namespace {

// A write during play only tries: a file another program has locked must never stall a frame,
// so its changes wait in memory. The last try, as the store closes, waits this long for the lock.
constexpr int kClosingWaitMilliseconds = 1000;
// The engine's frames try again this often when no new write does.
constexpr auto kRetryInterval = std::chrono::milliseconds(100);
// A lock held longer than this is no moment: the player is told the progress is not being saved.
constexpr auto kLockNotice = std::chrono::seconds(5);
// Opening waits out a lock this long: SQLite does not ask its busy handler at every step there.
constexpr auto kOpenWait = std::chrono::seconds(2);
constexpr int kOpenBusyMilliseconds = 1000;
constexpr auto kOpenPause = std::chrono::milliseconds(50);

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

#ifdef __EMSCRIPTEN__
// In a browser the page copies the file alone to the browser's storage after each write: every
// commit has to be whole in it, not in a -wal beside it.
constexpr const char* kJournal = "PRAGMA journal_mode=DELETE";
#else
constexpr const char* kJournal = "PRAGMA journal_mode=WAL";
#endif

// The files SQLite keeps beside a database; they belong to it wherever it goes.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

bool IsBusy(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// `error`: the OS error SQLite kept for the step (sqlite3_system_errno), read before another
// step replaces it.
bool IsFull(int rc, int error) {
    if ((rc & 0xff) == SQLITE_FULL) return true;
    return (rc & 0xff) == SQLITE_IOERR && (error == ENOSPC || error == EDQUOT);
}

bool IsReadOnly(int rc, int error) {
    if ((rc & 0xff) == SQLITE_READONLY) return true;
    return (rc & 0xff) == SQLITE_IOERR && (error == EROFS || error == EACCES || error == EPERM);
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// SQLite reads any name starting "file:" as a URI, whatever the open flags say (the library may
// be built to), so a name is always given as a URI made here: absolute, every byte outside the
// plain ones escaped, no authority.
std::string Uri(const std::string& file, const char* query) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    const std::string name = ec ? file : absolute.string();
    std::string uri = "file://";
    for (unsigned char c : name) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            static const char* digits = "0123456789ABCDEF";
            uri += '%';
            uri += digits[c >> 4];
            uri += digits[c & 15];
        }
    }
    if (*query) uri += std::string("?") + query;
    return uri;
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
bool LooksLikeDatabase(const std::string& header) {
    return header.empty() ||
           (header.size() == 100 && std::memcmp(header.data(), "SQLite format 3", 16) == 0);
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
    if (path_ == ":memory:") {
        UseMemory();
        return;
    }
    std::string problem;
    Trouble trouble = Trouble::Other;
    if (!OpenFile(problem, trouble)) PlayUnsaved(problem, trouble);
}

Store::~Store() {
    if (!finished_) Finish();
    Close();
    file_.reset();  // after the connection: see SaveFile
}

bool Store::Finish() {
    finished_ = true;
    if (!persistent_ || unsaved() == 0) return true;
    const size_t count = unsaved();
    std::string problem;
    int error = 0;
    if (Flush(problem, error, kClosingWaitMilliseconds) == SQLITE_DONE) return true;
    Warn(std::to_string(count) + " changed settings could not be saved to " + path_ + ": " + problem);
    return false;
}

bool Store::OpenFile(std::string& problem, Trouble& trouble) {
    const std::string cannot = "cannot save settings to " + path_ + ": ";
    file_ = std::make_unique<SaveFile>(path_);
    auto unwritable = [&](int error) {
        return error == EROFS || error == EACCES || error == EPERM ? Trouble::ReadOnly
               : error == ENOSPC || error == EDQUOT             ? Trouble::Full
                                                                : Trouble::Other;
    };
    switch (file_->state()) {
    case SaveFile::State::Refused:
        problem = cannot + file_->why();
        trouble = Trouble::NotAFile;
        return false;
    case SaveFile::State::Unreachable:
        problem = cannot + file_->why();
        trouble = unwritable(file_->error());
        return false;
    case SaveFile::State::InUse:
        problem = cannot + file_->why();
        trouble = Trouble::InUse;
        AttachReadOnly(problem);
        return false;
    case SaveFile::State::Claimed:
        break;
    }
    if (!file_->writable()) {
        problem = cannot + file_->why();
        trouble = Trouble::ReadOnly;
        AttachReadOnly(problem);
        return false;
    }

    Outcome outcome = AttachWaiting(problem);
    if (outcome == Outcome::Damaged) {
        Close();
        std::string aside, why;
        if (!MoveAside(aside, why)) {
            problem = "settings file " + path_ + " is damaged (" + problem +
                      ") and could not be moved aside: " + why;
            return false;
        }
        Warn("settings file " + path_ + " was damaged (" + problem + "); moved it to " + aside +
             " and started with empty settings");
        Tell(Trouble::Damaged);
        file_->Reclaim();
        if (file_->state() != SaveFile::State::Claimed || !file_->writable()) {
            problem = cannot + (file_->why().empty() ? "it cannot be made again" : file_->why());
            return false;
        }
        outcome = AttachWaiting(problem);
    }
    if (outcome == Outcome::Ready || outcome == Outcome::Full) {
        persistent_ = true;
        if (outcome == Outcome::Full) {
            WarnOnce(fullWarned_, cannot + problem + "; the changes wait till it can take them");
            Tell(Trouble::Full);
        }
        return true;
    }
    const std::string why = WhyUnwritable(file_->file());
    problem = cannot + (why.empty() ? problem : why);
    if (!why.empty()) trouble = Trouble::ReadOnly;
    if (outcome == Outcome::NoRoom) trouble = Trouble::Full;
    AttachReadOnly(problem);
    return false;
}

// Another program may hold the file for a moment: tried again for a while.
Store::Outcome Store::AttachWaiting(std::string& problem) {
    const auto giveUp = Clock::now() + kOpenWait;
    Outcome outcome;
    while ((outcome = Attach(problem)) == Outcome::Busy && Clock::now() < giveUp) {
        Close();
        std::this_thread::sleep_for(kOpenPause);
    }
    return outcome;
}

Store::Outcome Store::Attach(std::string& problem) {
    if (!LooksLikeDatabase(file_->Header(100))) {
        problem = "not a SQLite database";
        return Outcome::Damaged;
    }
    const int rc = sqlite3_open_v2(
        Uri(file_->file(), "").c_str(), &db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        problem = Reason(db_, rc);
        return Judge(rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenBusyMilliseconds);
    if (const Outcome outcome = Inspect(problem); outcome != Outcome::Ready) return outcome;

    Rows rows;
    for (const char* sql : {kJournal, "PRAGMA synchronous=FULL", kSchema}) {
        if (const int step = Query(sql, rows, problem); step != SQLITE_DONE) return Judge(step);
    }
    if (!Prepare()) {
        problem = sqlite3_errmsg(db_);
        return Outcome::Unusable;
    }
    // One real write now, so a place that cannot be written shows before play starts. Locked
    // by another program, it is left to the first real write.
    const int step = Query("PRAGMA user_version=1", rows, problem);
    if (step == SQLITE_DONE || IsBusy(step)) return Outcome::Ready;
    return IsFull(step, sqlite3_system_errno(db_)) ? Outcome::Full : Outcome::Unusable;
}

// For a save that cannot be written: a connection that only reads it, so that play goes on
// with what it holds. A WAL file on a read-only disk without its -shm cannot be read the
// ordinary way; it is read as immutable then, which misses anything left in its -wal.
void Store::AttachReadOnly(std::string& problem) {
    Close();
    if (!LooksLikeDatabase(file_->Header(100))) return;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        std::string why;
        if (sqlite3_open_v2(Uri(file_->file(), query).c_str(), &db_,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, kOpenBusyMilliseconds);
            const Outcome outcome = Inspect(why);
            if (outcome == Outcome::Ready) {
                std::error_code ec;
                const std::string log = file_->file() + "-wal";
                const auto logSize = fs::file_size(log, ec);
                if (std::strcmp(query, "mode=ro") != 0 && !ec && logSize > 0)
                    problem += "; its last changes, in " + log + ", cannot be read";
                if (!Prepare()) Close();  // no settings yet
                return;
            }
            if (outcome == Outcome::Damaged) {
                problem += "; it is damaged too (" + why + ")";
                Close();
                return;
            }
        }
        Close();
    }
}

// What a step that failed while opening says of the file.
Store::Outcome Store::Judge(int rc) const {
    if (IsDamage(rc)) return Outcome::Damaged;
    if (IsBusy(rc)) return Outcome::Busy;
    return IsFull(rc, sqlite3_system_errno(db_)) ? Outcome::NoRoom : Outcome::Unusable;
}

// Tells a sound settings file from a broken or foreign one, without writing to it.
Store::Outcome Store::Inspect(std::string& problem) {
    Rows rows;
    auto fail = [&](int rc) { return Judge(rc); };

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
    const std::string& file = file_->file();
    const std::string base = file + ".damaged-" + stamp;
    aside = base;
    for (int n = 2; Exists(aside); ++n) aside = base + "-" + std::to_string(n);

    // A journal left here would be replayed into the fresh database, so it goes too, and first:
    // stopped between the two moves, the game finds the damaged file again next time, never a
    // fresh file beside the old journal.
    std::error_code ec;
    for (const char* suffix : kCompanions) {
        if (!Exists(file + suffix)) continue;
        fs::rename(file + suffix, aside + suffix, ec);
        if (ec) fs::remove(file + suffix, ec);
    }
    fs::rename(file, aside, ec);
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
           prepare("SELECT key, value FROM settings ORDER BY key", all_) &&
           prepare("BEGIN IMMEDIATE", begin_) && prepare("COMMIT", commit_) &&
           prepare("ROLLBACK", rollback_);
}

void Store::Close() {
    for (sqlite3_stmt** statement : {&get_, &set_, &clear_, &all_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

void Store::UseMemory() {
    Close();
    persistent_ = false;
    std::string ignored;
    Rows none;
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK ||
        Query(kSchema, none, ignored) != SQLITE_DONE || !Prepare()) {
        Close();
    }
}

void Store::PlayUnsaved(const std::string& problem, Trouble trouble) {
    // Keep whatever can still be read, and what waited to be written, so play goes on with it.
    const auto rows = All();
    waiting_.clear();
    eraseWaits_ = false;
    UseMemory();
    file_.reset();  // after the connection: see SaveFile
    std::string ignored;
    for (const auto& [key, value] : rows) Write(key, value, ignored);
    Warn(problem + "; playing on without saving");
    Tell(trouble);
}

// Writes what waits, in one transaction; on failure it waits on, or the store plays unsaved.
bool Store::Save() {
    lastTry_ = Clock::now();
    std::string problem;
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
        // SQLite would go on writing to the removed file, and lose it all on closing.
        PlayUnsaved("cannot save settings to " + path_ + ": the file was moved or removed",
                    Trouble::Removed);
        return false;
    }
    int error = 0;
    const int rc = Flush(problem, error, 0);
    if (rc == SQLITE_DONE) {
        if (behind_) Warn("settings saved to " + path_ + " again");
        behind_ = false;
        locked_ = false;
        if (saved) saved();
        return true;
    }
    behind_ = true;
    const std::string cannot = "cannot save settings to " + path_ + ": ";
    if (IsBusy(rc)) {
        WarnOnce(busyWarned_, "settings file " + path_ + " is busy (" + problem +
                                  "); the changes wait and are tried again");
        if (!locked_) lockedSince_ = lastTry_;
        locked_ = true;
        if (const auto held = lastTry_ - lockedSince_; held >= kLockNotice && !lockWarned_) {
            WarnOnce(lockWarned_, cannot + "another program has kept it locked for " +
                                      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(held).count()) +
                                      " s; the changes wait and are tried again");
            Tell(Trouble::Locked);
        }
    } else if (IsFull(rc, error)) {
        WarnOnce(fullWarned_, cannot + problem + "; the changes wait till it can take them");
        Tell(Trouble::Full);
    } else {
        PlayUnsaved(cannot + problem, IsReadOnly(rc, error) ? Trouble::ReadOnly : Trouble::Other);
    }
    return false;
}

int Store::Flush(std::string& problem, int& error, int waitMilliseconds) {
    sqlite3_busy_timeout(db_, waitMilliseconds);
    int rc = Run(begin_, problem);
    if (rc == SQLITE_DONE && eraseWaits_) rc = Run(clear_, problem);
    for (auto it = waiting_.begin(); rc == SQLITE_DONE && it != waiting_.end(); ++it)
        rc = Write(it->first, it->second, problem);
    if (rc == SQLITE_DONE) rc = Run(commit_, problem);
    error = rc == SQLITE_DONE ? 0 : sqlite3_system_errno(db_);
    if (rc != SQLITE_DONE && db_ && !sqlite3_get_autocommit(db_)) {
        std::string ignored;
        Run(rollback_, ignored);
    }
    if (rc == SQLITE_DONE) {
        waiting_.clear();
        eraseWaits_ = false;
    }
    return rc;
}

void Store::Retry() {
    if (persistent_ && behind_ && Clock::now() - lastTry_ >= kRetryInterval) Save();
}

void Store::KeeperSays(Keeper what) {
    const std::string cannot = "cannot save settings to " + path_ + ": ";
    switch (what) {
    case Keeper::Unavailable:
        if (persistent_) PlayUnsaved(cannot + "the browser's storage is not available", Trouble::Other);
        break;
    case Keeper::InUse:
        if (persistent_) PlayUnsaved(cannot + "another Drakefeast is using the save", Trouble::InUse);
        break;
    case Keeper::Full:
        WarnOnce(fullWarned_, cannot + "the browser's storage is full; the changes wait till it can take them");
        Tell(Trouble::Full);
        break;
    case Keeper::Damaged: Tell(Trouble::Damaged); break;
    case Keeper::Failing: Tell(Trouble::Other); break;
    }
}

void Store::Tell(Trouble trouble) {
    const unsigned bit = 1u << static_cast<unsigned>(trouble);
    if (told_ & bit) return;
    told_ |= bit;
    const char* cannot = "Your progress can't be saved";
    switch (trouble) {
    case Trouble::NotAFile: notices_.push_back(std::string(cannot) + ": the save is not a file."); break;
    case Trouble::InUse: notices_.push_back(std::string(cannot) + ": another Drakefeast is using the save."); break;
    case Trouble::Locked: notices_.push_back(std::string(cannot) + ": the save is locked."); break;
    case Trouble::ReadOnly: notices_.push_back(std::string(cannot) + ": the save is read-only."); break;
    case Trouble::Full: notices_.push_back(std::string(cannot) + ": the disk is full."); break;
    case Trouble::Removed: notices_.push_back(std::string(cannot) + ": the save file was removed."); break;
    case Trouble::Damaged: notices_.push_back("Your save was damaged, so a new one was started."); break;
    case Trouble::Other: notices_.push_back(std::string(cannot) + "."); break;
    }
}

void Store::Warn(std::string line) const {
    std::replace(line.begin(), line.end(), '\n', ' ');  // one line, whatever SQLite said
    warning_ = "drakefeast: " + std::move(line);
    std::cerr << warning_ << '\n';
}

void Store::WarnOnce(bool& warned, std::string line) {
    if (warned) return;
    warned = true;
    Warn(std::move(line));
}

void Store::ReadFailed() const {
    if (readFailed_) return;
    readFailed_ = true;
    Warn("cannot read settings from " + path_ + ": " + sqlite3_errmsg(db_));
}

// Runs a statement to its end; a reused one comes back reset, whatever happened.
int Store::Run(sqlite3_stmt* statement, std::string& problem) {
    if (!statement) return SQLITE_MISUSE;
    Reset reset{statement};
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) problem = Reason(db_, rc);
    return rc;
}

int Store::Write(std::string_view key, int32_t value, std::string& problem) {
    if (!set_) return SQLITE_MISUSE;
    BindKey(set_, key);
    sqlite3_bind_int(set_, 2, value);
    return Run(set_, problem);
}

int Store::Lookup(std::string_view key, int32_t& value) const {
    if (auto it = waiting_.find(key); it != waiting_.end()) {
        value = it->second;
        return SQLITE_ROW;
    }
    if (!get_ || eraseWaits_) return SQLITE_DONE;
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
    std::string ignored;
    if (!persistent_) {
        Write(key, value, ignored);
        return;
    }
    if (auto it = waiting_.find(key); it != waiting_.end())
        it->second = value;
    else
        waiting_.emplace(std::string(key), value);
    Save();
}

void Store::EraseAll() {
    std::string ignored;
    if (!persistent_) {
        Run(clear_, ignored);
        return;
    }
    waiting_.clear();
    eraseWaits_ = true;
    Save();
}

std::vector<std::pair<std::string, int32_t>> Store::All() const {
    std::vector<std::pair<std::string, int32_t>> rows;
    if (all_ && !eraseWaits_) {
        Reset reset{all_};
        int rc;
        while ((rc = sqlite3_step(all_)) == SQLITE_ROW)
            rows.emplace_back(Text(all_, 0), sqlite3_column_int(all_, 1));
        if (rc != SQLITE_DONE) ReadFailed();
    }
    if (waiting_.empty()) return rows;
    std::map<std::string, int32_t, std::less<>> merged(rows.begin(), rows.end());
    for (const auto& [key, value] : waiting_) merged.insert_or_assign(key, value);
    return {merged.begin(), merged.end()};
}

}  // namespace df

#pragma once
// The player's saved settings: named 32-bit integers kept in a SQLite file (WAL mode; in a
// browser, whose page copies the file alone after each write, a rollback journal), each write
// durable when the call returns if the file can take it. Problems go to stderr, what the
// player should hear to TakeNotices(); nothing throws.
//
// - A damaged file is moved aside and replaced by an empty one.
// - A write that finds the file locked by another program does not wait for it (a frame never
//   stalls): like one the disk is too full for, it is kept and read back as written, and tried
//   again with every later write and by Retry(), till it is saved. The player hears of a full disk
//   at once, of a lock once it has lasted a few seconds. Finish() (or closing) gives the writes
//   still waiting a last try that waits out a lock a while, and a line on stderr if that fails too.
// - A file that cannot be written (read-only, removed, in use by another running game, no
//   regular file) is read when it can be, and play goes on with its settings in memory only.
// The path is taken as a plain file name, never as a SQLite URI; ":memory:" keeps the settings
// in memory without a word.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace df {

class SaveFile;

class Store {
public:
    // $XDG_DATA_HOME/drakefeast/save.db, else $HOME/.local/share/drakefeast/save.db.
    static std::string DefaultPath();

    explicit Store(std::string path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool Has(std::string_view key) const;
    int32_t Get(std::string_view key) const;  // 0 when missing
    void Set(std::string_view key, int32_t value);
    void EraseAll();
    std::vector<std::pair<std::string, int32_t>> All() const;  // sorted by key
    // Tries the writes that wait again, at most ten times a second; the engine calls it every frame.
    void Retry();
    // The last try for the writes that wait, as the game ends; false when some are still not in
    // the file (said on stderr). Closing the store does it when it was not done.
    bool Finish();

    // Called after each write that reached the file (a web page copies it to the browser's storage).
    std::function<void()> saved;

    // In a browser the file lives in the page's memory and the page keeps its bytes in the
    // browser's storage; what that storage says of the save, the store tells the player.
    enum class Keeper {
        Unavailable,  // no storage at all: play goes on unsaved
        InUse,        // another tab holds the save: play goes on unsaved, that tab's save untouched
        Full,         // a copy was refused: the settings are kept here and copied again later
        Damaged,      // the save could not be read back: the page moved it aside, this one is fresh
        Failing,      // copies fail again and again (not for room): kept here, tried again later
    };
    void KeeperSays(Keeper what);

    const std::string& path() const { return path_; }
    bool persistent() const { return persistent_; }          // false once writes stay in memory
    size_t unsaved() const { return waiting_.size() + (eraseWaits_ ? 1 : 0); }  // writes that wait
    const std::string& warning() const { return warning_; }  // last line sent to stderr
    // What the player should be told since the last call, in the game's words; each kind once.
    std::vector<std::string> TakeNotices() { return std::exchange(notices_, {}); }

private:
    // Full: it opened, and cannot take a write now. NoRoom: the disk is too full even to open it.
    enum class Outcome { Ready, Damaged, Busy, Full, NoRoom, Unusable };
    enum class Trouble { NotAFile, InUse, Locked, ReadOnly, Full, Removed, Damaged, Other };
    using Rows = std::vector<std::vector<std::string>>;
    using Clock = std::chrono::steady_clock;

    bool OpenFile(std::string& problem, Trouble& trouble);
    Outcome AttachWaiting(std::string& problem);
    Outcome Attach(std::string& problem);
    void AttachReadOnly(std::string& problem);
    Outcome Inspect(std::string& problem);
    Outcome Judge(int rc) const;
    int Query(const char* sql, Rows& rows, std::string& problem);
    bool MoveAside(std::string& aside, std::string& why);
    bool Prepare();
    void Close();
    void UseMemory();
    void PlayUnsaved(const std::string& problem, Trouble trouble);
    bool Save();
    int Flush(std::string& problem, int& error, int waitMilliseconds);
    void Tell(Trouble trouble);
    void Warn(std::string line) const;
    void WarnOnce(bool& warned, std::string line);
    void ReadFailed() const;
    int Run(sqlite3_stmt* statement, std::string& problem);
    int Write(std::string_view key, int32_t value, std::string& problem);
    int Lookup(std::string_view key, int32_t& value) const;

    std::string path_;
    std::unique_ptr<SaveFile> file_;
    bool persistent_ = false;
    mutable std::string warning_;
    mutable bool readFailed_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;

    // Writes not yet in the file, over what it holds: all of it erased first, when eraseWaits_.
    std::map<std::string, int32_t, std::less<>> waiting_;
    bool eraseWaits_ = false;
    bool behind_ = false;  // the last save failed: frames try again
    bool locked_ = false;  // ... because another program holds the lock, since lockedSince_
    bool finished_ = false;
    Clock::time_point lastTry_{}, lockedSince_{};
    unsigned told_ = 0;  // bits by Trouble
    bool busyWarned_ = false, fullWarned_ = false, lockWarned_ = false;
    std::vector<std::string> notices_;
};

}  // namespace df

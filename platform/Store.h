#pragma once
// The player's saved settings: named 32-bit integers kept in a SQLite file, each write durable
// when the call returns. A damaged file is moved aside and replaced by an empty one; a place
// that cannot be written leaves the store in memory only. Problems go to stderr, never throw.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace df {

class Store {
public:
    // $XDG_DATA_HOME/drakefeast/save.db, else $HOME/.local/share/drakefeast/save.db.
    static std::string DefaultPath();

    // ":memory:" keeps the settings in memory without a warning.
    explicit Store(std::string path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool Has(std::string_view key) const;
    int32_t Get(std::string_view key) const;  // 0 when missing
    void Set(std::string_view key, int32_t value);
    void EraseAll();
    std::vector<std::pair<std::string, int32_t>> All() const;  // sorted by key

    const std::string& path() const { return path_; }
    bool persistent() const { return persistent_; }          // false once writes stay in memory
    const std::string& warning() const { return warning_; }  // last line sent to stderr

private:
    enum class Outcome { Ready, Damaged, Unusable };
    using Rows = std::vector<std::vector<std::string>>;

    std::string OpenFile();
    Outcome Attach(std::string& problem);
    Outcome Inspect(std::string& problem);
    int Query(const char* sql, Rows& rows, std::string& problem);
    bool MoveAside(std::string& aside, std::string& why);
    bool Prepare();
    void Close();
    void FallBackToMemory(const std::string& problem);
    void Warn(std::string line) const;
    void ReadFailed() const;
    bool Run(sqlite3_stmt* statement, std::string& problem);
    bool Write(std::string_view key, int32_t value, std::string& problem);
    int Lookup(std::string_view key, int32_t& value) const;

    std::string path_;
    bool persistent_ = false;
    mutable std::string warning_;
    mutable bool readFailed_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
};

}  // namespace df

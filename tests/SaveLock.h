#pragma once
// Holds the write lock of a save, as another program writing to it would (a database browser
// with a transaction open).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace df {

struct Locker {
    sqlite3* db = nullptr;
    explicit Locker(const std::string& path, const char* begin = "BEGIN IMMEDIATE") {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, begin, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    void Release() {
        if (!db) return;
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }
    ~Locker() { Release(); }
};

}  // namespace df

/*
 * Gives a test a scratch folder and the text helpers to check what lands in it. Constructing a
 * `TempFolder` clears and creates the folder, and its `/` makes the path strings that `WriteFile`
 * and `ReadFile` take. The line helpers then work on the text read back.
 */
#pragma once
// A fresh folder per test, named after it, removed afterwards even if the test left it read-only;
// and the whole-file reads and writes and line picking that tests of files do in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace df {

struct TempFolder {
    std::filesystem::path path;
    // Works only inside a running test: elsewhere there is no current test to take the name from.
    TempFolder() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("drakefeast-") + test->test_suite_name() + "-" + test->name() + "-" +
                           std::to_string(getpid());
        // Parameterised tests have slashes in their names, which would make nested folders.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
        path = std::filesystem::path(testing::TempDir()) / name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ec;
        // Deleting an entry needs write permission on its folder, so permissions come back before
        // `remove_all`.
        for (const auto& entry : fs::recursive_directory_iterator(path, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    // A copy would delete the folder under the original.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string operator/(const std::string& file) const { return (path / file).string(); }
};

// A file that can't be opened reads as empty.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes can be read back at once.
inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The lines of `text` that hold `part`.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Ends every line with a newline, the last one too.
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + '\n';
    return text;
}

inline std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

}  // namespace df

// Files read and written whole: every byte back, and a file that cannot be read is no file read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/WholeFile.h"
#include "tests/ScratchDisk.h"
#include "tests/TempFolder.h"

namespace df {
namespace {

TEST(WholeFileTest, WhatIsWrittenReadsBackByteForByte) {
    TempFolder folder;
    std::string big(200000, 'x');  // more than one read's chunk
    for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
    for (const std::string& bytes : {std::string(), std::string("one\0two\r\n", 9), big}) {
        std::string why, back = "left over";
        ASSERT_TRUE(WriteWholeFile(folder / "f", bytes, why)) << why;
        ASSERT_TRUE(ReadWholeFile(folder / "f", back));
        EXPECT_EQ(back, bytes);
    }
}

TEST(WholeFileTest, AMissingFileOrAFolderIsNoFileRead) {
    TempFolder folder;
    std::string bytes;
    EXPECT_FALSE(ReadWholeFile(folder / "missing", bytes));
    EXPECT_FALSE(ReadWholeFile(folder.path.string(), bytes)) << "a folder opens but cannot be read";
}

// Only a regular file is read or written: a device is refused, never read without end nor written.
TEST(WholeFileTest, ADeviceIsNeitherReadNorWritten) {
    std::string why, bytes;
    EXPECT_FALSE(WriteWholeFile("/dev/null", "x", why));
    EXPECT_EQ(why, "it is a character device, not a regular file");
    why.clear();
    EXPECT_FALSE(ReadWholeFile("/dev/null", bytes, why));
    EXPECT_EQ(why, "it is a character device, not a regular file");
}

// Through a link the file it names takes the new bytes; the link stays a link.
TEST(WholeFileTest, AWriteThroughALinkReplacesTheFileItNames) {
    TempFolder folder;
    WriteFile(folder / "real", "old");
    std::filesystem::create_symlink("real", folder / "link");
    std::string why;
    ASSERT_TRUE(WriteWholeFile(folder / "link", "new", why)) << why;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link"));
    EXPECT_EQ(ReadFile(folder / "real"), "new");
    why.clear();
    std::filesystem::create_symlink("nowhere", folder / "dangling");
    EXPECT_FALSE(WriteWholeFile(folder / "dangling", "new", why));
    EXPECT_NE(why.find("which does not exist"), std::string::npos) << why;
    EXPECT_FALSE(std::filesystem::exists(folder / "nowhere"));
}

// A write that fails (a full disk) leaves the file of that name as it was and nothing beside it.
TEST(WholeFileTest, AFailedWriteKeepsTheOldFileAndLeavesNothingBeside) {
    ScratchDisk disk("256k");
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const std::string file = disk / "table.csv";
    WriteFile(file, "the old table");
    disk.Fill();
    std::string why;
    EXPECT_FALSE(WriteWholeFile(file, std::string(100000, 'x'), why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(ReadFile(file), "the old table");
    EXPECT_FALSE(WriteWholeFile(disk / "new.csv", std::string(100000, 'x'), why));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk / "")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "table.csv"}));
}

}  // namespace
}  // namespace df

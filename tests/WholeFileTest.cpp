// Files read and written whole: every byte back, and a file that cannot be read is no file read.
#include <gtest/gtest.h>

#include <string>

#include "platform/WholeFile.h"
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

}  // namespace
}  // namespace df

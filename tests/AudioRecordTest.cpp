// The record of plays kept for the dump: nobody may take it for a long time (a window without a
// script), so it keeps only the latest plays, in order.
#include <gtest/gtest.h>

#include <string>

#include "platform/Audio.h"
#include "platform/Engine.h"

namespace df {
namespace {

TEST(AudioRecordTest, KeepsTheLatestPlaysWhenNobodyTakesThem) {
    Engine engine;
    Audio& audio = engine.audio();
    for (int i = 0; i < 1000; ++i) audio.Record("clip" + std::to_string(i), "source");
    auto played = audio.TakePlayed();
    ASSERT_EQ(played.size(), 256u);
    EXPECT_EQ(played.front().clip, "clip744");
    EXPECT_EQ(played.back().clip, "clip999");
    EXPECT_TRUE(audio.TakePlayed().empty());
    audio.Record("again", "source");
    ASSERT_EQ(audio.TakePlayed().size(), 1u);
}

}  // namespace
}  // namespace df

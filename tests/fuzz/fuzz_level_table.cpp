// The designer level table from untrusted bytes: a table of any length up to the full one is read
// and checked as the levels 1..n, and every level's scene document is built from it. A bad table
// must end in a DataError, never a crash, a hang or a sanitizer report.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "flow/LevelTable.h"
#include "platform/Json.h"
#include "platform/SceneData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = "design.json";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const df::Json table = df::Json::Parse(text, file);
        const size_t rows = table.isArray() ? table.items().size() : 0;
        const df::LevelTable levels =
            rows == df::LevelTable::kLevels
                ? df::LevelTable::Parse(text, file)
                : df::LevelTable::Read(table, 1, static_cast<int>(std::clamp<size_t>(rows, 1, df::LevelTable::kLevels)));
        for (const df::LevelRow& row : levels.rows()) (void)levels.BuildScene(row.level).Describe();
    } catch (const df::DataError&) {
    }
    return 0;
}

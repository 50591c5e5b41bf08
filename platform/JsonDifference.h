#pragma once
// Where two JSON documents first differ, for a replay's check of its end against the recorded
// one: the JSON pointer of the first value that differs, in document order (object members by
// key, array items by index), and the value on each side.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace df {

struct JsonDifference {
    std::string pointer;  // "/fields/GameManager_Script/score"; "" for the whole document
    std::optional<nlohmann::json> left, right;  // empty: the value is not there on that side
};

// Null when they are equal. Numbers are equal when their values are (3 and 3.0 are).
std::optional<JsonDifference> FirstDifference(const nlohmann::json& left, const nlohmann::json& right);

// A value as a message shows it: compact JSON, cut to about `limit` characters; "nothing" when empty.
std::string DescribeJson(const std::optional<nlohmann::json>& value, size_t limit = 160);

}  // namespace df

/*
 * Walks two JSON trees side by side and stops at the first place they disagree. FirstDifference
 * starts an empty pointer that the recursive Differ extends on the way down and shortens after
 * each equal child, so on a mismatch it spells the path to report. DescribeJson turns either side
 * of the result into message text.
 */
#include "platform/JsonDifference.h"

namespace df {

using nlohmann::json;

namespace {

bool Differ(const json& left, const json& right, json::json_pointer& at, JsonDifference& found) {
    if (left.is_object() && right.is_object()) {
        // Both sides' keys in order (objects keep theirs sorted), each once.
        auto l = left.begin(), r = right.begin();
        while (l != left.end() || r != right.end()) {
            // With l at "a" and r at "b" only takeLeft holds, so "/a" is reported with no right
            // value. Equal keys set both, and only then do the iterators advance, together.
            const bool takeLeft = r == right.end() || (l != left.end() && l.key() <= r.key());
            const bool takeRight = l == left.end() || (r != right.end() && r.key() <= l.key());
            const std::string& key = takeLeft ? l.key() : r.key();
            at.push_back(key);
            if (!takeLeft || !takeRight) {
                found = {at.to_string(), takeLeft ? std::optional<json>(*l) : std::nullopt,
                         takeRight ? std::optional<json>(*r) : std::nullopt};
                return true;
            }
            if (Differ(*l, *r, at, found)) return true;
            at.pop_back();
            ++l;
            ++r;
        }
        return false;
    }
    if (left.is_array() && right.is_array()) {
        const size_t shared = std::min(left.size(), right.size());
        for (size_t i = 0; i < shared; ++i) {
            at.push_back(std::to_string(i));
            if (Differ(left[i], right[i], at, found)) return true;
            at.pop_back();
        }
        if (left.size() == right.size()) return false;
        // [1,2] against [1,2,3] share 2 elements, so the pointer ends in "/2", left is empty and
        // right is 3.
        at.push_back(std::to_string(shared));
        found = {at.to_string(), left.size() > shared ? std::optional<json>(left[shared]) : std::nullopt,
                 right.size() > shared ? std::optional<json>(right[shared]) : std::nullopt};
        return true;
    }
    // Values of different kinds, such as an object and an array, also end here and are reported
    // whole.
    if (left == right) return false;
    found = {at.to_string(), left, right};
    return true;
}

}  // namespace

std::optional<JsonDifference> FirstDifference(const json& left, const json& right) {
    json::json_pointer at;
    JsonDifference found;
    if (!Differ(left, right, at, found)) return std::nullopt;
    return found;
}

std::string DescribeJson(const std::optional<json>& value, size_t limit) {
    if (!value) return "nothing";
    // The replace handler substitutes invalid UTF-8, where the default would throw.
    std::string text = value->dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > limit) text = text.substr(0, limit) + "... (" + std::to_string(text.size()) + " characters)";
    return text;
}

}  // namespace df

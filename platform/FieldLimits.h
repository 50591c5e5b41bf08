#pragma once
// Ranges of designer fields, checked once a component's (or a clip's) fields are read from data:
// a value outside its range stops the load with the file, the line and the path of the value.
// Only what the data gives is checked; the code's own defaults are in range.
#include <string>

#include "platform/Json.h"
#include "platform/Math.h"

namespace df {

class FieldLimits {
public:
    // `object` holds the fields, at JSON path `path`.
    FieldLimits(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}

    // From `low` to `high`, both included; a Vec2 each coordinate.
    void Within(const char* field, float value, float low, float high) const;
    void Within(const char* field, Vec2 value, float low, float high) const;
    // A field the data gives that must satisfy `ok`; else the load stops, saying what was expected.
    void Require(const char* field, bool ok, const std::string& expected) const;
    // The limits of a record nested in these fields (nothing to check when the data has none).
    FieldLimits Record(const char* field) const;

private:
    const Json& object_;
    std::string path_;
};

}  // namespace df

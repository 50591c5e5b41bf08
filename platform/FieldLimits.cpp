/*
 * Checks values already read from scene data against their limits: a field is looked up in the
 * JSON only to learn whether the data gave it and where to place the error, while the value judged
 * is the caller's.
 */
#include "platform/FieldLimits.h"

#include <sstream>

#include "platform/SceneFiles.h"

namespace df {

namespace {

std::string Shown(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

void Check(const Json& at, const std::string& path, float value, float low, float high) {
    // Written as a negated in-range test so that NaN, which fails both comparisons, is refused
    // too.
    if (!(value >= low && value <= high))
        scenedata::Fail(at, path, "expected a number from " + Shown(low) + " to " + Shown(high) + ", got " +
                                      at.Describe());
}

}  // namespace

void FieldLimits::Within(const char* field, float value, float low, float high) const {
    if (const Json* v = object_.isObject() ? object_.Find(field) : nullptr)
        Check(*v, scenedata::Member(path_, field), value, low, high);
}

void FieldLimits::Within(const char* field, Vec2 value, float low, float high) const {
    const Json* v = object_.isObject() ? object_.Find(field) : nullptr;
    if (!v || !v->isArray()) return;
    std::string path = scenedata::Member(path_, field);
    // Stops at the shorter of two and the array's length, so each coordinate checked has its own
    // element to report.
    for (size_t i = 0; i < 2 && i < v->items().size(); ++i)
        Check(v->items()[i], scenedata::Index(path, i), i == 0 ? value.x : value.y, low, high);
}

void FieldLimits::Require(const char* field, bool ok, const std::string& expected) const {
    const Json* v = object_.isObject() ? object_.Find(field) : nullptr;
    if (v && !ok) scenedata::Fail(*v, scenedata::Member(path_, field), "expected " + expected + ", got " + v->Describe());
}

FieldLimits FieldLimits::Record(const char* field) const {
    static const std::string kNowhere = "(none)";
    // Static because the returned FieldLimits keeps a reference to it; a local would dangle.
    static const Json kNone = Json::Parse("null", kNowhere);  // not an object: nothing to check
    const Json* v = object_.isObject() ? object_.Find(field) : nullptr;
    return FieldLimits(v ? *v : kNone, scenedata::Member(path_, field));
}

}  // namespace df

/*
 * Plain float value types whose operators return new values, plus a step function for moving a
 * point towards a target. Equality is exact, with no tolerance.
 */
#pragma once
// Small value types shared by the engine and the game: 2D/3D vectors and RGBA colours.
#include <cmath>

namespace df {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected, with z as 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// Stepping from x = 0 to 10 by 4 gives 4, 8, then exactly 10, so callers can test arrival with ==.
// A negative maxStep moves away from the target.
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float sq = d.SqrLength();
    // Equal points return before the division by len. Squaring drops the sign, so without the
    // maxStep >= 0 test a step of -5 at distance 3 would jump to the target.
    if (sq == 0 || (maxStep >= 0 && sq <= maxStep * maxStep)) return to;
    float len = std::sqrt(sq);
    return from + d * (maxStep / len);
}

}  // namespace df

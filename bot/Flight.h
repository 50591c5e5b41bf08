#pragma once
// The flight of a thrown food as the physics steps it: the launch gives velocity u in one fixed
// step, then every step adds gravity to the velocity and moves by the new velocity. From that,
// the launch that reaches a point in a given number of steps, and whether the path on the way
// clears the level's solid shapes or passes through a zone.
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace df {

class Engine;

struct Flight {
    Vec2 from;      // the food at launch
    Vec2 gravity;   // of the physics world
    float step = 0.02f;  // the fixed step

    // Where the food is after `n` steps of flight with launch velocity `u`.
    Vec2 At(Vec2 u, int n) const;
    // The launch velocity that puts the food at `to` after `n` steps.
    Vec2 LaunchTo(Vec2 to, int n) const;
};

// A trigger box a food may fly through (the sky zone), upright, in world units.
struct Zone {
    Vec2 centre, half;
    // Does a circle of `radius` on the flight overlap the box after some step and no longer after
    // a later one, both within `steps` steps? (The bonus arms when the food leaves the zone.)
    bool EnteredAndLeft(const Flight& flight, Vec2 u, int steps, float radius) const;
};

// The enabled trigger boxes of the active objects tagged `tag`.
std::vector<Zone> TriggerZones(Engine& engine, std::string_view tag);

// The solid shapes a food can hit: enabled, non-trigger colliders that no dynamic body carries,
// outside the camera's own interface areas, as turned boxes (circles by their bounds).
class Obstacles {
public:
    void Collect(Engine& engine);
    // Does a circle of `radius` flying `flight` with launch `u` for `steps` steps touch a shape?
    bool Blocks(const Flight& flight, Vec2 u, int steps, float radius) const;
    size_t size() const { return boxes_.size(); }

private:
    struct Box {
        Vec2 centre, half;
        float cosA = 1, sinA = 0;  // the box's turn
    };
    bool SegmentHits(const Box& box, Vec2 a, Vec2 b, float radius) const;
    std::vector<Box> boxes_;
    mutable std::vector<const Box*> nearby_;  // scratch: the boxes near one arc
};

}  // namespace df

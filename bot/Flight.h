#pragma once
// The flight of a thrown food as the physics steps it: the launch gives velocity u in one fixed
// step, then every step adds gravity to the velocity and moves by the new velocity. From that,
// the launch that reaches a point in a given number of steps, and whether the path on the way
// clears the level's solid shapes or passes through a zone.
#include <string_view>
#include <vector>

#include "bot/ShapeWatcher.h"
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

// The solid shapes a food can hit: non-trigger colliders that no dynamic body carries, outside
// the camera's own interface areas, as turned boxes (circles by their bounds). Each is watched:
// one that slides or comes and goes is foreseen along the flight (ShapeWatcher).
class Obstacles {
public:
    void Collect(Engine& engine);
    // Once a frame, after it: the game's time and the frame's length.
    void Observe(double now, float dt);
    // Does a circle of `radius` flying `flight` with launch `u` for `steps` steps touch a shape?
    // The launch comes `launchIn` seconds from now.
    bool Blocks(const Flight& flight, Vec2 u, int steps, float radius, float launchIn = 0) const;
    size_t size() const { return boxes_.size(); }

private:
    struct Box {
        Vec2 centre, half;
        float cosA = 1, sinA = 0;  // the box's turn
    };
    bool SegmentHits(const Box& box, Vec2 a, Vec2 b, float radius) const;
    std::vector<Box> boxes_;
    std::vector<ShapeWatcher> watchers_;      // one a box
    mutable std::vector<const Box*> nearby_;  // scratch: the still boxes near one arc
    mutable std::vector<size_t> changing_;    // ... and the ones that move or switch
};

}  // namespace df

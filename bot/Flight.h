#pragma once
// The flight of a thrown food as the physics steps it: the launch gives velocity u in one fixed
// step, then every step adds gravity to the velocity and moves by the new velocity. From that,
// the launch that reaches a point in a given number of steps, and whether the path on the way
// clears the level's solid shapes or passes through a zone.
#include <string_view>
#include <utility>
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
    // Bounds that hold the food from step `first` to step `last` (every At between, as rounded).
    void Span(Vec2 u, int first, int last, Vec2& lo, Vec2& hi) const;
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

// A bouncy wall's face that a food flying right meets: a food hitting it flies back mirrored, its
// centre turning at x = `turn` (the face less the food's radius) when its height is from `low` to
// `high` there.
struct Bank {
    float turn = 0, low = 0, high = 0;
    int box = -1;  // the wall's own shape among the obstacles
    // The point a flight aims at so that, mirrored at the wall, it reaches `p`.
    Vec2 Mirrored(Vec2 p) const { return {2 * turn - p.x, p.y}; }
};

// The solid shapes a food can hit: non-trigger colliders that no dynamic body carries, outside
// the camera's own interface areas, as turned boxes (circles by their bounds). Each is watched:
// one that slides or comes and goes is foreseen along the flight (ShapeWatcher). What a shape is
// a player tells by its picture: a bumper's bounces, a ledge's breaks.
class Obstacles {
public:
    void Collect(Engine& engine);
    // Once a frame, after it: the game's time and the frame's length.
    void Observe(double now, float dt);
    // Does a circle of `radius` flying `flight` with launch `u` for `steps` steps touch a shape
    // (other than `skip`)? The launch comes `launchIn` seconds from now. With a bank, the flight
    // is aimed at the mirrored target: after it crosses the bank's turn, the real food flies
    // mirrored, and a crossing outside the face is a miss of the wall, so blocked.
    bool Blocks(const Flight& flight, Vec2 u, int steps, float radius, float launchIn = 0, const Bank* bank = nullptr,
                int skip = -1) const;
    size_t size() const { return boxes_.size(); }
    // Test every step of a flight against every shape it may meet, passing over nothing that lies
    // clear of it: what Blocks must agree with.
    bool everyStep = false;
    // The left faces of the unturned bumpers, for a food of `radius`.
    std::vector<Bank> Banks(float radius) const;
    // The ledges' centres, and the index of each one's shape (for `skip`).
    std::vector<std::pair<Vec2, int>> Ledges() const;

private:
    enum class Kind { Solid, Bumper, Ledge };
    struct Box {
        Vec2 centre, half;
        float cosA = 1, sinA = 0;  // the box's turn
        Kind kind = Kind::Solid;
    };
    bool SegmentHits(const Box& box, Vec2 a, Vec2 b, float radius) const;
    // A still box near an arc, with the radius it is met at and the bounds of what that reaches.
    struct Near {
        const Box* box;
        float radius;
        Vec2 lo, hi;
    };
    std::vector<Box> boxes_;
    std::vector<ShapeWatcher> watchers_;      // one a box
    mutable std::vector<Near> nearby_;        // scratch: the still boxes near one arc
    mutable std::vector<size_t> changing_;    // ... and the ones that move or switch
    mutable std::vector<Vec2> changingReach_; // ... how far from its centre each one's test reaches
};

}  // namespace df

#include "bot/Flight.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"

namespace df {

Vec2 Flight::At(Vec2 u, int n) const {
    const float t = static_cast<float>(n) * step;
    // Gravity joins the velocity before the move, so step k adds k * gravity * step², and 1 + 2 +
    // ... + n gives n(n+1)/2. With step 0.02 and n = 10 that is 0.022 times gravity, where the
    // smooth formula t²/2 would give 0.02.
    const float fall = 0.5f * step * step * static_cast<float>(n) * static_cast<float>(n + 1);
    return from + u * t + gravity * fall;
}

void Flight::Span(Vec2 u, int first, int last, Vec2& lo, Vec2& hi) const {
    const Vec2 a = At(u, first), b = At(u, last);
    // Between two steps the centre keeps to the parabola through them, off their chord by at most
    // a quarter of its bend over the span; rounding adds a little to each point.
    const float span = static_cast<float>(last - first);
    const float bend = 0.5f * step * step * span * span / 4;
    const float t = static_cast<float>(last) * step;
    const float fall = 0.5f * step * step * static_cast<float>(last) * static_cast<float>(last + 1);
    const float size = std::abs(from.x) + std::abs(from.y) + (std::abs(u.x) + std::abs(u.y)) * t +
                       (std::abs(gravity.x) + std::abs(gravity.y)) * fall;
    const float roundX = std::abs(gravity.x) * bend + 1e-4f * (1 + size);
    const float roundY = std::abs(gravity.y) * bend + 1e-4f * (1 + size);
    lo = {std::min(a.x, b.x) - roundX, std::min(a.y, b.y) - roundY};
    hi = {std::max(a.x, b.x) + roundX, std::max(a.y, b.y) + roundY};
}

Vec2 Flight::LaunchTo(Vec2 to, int n) const {
    const float fall = 0.5f * step * step * static_cast<float>(n) * static_cast<float>(n + 1);
    // This is At solved for u, so the fall term has to stay the same in both. It divides by the
    // flight time: n must be at least 1.
    return (to - from - gravity * fall) / (static_cast<float>(n) * step);
}

namespace {

bool UnderCamera(const GameObject& object, const GameObject* camera) {
    // The object itself counts as well as its parents. A null camera matches nothing, so without a
    // main camera no object is left out.
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == camera) return true;
    return false;
}

Vec2 Abs(Vec2 v) { return {std::abs(v.x), std::abs(v.y)}; }

// A shape foreseen from watching it is kept this much farther from the food: the looks it was
// learnt from come a frame apart.
constexpr float kForesightMargin = 0.06f;

bool Ends(const std::string& path, std::string_view name) {
    return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           (path.size() == name.size() || path[path.size() - name.size() - 1] == '/');
}

// What the object shows: a bumper's picture may be a child's (it squashes apart from the collider).
template <class Seen>
bool Shows(const GameObject& object, Seen seen) {
    if (auto* look = object.GetComponent<SpriteRenderer>(); look && look->enabled && seen(look->sprite.path()))
        return true;
    for (const GameObject* child : object.children())
        if (auto* look = child->GetComponent<SpriteRenderer>(); look && look->enabled && seen(look->sprite.path()))
            return true;
    return false;
}

}  // namespace

void Obstacles::Collect(Engine& engine) {
    boxes_.clear();
    watchers_.clear();
    Camera* camera = engine.mainCamera();
    const GameObject* cameraObject = camera ? &camera->gameObject() : nullptr;
    for (const auto& object : engine.objects()) {
        if (object->destroyed() || !object->activeInHierarchy() || UnderCamera(*object, cameraObject)) continue;
        for (const auto& component : object->components()) {
            auto* collider = dynamic_cast<Collider2D*>(component.get());
            // A shape switched off now may be a gate standing open: it is watched too.
            if (!collider || collider->isTrigger) continue;
            if (Rigidbody2D* body = collider->attachedRigidbody(); body && body->bodyType == BodyType::Dynamic) continue;
            const Transform& t = object->transform;
            const Vec2 scale = Abs(t.lossyScale().xy());
            const float angle = t.rotation() * 3.14159265f / 180;
            Box box;
            box.cosA = std::cos(angle);
            box.sinA = std::sin(angle);
            if (auto* b = dynamic_cast<BoxCollider2D*>(collider)) {
                box.centre = t.TransformPoint(Vec3(b->offset)).xy();
                box.half = {b->size.x * scale.x / 2, b->size.y * scale.y / 2};
            } else if (auto* c = dynamic_cast<CircleCollider2D*>(collider)) {
                box.centre = t.TransformPoint(Vec3(c->offset)).xy();
                const float r = c->radius * std::max(scale.x, scale.y);
                box.half = {r, r};
            } else {
                continue;
            }
            if (Shows(*object, [](const std::string& p) { return Ends(p, "bumper.svg"); })) box.kind = Kind::Bumper;
            else if (Shows(*object, [](const std::string& p) { return Ends(p, "ledge.svg"); })) box.kind = Kind::Ledge;
            boxes_.push_back(box);
            watchers_.emplace_back(*object, *collider);
            watchers_.back().Observe(engine.time(), 0);
        }
    }
}

bool Zone::EnteredAndLeft(const Flight& flight, Vec2 u, int steps, float radius) const {
    bool entered = false;
    for (int n = 1; n <= steps; ++n) {
        const Vec2 d = Abs(flight.At(u, n) - centre);
        // The circle against the box: the distance from its centre to the box's nearest point.
        const float dx = std::max(d.x - half.x, 0.0f), dy = std::max(d.y - half.y, 0.0f);
        const bool inside = dx * dx + dy * dy < radius * radius;
        if (inside) entered = true;
        else if (entered) return true;
    }
    return false;
}

std::vector<Zone> TriggerZones(Engine& engine, std::string_view tag) {
    std::vector<Zone> zones;
    for (const auto& object : engine.objects()) {
        if (object->destroyed() || !object->activeInHierarchy() || object->tag != tag) continue;
        for (const auto& component : object->components()) {
            auto* box = dynamic_cast<BoxCollider2D*>(component.get());
            if (!box || !box->enabled || !box->isTrigger) continue;
            const Vec2 scale = Abs(object->transform.lossyScale().xy());
            zones.push_back({object->transform.TransformPoint(Vec3(box->offset)).xy(),
                             {box->size.x * scale.x / 2, box->size.y * scale.y / 2}});
        }
    }
    return zones;
}

void Obstacles::Observe(double now, float dt) {
    for (ShapeWatcher& watcher : watchers_) watcher.Observe(now, dt);
}

// The segment against the box grown by the radius, in the box's own frame (slab test).
bool Obstacles::SegmentHits(const Box& box, Vec2 a, Vec2 b, float radius) const {
    // Turns a point back by the box's angle about its centre, so that the box lies along the axes.
    auto local = [&](Vec2 p) {
        Vec2 d = p - box.centre;
        return Vec2{d.x * box.cosA + d.y * box.sinA, -d.x * box.sinA + d.y * box.cosA};
    };
    const Vec2 p = local(a), q = local(b), d = q - p;
    const float ext[2] = {box.half.x + radius, box.half.y + radius};
    const float start[2] = {p.x, p.y}, dir[2] = {d.x, d.y};
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 2; ++axis) {
        // The piece runs along this slab: dividing would blow up, and it is either outside for its
        // whole length or not limited by this axis.
        if (std::abs(dir[axis]) < 1e-9f) {
            if (std::abs(start[axis]) > ext[axis]) return false;
            continue;
        }
        // The parts of the segment where it enters and leaves the slab. With ext 1, start -3 and
        // dir 4 they are 0.5 and 1, so the second half lies inside.
        float near = (-ext[axis] - start[axis]) / dir[axis], far = (ext[axis] - start[axis]) / dir[axis];
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        // The stretches inside the two slabs do not overlap. Equal ends go on, so a mere touch is
        // a hit.
        if (t0 > t1) return false;
    }
    return true;
}

bool Obstacles::Blocks(const Flight& flight, Vec2 u, int steps, float radius, float launchIn, const Bank* bank,
                       int skip) const {
    // The arc's bounds first: x moves one way, y turns at most once.
    const Vec2 last = flight.At(u, steps);
    Vec2 lo{std::min(flight.from.x, last.x), std::min(flight.from.y, last.y)};
    Vec2 hi{std::max(flight.from.x, last.x), std::max(flight.from.y, last.y)};
    if (flight.gravity.y != 0) {
        const float turn = -u.y / (flight.gravity.y * flight.step);
        if (turn > 0 && turn < static_cast<float>(steps)) {
            const float y = flight.At(u, static_cast<int>(turn)).y;
            const float y2 = flight.At(u, static_cast<int>(turn) + 1).y;
            lo.y = std::min({lo.y, y, y2});
            hi.y = std::max({hi.y, y, y2});
        }
    }
    if (bank && hi.x > bank->turn) {  // what lies beyond the wall comes back mirrored
        lo.x = std::min(lo.x, 2 * bank->turn - hi.x);
        hi.x = bank->turn;
    }
    nearby_.clear();
    changing_.clear();
    Vec2 unused;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const Box& box = boxes_[i];
        if (static_cast<int>(i) == skip) continue;
        if (watchers_[i].changes()) {
            changing_.push_back(i);
            continue;
        }
        if (watchers_[i].In(0, &unused) != ShapeWatcher::Foreseen::Solid) continue;
        const float reach = std::abs(box.half.x * box.cosA) + std::abs(box.half.y * box.sinA) + radius;
        const float reachY = std::abs(box.half.x * box.sinA) + std::abs(box.half.y * box.cosA) + radius;
        if (box.centre.x + reach < lo.x || box.centre.x - reach > hi.x || box.centre.y + reachY < lo.y ||
            box.centre.y - reachY > hi.y)
            continue;
        nearby_.push_back({&box, radius, {}, {}});
    }
    if (nearby_.empty() && changing_.empty() && !bank) return false;
    // The wall itself is met at its face: only a flight that grazes past its edge touches it else.
    const Box* wall = bank && bank->box >= 0 ? &boxes_[static_cast<size_t>(bank->box)] : nullptr;
    // A step whose way lies clear of the bounds of all that a box's test reaches (the turned box
    // grown by the radius on each side, and a little more than rounding could add) cannot hit it.
    constexpr float kRounding = 1e-3f;
    auto reachOf = [](const Box& box, float grown) {
        const float w = box.half.x + grown, h = box.half.y + grown;
        return Vec2{w * std::abs(box.cosA) + h * std::abs(box.sinA) + kRounding,
                    w * std::abs(box.sinA) + h * std::abs(box.cosA) + kRounding};
    };
    for (Near& near : nearby_) {
        if (near.box == wall) near.radius = radius * 0.8f;
        const Vec2 reach = reachOf(*near.box, near.radius);
        near.lo = near.box->centre - reach;
        near.hi = near.box->centre + reach;
    }
    changingReach_.clear();
    for (size_t i : changing_) changingReach_.push_back(reachOf(boxes_[i], radius + kForesightMargin));
    // The food's way from a to b during step n, against what stands still and what moves.
    auto segmentBlocked = [&](Vec2 a, Vec2 b, int n) {
        const Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        for (const Near& near : nearby_)
            if (hi.x >= near.lo.x && lo.x <= near.hi.x && hi.y >= near.lo.y && lo.y <= near.hi.y &&
                SegmentHits(*near.box, a, b, near.radius))
                return true;
        for (size_t k = 0; k < changing_.size(); ++k) {
            const size_t i = changing_[k];
            Box then = boxes_[i];
            switch (watchers_[i].In(launchIn + static_cast<float>(n) * flight.step, &then.centre)) {
                case ShapeWatcher::Foreseen::Open: break;
                case ShapeWatcher::Foreseen::Unknown: return true;
                case ShapeWatcher::Foreseen::Solid: {
                    const Vec2 reach = changingReach_[k];
                    if ((everyStep || (hi.x >= then.centre.x - reach.x && lo.x <= then.centre.x + reach.x &&
                        hi.y >= then.centre.y - reach.y && lo.y <= then.centre.y + reach.y)) &&
                        SegmentHits(then, a, b, radius + kForesightMargin))
                        return true;
                    break;
                }
            }
        }
        return false;
    };
    // A span of steps whose bounds touch none of the still boxes' is passed over whole, unless
    // something moves or the wall may be met in it.
    constexpr int kSpan = 8;
    auto spanClear = [&](int first, int last, bool bounced) {
        if (everyStep || !changing_.empty()) return false;
        Vec2 lo, hi;
        flight.Span(u, first - 1, last, lo, hi);
        if (bank && !bounced && hi.x > bank->turn) return false;
        if (bounced) {
            const float mirroredLo = 2 * bank->turn - hi.x;
            hi.x = 2 * bank->turn - lo.x;
            lo.x = mirroredLo;
        }
        for (const Near& near : nearby_)
            if (hi.x >= near.lo.x && lo.x <= near.hi.x && hi.y >= near.lo.y && lo.y <= near.hi.y) return false;
        return true;
    };
    bool bounced = false;
    Vec2 previous = flight.from;
    for (int n = 1; n <= steps; ++n) {
        if ((n - 1) % kSpan == 0) {
            const int last = std::min(n + kSpan - 1, steps);
            if (spanClear(n, last, bounced)) {
                previous = bounced ? bank->Mirrored(flight.At(u, last)) : flight.At(u, last);
                n = last;
                continue;
            }
        }
        Vec2 next = flight.At(u, n);
        if (bank && !bounced && next.x > bank->turn) {
            const float t = (bank->turn - previous.x) / (next.x - previous.x);
            const Vec2 at{bank->turn, previous.y + (next.y - previous.y) * t};
            if (at.y < bank->low || at.y > bank->high || segmentBlocked(previous, at, n)) return true;
            bounced = true;
            previous = at;
        }
        if (bounced) next = bank->Mirrored(next);
        if (segmentBlocked(previous, next, n)) return true;
        previous = next;
    }
    return bank && !bounced;  // a bank shot that never reached its wall is no bank shot
}

std::vector<Bank> Obstacles::Banks(float radius) const {
    std::vector<Bank> banks;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const Box& box = boxes_[i];
        if (box.kind != Kind::Bumper || std::abs(box.sinA) > 1e-3f) continue;
        // A food meets the face squarely from its top down to its bottom, less a little at each
        // corner, where it would glance off.
        const float margin = radius * 0.5f;
        banks.push_back({box.centre.x - box.half.x - radius, box.centre.y - box.half.y + margin,
                         box.centre.y + box.half.y - margin, static_cast<int>(i)});
    }
    return banks;
}

std::vector<std::pair<Vec2, int>> Obstacles::Ledges() const {
    std::vector<std::pair<Vec2, int>> ledges;
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i].kind == Kind::Ledge) ledges.emplace_back(boxes_[i].centre, static_cast<int>(i));
    return ledges;
}

}  // namespace df

#include "platform/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Rigidbody2D.h"

namespace df {

DF_COMPONENT(BoxCollider2D);
DF_COMPONENT(CircleCollider2D);
DF_COMPONENT(PolygonCollider2D);

namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180;
constexpr float kFriction = 0.4f;
// Smaller pieces would make Box2D's mass and hull computations fail.
constexpr float kMinArea = 1e-5f;
constexpr float kMinEdge = b2_linearSlop;

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kRadians, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float SignedArea(const Vec2* v, size_t n) {
    float twice = 0;
    for (size_t i = 0; i < n; ++i) twice += Cross(v[i], v[(i + 1) % n]);
    return twice / 2;
}

bool Usable(const Vec2* v, size_t n) {
    if (std::abs(SignedArea(v, n)) < kMinArea) return false;
    for (size_t i = 0; i < n; ++i)
        if ((v[(i + 1) % n] - v[i]).Length() < kMinEdge) return false;
    return true;
}

// The convex pieces of a shape, built in the body's frame. Rebuilding is rare (a shape changed),
// so these may grow; they are reused.
struct Pieces {
    bool circle = false;
    b2CircleShape round;
    std::vector<b2PolygonShape> polygons;
    size_t count() const { return circle ? 1 : polygons.size(); }
    const b2Shape& at(size_t i) const {
        if (circle) return round;
        return polygons[i];
    }
};

void AddPolygon(Pieces& out, const Vec2* v, size_t n) {
    if (n < 3 || n > b2_maxPolygonVertices || !Usable(v, n)) return;
    b2Vec2 points[b2_maxPolygonVertices];
    for (size_t i = 0; i < n; ++i) points[i].Set(v[i].x, v[i].y);
    out.polygons.emplace_back().Set(points, static_cast<int32>(n));
}

bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(b - a, p - a) > 0 && Cross(c - b, p - b) > 0 && Cross(a - c, p - c) > 0;
}

// A simple polygon as convex pieces: itself when it is convex and small enough for Box2D,
// otherwise triangles cut off one ear at a time. False when some of it could not be used.
bool Decompose(std::vector<Vec2>& v, Pieces& out) {
    // Repeated points (a closed outline lists its first point again) add nothing.
    static std::vector<Vec2> kept;
    kept.clear();
    for (Vec2 p : v)
        if (kept.empty() || (p - kept.back()).Length() >= kMinEdge) kept.push_back(p);
    while (kept.size() > 1 && (kept.front() - kept.back()).Length() < kMinEdge) kept.pop_back();
    v.swap(kept);
    float area = SignedArea(v.data(), v.size());
    if (v.size() < 3 || std::abs(area) < kMinArea) return false;
    if (area < 0) std::reverse(v.begin(), v.end());

    size_t n = v.size();
    bool convex = true;
    for (size_t i = 0; i < n && convex; ++i)
        convex = Cross(v[(i + 1) % n] - v[i], v[(i + 2) % n] - v[(i + 1) % n]) >= -kMinArea;
    if (convex && n <= b2_maxPolygonVertices) {
        AddPolygon(out, v.data(), n);
        return !out.polygons.empty();
    }

    static std::vector<size_t> left;
    left.resize(n);
    for (size_t i = 0; i < n; ++i) left[i] = i;
    bool whole = true;
    while (left.size() > 3) {
        size_t m = left.size();
        bool cut = false;
        for (size_t i = 0; i < m && !cut; ++i) {
            Vec2 a = v[left[(i + m - 1) % m]], b = v[left[i]], c = v[left[(i + 1) % m]];
            float turn = Cross(b - a, c - b);
            if (std::abs(turn) <= kMinArea && Dot(b - a, c - b) > 0) {
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));  // a point along a straight edge
                cut = true;
                continue;
            }
            if (turn <= 0) continue;  // a reflex corner
            bool empty = true;
            for (size_t j = 0; j < m && empty; ++j) {
                size_t k = left[j];
                if (k != left[(i + m - 1) % m] && k != left[i] && k != left[(i + 1) % m])
                    empty = !InsideTriangle(v[k], a, b, c);
            }
            if (!empty) continue;
            Vec2 triangle[3] = {a, b, c};
            size_t before = out.polygons.size();
            AddPolygon(out, triangle, 3);
            if (out.polygons.size() == before && std::abs(Cross(b - a, c - a)) >= 2 * kMinArea) whole = false;
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) return false;  // the outline crosses itself
    }
    Vec2 last[3] = {v[left[0]], v[left[1]], v[left[2]]};
    AddPolygon(out, last, 3);
    return whole && !out.polygons.empty();
}

}  // namespace

Collider2D::~Collider2D() {
    // Quietly: the object is going, so reports about it would reach no one.
    if (!physics_) return;
    Detach();
    physics_->Remove(*this);
    physics_ = nullptr;
}

void Collider2D::OnEnable() {
    if (!physics_) {
        physics_ = &engine().physics();
        physics_->Add(*this);
    }
    active_ = true;
    if (wanted() && !attached()) Attach();
    physics_->DeliverReports();
}

void Collider2D::OnDisable() {
    active_ = false;
    if (!physics_) return;
    Detach();
    physics_->DeliverReports();
}

void Collider2D::OnDestroy() {
    active_ = false;
    if (!physics_) return;
    Physics* physics = physics_;
    Detach();
    physics->Remove(*this);
    physics_ = nullptr;
    physics->DeliverReports();
}

void Collider2D::SetEnabled(bool on) {
    enabled = on;
    if (!physics_) return;
    if (wanted() && !attached()) Attach();
    else if (!wanted() && attached()) Detach();
    physics_->DeliverReports();
}

Rigidbody2D* Collider2D::NearestRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* body = o->GetComponent<Rigidbody2D>(); body && body->body_) return body;
    return nullptr;
}

void Collider2D::Attach() {
    owner_ = NearestRigidbody();
    if (owner_) {
        body_ = owner_->body_;
    } else {
        const Transform& t = transform();
        syncedPosition_ = t.position().xy();
        syncedRotation_ = t.rotation();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(syncedPosition_.x, syncedPosition_.y);
        def.angle = syncedRotation_ * kRadians;
        body_ = physics_->world().CreateBody(&def);
    }
    Rebuild(Current(owner_));
    body_->SetAwake(true);
    physics_->WakeBodiesTouching(*body_);
}

void Collider2D::Detach() {
    if (!body_) return;
    // Box2D ends the fixtures' contacts here; the reports wait until it returns.
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
    fixtures_.clear();
    if (owner_) owner_->ApplyMass();
    else physics_->world().DestroyBody(body_);
    body_ = nullptr;
    owner_ = nullptr;
}

void Collider2D::Reattach() {
    Rigidbody2D* nearest = NearestRigidbody();
    if (attached() && nearest == owner_) return;
    Detach();
    if (wanted() && !gameObject().destroyed()) Attach();
}

void Collider2D::SyncBeforeStep() {
    if (wanted() != attached()) {
        if (attached()) Detach();
        else Attach();
        return;
    }
    if (!attached()) return;
    if (!owner_) {
        SyncPose();
    } else if (!InSubtree(owner_->gameObject())) {
        Reattach();  // its object moved out from under the body
        return;
    }
    Build now = Current(owner_);
    if (ShapeChanged(now)) Rebuild(now);
}

void Collider2D::SyncPose() {
    if (!attached() || owner_) return;
    const Transform& t = transform();
    Vec2 position = t.position().xy();
    float rotation = t.rotation();
    if (position == syncedPosition_ && rotation == syncedRotation_) return;
    body_->SetTransform(b2Vec2(position.x, position.y), rotation * kRadians);
    syncedPosition_ = position;
    syncedRotation_ = rotation;
    physics_->WakeBodiesTouching(*body_);
}

bool Collider2D::InSubtree(const GameObject& root) const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (o == &root) return true;
    return false;
}

Collider2D::Build Collider2D::Current(const Rigidbody2D* owner) const {
    Build b;
    // Placement relative to the body's object, from the local values along the way, so that it
    // stays exactly the same while only the body moves.
    const GameObject* top = owner ? &owner->gameObject() : &gameObject();
    for (const GameObject* o = &gameObject(); o != top; o = o->parent()) b.rotation += o->transform.localRotation;
    float rotation = b.rotation;
    for (const GameObject* o = &gameObject(); o != top; o = o->parent()) {
        rotation -= o->transform.localRotation;
        Vec3 s = o->parent()->transform.lossyScale();
        Vec3 p = o->transform.localPosition;
        b.origin = b.origin + Rotate({p.x * s.x, p.y * s.y}, rotation);
    }
    Vec3 scale = transform().lossyScale();
    b.scale = {std::abs(scale.x), std::abs(scale.y)};
    b.offset = offset;
    b.trigger = isTrigger;
    switch (shape_) {
        case Shape::Box: b.size = static_cast<const BoxCollider2D*>(this)->size; break;
        case Shape::Circle: b.size = {static_cast<const CircleCollider2D*>(this)->radius, 0}; break;
        case Shape::Polygon: break;
    }
    return b;
}

bool Collider2D::ShapeChanged(const Build& now) const {
    if (!(now == built_)) return true;
    return shape_ == Shape::Polygon && static_cast<const PolygonCollider2D*>(this)->points != builtPoints_;
}

void Collider2D::Rebuild(const Build& now) {
    static Pieces pieces;
    static std::vector<Vec2> outline;
    pieces.circle = false;
    pieces.polygons.clear();
    auto place = [&now](Vec2 local) {
        return now.origin + Rotate({local.x * now.scale.x, local.y * now.scale.y}, now.rotation);
    };
    switch (shape_) {
        case Shape::Box: {
            float hx = std::max(std::abs(now.size.x) * now.scale.x / 2, kMinEdge);
            float hy = std::max(std::abs(now.size.y) * now.scale.y / 2, kMinEdge);
            Vec2 centre = place(now.offset);
            pieces.polygons.emplace_back().SetAsBox(hx, hy, b2Vec2(centre.x, centre.y), now.rotation * kRadians);
            break;
        }
        case Shape::Circle: {
            Vec2 centre = place(now.offset);
            pieces.circle = true;
            pieces.round.m_p.Set(centre.x, centre.y);
            pieces.round.m_radius = std::abs(now.size.x) * std::max(now.scale.x, now.scale.y);
            break;
        }
        case Shape::Polygon: {
            const auto& points = static_cast<const PolygonCollider2D*>(this)->points;
            outline.clear();
            for (Vec2 p : points) outline.push_back(place(now.offset + p));
            // No points yet: code sets them after adding the collider.
            if (!points.empty() && !Decompose(outline, pieces))
                std::fprintf(stderr,
                             "PolygonCollider2D on \"%s\": %zu points %s; %s\n", gameObject().name.c_str(),
                             points.size(),
                             pieces.polygons.empty() ? "enclose no area (3 or more points not in one line are needed)"
                                                     : "make an outline that crosses itself",
                             pieces.polygons.empty() ? "it touches nothing" : "parts of it touch nothing");
            builtPoints_ = points;
            break;
        }
    }

    bool inPlace = !fixtures_.empty() && fixtures_.size() == pieces.count() && now.trigger == built_.trigger;
    if (inPlace) {
        // Same fixtures, new geometry: their contacts go on (no spurious exit and enter).
        for (size_t i = 0; i < fixtures_.size(); ++i) {
            if (pieces.circle) *static_cast<b2CircleShape*>(fixtures_[i]->GetShape()) = pieces.round;
            else *static_cast<b2PolygonShape*>(fixtures_[i]->GetShape()) = pieces.polygons[i];
        }
        body_->SetTransform(body_->GetPosition(), body_->GetAngle());  // refreshes the bounding boxes
    } else {
        for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
        fixtures_.clear();
        for (size_t i = 0; i < pieces.count(); ++i) {
            b2FixtureDef def;
            def.shape = &pieces.at(i);
            def.density = 1;  // spreads the body's mass; Rigidbody2D scales it to its `mass`
            def.friction = kFriction;
            def.isSensor = now.trigger;
            def.userData.pointer = reinterpret_cast<uintptr_t>(this);
            fixtures_.push_back(body_->CreateFixture(&def));
        }
    }
    built_ = now;
    if (owner_) owner_->ApplyMass();
}

}  // namespace df

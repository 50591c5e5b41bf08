#include "bot/ShapeWatcher.h"

#include <cmath>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Rigidbody2D.h"

namespace df {

namespace {
constexpr float kMoved = 1e-4f;    // units between two looks that count as moving
constexpr float kEdge = 0.05f;     // seconds either side of a foreseen switch counted as solid
}  // namespace

ShapeWatcher::ShapeWatcher(GameObject& object, Collider2D& collider)
    : object_(object.Handle()), collider_(&collider), offset_(collider.offset) {}

void ShapeWatcher::Observe(double now, float dt) {
    if (!object_) return;
    // A shape that flies (a thrown food) is no obstacle to watch.
    if (Rigidbody2D* body = collider_->attachedRigidbody(); body && body->bodyType == BodyType::Dynamic) flies_ = true;
    if (flies_) return;
    const bool solid = object_->activeInHierarchy() && collider_->enabled;
    const Vec2 centre = object_->transform.TransformPoint(Vec3(offset_)).xy();
    if (seen_ && solid != solid_) {
        if (switchedAt_ >= 0) (solid ? offFor_ : onFor_) = static_cast<float>(now - switchedAt_);
        switchedAt_ = now;
        switched_ = true;
    }
    // Only a solid shape's motion counts: an open gate may shake where nothing can be hit.
    if (solid && motion_) {
        motion_->Observe(dt);
    } else if (solid && seen_ && solid_ && (centre - centre_).Length() > kMoved) {
        motion_.emplace(*object_);
        motion_->Observe(dt);  // a first look: it learns the motion from the next one
    }
    if (solid) centre_ = centre;
    solid_ = solid;
    seen_ = true;
    now_ = now;
}

ShapeWatcher::Foreseen ShapeWatcher::In(float seconds, Vec2* where) const {
    *where = centre_;
    if (!object_ || flies_) return Foreseen::Open;
    if (switched_) {
        if (onFor_ <= 0 || offFor_ <= 0) return Foreseen::Solid;  // its rhythm is not known yet
        // Where in its cycle it will be, from the last switch seen.
        const double cycle = static_cast<double>(onFor_) + offFor_;
        const double since = now_ - switchedAt_ + seconds + (solid_ ? 0 : onFor_);  // from the start of a solid spell
        const double t = std::fmod(since, cycle);
        return t < onFor_ + kEdge || t > cycle - kEdge ? Foreseen::Solid : Foreseen::Open;
    }
    if (!solid_) return Foreseen::Open;
    if (motion_) {
        bool sure = true;
        *where = motion_->Predict(seconds, &sure) + offset_;
        if (!sure) return Foreseen::Unknown;
    }
    return Foreseen::Solid;
}

}  // namespace df

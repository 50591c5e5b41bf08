/*
 * Learns a dragon's habits from one look per frame and projects them forward. Observe times the
 * spells of sleep, measures the motion of body and head, and records the patrol's line, extent and
 * turning points. Predict carries the latest position along that line, reflecting it at known
 * turns, and uses AwakeIn for the sleep rhythm. Both rest on the state Observe left, so a skipped
 * frame makes the forecast stale.
 */
#include "bot/DragonWatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"

namespace df {

namespace {

constexpr float kStill = 1e-4f;      // units a frame that count as standing
constexpr float kOnLine = 0.35f;     // how far off the line of motion a turn may lie
constexpr float kSpellMargin = 0.2f; // seconds kept clear of a change of spell, seen a frame late

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
// With a unit vector as a, the size of this is how far b lies off the line along a.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// A mouth without a parent stands for the dragon itself. If the rig, head or eyes are not found,
// their handles stay empty and dozing() is false throughout.
DragonWatcher::DragonWatcher(GameObject& mouth) : mouth_(mouth.Handle()) {
    GameObject* dragon = mouth.parent() ? mouth.parent() : &mouth;
    dragon_ = dragon->Handle();
    GameObject* rig = dragon->FindChild("Rig");
    GameObject* head = rig ? rig->FindChild("Head") : nullptr;
    if (GameObject* eye = head ? head->FindChild("EyeSleepy") : nullptr) drowsyEye_ = eye->Handle();
    if (GameObject* eye = head ? head->FindChild("EyeShut") : nullptr) shutEye_ = eye->Handle();
}

bool DragonWatcher::dozing() const {
    auto shows = [](const Ref<GameObject>& eye) { return eye && eye->activeInHierarchy(); };
    return shows(drowsyEye_) || shows(shutEye_);
}

void DragonWatcher::WatchSleep(float dt) {
    clock_ += dt;
    const bool now = dozing();
    if (now && !wasDozing_) {
        // Zero means no start was seen, so no length is taken. Waking at 4 s and dozing at 10 s
        // gives awakeFor_ = 6; each later spell replaces the length.
        if (awakeSince_ > 0) awakeFor_ = clock_ - awakeSince_;
        dozingSince_ = clock_;
    } else if (!now && wasDozing_) {
        if (dozingSince_ > 0) dozingFor_ = clock_ - dozingSince_;
        awakeSince_ = clock_;
    }
    wasDozing_ = now;
}

// Weighs only the next change of spell. Asleep since 10 s with a learnt sleep of 3 s, it promises
// waking after 13.2 s; awake since 4 s with a learnt 6 s, it promises wakefulness until 9.8 s.
bool DragonWatcher::AwakeIn(float seconds) const {
    const float then = clock_ + seconds;
    if (wasDozing_) return dozingFor_ > 0 && then > dozingSince_ + dozingFor_ + kSpellMargin;
    // Awake: it stays so until its spell of the length seen runs out.
    return awakeFor_ <= 0 || then < awakeSince_ + awakeFor_ - kSpellMargin;
}

bool DragonWatcher::alive() const { return mouth_ && dragon_; }

bool DragonWatcher::open() const {
    if (!alive() || !mouth_->activeInHierarchy()) return false;
    auto* trigger = mouth_->GetComponent<Collider2D>();
    return trigger && trigger->enabled && trigger->isTrigger;
}

Vec2 DragonWatcher::mouth() const { return alive() ? mouth_->transform.position().xy() : Vec2{}; }

void DragonWatcher::Observe(float dt) {
    if (!alive() || dt <= 0) return;
    WatchSleep(dt);
    const Vec2 now = dragon_->transform.position().xy();
    const Vec2 offset = mouth_->transform.position().xy() - now;
    // The first look only sets the baselines, since speeds need two positions.
    if (!seen_) {
        seen_ = true;
        awakeSince_ = clock_;  // watched from the moment play began
        last_ = now;
        offset_ = offset;
        headLow_ = headHigh_ = offset.y;
        return;
    }
    const Vec2 moved = now - last_;
    const float length = moved.Length();
    velocity_ = moved / dt;
    // A turn mirrors the mouth to the other side: that is no rise of the head.
    if (std::abs(offset.x - offset_.x) < 0.2f) headSpeed_ = (offset.y - offset_.y) / dt;
    offset_ = offset;
    headLow_ = std::min(headLow_, offset.y);
    headHigh_ = std::max(headHigh_, offset.y);
    if (length > kStill) {
        const Vec2 direction = moved / length;
        // A dot product below -0.5 is a change of direction of more than 120 degrees. heading_
        // outlasts a pause, so a dragon that rests at its end before going back still yields a
        // turn.
        if ((heading_.x != 0 || heading_.y != 0) && Dot(direction, heading_) < -0.5f) LearnTurn(last_);
        heading_ = direction;
        speed_ = std::max(speed_, length / dt);
        if (axis_.x == 0 && axis_.y == 0) {
            axis_ = direction;
            reachLow_ = reachHigh_ = Dot(last_, axis_);
        }
    }
    if (axis_.x != 0 || axis_.y != 0) {
        const float along = Dot(now, axis_);
        reachLow_ = std::min(reachLow_, along);
        reachHigh_ = std::max(reachHigh_, along);
    }
    last_ = now;
}

void DragonWatcher::LearnTurn(Vec2 at) {
    for (Vec2& known : turns_)
        if ((known - at).Length() < 0.5f) {
            known = at;
            return;
        }
    turns_.push_back(at);
    if (turns_.size() > 2) turns_.erase(turns_.begin());
}

Vec2 DragonWatcher::Predict(float seconds, bool* sure) const {
    if (sure) *sure = AwakeIn(seconds);
    if (!alive()) return {};
    Vec2 offset = offset_;
    if (seconds > 0 && std::abs(headSpeed_) > 0.05f) {
        const float height = offset.y + headSpeed_ * seconds;
        const bool watched = height >= headLow_ - 0.05f && height <= headHigh_ + 0.05f;
        if (!watched && sure) *sure = false;
        // A head that has been seen higher (or lower) goes no further than that.
        offset.y = std::clamp(height, std::min(headLow_, offset.y), std::max(headHigh_, offset.y));
        // While the head has been seen to move less than 0.3 in all, those heights are no real
        // limits, so the unclamped height is used.
        if (headHigh_ - headLow_ < 0.3f) offset.y = height;
    }
    const float moving = velocity_.Length();
    if (moving * (1.0f / 60) <= kStill || seconds <= 0) return last_ + offset;
    Vec2 position = last_;
    Vec2 direction = velocity_ / moving;
    // The highest speed seen is used, so a dragon caught slowing down is not foreseen too short.
    float left = std::max(moving, speed_) * seconds;
    for (int bounce = 0; bounce < 4 && left > 0; ++bounce) {
        // The nearest seen turn ahead on the line of motion.
        float ahead = -1;
        for (Vec2 turn : turns_) {
            Vec2 to = turn - position;
            float along = Dot(to, direction);
            // The lower bound skips the turn the position has just reached, which would otherwise
            // be found again at distance zero.
            if (along > 1e-4f && std::abs(Cross(direction, to)) < kOnLine && (ahead < 0 || along < ahead)) ahead = along;
        }
        if (ahead < 0 || ahead >= left) {
            position = position + direction * left;
            break;
        }
        // At x = 2 moving right at 2 units a second, with a turn at x = 3, one second goes 1 unit
        // to the turn and 1 back, ending at x = 2 with the mouth mirrored.
        position = position + direction * ahead;
        left -= ahead;
        direction = direction * -1;
        offset.x = -offset.x;  // the dragon turns round: its sprite and mouth mirror
    }
    if (sure && (axis_.x != 0 || axis_.y != 0)) {
        const float along = Dot(position, axis_);
        if (along > reachHigh_ + 0.05f || along < reachLow_ - 0.05f) *sure = false;
    }
    return position + offset;
}

}  // namespace df

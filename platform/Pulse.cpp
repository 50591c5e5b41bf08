/*
 * Scales an object along a curve in time. A pop stores the resting scale, Update advances a clock
 * and redraws from that stored scale, and both the end of the pulse and a disable write it back. A
 * negative elapsed time means idle. Drawing from the rest, not from the current scale, keeps
 * frames from compounding.
 */
#include "platform/Pulse.h"

#include <cmath>
#include <numbers>

#include "platform/FieldLimits.h"
#include "platform/Registry.h"

namespace df {

DF_COMPONENT(Pulse);

void Pulse::CheckFields(const FieldLimits& limits) const {
    limits.Within("duration", duration, 0.02f, 5);
    limits.Within("peak", Vec2{peak.x, peak.y}, 0.1f, 5);
}

void Pulse::Pop() { PopAs(peak, duration); }

void Pulse::PopAs(Vec3 towards, float seconds) {
    if (!running()) rest_ = transform().localScale;  // a pop over a pop keeps the first rest
    shape_ = towards;
    length_ = seconds > 0 ? seconds : duration;
    elapsed_ = 0;
    Show(0);
}

void Pulse::Update() {
    if (!running()) return;
    elapsed_ += engine().deltaTime();
    if (elapsed_ >= length_) {
        elapsed_ = -1;
        transform().localScale = rest_;
        return;
    }
    Show(elapsed_ / length_);
}

void Pulse::OnDisable() {
    if (!running()) return;
    elapsed_ = -1;
    transform().localScale = rest_;
}

// Out to the peak in the first third, then easing back to rest.
void Pulse::Show(float t) {
    // Both pieces give 1 at t = 1/3, and the second reaches 0 at t = 1. A rest of 2 with a peak of
    // 1.3 tops out at 2.6.
    const float k = t < 1.0f / 3 ? std::sin(t * 1.5f * std::numbers::pi_v<float>)
                                 : std::cos((t - 1.0f / 3) * 0.75f * std::numbers::pi_v<float>) *
                                       (1 - (t - 1.0f / 3) * 1.2f);
    auto part = [k](float rest, float peakPart) { return rest * (1 + (peakPart - 1) * k); };
    transform().localScale = {part(rest_.x, shape_.x), part(rest_.y, shape_.y), part(rest_.z, shape_.z)};
}

}  // namespace df

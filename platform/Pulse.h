#pragma once
// A short squash or pop of its object's scale: up to `peak` times its scale and back, over
// `duration` seconds, in game time. Pop starts it again from the start.
#include "platform/Behaviour.h"

namespace df {

class Pulse final : public Behaviour {
public:
    Vec3 peak{1.3f, 1.3f, 1};
    float duration = 0.3f;

    void Update() override;
    void OnDisable() override;
    void CheckFields(const FieldLimits& limits) const override;

    void Pop();
    void PopAs(Vec3 towards, float seconds);  // a pulse of another shape (a flinch beside a squash)
    bool running() const { return elapsed_ >= 0; }

    DF_FIELDS(peak, duration)
    DF_OPERATIONS(Pop)

private:
    void Show(float t);
    Vec3 rest_{1, 1, 1};
    Vec3 shape_{1, 1, 1};
    float length_ = 0.3f;
    float elapsed_ = -1;
};

}  // namespace df

#pragma once
// A gate that opens and shuts on a steady rhythm: shut it is a solid obstacle, open it lets the
// food through. Each cycle it stands open for `open` seconds, then shut for `shut`; `phase` is how
// far into its cycle it starts. It keeps to the physics step, counted from its first one, so a
// seed plays the same rhythm every time. The last moments before it shuts it glows and shakes,
// so a player can read when to throw.
#include <cstdint>

#include "platform/Assets.h"
#include "platform/Behaviour.h"

namespace df {

class Gate_Script : public Behaviour {
public:
    static constexpr float kWarning = 0.6f;  // seconds of glow and shake before it shuts (at most half its open time)

    float open = 1.5f, shut = 1.5f, phase = 0;  // seconds
    Sprite shutLook, openLook, warnLook;        // the sprites of its three states
    int32_t steps = 0;                          // physics steps since it started

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // Whether it stands open `seconds` after it started, and whether it warns then.
    bool OpenAt(double seconds) const;
    bool WarnsAt(double seconds) const;

    DF_FIELDS(open, shut, phase, shutLook, openLook, warnLook, steps)

private:
    double IntoCycle(double seconds) const;
    void Keep();  // the collider as the rhythm has it at this step
    Vec3 home_;  // where it stands shut
};

}  // namespace df

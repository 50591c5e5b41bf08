#pragma once
// The ring round a resting food in its last seconds to throw: it empties with the time left and
// ticks once at each of the last whole seconds, so a drop at 0 never comes unannounced. One per
// level; the food's throw controller tells it the time left.
#include <vector>

#include "platform/Assets.h"
#include "platform/Behaviour.h"
#include "platform/SpriteRenderer.h"

namespace df {

class TimerRing : public Behaviour {
public:
    static constexpr float kShownFrom = 5;  // seconds left when the ring appears, whole
    static constexpr int kTicksFrom = 3;    // the last whole seconds that tick: 3, 2, 1

    std::vector<Sprite> quadros;  // the ring from a sliver (first) to whole (last)
    AudioClip tique;
    Ref<SpriteRenderer> anel;     // the own renderer

    void Awake() override;
    // The time left went from `antes` to `agora` on a food resting at `onde`.
    void Conta(float antes, float agora, Vec3 onde);
    void Esconde();

    // The frame that shows `restante` seconds left, or -1 for none (outside the last seconds).
    int Quadro(float restante) const;

    DF_FIELDS(quadros, tique, anel)
};

}  // namespace df

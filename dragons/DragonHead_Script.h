#pragma once
// A dragon's head as food meets it. Whatever food touches the head passes behind it (drawn
// under the dragon while it overlaps the head) and, unless the mouth caught it meanwhile, the
// dragon flinches: the head jerks, a few stars spin off it and a soft bonk sounds. It changes no
// rule and stays out of the physics (a collider more would reorder the world's contacts, and so
// the flights): the head is a box about its object, against the foods as they are drawn.
#include <array>
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/ParticleEmitter.h"
#include "platform/Pulse.h"
#include "platform/SpriteRenderer.h"

namespace df {

class DragonHead_Script : public Behaviour {
public:
    static constexpr float kAnswerAfter = 0.06f;  // a food that reaches the mouth by then was caught

    Ref<Pulse> cabeca;                 // the head's pulse (a catch squashes it through the same)
    Ref<ParticleEmitter> estrelas;     // the stars that spin off a flinch
    Vec3 susto{0.88f, 1.14f, 1};       // the flinch's shape
    float tempoSusto = 0.25f;
    int32_t ordemAtras = 0;            // a passing food's sorting order, under the dragon's

    Vec2 tamanho{1, 1};                // the head's box, in scene units at scale 1

    void OnDisable() override;
    void Update() override;

    DF_FIELDS(cabeca, estrelas, susto, tempoSusto, ordemAtras, tamanho)

private:
    struct Passing {
        Ref<SpriteRenderer> sprite;
        int32_t order = 0;
    };
    std::array<Passing, 4> passing_;   // foods behind the head now, with their own orders
    double answerAt_ = -1;             // when the flinch is due; negative: none
    bool Touches(const SpriteRenderer& food) const;
    void Enter(SpriteRenderer& food);
    void Restore(const SpriteRenderer* food);
};

}  // namespace df

#pragma once
// A dragon as food meets it. Whatever food touches one of its parts (the head, the body)
// passes behind the dragon (drawn under it while it overlaps a part) and, unless the mouth
// caught it meanwhile, the dragon flinches: the head jerks, a few stars spin off it and a soft
// bonk sounds. It changes no rule and stays out of the physics (a collider more would reorder
// the world's contacts, and so the flights): a part is a box about an object, against the
// foods as they are drawn.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/ParticleEmitter.h"
#include "platform/Pulse.h"
#include "platform/SpriteRenderer.h"

namespace df {

struct ParteDragao {
    Ref<GameObject> lugar;   // the box's centre
    Vec2 tamanho{1, 1};      // in scene units at scale 1
    DF_RECORD(lugar, tamanho)
};

class DragonTouch : public Behaviour {
public:
    static constexpr float kAnswerAfter = 0.06f;  // a food that reaches the mouth by then was caught

    Ref<Pulse> cabeca;                 // the head's pulse (a catch squashes it through the same)
    Ref<ParticleEmitter> estrelas;     // the stars that spin off a flinch
    Vec3 susto{0.88f, 1.14f, 1};       // the flinch's shape
    float tempoSusto = 0.25f;
    int32_t ordemAtras = 0;            // a passing food's sorting order, under the dragon's

    std::vector<ParteDragao> partes;

    void OnDisable() override;
    void Update() override;

    DF_FIELDS(cabeca, estrelas, susto, tempoSusto, ordemAtras, partes)

private:
    struct Passing {
        Ref<SpriteRenderer> sprite;
        int32_t order = 0;
    };
    std::array<Passing, 4> passing_;   // foods behind the head now, with their own orders
    double answerAt_ = -1;             // when the flinch is due; negative: none
    bool Touches(const SpriteRenderer& food) const;
    int32_t OwnOrder(const SpriteRenderer& food) const;
    void Enter(SpriteRenderer& food);
    void Restore(const SpriteRenderer* food);
};

}  // namespace df

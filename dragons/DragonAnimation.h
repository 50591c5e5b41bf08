#pragma once
// A dragon of slot 1..9: patrols between two points, switches at random among its eight
// animation states (standing, walking, flying; mouth open or closed), and does nothing until
// play runs. Each slot's class registers the first dragon created in its class-wide `instance`;
// the countdown, the slot's relay and the slot's mouth reach the dragon through it.
// Two kinds a level may ask for: one that always flies (its states are the flying ones, mouth
// open or shut at random, so its patrol may rise and fall), and one that sleeps on a rhythm:
// awake for `tempoAcordado` seconds, then a yawn, then asleep with its mouth shut, snoring, for
// `tempoDormindo` seconds, deaf to every state request until it wakes.
#include <cstdint>

#include "flow/DragonSlots.h"
#include "platform/Animator.h"
#include "platform/Behaviour.h"

namespace df {

template <int Slot>
class DragonAnimation : public Behaviour {
    static_assert(Slot >= 1 && Slot <= kDragonSlots, "dragon slots are 1..9");

public:
    static inline Ref<DragonAnimation> instance;

    float speed = 1;            // scene units per second along the patrol line
    Ref<GameObject> pointA;     // the two ends of the patrol line
    Ref<GameObject> pointB;
    float tempoTrocar = 10;     // seconds each timed state change waits; StartAnimation draws it
    int32_t _animValor = 0;     // motion group of the state: 1 standing, 2 flying, 3 walking
    bool _animPodeMover = false;  // whether the state moves the dragon along the line
    bool voa = false;           // keeps to the flying states
    float tempoAcordado = 0;    // seconds awake between sleeps; 0: never sleeps
    float tempoDormindo = 0;    // seconds of each sleep, after the yawn
    Ref<GameObject> zzz;        // the letters over a sleeping dragon, kept unmirrored
    bool dormindo = false;      // yawning or asleep

    static constexpr float kBocejo = 1.6f;  // the yawn's length: the cue before it dozes off

    void Awake() override;
    void Start() override;
    void Update() override;

    void CreateInstance();
    void StartAnimation();
    void AnimationsDragonNumero(int32_t number);
    Routine TempoTrocarAnimationDragon();
    void Movement();
    Routine Sono();
    void Ronca();  // a snore: called by the sleeping clip's events

    DF_FIELDS(speed, pointA, pointB, tempoTrocar, _animValor, _animPodeMover, voa, tempoAcordado, tempoDormindo,
              zzz, dormindo)
    DF_OPERATIONS(Ronca)
    DF_STATICS(instance)

private:
    void PlayStill(const char* state);
    Vec3 _currentTarget;
    Ref<Animator> _anim;
};

using DragonAnimation1_Script = DragonAnimation<1>;
using DragonAnimation2_Script = DragonAnimation<2>;
using DragonAnimation3_Script = DragonAnimation<3>;
using DragonAnimation4_Script = DragonAnimation<4>;
using DragonAnimation5_Script = DragonAnimation<5>;
using DragonAnimation6_Script = DragonAnimation<6>;
using DragonAnimation7_Script = DragonAnimation<7>;
using DragonAnimation8_Script = DragonAnimation<8>;
using DragonAnimation9_Script = DragonAnimation<9>;

extern template class DragonAnimation<1>;
extern template class DragonAnimation<2>;
extern template class DragonAnimation<3>;
extern template class DragonAnimation<4>;
extern template class DragonAnimation<5>;
extern template class DragonAnimation<6>;
extern template class DragonAnimation<7>;
extern template class DragonAnimation<8>;
extern template class DragonAnimation<9>;

}  // namespace df

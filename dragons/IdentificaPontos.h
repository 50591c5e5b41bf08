#pragma once
// The mouth of a dragon of slot 1..9: a trigger area that scores a food entering it. It tells
// the throw controller through the class-wide catch flags, pays challenge foods in coins with a
// points popup, shows the catch effect, plays the eating sound, makes food in flight vanish and
// asks the slot's dragon for its mouth-closing state; the head squashes as it gulps.
#include "flow/DragonSlots.h"
#include "platform/Behaviour.h"
#include "platform/Pulse.h"

namespace df {

template <int Slot>
class IdentificaPontos : public Behaviour {
    static_assert(Slot >= 1 && Slot <= kDragonSlots, "dragon slots are 1..9");

public:
    Template pontos3;    // the "+3" popup, for the level's simple challenge food
    Template pontos5;    // the "+5" popup, for the level's special challenge food
    Template efeitoFx;   // the catch effect, shown above the mouth
    Ref<Pulse> cabeca;   // the head, squashed by a catch

    void OnTriggerEnter2D(GameObject& other) override;

    void CriaEfeitoFxPonto();
    void FindAnimationDragon();

    DF_FIELDS(pontos3, pontos5, efeitoFx, cabeca)
};

using IdentificaPontos1_Script = IdentificaPontos<1>;
using IdentificaPontos2_Script = IdentificaPontos<2>;
using IdentificaPontos3_Script = IdentificaPontos<3>;
using IdentificaPontos4_Script = IdentificaPontos<4>;
using IdentificaPontos5_Script = IdentificaPontos<5>;
using IdentificaPontos6_Script = IdentificaPontos<6>;
using IdentificaPontos7_Script = IdentificaPontos<7>;
using IdentificaPontos8_Script = IdentificaPontos<8>;
using IdentificaPontos9_Script = IdentificaPontos<9>;

extern template class IdentificaPontos<1>;
extern template class IdentificaPontos<2>;
extern template class IdentificaPontos<3>;
extern template class IdentificaPontos<4>;
extern template class IdentificaPontos<5>;
extern template class IdentificaPontos<6>;
extern template class IdentificaPontos<7>;
extern template class IdentificaPontos<8>;
extern template class IdentificaPontos<9>;

}  // namespace df

#pragma once
// The animation-event relay of a dragon of slot 1..9, on the object that carries the dragon's
// animation player: the dragon's clips call its one operation by name (`ChamarAnimNumero` in
// slot 1, `ChamarAnimNumero2` … `ChamarAnimNumero9` in the others) to make the slot's dragon
// pick "Idle_Aberto", "Voar_Up" or "Walk_Aberto" at random. It is the only way out of flying.
#include "flow/DragonSlots.h"
#include "platform/Behaviour.h"

namespace df {

// What every slot's relay does; only the operation's name differs between slots.
template <int Slot>
class DragonRelay : public Behaviour {
    static_assert(Slot >= 1 && Slot <= kDragonSlots, "dragon slots are 1..9");

protected:
    void PickOpenState();
};

template <int Slot>
class DragonNumberAnim;

#define DF_DRAGON_NUMBER_ANIM(Slot, Operation)                   \
    template <>                                                  \
    class DragonNumberAnim<Slot> : public DragonRelay<Slot> {    \
    public:                                                      \
        void Operation() { PickOpenState(); }                    \
        DF_OPERATIONS(Operation)                                 \
    };

DF_DRAGON_NUMBER_ANIM(1, ChamarAnimNumero)
DF_DRAGON_NUMBER_ANIM(2, ChamarAnimNumero2)
DF_DRAGON_NUMBER_ANIM(3, ChamarAnimNumero3)
DF_DRAGON_NUMBER_ANIM(4, ChamarAnimNumero4)
DF_DRAGON_NUMBER_ANIM(5, ChamarAnimNumero5)
DF_DRAGON_NUMBER_ANIM(6, ChamarAnimNumero6)
DF_DRAGON_NUMBER_ANIM(7, ChamarAnimNumero7)
DF_DRAGON_NUMBER_ANIM(8, ChamarAnimNumero8)
DF_DRAGON_NUMBER_ANIM(9, ChamarAnimNumero9)

#undef DF_DRAGON_NUMBER_ANIM

using DragonNumberAnim1_Script = DragonNumberAnim<1>;
using DragonNumberAnim2_Script = DragonNumberAnim<2>;
using DragonNumberAnim3_Script = DragonNumberAnim<3>;
using DragonNumberAnim4_Script = DragonNumberAnim<4>;
using DragonNumberAnim5_Script = DragonNumberAnim<5>;
using DragonNumberAnim6_Script = DragonNumberAnim<6>;
using DragonNumberAnim7_Script = DragonNumberAnim<7>;
using DragonNumberAnim8_Script = DragonNumberAnim<8>;
using DragonNumberAnim9_Script = DragonNumberAnim<9>;

extern template class DragonRelay<1>;
extern template class DragonRelay<2>;
extern template class DragonRelay<3>;
extern template class DragonRelay<4>;
extern template class DragonRelay<5>;
extern template class DragonRelay<6>;
extern template class DragonRelay<7>;
extern template class DragonRelay<8>;
extern template class DragonRelay<9>;

}  // namespace df

/*
 * Passes a random open-mouthed state number to the dragon registered for the slot, or does nothing
 * when there is none. The dragon may still ignore it, as it does while asleep.
 */
#include "dragons/DragonNumberAnim.h"

#include "dragons/DragonAnimation.h"
#include "platform/Random.h"

namespace df {

template <int Slot>
void DragonRelay<Slot>::PickOpenState() {
    DragonAnimation<Slot>* dragon = DragonAnimation<Slot>::instance.get();
    if (!dragon) return;
    // 1 "Idle_Aberto", 2 "Voar_Up", 3 "Walk_Aberto"
    dragon->AnimationsDragonNumero(engine().random().Range(1, 4));
}

// The member's body is only here, so each slot is instantiated here.
template class DragonRelay<1>;
template class DragonRelay<2>;
template class DragonRelay<3>;
template class DragonRelay<4>;
template class DragonRelay<5>;
template class DragonRelay<6>;
template class DragonRelay<7>;
template class DragonRelay<8>;
template class DragonRelay<9>;

namespace {
const bool kRegistered = RegisterDragonSlots<DragonNumberAnim>("DragonNumberAnim");
}  // namespace

}  // namespace df

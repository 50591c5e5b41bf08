/*
 * Passes an animation event on to the dragon registered for the same slot, as a random choice
 * among the first three states. The state change itself, with its play check and new timer, is
 * left to AnimationsDragonNumero.
 */
#include "dragons/DragonNumberAnim.h"

#include "dragons/DragonAnimation.h"
#include "platform/Random.h"

namespace df {

// Does not look at the current group, which is why it can end a flight that the timer leaves
// alone. Drawing 2 again keeps the dragon flying until the next event.
template <int Slot>
void DragonRelay<Slot>::PickOpenState() {
    DragonAnimation<Slot>* dragon = DragonAnimation<Slot>::instance.get();
    if (!dragon) return;
    // 1 "Idle_Aberto", 2 "Voar_Up", 3 "Walk_Aberto"
    dragon->AnimationsDragonNumero(engine().random().Range(1, 4));
}

template class DragonRelay<1>;
template class DragonRelay<2>;
template class DragonRelay<3>;
template class DragonRelay<4>;
template class DragonRelay<5>;
template class DragonRelay<6>;
template class DragonRelay<7>;
template class DragonRelay<8>;
template class DragonRelay<9>;

DF_COMPONENT_NAMED(DragonNumberAnim<1>, "DragonNumberAnim1_Script");
DF_COMPONENT_NAMED(DragonNumberAnim<2>, "DragonNumberAnim2_Script");
DF_COMPONENT_NAMED(DragonNumberAnim<3>, "DragonNumberAnim3_Script");
DF_COMPONENT_NAMED(DragonNumberAnim<4>, "DragonNumberAnim4_Script");
DF_COMPONENT_NAMED(DragonNumberAnim<5>, "DragonNumberAnim5_Script");
DF_COMPONENT_NAMED(DragonNumberAnim<6>, "DragonNumberAnim6_Script");
DF_COMPONENT_NAMED(DragonNumberAnim<7>, "DragonNumberAnim7_Script");
DF_COMPONENT_NAMED(DragonNumberAnim<8>, "DragonNumberAnim8_Script");
DF_COMPONENT_NAMED(DragonNumberAnim<9>, "DragonNumberAnim9_Script");

}  // namespace df

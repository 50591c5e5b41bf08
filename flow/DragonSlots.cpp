/*
 * Holds one starter pointer per slot in a table indexed by the slot number itself, leaving entry 0
 * unused. Plugging a number outside 1..9 is ignored, and plugging a slot again replaces its
 * starter.
 */
#include "flow/DragonSlots.h"

#include <array>
#include <cstddef>

namespace df {

namespace {
std::array<DragonStarter, kDragonSlots + 1>& Starters() {
    static std::array<DragonStarter, kDragonSlots + 1> starters{};
    return starters;
}
}  // namespace

void PlugDragonSlot(int slot, DragonStarter start) {
    if (slot >= 1 && slot <= kDragonSlots) Starters()[static_cast<size_t>(slot)] = start;
}

DragonStarter DragonSlotStarter(int slot) {
    return slot >= 1 && slot <= kDragonSlots ? Starters()[static_cast<size_t>(slot)] : nullptr;
}

bool StartDragonSlot(int slot) {
    if (slot < 1 || slot > kDragonSlots || !Starters()[static_cast<size_t>(slot)]) return false;
    Starters()[static_cast<size_t>(slot)]();
    return true;
}

}  // namespace df

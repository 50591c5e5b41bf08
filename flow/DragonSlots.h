#pragma once
// The dragon slots 1..9: each of a level's dragons takes one, and each dragon class comes once per
// slot, named by it in the scene data ("DragonAnimation3_Script"). The level controller starts a
// level's dragons by slot number: each slot's patrol class plugs in a starter that calls
// StartAnimation on its live instance.
#include <string>
#include <utility>

#include "platform/Registry.h"

namespace df {

inline constexpr int kDragonSlots = 9;

// Calls `each.template operator()<Slot>()` for Slot 1..9, in order.
template <class Each>
void ForEachDragonSlot(Each each) {
    [&each]<int... Index>(std::integer_sequence<int, Index...>) {
        (each.template operator()<Index + 1>(), ...);
    }(std::make_integer_sequence<int, kDragonSlots>{});
}

// Registers Slotted<1> .. Slotted<9> as "<stem>1_Script" .. "<stem>9_Script".
template <template <int> class Slotted>
bool RegisterDragonSlots(const char* stem) {
    ForEachDragonSlot([stem]<int Slot>() {
        RegisterComponent<Slotted<Slot>>((stem + std::to_string(Slot) + "_Script").c_str());
    });
    return true;
}

using DragonStarter = void (*)();

void PlugDragonSlot(int slot, DragonStarter start);
DragonStarter DragonSlotStarter(int slot);  // null when none is plugged
// Starts the dragon of `slot`; false when the number is not 1..9 or the slot has no starter.
bool StartDragonSlot(int slot);

}  // namespace df

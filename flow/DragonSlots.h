#pragma once
// Starting a level's dragons by slot number 1..9, as the level controller names them: each
// slot's patrol class plugs in a starter that calls StartAnimation on its live instance.
namespace df {

using DragonStarter = void (*)();

void PlugDragonSlot(int slot, DragonStarter start);
DragonStarter DragonSlotStarter(int slot);  // null when none is plugged
// Starts the dragon of `slot`; false when the number is not 1..9 or the slot has no starter.
bool StartDragonSlot(int slot);

}  // namespace df

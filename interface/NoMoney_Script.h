#pragma once
// On the shop's no-money warning: its animation calls these when the warning plays.
#include <string>

#include "platform/Behaviour.h"

namespace df {

class NoMoney_Script : public Behaviour {
public:
    void PlayerSoundNoMoney();  // the not-enough-coins sound
    // Puts the warning's animation player in `estado`, so that the next warning plays from its
    // start: an animation player asked for the state it is already in does not restart it.
    void TrocaEstado(const std::string& estado);

    DF_OPERATIONS(PlayerSoundNoMoney, TrocaEstado)
};

}  // namespace df

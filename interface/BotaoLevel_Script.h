#pragma once
// On each level button of the map: the parts the map sets when it makes the button.
#include <cstdint>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace df {

class BotaoLevel_Script : public Behaviour {
public:
    Ref<Text> levelTxtBtn;        // the level number
    int32_t desbloqueadoBtn = 0;  // 1 when the level is unlocked
    Ref<Image> estrela1;
    Ref<Image> estrela2;
    Ref<Image> estrela3;
    std::vector<Ref<Image>> lugares;  // the empty star places, under the stars: shown on an open level

    DF_FIELDS(levelTxtBtn, desbloqueadoBtn, estrela1, estrela2, estrela3, lugares)
};

}  // namespace df

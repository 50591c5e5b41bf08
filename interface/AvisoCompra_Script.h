#pragma once
// A level whose challenge names a food the player has not bought says so: a line on the challenge
// panel and an arrow at the shop button. The shop opened from that level then marks that food's
// card. The same behaviour sits in both scenes; each fills only its own fields.
#include <cstdint>

#include "platform/Behaviour.h"

namespace df {

class AvisoCompra_Script : public Behaviour {
public:
    static inline int32_t comidaFalta = 0;  // first challenge food not owned, 0 for none

    Ref<GameObject> aviso;      // in a level: the panel's line
    Ref<GameObject> seta;       // in a level: the arrow at the shop button
    Ref<GameObject> destaque;   // in the shop: the mark moved onto the card

    void Start() override;
    void Update() override;

    DF_FIELDS(aviso, seta, destaque)
    DF_STATICS(comidaFalta)

private:
    void MarcaCartao();
};

}  // namespace df

#pragma once
// The off-screen pointer: an arrow that follows the food in play along x while the food is out of
// the camera's view. It also makes the first food of every level after the first.
#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace df {

class SegueFood_Script : public Behaviour {
public:
    Ref<Image> seta;                           // the arrow, a world-space image
    Ref<GameObject> alvo;                      // the food being marked
    static inline bool alvoInvisivel = false;  // the food in play is outside the camera view

    void Start() override;
    void Update() override;

    void Segue();
    void VisualizaSeta(bool condicao);

    DF_FIELDS(seta, alvo)
    DF_STATICS(alvoInvisivel)
};

}  // namespace df

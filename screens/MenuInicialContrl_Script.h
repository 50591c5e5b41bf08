#pragma once
// The title screen: the endless intro (castle, then the big dragon), the music and effects
// switches, and Play, which opens level 1 the very first time and the level map on every later
// start.
#include <cstdint>
#include <vector>

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace df {

class MenuInicialContrl_Script : public Behaviour {
public:
    int32_t primeiroInicio = 0;            // the stored "PRIMEIRO_INICIO": 0 until Play was pressed once
    Ref<Animator> animCastle;
    Ref<Animator> animDragon;
    bool anim = true;                      // the intro repeats while set
    Ref<Button> musicBtn;
    std::vector<Sprite> musicBtnSprites;   // 0: music on, 1: music off
    Ref<Button> fxBtn;
    std::vector<Sprite> fxBtnSprites;      // 0: effects on, 1: effects off

    void Awake() override;
    void Start() override;

    void MusicButton();
    void FxButton();
    void CarregamentoInicial();

    DF_FIELDS(primeiroInicio, animCastle, animDragon, anim, musicBtn, musicBtnSprites, fxBtn, fxBtnSprites)
    DF_OPERATIONS(MusicButton, FxButton, CarregamentoInicial)

private:
    Routine AnimacaoInicial();
    static void ShowSprite(const Ref<Button>& button, const std::vector<Sprite>& sprites, size_t entry);
};

}  // namespace df

#pragma once
// What the level map's and the shop's controllers share: the music and effects buttons with
// their two pictures each, the banner, the ways into and out of the shop, the full reset, and Esc
// and the back key, which go one screen up. A level's pause panel has the same switches.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/Widgets.h"

namespace df {

class MenuController : public Behaviour {
public:
    Ref<Button> musicBtn;
    std::vector<Sprite> musicBtnSprites;  // 0: music on, 1: music off
    Ref<Button> fxBtn;
    std::vector<Sprite> fxBtnSprites;     // 0: effects on, 1: effects off

    void Awake() override;      // hears the keys
    void Start() override;      // the pictures of the music's and the effects' states, then the banner
    void OnDestroy() override;

    DF_FIELDS(musicBtn, musicBtnSprites, fxBtn, fxBtnSprites)

protected:
    // Esc or the back key, nothing on top: one screen up, true when taken (nothing taken here).
    virtual bool Tecla(KeyCode key);
    bool FechaPainel();  // closes the reset's "are you sure?" when it shows; false when it does not
    void MostraBotoes();                              // the pictures of the music's and the effects' states
    void ClickSound() const;
    void TrocaMusica();                               // click, then the music off or on
    void TrocaEfeitos();                              // the effects off or on, then click
    void AbreLoja(int32_t vimDe, bool clickSound);    // remembers where the shop was opened from
    void SaiDaLoja();                                 // back to where the shop was opened from
    void ApagaTudo();                                 // every stored setting, then quit
};

}  // namespace df

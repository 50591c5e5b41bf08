#pragma once
// What the level map's and the shop's controllers share: the music button with its two
// pictures, the banner, the ways into and out of the shop, and the full reset.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace df {

class MenuController : public Behaviour {
public:
    Ref<Button> musicBtn;
    std::vector<Sprite> musicBtnSprites;  // 0: music on, 1: music off

    void Start() override;  // the picture of the music's state, then the banner

    DF_FIELDS(musicBtn, musicBtnSprites)

protected:
    void ClickSound() const;
    void TrocaMusica();                               // click, then the music off or on
    void AbreLoja(int32_t vimDe, bool clickSound);    // remembers where the shop was opened from
    void SaiDaLoja();                                 // back to where the shop was opened from
    void ApagaTudo();                                 // every stored setting, then quit

private:
    void MostraMusica(bool on);
};

}  // namespace df

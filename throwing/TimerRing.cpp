#include "throwing/TimerRing.h"

#include <algorithm>
#include <cmath>

#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(TimerRing);

void TimerRing::Awake() {
    anel = RefTo(gameObject().GetComponent<SpriteRenderer>());
    Esconde();
}

int TimerRing::Quadro(float restante) const {
    if (quadros.empty() || restante <= 0 || restante > kShownFrom) return -1;
    const auto frames = static_cast<int>(quadros.size());
    // A frame a slice of time: the whole ring while the first slice lasts, a sliver in the last.
    const int k = static_cast<int>(std::ceil(restante / kShownFrom * static_cast<float>(frames)));
    return std::clamp(k, 1, frames) - 1;
}

void TimerRing::Conta(float antes, float agora, Vec3 onde) {
    const int frame = Quadro(agora);
    if (frame < 0) {
        Esconde();
    } else if (SpriteRenderer* renderer = anel.get()) {
        renderer->sprite = quadros[static_cast<size_t>(frame)];
        renderer->enabled = true;
        transform().SetPosition({onde.xy(), transform().position().z});
    }
    // A tick as each of the last whole seconds is passed; 0 is the drop itself.
    for (int second = kTicksFrom; second >= 1; --second)
        if (antes > static_cast<float>(second) && agora <= static_cast<float>(second))
            if (AudioManager_Script* audio = AudioManager_Script::instance.get()) audio->PlayFx(tique);
}

void TimerRing::Esconde() {
    if (SpriteRenderer* renderer = anel.get()) renderer->enabled = false;
}

}  // namespace df

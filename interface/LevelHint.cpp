/*
 * Looks the level's key up in the hint table as the scene starts and fills the panel from the
 * entry it finds. The field check uses the same lookup, so a key that passes it is one the start
 * can show.
 */
#include "interface/LevelHint.h"

#include "platform/FieldLimits.h"
#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(LevelHint);

const HintEntry* LevelHint::Find(const std::string& name) const {
    for (const HintEntry& h : hints)
        if (h.key == name) return &h;
    return nullptr;
}

void LevelHint::CheckFields(const FieldLimits& limits) const {
    std::string known;
    for (const HintEntry& h : hints) known += (known.empty() ? "" : ", ") + QuoteJson(h.key);
    limits.Require("key", key.empty() || Find(key), "a hint of the table (" + known + ")");
}

void LevelHint::Start() {
    const HintEntry* hint = key.empty() ? nullptr : Find(key);
    if (hint) {
        if (picture) picture->sprite = hint->picture;
        if (sentence) sentence->text = hint->sentence;
    }
    if (panel) panel->SetActive(hint != nullptr);
}

void LevelHint::Close() {
    // A second call while the panel is hidden plays no click, and the test also covers a missing
    // panel.
    if (!showing()) return;
    if (AudioManager_Script* audio = AudioManager_Script::instance.get()) audio->PlayFx(audio->fxClickButton);
    panel->SetActive(false);
}

bool LevelHint::showing() const { return panel && panel->activeSelf(); }

}  // namespace df

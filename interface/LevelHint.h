#pragma once
// A level's hint: a picture and one sentence over the challenge panel as the level starts, until
// the player taps its button. The level's row names the hint by its key; the hints themselves are
// one table of the level base (tools/scenedata/hints.py), so a mechanic adds one entry.
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace df {

struct HintEntry {
    std::string key;
    std::string sentence;
    Sprite picture;
    DF_RECORD(key, sentence, picture)
};

class LevelHint : public Behaviour {
public:
    std::string key;                // the level's hint, or "" for none
    std::vector<HintEntry> hints;   // every hint a level can name
    Ref<GameObject> panel;          // its shade keeps the challenge panel's button from a tap
    Ref<Image> picture;
    Ref<Text> sentence;

    void Start() override;  // shows the level's hint, or keeps the panel hidden
    void CheckFields(const FieldLimits& limits) const override;

    void Close();  // the player's tap on the panel's button
    bool showing() const;

    const HintEntry* Find(const std::string& name) const;

    DF_FIELDS(key, hints, panel, picture, sentence)
    DF_OPERATIONS(Close)
};

}  // namespace df

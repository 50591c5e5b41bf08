#pragma once
// A control's way to change scene from scene data: bind a button's click to `Load`.
#include <string>

#include "platform/Component.h"

namespace df {

class SceneLoader : public Component {
public:
    void Load(const std::string& scene);  // by name (or build index in decimal)
    DF_OPERATIONS(Load)
};

}  // namespace df

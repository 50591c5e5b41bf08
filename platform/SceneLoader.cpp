/*
 * Passes a scene string to the engine as a build index when it is wholly a decimal int, otherwise
 * as a name.
 */
#include "platform/SceneLoader.h"

#include <charconv>

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace df {

DF_COMPONENT(SceneLoader);

void SceneLoader::Load(const std::string& scene) {
    int index = 0;
    auto [end, error] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    // "12" is an index; "2nd" stops early and an empty string is an error, so both go by name.
    if (error == std::errc() && end == scene.data() + scene.size()) engine().LoadScene(index);
    else engine().LoadScene(scene);
}

}  // namespace df

#include "platform/SceneData.h"

#include "platform/Engine.h"

namespace df {

SceneLibrary::SceneLibrary(Engine& engine, std::string dataDir) : engine_(engine), dataDir_(std::move(dataDir)) {}
SceneLibrary::~SceneLibrary() = default;
int SceneLibrary::count() const { return 1; }
int SceneLibrary::IndexOf(std::string_view name) const { return name == "Demo" ? 0 : -1; }
const std::string& SceneLibrary::NameOf(int) const {
    static const std::string demo = "Demo";
    return demo;
}
void SceneLibrary::Build(int) {}
GameObject& SceneLibrary::Instantiate(const Template& tpl, Vec3 position) {
    auto& o = engine_.CreateObject(tpl.name() + "(Clone)");
    o.transform.localPosition = position;
    return o;
}

}  // namespace df

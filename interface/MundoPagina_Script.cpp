/*
 * Finds the world of the page's first level and shows its name and backdrop. Start refuses scene
 * data in which a theme has no world, and Update relies on that when it uses its search result
 * directly.
 */
#include "interface/MundoPagina_Script.h"

#include <algorithm>

namespace df {

DF_COMPONENT(MundoPagina_Script);

void MundoPagina_Script::Start() {
    const std::string where = "scene \"" + engine().activeSceneName() + "\": MundoPagina_Script on \"" + gameObject().name + "\"";
    if (!grade || !nomeTxt) throw DataError(where + " needs its \"grade\" and \"nomeTxt\"");
    for (const std::string& tema : temas)
        if (std::none_of(mundos.begin(), mundos.end(), [&](const Mundo& m) { return m.tema == tema; }))
            throw DataError(where + ": no world in \"mundos\" for the theme \"" + tema + "\"");
}

void MundoPagina_Script::Update() {
    const auto first = static_cast<size_t>(grade->pagina) * static_cast<size_t>(grade->porPagina());
    // With 12 buttons a page, pagina 2 begins at level index 24; a page beyond the last theme
    // keeps the world already showing.
    if (first >= temas.size()) return;
    auto it = std::find_if(mundos.begin(), mundos.end(), [&](const Mundo& m) { return m.tema == temas[first]; });
    const auto shown = static_cast<int32_t>(it - mundos.begin());
    // The widgets are written only when the world changes, not every frame.
    if (shown == mundo) return;
    mundo = shown;
    nomeTxt->text = it->nome;
    if (fundoImg) fundoImg->sprite = it->fundo;
}

}  // namespace df

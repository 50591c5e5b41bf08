/*
 * Watches the number of children and lays them all out again when it changes. The page buttons
 * move the page by one and go through the same layout, which places every child but activates just
 * those of the current page.
 */
#include "interface/GradePaginas_Script.h"

#include <algorithm>

namespace df {

DF_COMPONENT(GradePaginas_Script);

int32_t GradePaginas_Script::porPagina() const { return std::max(1, colunas) * std::max(1, linhas); }

int32_t GradePaginas_Script::paginas() const {
    auto count = static_cast<int32_t>(gameObject().children().size());
    // Rounds up: with 40 to a page, 41 children make 2 pages.
    return std::max(1, (count + porPagina() - 1) / porPagina());
}

void GradePaginas_Script::Update() {
    const auto& children = gameObject().children();
    if (children.size() == dispostos_) return;
    const bool first = dispostos_ == 0;
    dispostos_ = children.size();
    // Searches from the end: a last clickable button at index 57, with 40 to a page, opens page 1.
    // Later changes in the count keep the player's page.
    if (first)
        for (size_t i = children.size(); i-- > 0;)
            if (auto* button = children[i]->GetComponentInChildren<Button>(); button && button->interactable) {
                pagina = static_cast<int32_t>(i) / porPagina();
                break;
            }
    Mostra();
}

void GradePaginas_Script::PaginaAnterior() {
    if (pagina <= 0) return;
    --pagina;
    Mostra();
}

void GradePaginas_Script::ProximaPagina() {
    if (pagina >= paginas() - 1) return;
    ++pagina;
    Mostra();
}

void GradePaginas_Script::Mostra() {
    pagina = std::clamp(pagina, 0, paginas() - 1);
    const int32_t cols = std::max(1, colunas), rows = std::max(1, linhas);
    const auto& children = gameObject().children();
    for (size_t i = 0; i < children.size(); ++i) {
        const auto cell = static_cast<int32_t>(i) % porPagina();
        // Centres the grid on the container: 8 columns run from -3.5 to 3.5, so a spacing of 112
        // puts the first at -392.
        const float col = static_cast<float>(cell % cols) - (cols - 1) / 2.0f;
        const float row = static_cast<float>(cell / cols) - (rows - 1) / 2.0f;
        GameObject& child = *children[i];
        child.transform.localPosition = {col * espaco.x, -row * espaco.y, child.transform.localPosition.z};
        child.SetActive(static_cast<int32_t>(i) / porPagina() == pagina);
    }
    if (paginaTxt) paginaTxt->text = std::to_string(pagina + 1) + " / " + std::to_string(paginas());
    if (anteriorBtn) anteriorBtn->interactable = pagina > 0;
    if (proximaBtn) proximaBtn->interactable = pagina < paginas() - 1;
}

}  // namespace df

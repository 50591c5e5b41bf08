#pragma once
// Lays the children of its object out in a grid, one page at a time, with previous and next page
// operations for the page buttons. Children added later (the level map makes its buttons in its
// first-frame step) are laid out in the next frame; the first layout opens the page of the last
// button that can be clicked, where the player left off.
#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace df {

class GradePaginas_Script : public Behaviour {
public:
    int32_t colunas = 8;
    int32_t linhas = 5;
    Vec2 espaco{112, 100};      // from one cell's centre to the next, right and down
    int32_t pagina = 0;         // the page showing, from 0
    Ref<Text> paginaTxt;        // "page / pages"; optional
    Ref<Button> anteriorBtn;    // optional: not interactable on the first page
    Ref<Button> proximaBtn;     // optional: not interactable on the last page

    void Update() override;

    void PaginaAnterior();
    void ProximaPagina();
    int32_t paginas() const;    // at least 1
    int32_t porPagina() const;  // children a page holds

    DF_FIELDS(colunas, linhas, espaco, pagina, paginaTxt, anteriorBtn, proximaBtn)
    DF_OPERATIONS(PaginaAnterior, ProximaPagina)

private:
    void Mostra();
    size_t dispostos_ = 0;      // children laid out so far
};

}  // namespace df

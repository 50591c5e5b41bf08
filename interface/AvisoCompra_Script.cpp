#include "interface/AvisoCompra_Script.h"

#include <algorithm>
#include <string>

#include "flow/DesafiosTxt.h"
#include "flow/OndeEstou_Script.h"
#include "interface/UiManager_Script.h"

namespace df {

DF_COMPONENT(AvisoCompra_Script);

namespace {
// Food 0 is always owned; a name that is no food asks for nothing to buy.
bool Falta(const UiManager_Script& ui, int32_t food) {
    return food > 0 && food < UiManager_Script::kFoods &&
           std::find(ui.bolas.begin(), ui.bolas.end(), food) == ui.bolas.end();
}
}  // namespace

void AvisoCompra_Script::Start() {
    if (destaque) MarcaCartao();
}

// The challenge texts are filled by the level controller's first steps, which may run after this
// scene's: the first frame step sees them. Neither they nor the owned foods change in a level, so
// one look is enough.
void AvisoCompra_Script::Update() {
    if (destaque) return;
    const UiManager_Script* ui = UiManager_Script::instance.get();
    if (!ui) return;
    comidaFalta = 0;
    for (const Ref<Text>& nome : {ui->desafio3UIEspecial, ui->desafio2UIEspecial})
        if (nome && Falta(*ui, FoodPictureNumber(nome->text))) {
            comidaFalta = FoodPictureNumber(nome->text);
            break;
        }
    if (aviso) aviso->SetActive(comidaFalta != 0);
    if (seta) seta->SetActive(comidaFalta != 0);
    enabled = false;
}

void AvisoCompra_Script::MarcaCartao() {
    const UiManager_Script* ui = UiManager_Script::instance.get();
    const bool deFase = BuildIndex::IsLevel(UiManager_Script::varVimDe);
    GameObject* cartao = FindWithTag("BTN_COMPRA" + std::to_string(comidaFalta));
    const bool mostra = ui && deFase && Falta(*ui, comidaFalta) && cartao;
    destaque->SetActive(mostra);
    if (mostra) destaque->transform.localPosition = cartao->transform.localPosition;
}

}  // namespace df

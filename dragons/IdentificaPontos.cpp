/*
 * Scores a food that enters a dragon's mouth. OnTriggerEnter2D handles the whole catch in one
 * call: it raises the static flags of Shoot_Script and FoodMorte_Script, pays coins for challenge
 * foods, then refreshes the coin text and gives sound, buzz and squash. The food isn't destroyed
 * here: FoodMorte_Script sees tocouPonto in its Update, removes the food and charges the throw.
 * The slot number picks which DragonAnimation answers.
 */
#include "dragons/IdentificaPontos.h"

#include <string>

#include "dragons/DragonAnimation.h"
#include "flight/FoodMorte_Script.h"
#include "flow/GameManager_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Pulse.h"
#include "sound/AudioManager_Script.h"
#include "throwing/Shoot_Script.h"

namespace df {

namespace {

bool IsFood(const GameObject& o) { return o.tag == "FOOD" || o.tag == "FOOD_PREFAB"; }

// Whether `name` is exactly the challenge food the text names; no text names nothing.
bool Names(const Ref<Text>& text, const std::string& name) { return text && text->text == name; }

constexpr float kEffectRise = 0.8f;
constexpr int kCatchBuzz = 35;  // milliseconds: a tap felt, not a rattle

}  // namespace

template <int Slot>
void IdentificaPontos<Slot>::OnTriggerEnter2D(GameObject& other) {
    // Without a level controller there is no level to score in.
    GameManager_Script* game = GameManager_Script::instance.get();
    if (!game || game->travaPontos) return;
    if (!IsFood(other)) return;
    // Held until the end of the call, so a trigger arriving during this catch scores nothing.
    game->travaPontos = true;
    Shoot_Script::fezPonto = true;
    CriaEfeitoFxPonto();

    UiManager_Script* ui = UiManager_Script::instance.get();
    // Both flags are rewritten on every catch, so a plain food clears what a challenge food left
    // set.
    Shoot_Script::fezEspecialPonto = ui && Names(ui->desafio2UIEspecial, other.name);
    Shoot_Script::fezEspecialPonto3 = ui && Names(ui->desafio3UIEspecial, other.name);
    Vec3 mouth = transform().position();
    if (Shoot_Script::fezEspecialPonto) {
        if (pontos5) Instantiate(pontos5, mouth);
        game->moedasIntSave += 5;
    }
    // Not an else: a name matching both texts pays 5 + 3 = 8 coins.
    if (Shoot_Script::fezEspecialPonto3) {
        if (pontos3) Instantiate(pontos3, mouth);
        game->moedasIntSave += 3;
    }
    FoodMorte_Script::tocouPonto = true;
    if (ui && ui->moedasUI) ui->moedasUI->text = std::to_string(game->moedasIntSave);
    if (AudioManager_Script* audio = AudioManager_Script::instance.get()) {
        audio->PlayFx(audio->fxComer);
        audio->Vibrate(kCatchBuzz);
    }
    if (cabeca) cabeca->Pop();
    FindAnimationDragon();
    game->travaPontos = false;
}

template <int Slot>
void IdentificaPontos<Slot>::CriaEfeitoFxPonto() {
    if (!efeitoFx) return;
    Vec3 at = transform().position();
    at.y += kEffectRise;
    Instantiate(efeitoFx, at);
}

template <int Slot>
void IdentificaPontos<Slot>::FindAnimationDragon() {
    DragonAnimation<Slot>* dragon = DragonAnimation<Slot>::instance.get();
    if (!dragon) return;
    // Each handled state moves to the number five above it; any other is left alone.
    switch (dragon->_animValor) {
    case 1: dragon->AnimationsDragonNumero(6); break;  // "Idle_Boca_Fecha"
    case 2: dragon->AnimationsDragonNumero(7); break;  // "Voar_Down"
    case 3: dragon->AnimationsDragonNumero(8); break;  // "Walk_Fechado_Ponto"
    default: break;
    }
}

// The header declares these extern and the member bodies are here, so a slot without its line
// would fail to link.
template class IdentificaPontos<1>;
template class IdentificaPontos<2>;
template class IdentificaPontos<3>;
template class IdentificaPontos<4>;
template class IdentificaPontos<5>;
template class IdentificaPontos<6>;
template class IdentificaPontos<7>;
template class IdentificaPontos<8>;
template class IdentificaPontos<9>;

namespace {
const bool kRegistered = RegisterDragonSlots<IdentificaPontos>("IdentificaPontos");
}  // namespace

}  // namespace df

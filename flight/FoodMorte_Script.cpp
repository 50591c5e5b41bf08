#include "flight/FoodMorte_Script.h"

#include <algorithm>
#include <string>

#include "flow/GameManager_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Rigidbody2D.h"

namespace df {

DF_COMPONENT(FoodMorte_Script);

void FoodMorte_Script::Awake() {
    if (GameObject* right = Find("Limite_Right")) limiteLD = right->Handle();
    if (GameObject* left = Find("Limite_Left")) limiteLE = left->Handle();
}

void FoodMorte_Script::Start() {
    // A new food is the only one in play: what the last one touched is over.
    tocouPiso = false;
    tocouPonto = false;
    foodRender = RefTo(gameObject().GetComponent<SpriteRenderer>());
    if (foodRender) foodCor = foodRender->GetColor("_Color");
}

void FoodMorte_Script::Update() {
    // A food already on its way out must not be charged twice in its last frame.
    if (tocouPiso) MataFood();
    if (tocouPonto && !Removed()) MataFoodRapido();
    if (!Removed()) Limites();
}

void FoodMorte_Script::OnCollisionEnter2D(GameObject& other) {
    if (other.tag == "PISO") tocouPiso = true;
}

void FoodMorte_Script::MataFood() {
    if (Removed()) return;
    if (foodVida > 0) {
        foodVida -= deltaTime();
        // The alpha is the life left: it falls from 1 to nothing, whatever the food's own alpha.
        if (foodRender) {
            Color faded = foodCor;
            faded.a = std::max(foodVida, 0.0f);
            foodRender->SetColor("_Color", faded);
        }
    }
    if (foodVida <= 0) {
        Remove();
        // Only a food that is a throw counts; the others just leave.
        if (gameObject().tag == "FOOD") CountThrow();
    }
}

void FoodMorte_Script::MataFoodRapido() {
    if (Removed()) return;
    Remove();
    CountThrow();
}

void FoodMorte_Script::Limites() {
    // Judged where physics has the food, not where it is drawn between two steps: the rule keeps
    // to the steps, whatever the frame rate.
    const auto* body = gameObject().GetComponent<Rigidbody2D>();
    const float x = body ? body->position().x : transform().position().x;
    if (limiteLD && x > limiteLD->transform.position().x) MataFoodRapido();
    if (limiteLE && x < limiteLE->transform.position().x) MataFoodRapido();
}

void FoodMorte_Script::Remove() {
    if (GameManager_Script::instance) GameManager_Script::instance->foodEmCena = false;
    Destroy(gameObject());
}

void FoodMorte_Script::CountThrow() {
    GameManager_Script* game = GameManager_Script::instance.get();
    if (!game) return;
    --game->numJogadas;
    // The HUD shows the foods left after the one about to come.
    int32_t left = game->numJogadas - 1;
    if (UiManager_Script::instance && UiManager_Script::instance->numFood)
        UiManager_Script::instance->numFood->text = left > 0 ? std::to_string(left) : "0";
    if (game->numJogadas >= 1) game->NascFood();
}

}  // namespace df

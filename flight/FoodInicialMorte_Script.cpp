/*
 * The collision only raises a flag; Update then takes frame time off myFoodVida, which also serves
 * as the alpha, and destroys the object when it runs out.
 */
#include "flight/FoodInicialMorte_Script.h"

#include <algorithm>

namespace df {

DF_COMPONENT(FoodInicialMorte_Script);

void FoodInicialMorte_Script::Start() {
    tocouPiso = false;
    myFoodRender = RefTo(gameObject().GetComponent<SpriteRenderer>());
    if (myFoodRender) myFoodCor = myFoodRender->GetColor("_Color");
}

void FoodInicialMorte_Script::Update() {
    if (tocouPiso) MataFoodInicial();
}

void FoodInicialMorte_Script::OnCollisionEnter2D(GameObject& other) {
    if (other.tag == "PISO") tocouPiso = true;
}

void FoodInicialMorte_Script::MataFoodInicial() {
    if (gameObject().destroyed()) return;
    if (myFoodVida > 0) {
        myFoodVida -= deltaTime();
        if (myFoodRender) {
            Color faded = myFoodCor;
            faded.a = std::max(myFoodVida, 0.0f);  // the life left, as for a thrown food
            myFoodRender->SetColor("_Color", faded);
        }
    }
    // Tested after the subtraction, so with 0.01 left and a frame of 0.02 the alpha is clamped to
    // 0 and the food goes in that same frame.
    if (myFoodVida <= 0) Destroy(gameObject());
}

}  // namespace df

#pragma once
// A food outside the game's count (the title screen's falling foods): it fades out over one
// second once it has touched the floor, then goes.
#include "platform/Behaviour.h"
#include "platform/SpriteRenderer.h"

namespace df {

class FoodInicialMorte_Script : public Behaviour {
public:
    bool tocouPiso = false;     // this food has touched the floor
    Ref<SpriteRenderer> myFoodRender;
    Color myFoodCor;            // its "_Color" before the fade
    float myFoodVida = 1.0f;    // life left once the fade has begun, in seconds

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(GameObject& other) override;

    void MataFoodInicial();

    DF_FIELDS(tocouPiso, myFoodRender, myFoodCor, myFoodVida)
};

}  // namespace df

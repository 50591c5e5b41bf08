#pragma once
// The life of a food in play: a one-second fade once it has touched the floor, removal at once
// when a mouth has caught it or when it passes a side limit, and after each removal the throw
// charged and the next food asked for.
#include "platform/Behaviour.h"
#include "platform/SpriteRenderer.h"

namespace df {

class FoodMorte_Script : public Behaviour {
public:
    float foodVida = 1.0f;              // life left once the fade has begun, in seconds
    Color foodCor;                      // the food's "_Color" before the fade
    Ref<SpriteRenderer> foodRender;
    static inline bool tocouPiso = false;   // the food in play has touched the floor
    static inline bool tocouPonto = false;  // the food in play has been caught by a mouth
    Ref<GameObject> limiteLD;           // "Limite_Right"
    Ref<GameObject> limiteLE;           // "Limite_Left"

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(GameObject& other) override;

    void MataFood();
    void MataFoodRapido();
    void Limites();

    DF_FIELDS(foodVida, foodCor, foodRender, limiteLD, limiteLE)
    DF_STATICS(tocouPiso, tocouPonto)

private:
    bool Removed() const { return gameObject().destroyed(); }
    void Remove();
    void CountThrow();
};

}  // namespace df

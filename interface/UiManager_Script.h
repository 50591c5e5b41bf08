#pragma once
// The one interface binder: holds the widgets of whichever shop or level scene is showing, the
// owned-food list and the in-level food selector. Every other part writes through its fields.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace df {

class UiManager_Script : public Behaviour {
public:
    static inline Ref<UiManager_Script> instance;
    static inline bool varEstouLoja = false;  // the shop is being entered or shown
    static inline int32_t varVimDe = 0;       // build index the shop was opened from

    Ref<Text> desafio1;
    Ref<Text> desafio2;
    Ref<Text> desafio2UIEspecial;   // object name of the special challenge food
    Ref<Text> desafio3UIEspecial;   // object name of the simple challenge food
    Ref<Text> numFood;
    Ref<Toggle> desafio1T;
    Ref<Toggle> desafio2T;
    Ref<Text> moedasUI;
    Ref<Button> entendiBTN;
    Ref<Text> desafioNumLevel;
    Ref<Text> desafio1AP;
    Ref<Text> desafio2AP;
    Ref<Text> txtWL;
    Ref<Button> avancarBtn;
    Ref<Button> voltarBtn;
    Ref<Button> novamenteBtn;
    Ref<Text> moedasUILoja;
    std::vector<int32_t> bolas;     // owned food ids in the order bought; bolas[0] is food 0
    Ref<Image> menuIMG;
    std::vector<Sprite> imagemSp;   // icons by food id 0..52, the fallback at 53
    Ref<Image> menuImgFoodSimples;
    Ref<Image> menuImgFoodEspecial;
    Ref<Image> menuImgFoodSimplesMenu;
    Ref<Image> menuImgFoodEspecialMenu;
    int32_t aux = 0;                // selector position in `bolas`
    std::vector<Ref<Button>> compraBtn;  // buy buttons, index i for food i + 1
    Ref<Button> sobe;
    Ref<Button> desce;
    Ref<Animator> animNomMoney;
    Ref<Text> txtTempoJogar;

    static constexpr int kFoods = 53;     // ids 0..52
    static constexpr int kFallbackIcon = 53;

    void Awake() override;
    void Start() override;
    void Carrega(Scene cena, LoadSceneMode mode);

    // The shop and the selector.
    void AtulizaBtnBola();
    void Compra(int32_t id);
    void ChamaCompra(int32_t id);
    void AjustaBolasBtn(int32_t x);
    void CimaBolas();
    void BaixoBolas();
    static int32_t Price(int32_t id);  // 0 outside 1..52

    // The icon of a food id, the fallback for anything outside 0..52.
    Sprite Icon(int32_t id) const;

    DF_FIELDS(desafio1, desafio2, desafio2UIEspecial, desafio3UIEspecial, numFood, desafio1T, desafio2T,
              moedasUI, entendiBTN, desafioNumLevel, desafio1AP, desafio2AP, txtWL, avancarBtn, voltarBtn,
              novamenteBtn, moedasUILoja, bolas, menuIMG, imagemSp, menuImgFoodSimples, menuImgFoodEspecial,
              menuImgFoodSimplesMenu, menuImgFoodEspecialMenu, aux, compraBtn, sobe, desce, animNomMoney,
              txtTempoJogar)
    DF_STATICS(instance, varEstouLoja, varVimDe)
    DF_OPERATIONS(AtulizaBtnBola, Compra, CimaBolas, BaixoBolas)

private:
    void LevelBinding();
    void ShopBinding();
    void ShowSelectedFood();
    void LookOwned(Button& button, const char* text);
    template <class W>
    Ref<W> Bind(const std::string& tag);
};

}  // namespace df

/*
 * Finds a scene's widgets by tag, keeps the owned-food list in step with the store, and runs
 * purchases and the level's food selector. Awake loads the list and binds the first scene; Carrega
 * binds again after later scene loads. Both choose the shop's or the level's widgets by
 * varEstouLoja, so that flag must be right by the time a scene has loaded. The store holds the
 * list as LIST_COUNT and one "Bola" key per food.
 */
#include "interface/UiManager_Script.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "flow/OndeEstou_Script.h"
#include "flow/ScoreManager_Script.h"
#include "platform/SingleInstance.h"
#include "platform/Store.h"
#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(UiManager_Script);

namespace {

// Coins by food id; 2511 in all.
constexpr std::array<int32_t, 53> kPrices = {
    0,  5,  10, 20, 30, 45, 90, 80, 75, 30, 32, 35, 25, 40, 40, 20, 30, 45,
    30, 35, 30, 35, 75, 23, 24, 25, 26, 27, 40, 70, 85, 90, 30, 35, 40, 45,
    30, 35, 44, 50, 95, 110, 95, 85, 95, 45, 50, 50, 30, 40, 50, 90, 100};

constexpr Color kGreen{0, 1, 0, 1};

std::string Key(const char* prefix, int32_t n) { return prefix + std::to_string(n); }

}  // namespace

// Entry 0 of the table stands for food 0, which has no buy button, so ids index it directly: food
// 2 costs 10 and food 52 costs 100.
int32_t UiManager_Script::Price(int32_t id) {
    return id >= 1 && id <= 52 ? kPrices[static_cast<size_t>(id)] : 0;
}

// With all 54 icons present, id 52 gives index 52 and id 60 the fallback at 53. A shorter list
// gives its last icon for an index past its end, and an empty list gives an empty sprite.
Sprite UiManager_Script::Icon(int32_t id) const {
    if (imagemSp.empty()) return {};
    size_t i = id >= 0 && id < kFoods ? static_cast<size_t>(id) : kFallbackIcon;
    return imagemSp[std::min(i, imagemSp.size() - 1)];
}

// A widget the scene lacks stays unbound (and every writer checks): the scene data is at fault,
// which is said once on stderr, and play goes on.
template <class W>
Ref<W> UiManager_Script::Bind(const std::string& tag) {
    GameObject* o = FindWithTag(tag);
    W* widget = o ? o->GetComponent<W>() : nullptr;
    if (!widget)
        std::fprintf(stderr, "scene \"%s\": the interface binder finds no object tagged \"%s\" carrying a %s\n",
                     engine().activeSceneName().c_str(), tag.c_str(), TypeOf<W>().name.c_str());
    return RefTo(widget);
}

void UiManager_Script::Awake() {
    // Only the object that claims the instance goes on, so a refused one neither loads the list
    // nor subscribes to scene loads.
    if (!ClaimPersistentInstance(*this)) return;
    Store& store = engine().store();
    bolas = {0};
    // On a first run food 0 is already owned, and the count of 1 covers it.
    if (!store.Has("Bola0")) {
        store.Set("Bola0", 0);
        store.Set("LIST_COUNT", 1);
    }
    // Keys are read by position here but written by food id in ChamaCompra, so the list depends on
    // foods being bought in id order. The kFoods bound caps a stored count that is too large.
    for (int32_t i = 1; i < store.Get("LIST_COUNT") && i < kFoods; ++i) bolas.push_back(store.Get(Key("Bola", i)));
    if (varEstouLoja) ShopBinding();
    else LevelBinding();
    engine().sceneLoaded.Subscribe(this, &UiManager_Script::Carrega);
}

void UiManager_Script::Start() {
    if (!varEstouLoja) ShowSelectedFood();
}

void UiManager_Script::Carrega(Scene, LoadSceneMode) {
    const int fase = OndeEstou_Script::Current();
    // Neither scene is bound, so the references stay as the last shop or level left them.
    if (fase == BuildIndex::kTitle || fase == BuildIndex::kLevelMap) return;
    if (varEstouLoja) ShopBinding();
    else LevelBinding();
}

void UiManager_Script::ShowSelectedFood() {
    // Position equals id in the owned list, so "Bola" + position holds the selected food.
    if (menuIMG) menuIMG->sprite = Icon(engine().store().Get(Key("Bola", aux)));
}

void UiManager_Script::LevelBinding() {
    txtWL = Bind<Text>("TXT_WL");
    avancarBtn = Bind<Button>("BTN_AVANCAR");
    voltarBtn = Bind<Button>("BTN_VOLTAR");
    novamenteBtn = Bind<Button>("BTN_NOVAMENTE");
    entendiBTN = Bind<Button>("BTN_ENTENDI");
    numFood = Bind<Text>("NUMFOOD");
    txtTempoJogar = Bind<Text>("TXT_TEMPOJOGAR");
    desafio1T = Bind<Toggle>("TOGG_1");
    desafio2T = Bind<Toggle>("TOGG_2");
    desafio1 = Bind<Text>("DESAFIO_1");
    desafio2 = Bind<Text>("DESAFIO_2");
    desafio2UIEspecial = Bind<Text>("DESAFIO_ESPECIAL3P");
    desafio3UIEspecial = Bind<Text>("DESAFIO_ESPECIAL5P");
    desafioNumLevel = Bind<Text>("NUM_LEVEL");
    desafio1AP = Bind<Text>("DESAFIO1_AP");
    desafio2AP = Bind<Text>("DESAFIO2_AP");
    menuIMG = Bind<Image>("IMG_BOLAS_LOJA");
    // Each level binding puts the selector back on food 0; it must happen before the picture is
    // drawn from aux.
    aux = 0;
    ShowSelectedFood();
    menuImgFoodSimples = Bind<Image>("FOOD_SIMPLES");
    menuImgFoodEspecial = Bind<Image>("FOOD_ESPECIAL");
    menuImgFoodSimplesMenu = Bind<Image>("FOOD_SIMPLES_MENU");
    menuImgFoodEspecialMenu = Bind<Image>("FOOD_ESPECIAL_MENU");
    sobe = Bind<Button>("BTN_CIMA");
    desce = Bind<Button>("BTN_BAIXO");
    if (sobe) sobe->AddListener([this] { CimaBolas(); });
    if (desce) desce->AddListener([this] { BaixoBolas(); });
    moedasUI = Bind<Text>("COIN_UI");
    if (moedasUI) moedasUI->text = std::to_string(ScoreManager_Script::instance->LoadDados());
}

void UiManager_Script::ShopBinding() {
    moedasUILoja = Bind<Text>("COIN_UILOJA");
    if (moedasUILoja) moedasUILoja->text = std::to_string(ScoreManager_Script::instance->LoadDados());
    animNomMoney = Bind<Animator>("NO_MONEYANIM");
    AtulizaBtnBola();
}

// ---- the shop ----

namespace {
// Switches only the Image component, so the child object itself stays active; a missing child or
// image is ignored.
void SetImageShown(Button& button, const char* child, bool shown) {
    if (GameObject* c = button.gameObject().FindChild(child))
        if (auto* image = c->GetComponent<Image>()) image->enabled = shown;
}
}  // namespace

// An owned food can't be bought again: its button stops taking clicks, and ImgFood shows in place
// of ImgFoodHelp.
void UiManager_Script::LookOwned(Button& button, const char* text) {
    button.interactable = false;
    if (auto* label = button.gameObject().GetComponentInChildren<Text>()) {
        label->text = text;
        label->color = kGreen;
    }
    SetImageShown(button, "ImgFood", true);
    SetImageShown(button, "ImgFoodHelp", false);
}

void UiManager_Script::AtulizaBtnBola() {
    if (!varEstouLoja) return;
    // Emptying all 52 slots drops the buttons of an earlier visit. Slot i serves food i + 1, hence
    // the shift in the tag and in the listener.
    compraBtn.assign(52, {});
    for (int32_t i = 0; i < 52; ++i) {
        compraBtn[static_cast<size_t>(i)] = Bind<Button>(Key("BTN_COMPRA", i + 1));
        if (Button* button = compraBtn[static_cast<size_t>(i)].get()) button->AddListener([this, i] { Compra(i + 1); });
    }
    // Positions are used as ids, in rising order. With foods 0, 1 and 2 owned, k = 1 marks slot 0
    // owned and opens slot 1; k = 2 then marks slot 1 owned and opens slot 2, leaving food 3 as
    // the next to buy.
    for (int32_t k = 1; k < static_cast<int32_t>(bolas.size()); ++k) {
        if (std::find(bolas.begin(), bolas.end(), k) != bolas.end()) AjustaBolasBtn(k - 1);
        // Food 52 sits in slot 51, the last, so k = 52 has no next button to open.
        if (k <= 51 && compraBtn[static_cast<size_t>(k)]) {
            Button& next = *compraBtn[static_cast<size_t>(k)];
            next.interactable = true;
            SetImageShown(next, "ImgFood", true);
            SetImageShown(next, "ImgFoodHelp", false);
        }
    }
}

void UiManager_Script::AjustaBolasBtn(int32_t x) {
    if (x < 0 || x >= static_cast<int32_t>(compraBtn.size()) || !compraBtn[static_cast<size_t>(x)]) return;
    LookOwned(*compraBtn[static_cast<size_t>(x)], "Ok");
}

void UiManager_Script::Compra(int32_t id) {
    if (id < 1 || id > 52) return;
    int32_t price = Price(id);
    auto& score = *ScoreManager_Script::instance;
    // A balance equal to the price is enough: 30 coins buy a food costing 30 and leave 0.
    if (score.LoadDados() < price) {
        if (animNomMoney) animNomMoney->Play("Anim_NoMoney");
        return;
    }
    // ChamaCompra only records the food and takes no coins; the balance is lowered afterwards.
    ChamaCompra(id);
    score.SalvarDados(score.LoadDados() - price);
    if (moedasUILoja) moedasUILoja->text = std::to_string(score.LoadDados());
}

void UiManager_Script::ChamaCompra(int32_t id) {
    auto& audio = *AudioManager_Script::instance;
    audio.PlayFx(audio.fxClickComprar);
    // The food is appended before the count is stored, so the count includes it: with foods 0 and
    // 1 owned, buying food 2 stores LIST_COUNT 3 and Bola2 as 2.
    bolas.push_back(id);
    Store& store = engine().store();
    store.Set("LIST_COUNT", static_cast<int32_t>(bolas.size()));
    store.Set(Key("Bola", id), id);
    // Marks the button at once with "Yes"; the next AtulizaBtnBola labels the same food "Ok".
    if (id - 1 < static_cast<int32_t>(compraBtn.size()))
        if (Button* button = compraBtn[static_cast<size_t>(id - 1)].get()) {
            button->interactable = false;
            if (auto* label = button->gameObject().GetComponentInChildren<Text>()) {
                label->text = "Yes";
                label->color = kGreen;
            }
        }
}

// ---- the selector ----

void UiManager_Script::CimaBolas() {
    if (aux <= 0) return;
    --aux;
    ShowSelectedFood();
}

void UiManager_Script::BaixoBolas() {
    // The selector stops at both ends and does not wrap: with three foods owned, position 2 is the
    // last.
    if (aux >= static_cast<int32_t>(bolas.size()) - 1) return;
    ++aux;
    ShowSelectedFood();
}

}  // namespace df

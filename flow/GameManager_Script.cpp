/*
 * Runs a level from the loading of its scene to its result panel. Carrega stops play, refills the
 * catch and throw counts from the level's entry and finds the scene's objects again; Update then
 * watches those counts and ends the level through YouWin or YouLose. Both do nothing unless
 * jogoExecutando is set, and clear it, so a level ends once although Update keeps calling them.
 * The panels come from routines that first wait, so they take the level's result as arguments
 * instead of reading members a new scene may have reset. After a loss, ReIniciaJogoPublicidade
 * resumes with the catches that were still needed.
 */
#include "flow/GameManager_Script.h"

#include "ads/AdsZarvo_Script.h"
#include "flight/SegueFood_Script.h"
#include "flow/ControllerLevel_Script.h"
#include "flow/OndeEstou_Script.h"
#include "flow/ScoreManager_Script.h"
#include "interface/PainelResultado_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/ParticleEmitter.h"
#include "platform/Pulse.h"
#include "platform/Random.h"
#include "platform/SingleInstance.h"
#include "platform/Store.h"
#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(GameManager_Script);

namespace {

// These shortcuts dereference the instance without a test, so the user interface and sound objects
// must exist before a method here uses them.
UiManager_Script& Binder() { return *UiManager_Script::instance; }
AudioManager_Script& Sound() { return *AudioManager_Script::instance; }

constexpr int kWinBuzz = 120;  // milliseconds, longer than a catch's

// A challenge just met: its tick pops and sparkles, as its scene data says.
void Celebrate(const Ref<Toggle>& tick) {
    // The tick and its two effects are optional: a scene without them still gives the star in
    // DesafioDeFase.
    if (!tick) return;
    if (auto* pop = tick->gameObject().GetComponent<Pulse>()) pop->Pop();
    if (auto* sparkle = tick->gameObject().GetComponent<ParticleEmitter>()) sparkle->Emit();
}
ScoreManager_Script& Score() { return *ScoreManager_Script::instance; }

void Show(const Ref<Text>& text, int32_t value) {
    if (text) text->text = std::to_string(value);
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void GameManager_Script::Awake() {
    // When the claim is refused, this copy neither looks up scene objects nor subscribes to
    // sceneLoaded.
    if (!ClaimPersistentInstance(*this)) return;
    if (BuildIndex::IsLevel(OndeEstou_Script::Current())) PegaDados();
    engine().sceneLoaded.Subscribe(this, &GameManager_Script::Carrega);
}

void GameManager_Script::Start() {
    const int fase = OndeEstou_Script::Current();
    if (fase != BuildIndex::kTitle && fase != BuildIndex::kLevelMap) StartGame();
    ListaAdd();
    foodEmCena = true;
}

// StartGame clears jogoExecutando before ListaAdd and PegaDados replace the counts and references.
// The two flags are cleared so that the challenges can give their stars again in the new scene.
void GameManager_Script::Carrega(Scene, LoadSceneMode) {
    StartGame();
    ListaAdd();
    if (BuildIndex::IsLevel(OndeEstou_Script::Current())) PegaDados();
    fezDesafio1 = false;
    fezDesafio2 = false;
}

void GameManager_Script::Update() {
    if (numJogadas <= 0) {
        if (desafioNum1 <= 0 && desafioNum2 <= 0) YouWin();
        else YouLose();
    }
    // Meeting both challenges ends the level even with throws left. If the branch above has just
    // called YouWin, jogoExecutando is already false and this call returns at once.
    if (desafioNum1 <= 0 && desafioNum2 <= 0) YouWin();
}

// Looks the level's objects up by tag and throws a DataError naming the scene and the tag when one
// is absent. Callers test IsLevel first, because the title and the map need not have these
// objects.
void GameManager_Script::PegaDados() {
    auto find = [this](const char* tag) {
        GameObject* o = FindWithTag(tag);
        if (!o)
            throw DataError("scene \"" + engine().activeSceneName() + "\": the level controller needs an object tagged \"" +
                            tag + "\"");
        return o;
    };
    posDireita = find("DIREITA_POS")->Handle();
    posEsquerda = find("ESQUERDA_POS")->Handle();
    posCima = find("CIMA_POS")->Handle();
    posBaixo = find("BAIXO_POS")->Handle();
    tela = find("TELA_DESAFIO")->Handle();
    GameObject* counter = find("TXT_CONTADOR");
    animCont = RefTo(counter->GetComponent<Animator>());
    if (!animCont)
        throw DataError("scene \"" + engine().activeSceneName() + "\": the object tagged \"TXT_CONTADOR\" needs an Animator");
    telaWL = find("TELA_WL")->Handle();
}

void GameManager_Script::StartGame() {
    // In a scene that is not a level, the buttons, stars and coin totals stay as they are.
    if (!BuildIndex::IsLevel(OndeEstou_Script::Current())) return;
    UiManager_Script& ui = Binder();
    if (ui.avancarBtn) ui.avancarBtn->AddListener([this] { Avancar(); });
    if (ui.voltarBtn) ui.voltarBtn->AddListener([this] { Voltar(); });
    if (ui.novamenteBtn) ui.novamenteBtn->AddListener([this] { Novamente(); });
    if (ui.entendiBTN) ui.entendiBTN->AddListener([this] { LiberaCOntagem(); });
    jogoExecutando = false;
    estrelasNum = 0;
    estrelasEspecial = 0;
    moedasIntSave = Score().LoadDados();
    // Kept so that YouWin can tell the coins earned: starting at 100 and ending at 130 passes 30
    // to the panel.
    moedasInicioLevel = moedasIntSave;
    Show(ui.moedasUI, moedasIntSave);
}

// Bound to entendiBTN by StartGame. It starts the countdown's animation but leaves jogoExecutando
// false, so the end checks stay idle.
void GameManager_Script::LiberaCOntagem() {
    Sound().PlayFx(Sound().fxClickButton);
    SetShown(tela, false);
    SetShown(telaWL, false);
    if (animCont) animCont->Play("Anim_TxtContador");
}

void GameManager_Script::NascFood() {
    // A negative aux counts as food 0. An id past the end of foodPrefab, or a missing bound,
    // returns before foodEmCena and alvoInvisivel are touched.
    size_t food = static_cast<size_t>(std::max(Binder().aux, 0));
    if (food >= foodPrefab.size() || !posEsquerda || !posDireita || !posCima || !posBaixo) return;
    Random& random = engine().random();
    float x = random.Range(posEsquerda->transform.position().x, posDireita->transform.position().x);
    float y = random.Range(posCima->transform.position().y, posBaixo->transform.position().y);
    Instantiate(foodPrefab[food], {x, y, 0});
    foodEmCena = true;
    SegueFood_Script::alvoInvisivel = true;
}

void GameManager_Script::YouWin() {
    if (!jogoExecutando) return;
    jogoExecutando = false;
    Score().SalvarDados(moedasIntSave);
    Sound().PlayFx(Sound().fxVitoria);
    Sound().Vibrate(kWinBuzz);
    // DesafioDeFase has put up to two stars in estrelasNum; with estrelasEspecial at 1 the total
    // becomes 3. The sum goes to the routine by value, so a later StartGame cannot zero it.
    estrelasNum += estrelasEspecial;
    StartRoutine(TempoChamarTelaWin(OndeEstou_Script::Current(), estrelasNum, estrelasEspecial > 0,
                                    moedasIntSave - moedasInicioLevel, telaWL));
}

void GameManager_Script::YouLose() {
    if (!jogoExecutando) return;
    jogoExecutando = false;
    Sound().PlayFx(Sound().fxClickPerdeu);
    // Stored in members as well as passed on, since ReIniciaJogoPublicidade needs the counts after
    // ListaAdd has overwritten desafioNum1 and desafioNum2.
    guardaDesafioNum1 = desafioNum1;
    guardaDesafioNum2 = desafioNum2;
    StartRoutine(TempoChamarTelaLose(guardaDesafioNum1, guardaDesafioNum2, telaWL));
}

// The result belongs to the level played, even if the player has gone to the shop meanwhile: the
// keys come from its build index and the stars it ended with, not from the scene running now.
// A panel whose scene is gone was never seen: nothing shows and no advertisement counts it.
Routine GameManager_Script::TempoChamarTelaWin(int fase, int32_t estrelas, bool estrelaCeu, int32_t moedasGanhas,
                                               Ref<GameObject> painel) {
    co_await Wait(1.2f);
    Store& store = engine().store();
    const int level = BuildIndex::LevelNumber(fase);
    // Winning level 3 sets "LEVEL4" to 1 and records its stars under "LEVEL3estrelas". Both are
    // written before the panel is tested, so progress is kept even when the player has left the
    // scene.
    store.Set("LEVEL" + std::to_string(level + 1), 1);
    std::string stars = "LEVEL" + std::to_string(level) + "estrelas";
    // Read before the write below, or the panel would compare the new result with itself. The
    // record only rises: 2 stars after a stored 3 leave 3.
    const int32_t recordeAntes = store.Has(stars) ? store.Get(stars) : 0;
    if (!store.Has(stars) || store.Get(stars) < estrelas) store.Set(stars, estrelas);
    if (!painel) co_return;
    UiManager_Script& ui = Binder();
    painel->SetActive(true);
    if (ui.txtWL) ui.txtWL->text = "YOU WIN - GO NEXT";
    if (auto* resultado = painel->GetComponent<PainelResultado_Script>())
        resultado->MostraVitoria(estrelas, recordeAntes, moedasGanhas, estrelaCeu);
    if (ui.avancarBtn) ui.avancarBtn->gameObject().SetActive(true);
    if (AdsZarvo_Script* ads = AdsZarvo_Script::instance.get()) {
        if (ads->btnAds) ads->btnAds->gameObject().SetActive(false);
        ads->ShowInterstitialVideoVitorias();
    }
    // The panel is tested again after the advertisement call, and the buttons are laid out once
    // avancarBtn and btnAds have been shown or hidden.
    if (auto* resultado = painel ? painel->GetComponent<PainelResultado_Script>() : nullptr) resultado->LayOutButtons();
}

// Shows how many catches were missing, beside the pictures ListaAdd put in the menu. Unlike the
// win, it writes nothing to the store and hides the button to the next level.
Routine GameManager_Script::TempoChamarTelaLose(int32_t faltam1, int32_t faltam2, Ref<GameObject> painel) {
    co_await Wait(1.2f);
    if (!painel) co_return;
    UiManager_Script& ui = Binder();
    painel->SetActive(true);
    if (ui.txtWL) ui.txtWL->text = "NOT COMPLETED";
    if (auto* resultado = painel->GetComponent<PainelResultado_Script>()) {
        Sprite simples = ui.menuImgFoodSimples ? ui.menuImgFoodSimples->sprite : Sprite{};
        Sprite especial = ui.menuImgFoodEspecial ? ui.menuImgFoodEspecial->sprite : Sprite{};
        resultado->MostraDerrota(simples, faltam1, especial, faltam2);
    }
    if (ui.avancarBtn) ui.avancarBtn->gameObject().SetActive(false);
    if (AdsZarvo_Script* ads = AdsZarvo_Script::instance.get()) {
        if (ads->btnAds) ads->btnAds->gameObject().SetActive(true);
        ads->ShowInterstitalVideoDerrotas();
    }
    if (auto* resultado = painel ? painel->GetComponent<PainelResultado_Script>() : nullptr) resultado->LayOutButtons();
}

void GameManager_Script::Novamente() {
    Sound().PlayFx(Sound().fxClickButton);
    engine().LoadScene(OndeEstou_Script::Current());
}

void GameManager_Script::Avancar() {
    Sound().PlayFx(Sound().fxAvancar);
    // A reference, so the increment changes OndeEstou_Script's own level index. Stepping past the
    // last level leads back to "LEVEL1".
    int& fase = OndeEstou_Script::instance->fase;
    ++fase;
    if (fase == BuildIndex::kPastLastLevel) engine().LoadScene("LEVEL1");
    else engine().LoadScene(fase);
}

void GameManager_Script::Voltar() {
    Sound().PlayFx(Sound().fxClickButton);
    engine().LoadScene("Menu_Fases");
}

void GameManager_Script::ReIniciaJogoPublicidade() {
    SetShown(telaWL, false);
    jogoExecutando = false;
    // Reloading the stored balance drops coins that were added to moedasIntSave but not saved, as
    // YouLose saves nothing.
    moedasIntSave = Score().LoadDados();
    Show(Binder().moedasUI, moedasIntSave);
    // Must come before the counts are restored, because ListaAdd sets both to the level's full
    // numbers along with fresh throws. A loss with 3 and -1 left resumes with 3 and 0. The star
    // flags and estrelasNum are left alone, so a challenge met before the loss does not pay twice.
    ListaAdd();
    if (guardaDesafioNum1 <= 0) guardaDesafioNum1 = 0;
    desafioNum1 = guardaDesafioNum1;
    if (guardaDesafioNum2 <= 0) guardaDesafioNum2 = 0;
    desafioNum2 = guardaDesafioNum2;
    Show(Binder().desafio1, desafioNum1);
    Show(Binder().desafio2, desafioNum2);
    NascFood();
    foodEmCena = true;
    if (ControllerLevel_Script::instance) ControllerLevel_Script::instance->EventoContagem();
}

void GameManager_Script::DestravaPontosFood() { StartRoutine(DestravaTempo()); }

Routine GameManager_Script::DestravaTempo() {
    co_await Wait(0.3f);
    travaPontos = false;
}

// ---- challenges ----

void GameManager_Script::ListaAdd() {
    const DesafiosTxt* entry = nullptr;
    for (const auto& d : desafiosList)
        if (d.ondeEstou == OndeEstou_Script::Current()) {
            entry = &d;
            break;
        }
    // The first entry for this scene is used. Without one, as on a menu, the counts and pictures
    // keep their old values.
    if (!entry) return;
    UiManager_Script& ui = Binder();
    if (ui.desafio3UIEspecial) ui.desafio3UIEspecial->text = entry->desafio1Simples;
    if (ui.desafio2UIEspecial) ui.desafio2UIEspecial->text = entry->desafio2Especial;
    Sprite simples = ui.Icon(FoodPictureNumber(entry->desafio1Simples));
    Sprite especial = ui.Icon(FoodPictureNumber(entry->desafio2Especial));
    if (ui.menuImgFoodSimples) ui.menuImgFoodSimples->sprite = simples;
    if (ui.menuImgFoodSimplesMenu) ui.menuImgFoodSimplesMenu->sprite = simples;
    if (ui.menuImgFoodEspecial) ui.menuImgFoodEspecial->sprite = especial;
    if (ui.menuImgFoodEspecialMenu) ui.menuImgFoodEspecialMenu->sprite = especial;
    desafioNumLevelOndeEstou = BuildIndex::LevelNumber(entry->ondeEstou);
    desafioNum1 = entry->desafioInt1Qtd;
    desafioNum2 = entry->desafioInt2Qtd;
    Show(ui.desafio1, desafioNum1);
    Show(ui.desafio2, desafioNum2);
    Show(ui.desafioNumLevel, desafioNumLevelOndeEstou);
    Show(ui.desafio1AP, desafioNum1);
    Show(ui.desafio2AP, desafioNum2);
    // An entry of 6 throws shows 5, because one food is already in hand, while numJogadas starts
    // at 6 and includes it.
    numJogadasTela = entry->numeroJogadas - 1;
    numJogadas = entry->numeroJogadas;
    Show(ui.numFood, numJogadasTela);
}

// Ticks the challenges met so far, if fase is the scene now running. It may be called repeatedly:
// the flags let the sound, the sparkle and the star happen once. A challenge asking for 0 catches
// counts as met at the first call.
void GameManager_Script::DesafioDeFase(int32_t fase) {
    if (fase != OndeEstou_Script::Current()) return;
    UiManager_Script& ui = Binder();
    if (desafioNum1 <= 0) {
        if (ui.desafio1T) ui.desafio1T->isOn = true;
        if (!fezDesafio1) {
            Sound().PlayFx(Sound().fxClickComprar);
            Celebrate(ui.desafio1T);
            fezDesafio1 = true;
            ++estrelasNum;
        }
    }
    if (desafioNum2 <= 0) {
        if (ui.desafio2T) ui.desafio2T->isOn = true;
        if (!fezDesafio2) {
            Sound().PlayFx(Sound().fxClickComprar);
            Celebrate(ui.desafio2T);
            fezDesafio2 = true;
            ++estrelasNum;
        }
    }
}

}  // namespace df

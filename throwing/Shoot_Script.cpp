#include "throwing/Shoot_Script.h"

#include <cmath>
#include <string>

#include "flight/SegueFood_Script.h"
#include "flow/GameManager_Script.h"
#include "flow/OndeEstou_Script.h"
#include "flow/ScoreManager_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Pulse.h"
#include "platform/SpriteRenderer.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(Shoot_Script);

namespace {

constexpr float kDotSpacing = 1.0f / 20;  // seconds of flight between two dots
constexpr float kDotDepth = 1.0f;
constexpr Color kSkyBonusColour{0, 1, 0, 1};

GameManager_Script* Game() { return GameManager_Script::instance.get(); }
UiManager_Script* Binder() { return UiManager_Script::instance.get(); }

void Show(Text* text, const std::string& value) {
    if (text) text->text = value;
}

Text* TimerText() {
    UiManager_Script* ui = Binder();
    return ui ? ui->txtTempoJogar.get() : nullptr;
}

// Whole seconds, halves away from zero; a timer a hair below zero reads "0", not "-0".
std::string WholeSeconds(float seconds) { return std::to_string(std::llround(seconds)); }

// A count is shown only while it is not below zero.
void ShowCount(const Ref<Text>& text, int32_t count) {
    if (count >= 0 && text) text->text = std::to_string(count);
}

void SetRenderer(const Ref<GameObject>& dot, bool on) {
    if (GameObject* o = dot.get())
        if (auto* renderer = o->GetComponent<SpriteRenderer>()) renderer->enabled = on;
}

}  // namespace

void Shoot_Script::TakeBodyAndCollider() {
    myRBody = RefTo(gameObject().GetComponent<Rigidbody2D>());
    myCollider = RefTo(gameObject().GetComponent<Collider2D>());
}

void Shoot_Script::Awake() {
    TakeBodyAndCollider();
    // A finger still down from the last food must not aim this one the moment it appears.
    dedoAnterior = engine().pointer().held;
}

void Shoot_Script::Start() {
    TakeBodyAndCollider();
    // A new food is the only one in play: a catch still waiting belonged to the last one.
    fezPonto = false;
    fezEspecialPonto = false;
    fezEspecialPonto3 = false;
    liberaSky = false;
    MostraCeuArmado(false);
    GameObject* dots = FindWithTag("DOTS");
    dotsGO = dots ? dots->Handle() : Ref<GameObject>();
    if (myRBody) myRBody->SetBodyType(BodyType::Kinematic);
    if (myCollider) myCollider->SetEnabled(false);
    // Rebuilt here only, so aiming never allocates.
    caminho.clear();
    if (dots) {
        caminho.reserve(dots->children().size());
        for (GameObject* dot : dots->children()) caminho.push_back(dot->Handle());
    }
    EscondeCaminho();
    GameObject* ring = FindWithTag("ANEL_TEMPO");
    timerRing = RefTo(ring ? ring->GetComponent<TimerRing>() : nullptr);
    HideRing();
}

// ---- frame step ----

void Shoot_Script::Update() {
    // Every frame, in or out of play: a fixed step may not fall between a lift and a new press.
    const Pointer& pointer = engine().pointer();
    if (!pointer.held) dedoAnterior = false;
    // Nor between the lift that ends an aim and the next press: the lift is kept for the next step.
    if (mirando && pointer.released) {
        liftPending = true;
        liftPoint = pointer.position;
    }
    GameManager_Script* game = Game();
    if (!game || !game->jogoExecutando) {
        HideRing();  // play is over: no countdown left behind the end panel
        return;
    }
    ThrowTimer();
    CountCatch();
}

void Shoot_Script::ThrowTimer() {
    if (tiro) {
        Show(TimerText(), " ");
        HideRing();
    } else if (tempoJogar > 0) {
        const float before = tempoJogar;
        tempoJogar -= deltaTime();
        Show(TimerText(), WholeSeconds(tempoJogar));
        if (TimerRing* ring = timerRing.get()) ring->Conta(before, tempoJogar, transform().position());
    } else {
        // Time is up: the food drops, and may still be aimed and thrown while it falls.
        if (myCollider) myCollider->SetEnabled(true);
        if (myRBody) myRBody->SetBodyType(BodyType::Dynamic);
        tempoJogar = 0;
        Show(TimerText(), " ");
        HideRing();
    }
}

void Shoot_Script::HideRing() {
    if (TimerRing* ring = timerRing.get()) ring->Esconde();
}

void Shoot_Script::CountCatch() {
    if (!myRBody || myRBody->bodyType != BodyType::Dynamic) return;
    if (!fezPonto || !OndeEstou_Script::instance) return;
    GameManager_Script& game = *Game();
    const int fase = OndeEstou_Script::Current();
    if (EveryCatchCounts(fase)) {
        if (!fezEspecialPonto) {
            fezPonto = false;
            --game.desafioNum1;
            Counted(fase, true, false);
        } else {
            fezPonto = false;
            fezEspecialPonto = false;
            --game.desafioNum1;
            --game.desafioNum2;
            Counted(fase, true, true);
        }
    } else if (fezEspecialPonto3) {
        // A food that is both special foods counts for challenge 1; the other flag waits.
        fezPonto = false;
        fezEspecialPonto3 = false;
        --game.desafioNum1;
        Counted(fase, true, false);
    } else if (!fezEspecialPonto) {
        fezPonto = false;
        Counted(fase, true, false);
    } else {
        fezPonto = false;
        fezEspecialPonto = false;
        --game.desafioNum2;
        Counted(fase, false, true);
    }
}

void Shoot_Script::Counted(int fase, bool show1, bool show2) {
    GameManager_Script& game = *Game();
    game.DesafioDeFase(fase);
    if (UiManager_Script* ui = Binder()) {
        if (show1) ShowCount(ui->desafio1, game.desafioNum1);
        if (show2) ShowCount(ui->desafio2, game.desafioNum2);
    }
    if (liberaSky) {
        CriaEfeitoFxCeu();
        liberaSky = false;
        MostraCeuArmado(false);
        if (estrelasCeu) estrelasCeu->Emit();  // where the food is caught
    }
    // The unlock belongs to the manager: it must outlive this food.
    game.engine().StartRoutine(game.gameObject(), game.DestravaTempo());
}

void Shoot_Script::CriaEfeitoFxCeu() {
    GameManager_Script* game = Game();
    if (!game) return;
    if (efeitoFxCeu) Instantiate(efeitoFxCeu, {0, 1, 0});
    game->estrelasEspecial = 1;
    game->moedasIntSave += 10;
    if (ScoreManager_Script* score = ScoreManager_Script::instance.get()) {
        score->SalvarDados(game->moedasIntSave);
        moedasExtrasCeu = score->LoadDados();
    } else {
        moedasExtrasCeu = game->moedasIntSave;
    }
    if (UiManager_Script* ui = Binder(); ui && ui->moedasUI) {
        ui->moedasUI->text = std::to_string(moedasExtrasCeu);
        ui->moedasUI->color = kSkyBonusColour;
    }
}

// ---- fixed step ----

void Shoot_Script::FixedUpdate() {
    GameManager_Script* game = Game();
    if (!game || !game->jogoExecutando) {
        AbandonaMira();  // play is over: no dots left behind the end panel
        return;
    }
    if (gameObject().tag == "FOOD_PREFAB") return;
    // A restricted area, or a control drawn away from it at a wide screen's side, keeps a press
    // there from starting an aim, nothing more: an aim under way follows the pointer anywhere and
    // ends wherever it lifts. With no aim and the pointer up there is nothing to start.
    if (!mirando && (!engine().pointer().held || PointerOverCollider() ||
                     engine().ui().ButtonAt(engine().pointer().position)))
        return;
    Mirando();
}

bool Shoot_Script::PointerOverCollider() const {
    const Camera* camera = engine().mainCamera();
    if (!camera) return true;
    const Vec3 world = camera->ScreenToWorldPoint(engine().pointer().position);
    return engine().physics().OverlapPoint(world.xy());
}

void Shoot_Script::Mirando() {
    if (tiro) return;
    const Pointer& pointer = engine().pointer();
    if (mirando && (liftPending || !pointer.held)) {
        Lanca(liftPending ? liftPoint : pointer.position);
    } else if (pointer.held) {
        if (mirando) {
            CalculoCaminho();
        } else if (!dedoAnterior) {
            mirando = true;
            startPos = pointer.position;
            CalculoCaminho();
            MostraCaminho();
        }
    }
}

void Shoot_Script::Lanca(Vec2 mouse) {
    if (myRBody) myRBody->SetBodyType(BodyType::Dynamic);
    if (myCollider) myCollider->SetEnabled(true);
    tiro = true;
    mirando = false;
    liftPending = false;
    // A force for one step, not an impulse: the step changes the velocity by F × step ÷ mass.
    if (myRBody) myRBody->AddForce(PegaForca(mouse));
    EscondeCaminho();
}

Vec2 Shoot_Script::PegaForca(Vec2 mouse) const {
    return Vec2{(startPos.x + valorX) - mouse.x, (startPos.y + valorY) - mouse.y} * forca;
}

void Shoot_Script::PausaJogo() {
    AbandonaMira();
    dedoAnterior = engine().pointer().held;
}

void Shoot_Script::OnDisable() {
    AbandonaMira();
    HideRing();
}

void Shoot_Script::AbandonaMira() {
    liftPending = false;
    if (!mirando) return;
    mirando = false;
    EscondeCaminho();
}

void Shoot_Script::OnTriggerExit2D(GameObject& other) {
    if (other.tag != "SKY") return;
    if (!liberaSky) MostraCeuArmado(true);
    liberaSky = true;
}

void Shoot_Script::MostraCeuArmado(bool armado) {
    GameObject* glow = brilhoCeu.get();
    if (!glow) return;
    if (auto* renderer = glow->GetComponent<SpriteRenderer>()) renderer->enabled = armado;
    if (!armado) return;
    if (auto* pop = glow->GetComponent<Pulse>()) pop->Pop();
    if (auto* sparkles = glow->GetComponent<ParticleEmitter>()) sparkles->Emit();
    if (AudioManager_Script* sound = AudioManager_Script::instance.get()) sound->PlayFx(sound->fxCeu);
}

void Shoot_Script::OnBecameInvisible() { SegueFood_Script::alvoInvisivel = true; }

void Shoot_Script::OnBecameVisible() { SegueFood_Script::alvoInvisivel = false; }

// ---- flight preview ----

void Shoot_Script::CalculoCaminho() {
    if (!myRBody) return;
    const Vec2 launch = PegaForca(engine().pointer().position) * (fixedDeltaTime() / myRBody->mass);
    for (size_t i = 0; i < caminho.size(); ++i) {
        GameObject* dot = caminho[i].get();
        if (!dot) continue;
        SetRenderer(caminho[i], true);
        const float t = static_cast<float>(i) * kDotSpacing;
        const Vec2 p = CaminhoPonto(transform().position().xy(), launch, t);
        dot->transform.SetPosition({p, kDotDepth});
    }
}

Vec2 Shoot_Script::CaminhoPonto(Vec2 posInicial, Vec2 velInicial, float tempo) const {
    const Vec2 g = engine().physics().gravity();
    return posInicial + velInicial * tempo + g * 0.5f * tempo * tempo;
}

void Shoot_Script::MostraCaminho() { ShowDots(true); }

void Shoot_Script::EscondeCaminho() { ShowDots(false); }

void Shoot_Script::ShowDots(bool shown) {
    for (const auto& dot : caminho) SetRenderer(dot, shown);
}

}  // namespace df

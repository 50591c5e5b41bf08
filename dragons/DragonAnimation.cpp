#include "dragons/DragonAnimation.h"

#include <string>
#include <utility>

#include "flow/DragonSlots.h"
#include "flow/GameManager_Script.h"
#include "platform/Random.h"
#include "platform/SingleInstance.h"
#include "sound/AudioManager_Script.h"

namespace df {

namespace {

struct DragonState {
    std::string name;
    // Copied to _animValor, where the timer and the mouth read it. It does not imply movement:
    // "Voar_Down" is in group 2 and yet holds the dragon in place.
    int32_t motionGroup;
    bool moves;
};

// By animation number; 0 stands for every number outside 2..8.
const DragonState kStates[] = {
    {"Idle_Aberto", 1, false},         // 0 (and 1)
    {"Idle_Aberto", 1, false},         // 1
    {"Voar_Up", 2, true},              // 2
    {"Walk_Aberto", 3, true},          // 3
    {"Idle_Fechado", 1, false},        // 4
    {"Walk_Fechado", 3, true},         // 5
    {"Idle_Boca_Fecha", 1, false},     // 6: a catch while standing
    {"Voar_Down", 2, false},           // 7: a catch while flying
    {"Walk_Fechado_Ponto", 3, true},   // 8: a catch while walking
};

const DragonState& StateFor(int32_t number) {
    return number >= 2 && number <= 8 ? kStates[number] : kStates[0];
}

// A dragon that always flies answers each number with the flying state of the same mouth.
const DragonState kFlyingOpen{"Voar_Aberto", 2, true};
const DragonState kFlyingShut{"Voar_Fechado", 2, true};
const DragonState kFlyingCatch{"Voar_Ponto", 2, true};

const DragonState& FlyingStateFor(int32_t number) {
    if (number == 4 || number == 5) return kFlyingShut;
    if (number >= 6 && number <= 8) return kFlyingCatch;
    return kFlyingOpen;
}

constexpr int32_t kFlying = 2;

bool PlayRuns() {
    GameManager_Script* game = GameManager_Script::instance.get();
    return game && game->jogoExecutando;
}

// The limit applies to the squared length, so 1e-10 means less than 0.00001 units apart.
bool SamePlace(Vec3 a, Vec3 b) { return (a - b).SqrLength() < 1e-10f; }

}  // namespace

template <int Slot>
void DragonAnimation<Slot>::Awake() {
    CreateInstance();
}

template <int Slot>
void DragonAnimation<Slot>::CreateInstance() {
    ClaimSceneInstance(*this);
}

template <int Slot>
void DragonAnimation<Slot>::Start() {
    _anim = RefTo(gameObject().template GetComponentInChildren<Animator>());
    _animValor = 1;
    // Without pointB the dragon aims at where it stands, so it stays put.
    _currentTarget = pointB ? pointB->transform.position() : transform().position();
}

template <int Slot>
void DragonAnimation<Slot>::Update() {
    // When play stops, the dragon freezes where it is and keeps its target, so it can resume the
    // same leg later.
    if (PlayRuns() && _animPodeMover) Movement();
}

template <int Slot>
void DragonAnimation<Slot>::StartAnimation() {
    Random& random = engine().random();
    _animValor = random.Range(1, 6);
    tempoTrocar = random.Range(6.0f, 20.0f);
    AnimationsDragonNumero(_animValor);
    if (tempoAcordado > 0 && PlayRuns()) StartRoutine(Sono());
}

template <int Slot>
void DragonAnimation<Slot>::AnimationsDragonNumero(int32_t number) {
    if (!PlayRuns() || dormindo) return;  // a sleeper's waking starts its chain again
    const DragonState& state = voa ? FlyingStateFor(number) : StateFor(number);
    if (_anim) _anim->Play(state.name);
    _animValor = state.motionGroup;
    _animPodeMover = state.moves;
    // Earlier chains go on: every state change that passes adds one.
    StartRoutine(TempoTrocarAnimationDragon());
}

template <int Slot>
Routine DragonAnimation<Slot>::TempoTrocarAnimationDragon() {
    co_await Wait(tempoTrocar);
    // A flying dragon leaves its state only through the relay; one that always flies goes on.
    if (_animValor != kFlying || voa) AnimationsDragonNumero(engine().random().Range(1, 6));
}

template <int Slot>
void DragonAnimation<Slot>::PlayStill(const char* state) {
    if (_anim) _anim->Play(state);
    _animValor = 1;
    _animPodeMover = false;
}

template <int Slot>
Routine DragonAnimation<Slot>::Sono() {
    for (;;) {
        co_await Wait(tempoAcordado);
        if (!PlayRuns()) co_return;
        dormindo = true;
        // The letters read the right way whichever way the dragon faces.
        if (zzz) zzz->transform.localScale.x = transform().localScale.x < 0 ? -1.0f : 1.0f;
        PlayStill("Bocejar");
        co_await Wait(kBocejo);
        if (!PlayRuns()) co_return;
        PlayStill("Dormir");
        co_await Wait(tempoDormindo);
        if (!PlayRuns()) co_return;
        dormindo = false;
        AnimationsDragonNumero(engine().random().Range(1, 4));  // awake with its mouth open, as the relay picks
    }
}

template <int Slot>
void DragonAnimation<Slot>::Ronca() {
    if (AudioManager_Script* sound = AudioManager_Script::instance.get(); sound && dormindo)
        sound->PlayFx(sound->fxRonco);
}

template <int Slot>
void DragonAnimation<Slot>::Movement() {
    Transform& t = transform();
    Vec3 here = t.position();
    GameObject* newEnd = nullptr;
    // The target is read only on reaching an end, so a point that moves in mid-leg is not
    // followed. If the opposite point is missing, newEnd stays null and the dragon rests at this
    // end without turning.
    if (pointA && SamePlace(here, pointA->transform.position())) newEnd = pointB.get();
    else if (pointB && SamePlace(here, pointB->transform.position())) newEnd = pointA.get();
    if (newEnd) {
        _currentTarget = newEnd->transform.position();
        t.localScale.x = -t.localScale.x;  // face the other way
    }
    t.SetPosition(MoveTowards(here, _currentTarget, speed * deltaTime()));
}

// The member bodies are in this file and the header declares these instances extern, so a new slot
// needs a line here as well as there.
template class DragonAnimation<1>;
template class DragonAnimation<2>;
template class DragonAnimation<3>;
template class DragonAnimation<4>;
template class DragonAnimation<5>;
template class DragonAnimation<6>;
template class DragonAnimation<7>;
template class DragonAnimation<8>;
template class DragonAnimation<9>;

namespace {

template <int Slot>
void StartSlot() {
    // The instance is looked up at the moment of the start, so the function can be plugged in
    // before a dragon exists, and an empty slot starts nothing.
    if (DragonAnimation<Slot>* dragon = DragonAnimation<Slot>::instance.get()) dragon->StartAnimation();
}

const bool kRegistered = [] {
    RegisterDragonSlots<DragonAnimation>("DragonAnimation");
    ForEachDragonSlot([]<int Slot>() { PlugDragonSlot(Slot, &StartSlot<Slot>); });
    return true;
}();

}  // namespace

}  // namespace df

#pragma once
// The throw controller every food carries: keeps the food still until thrown, counts down the
// time left to throw it (the level's ring shows the last seconds), turns a drag of the pointer into a launch force, previews the flight with
// the level's dots, and turns a catch reported by a mouth into challenge progress and the sky bonus.
#include <cstdint>
#include <vector>

#include "flow/OndeEstou_Script.h"
#include "platform/Behaviour.h"
#include "platform/Collider2D.h"
#include "platform/ParticleEmitter.h"
#include "platform/Rigidbody2D.h"
#include "throwing/TimerRing.h"

namespace df {

class Shoot_Script : public Behaviour {
public:
    static constexpr float forca = 2.0f;  // force per screen pixel of drag: fixed, not for scene data
    Vec2 startPos;                  // where the current aim began, in screen pixels
    bool tiro = false;              // thrown; never cleared for this food
    bool mirando = false;           // an aim is in progress
    bool dedoAnterior = false;      // the pointer is held since before this food: no aim till it lifts
    bool liftPending = false;       // the aim's pointer lifted in a frame with no fixed step: launch at the next
    Vec2 liftPoint;                 // ... where it lifted, in screen pixels
    Ref<GameObject> dotsGO;         // parent of the preview dots, tagged "DOTS"
    std::vector<Ref<GameObject>> caminho;  // the dots, in child order
    Ref<Rigidbody2D> myRBody;
    Ref<Collider2D> myCollider;
    float valorX = 0, valorY = 0;   // aim adjustment added to the press point
    bool liberaSky = false;         // left a "SKY" zone: the next catch earns the sky bonus
    static inline bool fezPonto = false;           // a catch waits to be counted
    static inline bool fezEspecialPonto = false;   // ... made with the challenge-2 food
    static inline bool fezEspecialPonto3 = false;  // ... made with the challenge-1 food
    float tempoJogar = 20.0f;       // seconds left to throw this food
    Ref<TimerRing> timerRing;       // the level's ring for the last seconds, tagged "ANEL_TEMPO"
    Template efeitoFxCeu;           // the sky bonus effect
    int32_t moedasExtrasCeu = 0;    // coin total read back after the last sky bonus
    // What the player sees of the sky bonus on the food: the glow it wears once armed (lit with
    // its Pulse and sparkles) and the stars that burst at the catch that pays it.
    Ref<GameObject> brilhoCeu;
    Ref<ParticleEmitter> estrelasCeu;

    // The first levels count every catch for challenge 1 (a catch of the challenge-2 food for
    // challenge 2 as well); later ones count only the challenge foods.
    static constexpr int kEveryCatchLevels = 3;
    static constexpr bool EveryCatchCounts(int fase) { return fase <= BuildIndex::OfLevel(kEveryCatchLevels); }

    void Awake() override;        // take the own body and collider, note a finger already down
    void Start() override;        // set-up: resting, dots and ring found and hidden
    void Update() override;       // a lifted finger, the throw timer, then catch counting
    void FixedUpdate() override;  // pointer test for a new aim, then the aim state machine
    void OnDisable() override;    // a food going away takes its aim with it
    void OnTriggerExit2D(GameObject& other) override;
    void OnBecameInvisible() override;
    void OnBecameVisible() override;

    void Mirando();
    // The game pauses: an aim under way is dropped (its release would come while nothing runs),
    // and a finger still down aims nothing till it lifts.
    void PausaJogo();
    Vec2 PegaForca(Vec2 mouse) const;
    void CriaEfeitoFxCeu();

    // The flight preview.
    void CalculoCaminho();
    Vec2 CaminhoPonto(Vec2 posInicial, Vec2 velInicial, float tempo) const;
    void MostraCaminho();
    void EscondeCaminho();

    DF_FIELDS(startPos, tiro, mirando, dedoAnterior, liftPending, liftPoint, dotsGO, caminho, myRBody, myCollider, valorX,
              valorY, liberaSky, tempoJogar, timerRing, efeitoFxCeu, moedasExtrasCeu, brilhoCeu, estrelasCeu)
    DF_STATICS(fezPonto, fezEspecialPonto, fezEspecialPonto3)

private:
    void TakeBodyAndCollider();
    bool PointerOverCollider() const;  // a restricted area (or anything solid) under the pointer
    void Lanca(Vec2 mouse);            // the throw, with the force for the pointer at `mouse`
    void ThrowTimer();
    void CountCatch();
    void Counted(int fase, bool show1, bool show2);  // the steps after a counted catch
    void ShowDots(bool shown);
    void HideRing();
    void AbandonaMira();  // an aim that can no longer end in a throw
    void MostraCeuArmado(bool armado);  // the glow on or off; on, with its pop, sparkles and chime
};

}  // namespace df

#pragma once
// The end panel's lower half: after a win the stars of this play (lit one after another), the
// best record when it beats them, the coins the level earned and, without the sky's star, how
// to earn it; after a loss what was missing.
// The level controller feeds it at the panel's moment; it changes no rule. What it shows stands
// centred: a lone challenge row, and the buttons shown (a loss has no "Next").
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace df {

class PainelResultado_Script : public Behaviour {
public:
    static constexpr int kEstrelas = 3;
    static constexpr float kIntervaloEstrela = 0.4f;  // between two stars lighting up

    Ref<GameObject> vitoria;              // the win's group
    std::vector<Ref<Image>> estrelas;     // the star slots, left to right
    Ref<Text> recorde;                    // "Best: 3 stars"
    Ref<Text> moedas;                     // "+8 coins"
    Ref<Text> dicaCeu;                    // after a win without the sky's star: how to earn it
    Ref<GameObject> derrota;              // the loss's group
    Ref<GameObject> falta1, falta2;       // one row per challenge: its icon and its count
    Ref<Image> falta1Img, falta2Img;
    Ref<Text> falta1Txt, falta2Txt;       // "2 more"
    std::vector<Ref<GameObject>> botoes;  // the buttons' row, left to right, evenly spaced

    // `recordeAntes` is the stored record from before this play, 0 when none; `estrelaCeu`, the
    // sky's star was among those won.
    void MostraVitoria(int32_t estrelasGanhas, int32_t recordeAntes, int32_t moedasGanhas, bool estrelaCeu);
    void Update() override;  // the buttons shown, centred in their row
    // Centres the buttons shown in their row; the result's routine calls it as the panel shows,
    // so no frame and no tap finds them where they stood before.
    void LayOutButtons();
    // Counts of catches still needed; 0 or less: that challenge was met.
    void MostraDerrota(const Sprite& food1, int32_t faltam1, const Sprite& food2, int32_t faltam2);

    static std::string TextoRecorde(int32_t estrelas);
    static std::string TextoMoedas(int32_t moedas);
    static std::string TextoFalta(int32_t faltam);
    static constexpr const char* kTextoDicaCeu = "Throw through the star ring, then feed the dragon!";

    DF_FIELDS(vitoria, estrelas, recorde, moedas, derrota, falta1, falta2, falta1Img, falta2Img, falta1Txt,
              falta2Txt, botoes, dicaCeu)

private:
    Routine AcendeEstrelas(int32_t quantas);

    bool lugaresGuardados_ = false;
    Vec3 lugar1_, lugar2_;  // the rows' places as designed
    std::vector<Vec3> lugaresBotoes_;  // the buttons' places as designed
    uint32_t botoesVistos_ = ~0u;      // which buttons showed at the last layout, a bit each
};

}  // namespace df

/*
 * Fills the end panel's win or loss group and hides the other one. A win sets its texts at once
 * and leaves the stars to a routine that lights them over time; a loss fills one row per challenge
 * and moves a lone row to the middle. The button row is laid out separately, every frame, but
 * moves only when the set of shown buttons changes. Rows and buttons are placed from positions
 * saved before the first move.
 */
#include "interface/PainelResultado_Script.h"

#include <algorithm>
#include <bit>

#include "platform/Pulse.h"
#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(PainelResultado_Script);

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

std::string Plural(int32_t n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); }

}  // namespace

std::string PainelResultado_Script::TextoRecorde(int32_t estrelas) {
    return "Best: " + Plural(estrelas, " star", " stars");
}

std::string PainelResultado_Script::TextoMoedas(int32_t moedas) {
    // A negative number brings its own minus from to_string, so only zero and up need a sign: 8
    // gives "+8 coins", 1 gives "+1 coin".
    std::string texto = moedas >= 0 ? "+" : "";
    texto += Plural(moedas, " coin", " coins");
    return texto;
}

std::string PainelResultado_Script::TextoFalta(int32_t faltam) { return std::to_string(faltam) + " more"; }

void PainelResultado_Script::MostraVitoria(int32_t estrelasGanhas, int32_t recordeAntes, int32_t moedasGanhas,
                                           bool estrelaCeu) {
    SetShown(derrota, false);
    SetShown(vitoria, true);
    // All slots go dark first, so that a panel shown again doesn't keep stars from an earlier
    // result.
    for (const Ref<Image>& estrela : estrelas)
        if (estrela) estrela->gameObject().SetActive(false);
    SetText(moedas, TextoMoedas(moedasGanhas));
    // The record shows only when this play did not reach it.
    const bool melhor = recordeAntes > estrelasGanhas;
    if (recorde) {
        recorde->gameObject().SetActive(melhor);
        recorde->text = melhor ? TextoRecorde(recordeAntes) : "";
    }
    if (dicaCeu) {
        dicaCeu->gameObject().SetActive(!estrelaCeu);
        dicaCeu->text = estrelaCeu ? "" : kTextoDicaCeu;
    }
    // The clamp keeps a count outside 0 to 3 from reaching the routine.
    StartRoutine(AcendeEstrelas(std::clamp(estrelasGanhas, 0, kEstrelas)));
}

Routine PainelResultado_Script::AcendeEstrelas(int32_t quantas) {
    for (int32_t i = 0; i < quantas && static_cast<size_t>(i) < estrelas.size(); ++i) {
        // The wait comes before the star, so the first lights 0.4 seconds after the panel is
        // filled and the third after 1.2.
        co_await Wait(kIntervaloEstrela);
        const size_t n = static_cast<size_t>(i);
        if (estrelas[n]) {
            estrelas[n]->gameObject().SetActive(true);
            if (auto* pop = estrelas[n]->gameObject().GetComponent<Pulse>()) pop->Pop();
        }
        // With fewer sounds than stars the last sound repeats: given two, the third star plays the
        // second. The empty check matters, as size() - 1 would wrap around.
        if (AudioManager_Script* sound = AudioManager_Script::instance.get(); sound && !sound->fxEstrelas.empty())
            sound->PlayFx(sound->fxEstrelas[std::min(n, sound->fxEstrelas.size() - 1)]);
    }
}

void PainelResultado_Script::MostraDerrota(const Sprite& food1, int32_t faltam1, const Sprite& food2, int32_t faltam2) {
    SetShown(vitoria, false);
    SetShown(derrota, true);
    auto row = [](const Ref<GameObject>& linha, const Ref<Image>& icone, const Ref<Text>& texto, const Sprite& food,
                  int32_t faltam) {
        SetShown(linha, faltam > 0);
        if (icone) icone->sprite = food;
        SetText(texto, faltam > 0 ? TextoFalta(faltam) : "");
    };
    row(falta1, falta1Img, falta1Txt, food1, faltam1);
    row(falta2, falta2Img, falta2Txt, food2, faltam2);
    // The rows stand where the designer put them; one shown alone moves to the middle of the two.
    if (!falta1 || !falta2) return;
    // Saved only once: a later call would read places this method has already changed.
    if (!lugaresGuardados_) {
        lugar1_ = falta1->transform.localPosition;
        lugar2_ = falta2->transform.localPosition;
        lugaresGuardados_ = true;
    }
    const Vec3 meio = (lugar1_ + lugar2_) * 0.5f;
    // Each row looks at the other's count: with faltam1 = 2 and faltam2 = 0, row 1 goes to the
    // middle and row 2, hidden, keeps its place.
    falta1->transform.localPosition = faltam2 > 0 ? lugar1_ : meio;
    falta2->transform.localPosition = faltam1 > 0 ? lugar2_ : meio;
}

void PainelResultado_Script::Update() { LayOutButtons(); }

void PainelResultado_Script::LayOutButtons() {
    // The spacing divides by size - 1, so it needs two buttons, and `vistos` has room for 32.
    if (botoes.size() < 2 || botoes.size() > 32) return;
    // A null button still takes an entry, so the saved places keep the same indexes as `botoes`.
    if (lugaresBotoes_.empty())
        for (const Ref<GameObject>& b : botoes) lugaresBotoes_.push_back(b ? b->transform.localPosition : Vec3{});
    uint32_t vistos = 0;
    for (size_t i = 0; i < botoes.size(); ++i)
        if (botoes[i] && botoes[i]->activeSelf()) vistos |= 1u << i;
    if (vistos == botoesVistos_) return;
    botoesVistos_ = vistos;
    // Those shown keep the designer's spacing, their row centred where the whole row is.
    const Vec3 first = lugaresBotoes_.front(), last = lugaresBotoes_.back();
    const Vec3 gap = (last - first) * (1.0f / static_cast<float>(botoes.size() - 1));
    const Vec3 middle = (first + last) * 0.5f;
    const int shown = std::popcount(vistos);
    int k = 0;
    for (size_t i = 0; i < botoes.size(); ++i) {
        if (!(vistos & (1u << i))) continue;
        // With places at x 0, 100 and 200 and two buttons shown, middle and gap are both 100, so
        // the two land at 50 and 150.
        botoes[i]->transform.localPosition = middle + gap * (static_cast<float>(k++) - (shown - 1) / 2.0f);
    }
}

}  // namespace df

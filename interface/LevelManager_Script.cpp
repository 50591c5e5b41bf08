#include "interface/LevelManager_Script.h"

#include <charconv>

#include "flow/OndeEstou_Script.h"
#include "interface/BotaoLevel_Script.h"
#include "interface/UiManager_Script.h"
#include "platform/Store.h"
#include "platform/Widgets.h"
#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(LevelManager_Script);

namespace {

void ClickSound() {
    // Absent when the game started on this scene (--scene) rather than the title.
    if (AudioManager_Script* audio = AudioManager_Script::instance.get()) audio->PlayFx(audio->fxClickButton);
}

void SetShown(const Ref<Image>& star, bool shown) {
    if (star) star->enabled = shown;
}

}  // namespace

void LevelManager_Script::Start() {
    ListaAdd();
    UltimaFaseAberta();
}

void LevelManager_Script::ListaAdd() {
    if (!botao)
        throw DataError("scene \"" + engine().activeSceneName() + "\": LevelManager_Script on \"" + gameObject().name +
                        "\" needs its level button template \"botao\"");
    const Store& store = engine().store();
    for (Level& level : levelList) {
        GameObject& copy = Instantiate(botao, {});
        auto* parts = copy.GetComponentInChildren<BotaoLevel_Script>();
        auto* button = copy.GetComponentInChildren<Button>();
        if (!parts || !parts->levelTxtBtn || !button)
            throw DataError("template \"" + botao.name() +
                            "\": a level button needs a BotaoLevel_Script with its \"levelTxtBtn\" and a Button");
        parts->levelTxtBtn->text = level.levelText;
        const std::string key = "LEVEL" + level.levelText;
        if (store.Get(key) == 1) {
            level.habilitado = true;
            level.desbloqueado = 1;
            level.txtAtivo = true;
        }
        parts->desbloqueadoBtn = level.desbloqueado;
        button->interactable = level.habilitado;
        if (auto* number = copy.GetComponentInChildren<Text>()) number->enabled = level.txtAtivo;
        for (const Ref<Image>& place : parts->lugares) SetShown(place, level.habilitado);
        // The scene is named from the button's text when it is clicked.
        button->AddListener([this, number = parts->levelTxtBtn] {
            if (number) ClickLevel("LEVEL" + number->text);
        });
        switch (store.Get(key + "estrelas")) {
            case 2:  // the second star keeps the template's look
                SetShown(parts->estrela1, true);
                SetShown(parts->estrela3, true);
                break;
            case 3:
                SetShown(parts->estrela1, true);
                SetShown(parts->estrela2, true);
                SetShown(parts->estrela3, true);
                break;
            default:
                SetShown(parts->estrela1, false);
                SetShown(parts->estrela2, false);
                SetShown(parts->estrela3, false);
        }
        if (localBtn) copy.SetParent(localBtn.get());  // keeps the copy's local place: the container lays it out
    }
}

void LevelManager_Script::UltimaFaseAberta() {
    for (const Level& level : levelList)
        if (level.desbloqueado == 1) ultimaFase = level.levelText;
    // Winning the last record's level opens the one after it, which has no record: the game is done.
    if (levelList.empty()) return;
    const std::string& last = levelList.back().levelText;
    int number = 0;
    auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), number);
    if (error != std::errc() || end != last.data() + last.size()) return;
    const std::string after = std::to_string(number + 1);
    if (engine().store().Get("LEVEL" + after) == 1) ultimaFase = after;
}

void LevelManager_Script::VaiUltimaFase() {
    ClickSound();
    UiManager_Script::varEstouLoja = false;
    // Past the last level the game goes round to the first.
    const std::string pastLast = std::to_string(BuildIndex::LevelNumber(BuildIndex::kPastLastLevel));
    engine().LoadScene(ultimaFase == pastLast ? "LEVEL1" : "LEVEL" + ultimaFase);
}

void LevelManager_Script::ClickLevel(const std::string& level) {
    ClickSound();
    UiManager_Script::varEstouLoja = false;
    engine().LoadScene(level);
}

}  // namespace df

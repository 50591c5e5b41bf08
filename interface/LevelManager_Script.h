#pragma once
// The level map: makes one button per level from a template, with its lock and stars read from
// the stored progress, and starts a level or the last one unlocked.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace df {

class LevelManager_Script : public Behaviour {
public:
    // One level button as the designer set it; the map opens it in memory when its stored key says so.
    struct Level {
        std::string levelText;   // the level number: names the scene "LEVEL" + text and the stored keys
        bool habilitado = false;  // the button can be clicked
        int32_t desbloqueado = 0; // 1 when the level is unlocked
        bool txtAtivo = false;    // the number shows
        DF_RECORD(levelText, habilitado, desbloqueado, txtAtivo)
    };

    Template botao;               // the level button, carrying a BotaoLevel_Script and a Button
    Ref<GameObject> localBtn;     // the container the buttons are placed in, in list order
    std::vector<Level> levelList;
    std::string ultimaFase;       // number text of the last unlocked level; once the last record is won, the one after

    void Start() override;        // the buttons, then the last unlocked level

    void ListaAdd();
    void UltimaFaseAberta();
    void VaiUltimaFase();
    void ClickLevel(const std::string& level);

    DF_FIELDS(botao, localBtn, levelList, ultimaFase)
    DF_OPERATIONS(VaiUltimaFase, ClickLevel)
};

}  // namespace df

#pragma once
// Beside the level map's pages: names the world the page's levels belong to on the heading and
// shows that world's backdrop behind the map. A page is meant to hold one world; one that holds
// the end of a world and the start of the next shows the world of its first level.
#include <cstdint>
#include <string>
#include <vector>

#include "interface/GradePaginas_Script.h"
#include "platform/Behaviour.h"
#include "platform/Widgets.h"

namespace df {

class MundoPagina_Script : public Behaviour {
public:
    struct Mundo {
        std::string tema;   // a theme of the level table
        std::string nome;   // what the heading says
        Sprite fundo;       // the backdrop behind the map
        DF_RECORD(tema, nome, fundo)
    };

    Ref<GradePaginas_Script> grade;   // the pages of level buttons, one a level in level order
    std::vector<std::string> temas;   // each level's theme, in level order
    std::vector<Mundo> mundos;
    Ref<Text> nomeTxt;
    Ref<Image> fundoImg;              // optional
    int32_t mundo = -1;               // the world showing, in mundos; -1 before the first page shows

    void Start() override;            // every theme has its world
    void Update() override;           // after the grid's own step: the page it shows now

    DF_FIELDS(grade, temas, mundos, nomeTxt, fundoImg, mundo)
};

}  // namespace df

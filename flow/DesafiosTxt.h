#pragma once
// One level's challenge entry: two foods, by the name their copies bear ("Food7(Clone)"), the
// catches needed of each, and the throws allowed.
#include <cstdint>
#include <string>

#include "platform/Fields.h"
#include "platform/Reflect.h"

namespace df {

struct DesafiosTxt {
    int32_t ondeEstou = 0;         // build index of the level (BuildIndex::OfLevel)
    std::string desafio1Simples;
    std::string desafio2Especial;
    int32_t desafioInt1Qtd = 0;
    int32_t desafioInt2Qtd = 0;
    int32_t numeroJogadas = 0;
    DF_RECORD(ondeEstou, desafio1Simples, desafio2Especial, desafioInt1Qtd, desafioInt2Qtd, numeroJogadas)
};

// The food picture number of a challenge text: "Food(Clone)" 0, "Food<N>(Clone)" N for 1..52,
// anything else 53.
int32_t FoodPictureNumber(const std::string& objectName);

}  // namespace df

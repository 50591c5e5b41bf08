#pragma once
// Every read and write of the coin balance ("MOEDAS") goes through this manager.
#include <cstdint>

#include "platform/Behaviour.h"

namespace df {

class ScoreManager_Script : public Behaviour {
public:
    static inline Ref<ScoreManager_Script> instance;

    void Awake() override;

    int32_t LoadDados() const;            // the stored balance, 0 when missing
    void SalvarDados(int32_t moeda);      // replaces the balance (callers pass the whole total)
    void PerdeMoedas(int32_t moeda);      // the balance less `moeda`; for controls in scene data

    DF_STATICS(instance)
    DF_OPERATIONS(PerdeMoedas)
};

}  // namespace df

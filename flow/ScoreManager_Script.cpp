/*
 * Keeps no copy of the coin balance in memory: each change reads the store and writes the whole
 * total back.
 */
#include "flow/ScoreManager_Script.h"

#include <algorithm>
#include <cstdint>

#include "platform/SingleInstance.h"
#include "platform/Store.h"

namespace df {

DF_COMPONENT(ScoreManager_Script);

void ScoreManager_Script::Awake() { ClaimPersistentInstance(*this); }

int32_t ScoreManager_Script::LoadDados() const { return engine().store().Get("MOEDAS"); }

void ScoreManager_Script::SalvarDados(int32_t moeda) { engine().store().Set("MOEDAS", moeda); }

void ScoreManager_Script::PerdeMoedas(int32_t moeda) {
    int64_t left = int64_t{LoadDados()} - moeda;  // no wrap-around at the ends of the range
    // A result past either end stays at that end: INT32_MIN less 1 is stored as INT32_MIN.
    SalvarDados(static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)));
}

}  // namespace df

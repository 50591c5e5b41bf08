/*
 * Schedules the removal once, in Start, so changing timeDestroy afterwards has no effect.
 */
#include "flight/DestroyObjetosTempo_Script.h"

namespace df {

DF_COMPONENT(DestroyObjetosTempo_Script);

void DestroyObjetosTempo_Script::Start() { Destroy(gameObject(), timeDestroy); }

}  // namespace df

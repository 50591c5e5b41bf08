/*
 * Applies DF_COMPONENT to the marker class, which adds no behaviour itself.
 */
#include "throwing/VerificaAreaRestrita_Script.h"

namespace df {

DF_COMPONENT(VerificaAreaRestrita_Script);

}  // namespace df

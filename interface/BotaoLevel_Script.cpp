#include "interface/BotaoLevel_Script.h"

namespace df {

DF_COMPONENT(BotaoLevel_Script);

}  // namespace df

#include "platform/Ui.h"

#include "platform/Input.h"

namespace df {

void Ui::HandlePointer(Pointer& pointer) { (void)pointer; (void)engine_; }

}  // namespace df

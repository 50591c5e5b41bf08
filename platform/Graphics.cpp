#include "platform/Graphics.h"

namespace df {

void Graphics::ReportVisibility() { (void)engine_; }

}  // namespace df

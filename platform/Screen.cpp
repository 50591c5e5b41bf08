#include "platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace df {

Screen Screen::OfShape(float width, float height) {
    if (!(width > 0 && height > 0)) return {};
    const float drawn = kCanvasHeight * std::min(width / height, kWidestAspect);
    // Whole canvas pixels: the drawn width is the renderer's logical width.
    return {std::max(0.0f, std::floor((drawn - kCanvasWidth) / 2))};
}

}  // namespace df

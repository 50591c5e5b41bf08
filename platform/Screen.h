#pragma once
// The screen's shape. Whatever the screen, the rules see the 1280x720 canvas (platform/Input.h):
// the camera's view, the pointer's canvas pixels and every widget's position stay as they are. A
// screen wider than 16:9, up to 21:9, shows the canvas centred with a margin on each side: the
// camera draws more of the world there, and widgets anchored to a side (ScreenAnchor) move out to
// it. Wider than 21:9 gets bars at the sides, narrower than 16:9 bars above and below.
#include "platform/Input.h"

namespace df {

inline constexpr float kWidestAspect = 21.0f / 9;
// The drawn width of the widest screen, in canvas pixels: what covers every screen.
inline constexpr float kWidestScreenWidth = kCanvasHeight * kWidestAspect;

struct Screen {
    float margin = 0;  // canvas pixels drawn beyond each side of the canvas, a whole number

    // The screen of `width` by `height` pixels (any unit); a shape that is not a screen (no
    // width or height) shows the canvas alone.
    static Screen OfShape(float width, float height);

    float left() const { return -margin; }  // the screen's edges in canvas pixels
    float right() const { return kCanvasWidth + margin; }
    float width() const { return kCanvasWidth + 2 * margin; }
    bool operator==(const Screen&) const = default;
};

}  // namespace df

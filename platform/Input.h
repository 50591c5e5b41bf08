#pragma once
// The primary pointer (left mouse button or first touch) on the logical 1280x720 canvas:
// origin bottom-left, y up, whatever the window size.
#include "platform/Math.h"

namespace df {

inline constexpr float kCanvasWidth = 1280, kCanvasHeight = 720;

struct Pointer {
    bool held = false;       // what the game sees: false while an overlay takes the input
    Vec2 position;           // canvas pixels
    bool pressed = false;    // went down this frame
    bool released = false;   // went up this frame

    // Raw device state, written by the backend or a script; the engine derives the rest.
    bool deviceHeld = false;
    Vec2 devicePosition;
};

}  // namespace df

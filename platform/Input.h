#pragma once
// The input the game reads: the primary pointer (left mouse button or first touch) on the
// logical 1280x720 canvas, origin bottom-left, y up, whatever the window size; and the keys the
// backend hands to the game.
#include <string>
#include <string_view>
#include <vector>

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
    bool deviceTouch = false;  // held by a finger rather than the mouse (a recording tells them apart)
};

// Key presses by the names the input layer gives them (SDL's key names: "Escape", "AC Back",
// "Return", "A"), so whatever reads them (a recording among them) needs nothing new for a new key.
// The backend adds the presses it does not keep for itself; the frame after them empties the list.
struct Keys {
    std::vector<std::string> pressed;  // in the order they came

    // Esc on a keyboard, the back button on a phone.
    static bool IsBack(std::string_view name) { return name == "Escape" || name == "AC Back"; }
};

}  // namespace df

#pragma once
// The primary pointer (left mouse button or first touch) on the logical 1280x720 canvas:
// origin bottom-left, y up, whatever the window size. And the named keys the game hears.
#include <optional>
#include <string_view>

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

// Keys by name, whatever device presses them: the window maps its keyboard's Esc and a phone's
// back key (a browser's history-back, in a web build) onto these, scripts press them by name
// (`key Escape`) and a recording keeps them by name. Engine::PressKey says what a key does.
enum class KeyCode { Escape, Back };

struct KeyName {
    std::string_view name;
    KeyCode key;
};
inline constexpr KeyName kKeyNames[] = {{"Escape", KeyCode::Escape}, {"Back", KeyCode::Back}};

inline std::optional<KeyCode> KeyNamed(std::string_view name) {
    for (const auto& k : kKeyNames)
        if (k.name == name) return k.key;
    return std::nullopt;
}

inline std::string_view NameOfKey(KeyCode key) {
    for (const auto& k : kKeyNames)
        if (k.key == key) return k.name;
    return {};
}

}  // namespace df

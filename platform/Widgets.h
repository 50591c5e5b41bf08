#pragma once
// Interface widgets. Under an object with a Canvas they live on the 1280x720 screen canvas
// (origin bottom-left, y up): the object's position is the widget's centre in canvas pixels and
// `size` its extent in pixels. Elsewhere they live in the world, in world units. Either way the
// extent (and a text's font size) is multiplied by the object's world scale. A widget drawn
// smaller than a fingertip takes touches over `touchSize` around its centre.
#include <functional>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace df {

// The touch area the engine gives its own controls, in canvas pixels: a fingertip's 44 css px on
// a phone 375 css px high (84.5 canvas pixels), with a little to spare.
inline constexpr float kControlTouchSize = 88;

// Marks a screen-space subtree; canvases draw over the world in `sortingOrder`.
class Canvas final : public Component {
public:
    int sortingOrder = 0;
    DF_FIELDS(sortingOrder)
};

enum class ScreenSide { Left, Center, Right };

// Keeps a screen-space subtree at one side of the screen (platform/Screen.h): on a screen wider
// than the canvas its widgets stand as far from that side of the screen as their positions put
// them from that side of the canvas. Centre: they stay where they are, as without an anchor.
class ScreenAnchor : public Component {
public:
    ScreenSide side = ScreenSide::Center;  // 0 left, 1 centre, 2 right
    DF_FIELDS(side)
    void CheckFields(const FieldLimits& limits) const override;
};

class Widget : public Component {
public:
    Vec2 size{100, 40};
    Vec2 touchSize{0, 0};       // the least extent of its touch area, in the units of `size`
    bool raycastTarget = true;  // takes clicks (and hides them from widgets underneath)

    // The widget's rectangle on the canvas (where it is drawn and clicked, anchor included), or
    // false for a world-space widget off camera.
    bool ScreenRect(Vec2& min, Vec2& max) const;
    // Where a press reaches it: its rectangle, grown about its centre to at least `touchSize`.
    bool TouchRect(Vec2& min, Vec2& max) const;
    // How far along x the screen's shape moves a screen-space widget: the nearest ScreenAnchor on
    // its object or above it, up to its canvas, says to which side.
    float ScreenShift() const;
    bool onScreenCanvas() const { return canvas() != nullptr; }
    // The nearest Canvas on this object or above it; null for a world-space widget.
    Canvas* canvas() const;

    void CheckFields(const FieldLimits& limits) const override;
    DF_FIELDS(size, touchSize, raycastTarget, enabled)

private:
    bool Rect(Vec2 extent, Vec2& min, Vec2& max) const;
};

enum class TextAlign { Left, Center, Right };

class Text : public Widget {
public:
    std::string text;
    Color color{0, 0, 0, 1};
    int fontSize = 32;           // canvas pixels
    TextAlign alignment = TextAlign::Center;
    bool bold = true;
    Color shadow{0, 0, 0, 0};  // drawn a little below and to the right first; clear: none
    DF_FIELDS_BASE(Widget, text, color, fontSize, alignment, bold, shadow)
};

class Image : public Widget {
public:
    Sprite sprite;
    Color color;
    bool preserveAspect = false;
    DF_FIELDS_BASE(Widget, sprite, color, preserveAspect)
};

// A click bound in scene data: an operation by name on a target object, optionally with an argument.
struct ClickBinding {
    Ref<GameObject> target;
    std::string operation;
    std::string argument;  // empty: none; digits: a whole number; otherwise text
    DF_RECORD(target, operation, argument)
};

class Button final : public Widget {
public:
    bool interactable = true;
    std::vector<ClickBinding> onClick;  // from scene data
    Color normalColor{1, 1, 1, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.7f};

    // Listeners added by code run after the data bindings, in the order added.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // What a press and release inside the button does (nothing when not interactable): the
    // data bindings in order, then the listeners.
    void Click();
    // The button's own image: the Image on its object, if any.
    Image* image() const;

    DF_FIELDS_BASE(Widget, interactable, onClick, normalColor, disabledColor)

private:
    std::vector<std::function<void()>> listeners_;
};

class Toggle : public Widget {
public:
    bool isOn = false;
    Color color{0.1f, 0.7f, 0.2f, 1};
    DF_FIELDS_BASE(Widget, isOn, color)
};

}  // namespace df

/*
 * Works out where a widget stands on the canvas and runs what a button click is bound to. Rect
 * turns the object's world position and scale into a rectangle; ScreenRect and TouchRect hand it
 * the drawn or the enlarged extent. Canvas and anchor are looked up through the parents on every
 * call, so a reparented object needs no refresh. A click goes from Click through RunBinding to the
 * target's components, its argument parsed anew each time.
 */
#include "platform/Widgets.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/FieldLimits.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "platform/Screen.h"

namespace df {

DF_COMPONENT(Canvas);
DF_COMPONENT(ScreenAnchor);
DF_COMPONENT(Text);
DF_COMPONENT(Image);
DF_COMPONENT(Button);
DF_COMPONENT(Toggle);

Canvas* Widget::canvas() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

void ScreenAnchor::CheckFields(const FieldLimits& limits) const {
    limits.Within("side", static_cast<float>(side), static_cast<float>(ScreenSide::Left),
                  static_cast<float>(ScreenSide::Right));
}

// The anchor is tested before the canvas, so one on the canvas's own object still counts while one
// above it does not. The nearest enabled anchor decides alone: a centred one gives 0 and hides
// those above it, a disabled one is passed over. With a margin of 100, Left gives -100 and Right
// 100.
float Widget::ScreenShift() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (auto* anchor = o->GetComponent<ScreenAnchor>(); anchor && anchor->enabled) {
            const float margin = engine().screen().margin;
            return anchor->side == ScreenSide::Left ? -margin : anchor->side == ScreenSide::Right ? margin : 0;
        }
        if (o->GetComponent<Canvas>()) break;
    }
    return 0;
}

bool Widget::ScreenRect(Vec2& min, Vec2& max) const { return Rect(size, min, max); }

// The larger extent is chosen before Rect applies the scale, so touchSize scales with the object:
// size 100x40 with touchSize 88x88 gives 100x88, and at scale 0.5 50x44.
bool Widget::TouchRect(Vec2& min, Vec2& max) const {
    return Rect({std::max(std::abs(size.x), touchSize.x), std::max(std::abs(size.y), touchSize.y)}, min, max);
}

void Widget::CheckFields(const FieldLimits& limits) const { limits.Within("touchSize", touchSize, 0, kCanvasWidth); }

bool Widget::Rect(Vec2 extent, Vec2& min, Vec2& max) const {
    Vec3 centre = transform().position(), scale = transform().lossyScale();
    Vec2 half{std::abs(extent.x * scale.x) / 2, std::abs(extent.y * scale.y) / 2};
    if (onScreenCanvas()) {
        const Vec2 at = centre.xy() + Vec2{ScreenShift(), 0};
        min = at - half;
        max = at + half;
        return true;
    }
    const Camera* camera = engine().mainCamera();
    // min and max stay untouched here, so a caller may use them only on true.
    if (!camera) return false;
    min = camera->WorldToScreenPoint(centre - Vec3(half));
    max = camera->WorldToScreenPoint(centre + Vec3(half));
    return max.x > 0 && min.x < kCanvasWidth && max.y > 0 && min.y < kCanvasHeight;
}

Image* Button::image() const { return gameObject().GetComponent<Image>(); }

namespace {
// Empty: no argument; a whole number (optional '-'): int; anything else: text.
OperationArg ParseArgument(const std::string& text) {
    if (text.empty()) return std::monostate{};
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text becomes a number only if all of it was consumed and it fits an int: "-3" gives -3,
    // while "1.5", "+3" and "99999999999" stay text.
    if (error == std::errc() && end == text.data() + text.size()) return value;
    return text;
}

void RunBinding(const Button& button, const ClickBinding& binding) {
    const char* name = button.gameObject().name.c_str();
    GameObject* target = binding.target.get();
    if (!target) {
        std::fprintf(stderr, "button \"%s\": the click bound to \"%s\" has no target object (it is gone or was never set)\n",
                     name, binding.operation.c_str());
        return;
    }
    OperationArg arg = ParseArgument(binding.argument);
    bool badArgument = false;
    // A called operation may add components to the target, so index rather than iterate.
    for (size_t i = 0; i < target->components().size(); ++i) {
        CallResult result = target->components()[i]->Call(binding.operation, arg);
        if (result == CallResult::Done) return;
        // Remembered, not returned, as a later component may still take the operation; it only
        // picks the message below.
        badArgument |= result == CallResult::BadArgument;
    }
    if (badArgument)
        std::fprintf(stderr, "button \"%s\": operation \"%s\" on \"%s\" does not take the argument \"%s\"\n", name,
                     binding.operation.c_str(), target->name.c_str(), binding.argument.c_str());
    else
        std::fprintf(stderr, "button \"%s\": no component of \"%s\" has the operation \"%s\"\n", name,
                     target->name.c_str(), binding.operation.c_str());
}
}  // namespace

void Button::Click() {
    if (!interactable) return;
    // Copies: a handler may change the bindings or the listeners while it runs.
    for (size_t i = 0; i < onClick.size(); ++i) {
        ClickBinding binding = onClick[i];
        RunBinding(*this, binding);
    }
    size_t count = listeners_.size();
    // Listeners added during the click wait for the next one, as count is taken first; the second
    // test ends the loop if a handler removes some.
    for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
        auto listener = listeners_[i];
        listener();
    }
}

}  // namespace df

/*
 * Turns pointer state into button clicks. A press and a release each look up the widget stack
 * afresh through ForEachWidget, which needs the canvas layers collected and sorted first. The
 * topmost widget that takes touches is found, then the button that owns it. The press is
 * remembered between frames, so a click needs both ends on one button. TouchAreas records the same
 * walk once and answers from the list.
 */
#include "platform/Ui.h"

#include <algorithm>
#include <type_traits>

#include "platform/Input.h"
#include "platform/Registry.h"

namespace df {

namespace {

// Nothing derives from Button: its kind says it, without a dynamic cast (asked of every widget).
template <class C>
auto* AsButton(C* component) {
    using Result = std::conditional_t<std::is_const_v<C>, const Button, Button>;
    // Compares addresses, which relies on one type object per class; `component` must not be null.
    return &component->type() == &TypeOf<Button>() ? static_cast<Result*>(component) : nullptr;
}

}  // namespace

// The sequence settles ties, which std::sort alone may reorder: orders 5, 0, 5 on objects 1, 2, 3
// give objects 2, 1, 3.
void Ui::CollectCanvases() {
    canvases_.clear();
    size_t sequence = 0;
    for (const auto& object : engine_.objects()) {
        ++sequence;
        if (object->destroyed() || !object->activeInHierarchy()) continue;
        if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->enabled)
            canvases_.push_back({canvas->sortingOrder, sequence, canvas});
    }
    std::sort(canvases_.begin(), canvases_.end(), [](const Layer& a, const Layer& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
    });
}

bool Ui::TakesTouches(const Widget& widget) {
    if (!widget.raycastTarget) return false;
    // Its image draws it, so its image is where it is touched; its own size draws nothing.
    const auto* button = AsButton(&widget);
    return !button || !button->image();
}

namespace {

bool Inside(Vec2 p, Vec2 min, Vec2 max) { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }

}  // namespace

Widget* Ui::WidgetAt(Vec2 p) {
    Widget* top = nullptr;
    ForEachWidget([&](Widget& widget, const Canvas*) {
        Vec2 min, max;
        // The walk runs bottom to top, so the last hit is the topmost.
        if (TakesTouches(widget) && widget.TouchRect(min, max) && Inside(p, min, max)) top = &widget;
    });
    return top;
}

// A disabled button is passed over and the search goes on upward, but one that is merely not
// interactable is returned and so keeps the press.
Button* Ui::ButtonOf(Widget& widget) {
    for (GameObject* o = &widget.gameObject(); o; o = o->parent())
        for (const auto& component : o->components())
            if (auto* button = AsButton(component.get()); button && button->enabled) return button;
    return nullptr;
}

Button* Ui::ButtonAt(Vec2 p) {
    Widget* top = WidgetAt(p);
    return top ? ButtonOf(*top) : nullptr;
}

TouchAreas::TouchAreas(Ui& ui) {
    ui.ForEachWidget([&](Widget& widget, const Canvas*) {
        Vec2 min, max;
        if (Ui::TakesTouches(widget) && widget.TouchRect(min, max)) areas_.push_back({min, max, &widget});
    });
    // Reversed to top first, so ButtonAt can stop at its first hit.
    std::reverse(areas_.begin(), areas_.end());
}

Button* TouchAreas::ButtonAt(Vec2 p) const {
    // The first hit decides even when no button owns it: a plain widget on top blocks those below.
    for (const Area& a : areas_)
        if (Inside(p, a.min, a.max)) return Ui::ButtonOf(*a.widget);
    return nullptr;
}

bool Ui::ClickPointOf(GameObject& object, Vec2& canvasPoint) {
    Widget* widget = object.GetComponent<Button>();
    if (!widget) widget = object.GetComponent<Widget>();
    Vec2 min, max;
    if (!widget || !widget->ScreenRect(min, max)) return false;
    // Corners (10, 20) and (30, 60) give (20, 40). Whether another widget covers that point is not
    // checked.
    canvasPoint = (min + max) / 2;
    return true;
}

void Ui::HandlePointer(Pointer& pointer) {
    const bool held = pointer.deviceHeld;
    if (held && !wasHeld_) {
        pressed_ = RefTo(ButtonAt(pointer.devicePosition));
    } else if (!held && wasHeld_) {
        Button* button = pressed_.get();
        // Cleared before Click() runs, so the finished press is not kept.
        pressed_.reset();
        // A button that cannot be clicked still took the press: nothing under it gets it.
        if (button && button->interactable && button->enabled && ButtonAt(pointer.devicePosition) == button)
            button->Click();
    }
    wasHeld_ = held;
}

}  // namespace df

#pragma once
// Widget input: a press and release inside a button clicks it; the topmost widget wins.
//
// Widgets stack bottom to top as they are drawn: world-space widgets first (hierarchy
// pre-order), then each screen canvas by sortingOrder (ties: creation order), its widgets in
// hierarchy pre-order; a Canvas below another canvas is a layer of its own. A click goes to the
// topmost widget under the pointer that takes clicks (active, enabled, raycastTarget) and whose
// touch area holds the pointer (Widget::TouchRect), and from it to the first enabled Button on
// its object or above it (a button's label passes clicks on). A button with an Image on its object
// is touched through that image: its own size counts only for a button drawn without one.
#include <algorithm>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Widgets.h"

namespace df {

struct Pointer;

class Ui {
public:
    explicit Ui(Engine& engine) : engine_(engine) { canvases_.reserve(16); }
    // Called once a frame after the backend has read the pointer. Reads the raw device state,
    // so widgets of an overlay that takes the game's input still get clicks.
    void HandlePointer(Pointer& pointer);

    // The topmost widget that takes clicks at a canvas point, or null.
    Widget* WidgetAt(Vec2 canvasPoint);
    // Whether a widget takes clicks at all (wherever its touch area lies).
    static bool TakesTouches(const Widget& widget);
    // The button a click at a canvas point reaches, or null (also when a widget above hides it).
    Button* ButtonAt(Vec2 canvasPoint);
    // Where to press to click an object's widget (its Button, else its first widget): the
    // centre of its canvas rectangle. False when it has none or it is off camera.
    bool ClickPointOf(GameObject& object, Vec2& canvasPoint);

    // Calls visit(widget, canvas) for every enabled widget of an active object, bottom to top;
    // `canvas` is the screen layer, null for world-space widgets. Visits must not change the
    // hierarchy.
    template <class F>
    void ForEachWidget(F&& visit);

private:
    friend class TouchAreas;
    // The first enabled Button on the widget's object or above it, or null.
    static Button* ButtonOf(Widget& widget);
    void CollectCanvases();
    template <class F>
    void Walk(GameObject& object, const Canvas* layer, F& visit);

    Engine& engine_;
    bool wasHeld_ = false;
    Ref<Button> pressed_;
    struct Layer {
        int sortingOrder;
        size_t sequence;
        Canvas* canvas;
    };
    std::vector<Layer> canvases_;
};

// Where clicks go as the widgets stand now, for many questions between two frames (a bot trying
// points for a throw): ButtonAt's answers without walking the widgets for each. Good until
// anything on the screen changes.
class TouchAreas {
public:
    explicit TouchAreas(Ui& ui);
    Button* ButtonAt(Vec2 canvasPoint) const;

private:
    struct Area {
        Vec2 min, max;
        Widget* widget;
    };
    std::vector<Area> areas_;  // top first
};

template <class F>
void Ui::ForEachWidget(F&& visit) {
    CollectCanvases();
    for (const auto& object : engine_.objects())
        if (!object->parent()) Walk(*object, nullptr, visit);
    for (const Layer& layer : canvases_) Walk(layer.canvas->gameObject(), layer.canvas, visit);
}

template <class F>
void Ui::Walk(GameObject& object, const Canvas* layer, F& visit) {
    if (object.destroyed() || !object.activeSelf()) return;
    const bool layerRoot = layer && &layer->gameObject() == &object;
    if (!layerRoot && object.GetComponent<Canvas>()) return;  // drawn as its own layer
    for (const auto& component : object.components())
        if (auto* widget = dynamic_cast<Widget*>(component.get()); widget && widget->enabled) visit(*widget, layer);
    for (GameObject* child : object.children()) Walk(*child, layer, visit);
}

}  // namespace df

#pragma once
// Sprites and what the camera sees: visibility reports, and the draw list the window renders.
namespace df {

class Engine;

class Graphics {
public:
    explicit Graphics(Engine& engine) : engine_(engine) {}
    // Sends became-visible / became-invisible to objects whose sprite crossed the camera view.
    void ReportVisibility();

private:
    Engine& engine_;
};

}  // namespace df

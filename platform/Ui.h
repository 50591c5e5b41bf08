#pragma once
// Widget input: a press and release inside a button clicks it; the topmost widget wins.
namespace df {

class Engine;
struct Pointer;

class Ui {
public:
    explicit Ui(Engine& engine) : engine_(engine) {}
    // Called once a frame after the backend has read the pointer.
    void HandlePointer(Pointer& pointer);

private:
    Engine& engine_;
};

}  // namespace df

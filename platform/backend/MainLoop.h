#pragma once
// The game's frames until it stops, the way the platform wants them: natively Engine::Run, a
// loop; in a browser the page calls one Engine::RunFrame per animation frame, as a page that
// loops by itself never lets the browser draw. The only place that tells the two apart.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace df {

class Engine;

// A step of the start before the first frame: 0 to go on, or the exit code the program ends with.
using StartStep = std::function<int()>;

// Runs the `start` steps in order, then frames until the game stops (or `frames` frames when > 0),
// and returns the exit code. In a browser with a window it does not return: the page runs the
// steps and the frames from then on, the engine staying where it is on the heap; when the game
// stops, the program ends. A page runs each step as a task of its own, one at once after another,
// so no single task holds the page for the whole start.
int RunMainLoop(Engine& engine, int64_t frames = 0, std::vector<StartStep> start = {});

// The program's exit code as it ends; a page hears it too (a script's result, a failed start).
int Ended(int code);

// Ends the program with the engine: natively the engine goes (the store closes the save, written
// whole and synced), then the process ends at once with `code`, leaving the window and the sound
// device to the system (Engine::EndWithProcess). A page never ends this way (its game runs on in
// the page's loop); there it returns `code` once the engine is gone.
int EndProcess(std::unique_ptr<Engine> engine, int code);

}  // namespace df

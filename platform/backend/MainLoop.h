#pragma once
// The game's frames until it stops, the way the platform wants them: natively Engine::Run, a
// loop; in a browser the page calls one Engine::RunFrame per animation frame, as a page that
// loops by itself never lets the browser draw. The only place that tells the two apart.
#include <cstdint>

namespace df {

class Engine;

// Runs frames until the game stops (or `frames` frames when > 0) and returns the exit code.
// In a browser with a window it does not return: the page runs the frames from then on, the
// engine staying where it is on the stack; when the game stops, the program ends.
int RunMainLoop(Engine& engine, int64_t frames = 0);

// The program's exit code as it ends; a page hears it too (a script's result, a failed start).
int Ended(int code);

}  // namespace df

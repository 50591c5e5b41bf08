/*
 * Copies an engine's input into a recording while the engine runs. Construction takes the
 * settings, Start installs a callback that appends one frame per call, and Save adds a dump of the
 * engine and writes the text. The engine is held by reference and must outlive the recorder.
 */
#include "platform/Recorder.h"

#include <cmath>

#include "platform/Backend.h"
#include "platform/Dump.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Store.h"
#include "platform/WholeFile.h"

namespace df {

Recorder::Recorder(Engine& engine) : engine_(engine) {
    const EngineOptions& options = engine.options();
    recording_.seed = options.seed;
    recording_.ads = options.ads;
    recording_.adGameId = options.adGameId;
    recording_.store = engine.store().All();
}

// The callback captures this, so the engine must not keep it once the recorder is gone.
Recorder::~Recorder() { engine_.frameBegins = nullptr; }

void Recorder::Start() {
    recording_.scene = engine_.activeSceneName();
    recording_.window = engine_.backend().windowed();
    recording_.frames.reserve(60 * 60);
    engine_.frameBegins = [this](float dt) {
        const Pointer& p = engine_.pointer();
        RecordedFrame& frame = recording_.frames.emplace_back();
        frame.dt = dt;
        // A file that reads back, whatever a driver left in the pointer (a replay would differ then).
        frame.position = {std::isfinite(p.devicePosition.x) ? p.devicePosition.x : 0,
                          std::isfinite(p.devicePosition.y) ? p.devicePosition.y : 0};
        frame.hold = !p.deviceHeld ? RecordedFrame::Hold::Up
                     : p.deviceTouch ? RecordedFrame::Hold::Touch
                                     : RecordedFrame::Hold::Mouse;
        frame.keys = engine_.keysHeard();
        frame.margin = engine_.screen().margin;
    };
}

bool Recorder::Save(const std::string& path, std::string& why) {
    // Text() serialises the stored dump, so the dump has to be taken first.
    recording_.dump = Dump(engine_);
    return WriteWholeFile(path, recording_.Text(), why);
}

}  // namespace df

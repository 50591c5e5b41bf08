#pragma once
// Records a play session for a replay (platform/Recording.h). Made before the start scene opens,
// it takes the seed, the advertising and the store as they are then; from Start() on it keeps the
// input of every game frame the engine runs (Engine::frameBegins): its time step, the device
// pointer in canvas pixels and the keys the game heard before it (Engine::keysHeard), whoever
// pressed them, the window or a script. A paused window runs no game frame,
// so the time away is not in it. Save() adds the dump and writes the file whole.
#include <string>

#include "platform/Recording.h"

namespace df {

class Engine;

class Recorder {
public:
    explicit Recorder(Engine& engine);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The start scene is open: every frame from now on is recorded.
    void Start();
    // The dump now, then the whole file; false with the reason when any of it could not be written.
    bool Save(const std::string& path, std::string& why);

    const Recording& recording() const { return recording_; }

private:
    Engine& engine_;
    Recording recording_;
};

}  // namespace df

#pragma once
// A level's music: its world's own track, handed to the sound manager as the level starts. The
// track already playing goes on (a retry, the next level of the same world); with the music
// switched off the new track waits for the switch.
#include "platform/Behaviour.h"

namespace df {

class WorldTrack : public Behaviour {
public:
    AudioClip musica;

    void Start() override;

    DF_FIELDS(musica)
};

}  // namespace df

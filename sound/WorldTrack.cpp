/*
 * Start passes the track on; TocaMusica ignores an empty or unchanged one.
 */
#include "sound/WorldTrack.h"

#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(WorldTrack);

void WorldTrack::Start() {
    if (AudioManager_Script* sound = AudioManager_Script::instance.get()) sound->TocaMusica(musica);
}

}  // namespace df

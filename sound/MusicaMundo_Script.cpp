/*
 * Offers its track to the sound manager once, at Start; without a manager, nothing happens.
 */
#include "sound/MusicaMundo_Script.h"

#include "sound/AudioManager_Script.h"

namespace df {

DF_COMPONENT(MusicaMundo_Script);

void MusicaMundo_Script::Start() {
    if (AudioManager_Script* sound = AudioManager_Script::instance.get()) sound->TocaMusica(musica);
}

}  // namespace df

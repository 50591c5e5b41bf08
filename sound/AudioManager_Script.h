#pragma once
// The one sound manager: background music chosen at random at launch (each level then plays its
// world's track, WorldTrack), an on/off switch that
// lives in memory only, and the effects, one at a time, with their own switch kept in the
// settings ("SOM_EFEITOS", missing = on, so the full reset turns them back on), which also
// governs a phone's buzzes.
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Behaviour.h"

namespace df {

class AudioManager_Script : public Behaviour {
public:
    static inline Ref<AudioManager_Script> instance;

    std::vector<AudioClip> clips;   // music tracks
    Ref<AudioSource> musicaBG;
    Ref<AudioSource> clickSound;    // effects: a new one replaces the playing one
    AudioClip fxClickButton;
    AudioClip fxClickComprar;
    AudioClip fxClickPerdeu;
    AudioClip fxAvancar;
    AudioClip fxBateuBoca;
    AudioClip fxComer;
    AudioClip fxBolaKick;
    AudioClip fxError;
    AudioClip fxVitoria;               // a level won: the fanfare
    AudioClip fxRonco;                 // a sleeping dragon's snore
    std::vector<AudioClip> fxEstrelas;  // the end panel's stars lighting up, each a note higher
    AudioClip fxCeu;                   // a food leaving the sky's ring: its star is armed
    bool isMusicOn = true;

    void Awake() override;
    void Start() override;

    static constexpr const char* kFxKey = "SOM_EFEITOS";

    void PlayFx(const AudioClip& audio);  // nothing while the effects are off
    void Vibrate(int milliseconds);       // a phone's buzz, which the effects switch also silences
    bool IsFxOn() const;
    void SetFxOn(bool on);
    void PlayBgMusic();
    void StopBgMusic();
    // Puts `track` on the music's source: at once while the music is on, else for when it comes
    // back on. The track already there goes on where it is.
    void TocaMusica(const AudioClip& track);
    AudioClip GetRandom();

    DF_FIELDS(clips, musicaBG, clickSound, fxClickButton, fxClickComprar, fxClickPerdeu, fxAvancar,
              fxBateuBoca, fxComer, fxBolaKick, fxError, fxVitoria, fxEstrelas, isMusicOn, fxCeu, fxRonco)
    DF_STATICS(instance)
    DF_OPERATIONS(PlayBgMusic, StopBgMusic)
};

}  // namespace df

#pragma once
// A ledge that breaks when hit: the first food to touch it cracks it into pieces and it is gone.
// The food itself lands as on the floor (the ledge is tagged as the floor), so breaking it spends
// a throw.
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/ParticleEmitter.h"

namespace df {

class Ledge_Script : public Behaviour {
public:
    AudioClip somQuebra;           // the crack
    Ref<ParticleEmitter> pedacos;  // the pieces it falls into
    bool quebrou = false;          // broken: going at the end of the frame

    void OnCollisionEnter2D(GameObject& other) override;

    DF_FIELDS(somQuebra, pedacos, quebrou)
};

}  // namespace df

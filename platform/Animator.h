#pragma once
// The animation player: named states, each playing a clip from the clip library.
//
// A clip has a length, a loop flag, tracks and events. A track drives one property of the
// animator's object or of a descendant (`path` like "Jaw" or "Head/Eye"; empty: the object
// itself): "sprite" (SpriteRenderer or Image), "position" and "scale" (local, Vec3), "rotation"
// (degrees), "alpha" (of the sprite or image colour), "active" (the object's active flag) and
// "collider" (the enabled flag of its Collider2D). Numbers and vectors are interpolated between
// keys; sprites and flags step. An event calls a named operation on the animator's object
// (every component that has it) when playback passes its time.
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace df {

struct Keyframe {
    float time = 0;
    float number = 0;   // rotation, alpha
    Vec3 vector;        // position, scale
    Sprite sprite;
    bool on = false;    // active, collider
    DF_RECORD(time, number, vector, sprite, on)
};

struct AnimationTrack {
    std::string path;
    std::string property;
    std::vector<Keyframe> keys;  // by time
    DF_RECORD(path, property, keys)
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string argument;  // empty: none; digits: a whole number; otherwise text
    DF_RECORD(time, function, argument)
};

struct AnimationClip {
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
    DF_RECORD(length, loop, tracks, events)
};

struct AnimatorState {
    std::string name;
    Clip clip;
    DF_RECORD(name, clip)
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;  // played when the object wakes; empty: none
    float speed = 1;

    // Switches to the state at once, without blending; asking for the state already playing
    // lets it go on. An unknown state prints a message on stderr and changes nothing.
    void Play(const std::string& state);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }       // seconds into the current state
    bool finished() const;                          // a non-looping clip reached its end

    void Awake() override;
    void Update() override;

    DF_FIELDS(states, defaultState, speed, enabled)

private:
    void Apply(const AnimationClip& clip, float t);
    void FireEvents(const AnimationClip& clip, float from, float to);
    std::string current_;
    const AnimationClip* clip_ = nullptr;
    float time_ = 0;
};

}  // namespace df

#pragma once
// The animation player: named states, each playing a clip from the clip library.
//
// A clip has a length, a loop flag, tracks and events. A track drives one property of the
// animator's object or of a descendant (`path` like "Jaw" or "Head/Eye", by child names; empty:
// the object itself): "sprite" (SpriteRenderer, else Image), "position" and "scale" (local,
// Vec3), "rotation" (local, degrees), "alpha" (of the SpriteRenderer, Image or Text colour),
// "active" (the object's active flag) and "collider" (the enabled flag of its Collider2D).
// Numbers and vectors are interpolated between keys; sprites and flags step (the last key at or
// before the time). An event calls a named operation on every component of the animator's
// object that has it, when playback passes its time: each frame fires the events in
// (previous time, new time], the first frame after a switch those in [0, new time].
// A looping clip wraps and fires the events of every pass; another holds its last frame.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace df {

class FieldLimits;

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
    void CheckFields(const FieldLimits& limits) const;  // as read from scenes/clips/
};

struct AnimatorState {
    std::string name;
    Clip clip;
    DF_RECORD(name, clip)
};

class Collider2D;
class GameObject;

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;  // played when the object wakes; empty: none
    float speed = 1;

    // Switches to the state at once, without blending, and shows its first frame; asking for the
    // state already playing lets it go on. An unknown state prints a message on stderr and
    // changes nothing.
    void Play(const std::string& state);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }       // seconds into the current state
    bool finished() const;                          // a non-looping clip reached its end

    void Awake() override;
    void Update() override;

    DF_FIELDS(states, defaultState, speed, enabled)

private:
    enum class Property { Sprite, Position, Scale, Rotation, Alpha, Active, Collider };
    // A track bound to the field it drives, found when the clip starts.
    struct Target {
        const AnimationTrack* track = nullptr;
        Property property = Property::Position;
        Ref<GameObject> object;
        Sprite* sprite = nullptr;
        Vec3* vector = nullptr;
        float* number = nullptr;
        Color* color = nullptr;
        Collider2D* collider = nullptr;
    };

    void Bind(const AnimationClip& clip);
    bool BindTrack(const AnimationTrack& track, Target& target, std::string& problem);
    void Apply(float t);
    void FireEvents(const AnimationClip& clip, float from, float to, bool fromIncluded);
    void Fire(const AnimationClip& clip, size_t event);
    bool FirstReport(const AnimationClip& clip, const std::string& what);  // once per clip and subject
    void Report(const std::string& message) const;

    std::string current_;
    std::string clipName_;
    const AnimationClip* clip_ = nullptr;
    float time_ = 0;
    bool fresh_ = false;      // no step taken since the switch: events at time 0 are due
    uint64_t switches_ = 0;   // an event that switches state ends the old clip's events
    std::vector<Target> targets_;
    std::vector<OperationArg> eventArgs_;  // by event, parsed at the switch
    std::vector<std::pair<const AnimationClip*, std::string>> reported_;
};

}  // namespace df

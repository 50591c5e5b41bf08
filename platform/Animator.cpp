/*
 * Plays keyframed clips on an object and its descendants. Play selects a state, Bind resolves the
 * clip's tracks to pointers at the fields they drive, and Apply writes the values for one time.
 * Each Update then moves the clock, applies the new time and fires the events it passed. Setting
 * an object active or firing an event can run code that calls Play again, so switches_ is compared
 * around such work to abandon the old clip.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/FieldLimits.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/SpriteRenderer.h"
#include "platform/Widgets.h"

namespace df {

DF_COMPONENT(Animator);

namespace {

constexpr float kMaxPasses = 64;

// A clip's length in seconds as data writes it (the shipped clips run 0.1 to 6): a clip of no
// length has no time to play its keys in, one of 1e30 never moves on at float precision.
constexpr float kMinClipLength = 0.01f;
constexpr float kMaxClipLength = 3600;

// The index of the last key at or before `t` (the first key before the first).
size_t KeyAt(const std::vector<Keyframe>& keys, float t) {
    // The search needs keys sorted by time. With keys at 0, 0.5 and 0.5, t = 0.5 gives the end and
    // so index 2: of keys sharing a time, the last wins.
    auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](float time, const Keyframe& k) { return time < k.time; });
    return after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin()) - 1;
}

// How far `t` is from key i towards key i+1, 0..1 (0 past the last key).
float Blend(const std::vector<Keyframe>& keys, size_t i, float t) {
    if (i + 1 >= keys.size()) return 0;
    float span = keys[i + 1].time - keys[i].time;
    if (span <= 0) return 0;
    // With keys at 1 and 3, t = 1.5 gives 0.25. Before the first key, t = 0 gives -0.5, which the
    // clamp turns into 0, so the first value holds.
    return std::clamp((t - keys[i].time) / span, 0.0f, 1.0f);
}

float NumberAt(const std::vector<Keyframe>& keys, float t) {
    size_t i = KeyAt(keys, t);
    float f = Blend(keys, i, t);
    // The zero case also keeps keys[i + 1] from being read past the end, since Blend returns 0 at
    // the last key.
    return f == 0 ? keys[i].number : keys[i].number + (keys[i + 1].number - keys[i].number) * f;
}

Vec3 VectorAt(const std::vector<Keyframe>& keys, float t) {
    size_t i = KeyAt(keys, t);
    float f = Blend(keys, i, t);
    return f == 0 ? keys[i].vector : keys[i].vector + (keys[i + 1].vector - keys[i].vector) * f;
}

OperationArg ParseArgument(const std::string& text) {
    if (text.empty()) return {};
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12" becomes 12, while "12a" and a value too large for
    // int stay text.
    if (error == std::errc() && end == text.data() + text.size()) return value;
    return text;
}

GameObject* FindPath(GameObject& root, std::string_view path) {
    GameObject* o = &root;
    // For "Head/Eye" this looks up "Head", then "Eye" below it; a name not found gives null and
    // ends the loop. An empty path is the root itself.
    while (o && !path.empty()) {
        size_t slash = path.find('/');
        o = o->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return o;
}

}  // namespace

void Animator::Awake() {
    // Room for the largest clip of any state: switching states in play allocates nothing.
    size_t tracks = 0, events = 0;
    for (const AnimatorState& s : states) {
        if (!s.clip) continue;
        tracks = std::max(tracks, s.clip.get()->tracks.size());
        events = std::max(events, s.clip.get()->events.size());
    }
    targets_.reserve(tracks);
    eventArgs_.reserve(events);
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::Play(const std::string& state) {
    // A finished clip is still the current one, so asking for its state again does not replay it.
    if (clip_ && state == current_) return;
    auto found = std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == state; });
    if (found == states.end() || !found->clip) {
        std::fprintf(stderr, "animator on \"%s\": %s \"%s\"; it stays in \"%s\"\n", gameObject().name.c_str(),
                     found == states.end() ? "no state" : "no clip for the state", state.c_str(),
                     current_.c_str());
        return;
    }
    current_ = state;
    clipName_ = found->clip.name();
    clip_ = found->clip.get();
    time_ = 0;
    fresh_ = true;
    // Counted before Bind and Apply, which refill targets_ and may run code: an Apply or
    // FireEvents further up the stack sees the new count and stops using the old clip.
    ++switches_;
    Bind(*clip_);
    Apply(0);
}

void AnimationClip::CheckFields(const FieldLimits& limits) const {
    limits.Within("length", length, kMinClipLength, kMaxClipLength);
}

bool Animator::finished() const { return clip_ && !clip_->loop && time_ >= clip_->length; }

void Animator::Update() {
    if (!clip_) return;
    const AnimationClip& clip = *clip_;
    float from = time_;
    // A negative speed holds the clip still rather than playing it backwards.
    float step = std::max(0.0f, engine().deltaTime() * speed);
    bool fromIncluded = std::exchange(fresh_, false);
    if (clip.loop && clip.length > 0) {
        // A step of very many passes fires the events of the last few only (keeping the phase).
        if (step > kMaxPasses * clip.length) step = (kMaxPasses - 1) * clip.length + std::fmod(step, clip.length);
        // With length 2, from 1.5 and a step of 3, t is 4.5 and wraps to 0.5. FireEvents gets the
        // unwrapped 4.5 and covers (1.5, 2], [0, 2] and [0, 0.5].
        float t = from + step;
        while (t >= clip.length) t -= clip.length;  // the same passes FireEvents walks
        time_ = t;
    } else {
        // Once the clip is at its end, from equals the length, and FireEvents finds no event after
        // it to fire again.
        time_ = std::min(from + step, std::max(clip.length, 0.0f));
    }
    uint64_t playing = switches_;
    Apply(time_);
    if (switches_ == playing) FireEvents(clip, from, from + step, fromIncluded);
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool fromIncluded) {
    uint64_t playing = switches_;
    bool loops = clip.loop && clip.length > 0;
    for (;;) {
        float end = std::min(to, clip.length);
        for (size_t i = 0; i < clip.events.size(); ++i) {
            float at = clip.events[i].time;
            // Events fire in list order within a pass, not by time; one timed past the clip's
            // length is never reached.
            if ((fromIncluded ? at >= from : at > from) && at <= end) {
                Fire(clip, i);
                // eventArgs_ now belongs to the new clip, so its indices no longer match this one.
                if (switches_ != playing) return;
            }
        }
        // A step ending exactly on the length goes round once more with to = 0, firing the events
        // at time 0, just as Update wraps the clock to 0.
        if (!loops || to < clip.length) return;
        to -= clip.length;
        from = 0;
        fromIncluded = true;
    }
}

void Animator::Fire(const AnimationClip& clip, size_t event) {
    const AnimationEvent& e = clip.events[event];
    const OperationArg& arg = eventArgs_[event];
    bool done = false, badArgument = false;
    const auto& components = gameObject().components();
    for (size_t i = 0; i < components.size(); ++i) {
        CallResult r = components[i]->Call(e.function, arg);
        done = done || r == CallResult::Done;
        badArgument = badArgument || r == CallResult::BadArgument;
    }
    // One component taking the event is enough. FirstReport comes last because it records what it
    // is asked about.
    if (done || !FirstReport(clip, e.function)) return;
    if (badArgument)
        Report("event " + e.function + ": its operation takes another argument than \"" + e.argument + "\"");
    else
        Report("event " + e.function + ": no component of the object has that operation");
}

bool Animator::FirstReport(const AnimationClip& clip, const std::string& what) {
    for (auto& [c, w] : reported_)
        if (c == &clip && w == what) return false;
    reported_.emplace_back(&clip, what);
    return true;
}

void Animator::Report(const std::string& message) const {
    std::fprintf(stderr, "animator on \"%s\", clip \"%s\": %s\n", gameObject().name.c_str(), clipName_.c_str(),
                 message.c_str());
}

void Animator::Bind(const AnimationClip& clip) {
    targets_.clear();
    targets_.reserve(clip.tracks.size());
    for (const AnimationTrack& track : clip.tracks) {
        Target target;
        std::string problem;
        // Failed tracks are left out, so Apply finds the pointer its property needs already set. A
        // track without keys is dropped with no message.
        if (BindTrack(track, target, problem)) targets_.push_back(std::move(target));
        else if (!problem.empty() && FirstReport(clip, "track " + track.path + "." + track.property))
            Report("track \"" + track.property + "\" of \"" + track.path + "\": " + problem);
    }
    eventArgs_.clear();
    eventArgs_.reserve(clip.events.size());
    // One entry for each event, in order, since Fire looks up the argument by the event's index.
    for (const AnimationEvent& e : clip.events) eventArgs_.push_back(ParseArgument(e.argument));
}

bool Animator::BindTrack(const AnimationTrack& track, Target& target, std::string& problem) {
    // The key lookups read keys[0] without a check, so a track with no keys must not be bound.
    if (track.keys.empty()) return false;
    GameObject* o = FindPath(gameObject(), track.path);
    if (!o) {
        problem = "no object at that path under \"" + gameObject().name + "\"";
        return false;
    }
    target.track = &track;
    target.object = o->Handle();
    const std::string& p = track.property;
    if (p == "position" || p == "scale") {
        target.property = p == "position" ? Property::Position : Property::Scale;
        target.vector = p == "position" ? &o->transform.localPosition : &o->transform.localScale;
    } else if (p == "rotation") {
        target.property = Property::Rotation;
        target.number = &o->transform.localRotation;
    } else if (p == "active") {
        target.property = Property::Active;
    } else if (p == "sprite") {
        target.property = Property::Sprite;
        if (auto* r = o->GetComponent<SpriteRenderer>()) target.sprite = &r->sprite;
        else if (auto* image = o->GetComponent<Image>()) target.sprite = &image->sprite;
        else problem = "the object has no SpriteRenderer or Image";
    } else if (p == "alpha") {
        target.property = Property::Alpha;
        if (auto* r = o->GetComponent<SpriteRenderer>()) target.color = &r->color;
        else if (auto* image = o->GetComponent<Image>()) target.color = &image->color;
        else if (auto* text = o->GetComponent<Text>()) target.color = &text->color;
        else problem = "the object has no SpriteRenderer, Image or Text";
    } else if (p == "collider") {
        target.property = Property::Collider;
        target.collider = o->GetComponent<Collider2D>();
        if (!target.collider) problem = "the object has no collider";
    } else {
        problem = "unknown property (sprite, position, scale, rotation, alpha, active or collider)";
    }
    return problem.empty();
}

void Animator::Apply(float t) {
    uint64_t playing = switches_;
    for (size_t i = 0; i < targets_.size() && switches_ == playing; ++i) {  // SetActive may run code that switches
        const Target& target = targets_[i];
        GameObject* o = target.object.get();
        // The field pointers lead into this object, so they are used only once the handle shows it
        // is still there.
        if (!o || o->destroyed()) continue;
        const std::vector<Keyframe>& keys = target.track->keys;
        switch (target.property) {
        case Property::Position:
        case Property::Scale: *target.vector = VectorAt(keys, t); break;
        case Property::Rotation: *target.number = NumberAt(keys, t); break;
        case Property::Alpha: target.color->a = NumberAt(keys, t); break;
        case Property::Sprite: {
            const Sprite& sprite = keys[KeyAt(keys, t)].sprite;
            if (!(*target.sprite == sprite)) *target.sprite = sprite;
            break;
        }
        case Property::Active: o->SetActive(keys[KeyAt(keys, t)].on); break;
        case Property::Collider: {
            bool on = keys[KeyAt(keys, t)].on;
            // SetEnabled can rebuild the collider's fixtures and makes physics deliver its
            // reports, so it is called only when the flag changes.
            if (target.collider->enabled != on) target.collider->SetEnabled(on);
            break;
        }
        }
    }
}

}  // namespace df

#pragma once
// What a player learns by watching one dragon: where its mouth is, whether it is open (its
// trigger area is on), how the dragon moves, and where its patrol turns (seen, not told). From
// that it foresees where the mouth will be a little later. A dragon that dozes off shows it (the
// drooping and shut eyes' sprites): the watcher learns how long it stays awake and asleep from
// the spells it saw, and foresees whether it will be awake then.
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace df {

class GameObject;

class DragonWatcher {
public:
    explicit DragonWatcher(GameObject& mouth);

    // Once a frame, with that frame's time.
    void Observe(float dt);
    bool alive() const;
    bool open() const;
    Vec2 mouth() const;
    Vec2 velocity() const { return velocity_; }
    // The mouth `seconds` from now if the dragon keeps its motion, turning at the ends seen so far
    // and bobbing its head within the heights seen so far. `sure` is false when the way there
    // passes ground not yet watched: beyond the farthest point seen with no turn seen there, or a
    // head rising or falling past the heights seen.
    Vec2 Predict(float seconds, bool* sure = nullptr) const;
    const std::vector<Vec2>& turns() const { return turns_; }
    // Yawning or asleep, as its eyes show now.
    bool dozing() const;
    // Whether the dragon will be awake `seconds` from now, by the rhythm seen so far; false when
    // that is not known (asleep now with no waking seen yet). A dragon never seen dozing is awake.
    bool AwakeIn(float seconds) const;

private:
    void LearnTurn(Vec2 at);
    void WatchSleep(float dt);

    Ref<GameObject> mouth_;
    Ref<GameObject> dragon_;
    bool seen_ = false;
    Vec2 last_;          // the dragon's position last frame
    Vec2 velocity_;      // units per second, over the last frame
    Vec2 heading_;       // the last direction it moved in (unit), zero before it moved
    float speed_ = 0;    // its last full speed
    std::vector<Vec2> turns_;  // where the patrol turned, at most one per end
    Vec2 offset_;              // the mouth from the dragon, now
    float headSpeed_ = 0;      // the mouth's rise (units per second) relative to the dragon
    float headLow_ = 0, headHigh_ = 0;  // the heights of the mouth over the dragon seen so far
    Vec2 axis_;                // the line of the patrol (unit), once it has moved
    float reachLow_ = 0, reachHigh_ = 0;  // how far along it the dragon has been seen
    Ref<GameObject> drowsyEye_, shutEye_;
    float clock_ = 0;                 // seconds watched
    bool wasDozing_ = false;
    float awakeSince_ = 0, dozingSince_ = 0;
    float awakeFor_ = 0, dozingFor_ = 0;  // the spells seen whole, 0 until then
};

}  // namespace df

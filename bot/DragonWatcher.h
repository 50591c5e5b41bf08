#pragma once
// What a player learns by watching one dragon: where its mouth is, whether it is open (its
// trigger area is on), how the dragon moves, and where its patrol turns (seen, not told). From
// that it foresees where the mouth will be a little later.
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

private:
    void LearnTurn(Vec2 at);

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
};

}  // namespace df

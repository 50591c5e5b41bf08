#pragma once
// What a player learns by watching one solid shape of a level: whether it slides (and its way,
// as a dragon's patrol is learnt) and whether it comes and goes (a gate: how long it stays open
// and shut, from the moments it was seen to switch). From that it foresees whether the shape
// will be solid, and where, a little later; a shape whose motion or rhythm is not yet known
// counts as solid wherever it was seen, as a careful player would take it.
#include <optional>

#include "bot/DragonWatcher.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace df {

class Collider2D;
class GameObject;

class ShapeWatcher {
public:
    ShapeWatcher(GameObject& object, Collider2D& collider);

    // Once a frame, with the game's time at the end of that frame and the frame's length.
    void Observe(double now, float dt);
    // Whether it has been seen to move or to switch: else it is a still shape.
    bool changes() const { return object_ && !flies_ && (motion_.has_value() || switched_); }
    enum class Foreseen { Open, Solid, Unknown };
    // Solid `seconds` from now? `where` gets the centre of its shape then. Unknown: it slides
    // where it has not been seen to go.
    Foreseen In(float seconds, Vec2* where) const;
    Vec2 centre() const { return centre_; }

private:
    Ref<GameObject> object_;
    Collider2D* collider_;
    Vec2 offset_;            // the shape's centre from its object
    Vec2 centre_;            // where the shape was last seen solid
    bool solid_ = false;
    bool seen_ = false;
    double now_ = 0;         // the time of the last look
    double switchedAt_ = -1;  // when it last switched, on or off
    float onFor_ = 0, offFor_ = 0;  // how long it was seen to stay solid and open, 0 till seen whole
    bool switched_ = false;
    bool flies_ = false;      // seen on a dynamic body: a thrown food, not an obstacle
    std::optional<DragonWatcher> motion_;  // once it has moved while solid
};

}  // namespace df

#pragma once
// The single-instance pattern of the managers that outlive scene changes, and the per-scene
// registration of a scene's own controllers. Both rest on Ref: an instance whose object has
// been removed reads empty, so no manager keeps any bookkeeping of its own.
#include "platform/Behaviour.h"

namespace df {

// Claims T::instance and keeps the object across loads. A later copy removes its own object and
// gets false: it must do nothing more (no subscription, no binding).
template <class T>
bool ClaimPersistentInstance(T& self) {
    if (T::instance && T::instance.get() != &self) {
        self.engine().Destroy(self.gameObject());
        return false;
    }
    T::instance = RefTo(&self);
    self.engine().DontDestroyOnLoad(self.gameObject());
    return true;
}

// Claims T::instance only when it is empty (or its object is gone); never removes or keeps.
template <class T>
void ClaimSceneInstance(T& self) {
    if (!T::instance) T::instance = RefTo(&self);
}

}  // namespace df

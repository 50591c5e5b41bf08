/*
 * Stamps each message with an expiry in engine time; Show discards expired ones before appending,
 * while the const Showing merely skips them.
 */
#include "platform/Notices.h"

#include <algorithm>

#include "platform/Engine.h"

namespace df {

void Notices::Show(std::string text) {
    const double now = engine_.time();
    std::erase_if(notices_, [now](const Notice& n) { return n.until <= now; });
    notices_.push_back({std::move(text), now + kSeconds});
}

std::vector<Notices::Shown> Notices::Showing() const {
    std::vector<Shown> shown;
    const double now = engine_.time();
    // With 0.25 seconds left, opacity is 0.25 / 0.5 = 0.5.
    for (const Notice& n : notices_)
        if (n.until > now)
            shown.push_back({n.text, static_cast<float>(std::min(1.0, (n.until - now) / kFadeSeconds))});
    return shown;
}

}  // namespace df

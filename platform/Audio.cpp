#include "platform/Audio.h"

#include <iterator>
#include <utility>

namespace df {

namespace {
// Plays nobody takes (a window without a script) are kept up to this many, the latest.
constexpr size_t kMaxPlayed = 256;
}  // namespace

// The list keeps its room, so recording plays costs no allocation once it has grown.
std::vector<Audio::Played> Audio::TakePlayed() {
    std::vector<Played> taken(std::make_move_iterator(played_.begin()), std::make_move_iterator(played_.end()));
    played_.clear();
    return taken;
}

void Audio::Record(std::string clip, std::string source) {
    if (played_.capacity() < kMaxPlayed) played_.reserve(kMaxPlayed);
    if (played_.size() >= kMaxPlayed) played_.erase(played_.begin());
    played_.push_back({std::move(clip), std::move(source)});
}

}  // namespace df

#include "platform/Audio.h"

#include <utility>

namespace df {

std::vector<Audio::Played> Audio::TakePlayed() { return std::exchange(played_, {}); }
void Audio::Record(std::string clip, std::string source) {
    played_.push_back({std::move(clip), std::move(source)});
}

}  // namespace df

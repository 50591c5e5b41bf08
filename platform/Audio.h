#pragma once
// Sound output. Headless it plays nothing and only records what was played, for tests and the dump.
#include <string>
#include <vector>

namespace df {

class Audio {
public:
    virtual ~Audio() = default;
    struct Played { std::string clip; std::string source; };
    // Clips played since the last call.
    std::vector<Played> TakePlayed();
    void Record(std::string clip, std::string source);

private:
    std::vector<Played> played_;
};

}  // namespace df

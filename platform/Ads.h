#pragma once
// The advertising service the game talks to.
#include <memory>
#include <string>

namespace df {

class Engine;

class AdsService {
public:
    virtual ~AdsService() = default;
    // Called once a frame: the service delivers its reports on the main loop here.
    virtual void Update() {}
    // While true, the game's pointer input is taken by the service (a showing advertisement).
    virtual bool takesInput() const { return false; }
};

std::unique_ptr<AdsService> MakeAdsService(const std::string& kind, Engine& engine);

}  // namespace df

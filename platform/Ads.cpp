#include "platform/Ads.h"

namespace df {

std::unique_ptr<AdsService> MakeAdsService(const std::string&, Engine&) {
    return std::make_unique<AdsService>();
}

}  // namespace df

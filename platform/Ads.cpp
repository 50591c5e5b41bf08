/*
 * Queues what an advertising service reports and hands it to the listeners once a frame. Update
 * swaps the queue into a second list and delivers from that, so a listener that causes new reports
 * never grows the list being walked. MakeAdsService picks the implementation by name; NoAds still
 * reports the end of a show, so code waiting for that gets its answer.
 */
#include "platform/Ads.h"

#include <algorithm>
#include <cstdio>

#include "platform/backend/LocalAds.h"

namespace df {

// ---- listeners and reports ----

void AdsService::AddListener(AdsListener* listener) {
    if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
}

void AdsService::RemoveListener(AdsListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    // During a delivery the list is being walked: leave a hole, swept afterwards.
    if (inDelivery_)
        *it = nullptr;
    else
        listeners_.erase(it);
}

void AdsService::Update() {
    // Advance runs before the queue is tested, so whatever it reports goes out in the same frame.
    Advance();
    if (queued_.empty()) return;
    delivering_.clear();
    std::swap(delivering_, queued_);  // a listener's own calls queue for the next frame
    inDelivery_ = true;
    for (const Report& report : delivering_) Deliver(report);
    inDelivery_ = false;
    // The holes are swept only after the whole batch; erasing earlier would shift the indexes that
    // Deliver walks.
    std::erase(listeners_, nullptr);
    delivering_.clear();
}

void AdsService::Deliver(const Report& report) {
    // Listeners added during the delivery hear the next report, not this one.
    size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by index, because a listener added during a callback can make the vector reallocate
        // and would invalidate iterators.
        AdsListener* listener = listeners_[i];
        // A hole can appear in mid-walk when one listener removes another, which then hears
        // nothing more of this batch.
        if (!listener) continue;
        switch (report.kind) {
            case Kind::Ready: listener->OnAdsReady(report.text); break;
            case Kind::Error: listener->OnAdsError(report.text); break;
            case Kind::Started: listener->OnAdsStarted(report.text); break;
            case Kind::Finished: listener->OnAdsFinished(report.text, report.result); break;
        }
    }
}

void AdsService::ReportReady(const std::string& placement) const { queued_.push_back({Kind::Ready, placement}); }
void AdsService::ReportError(std::string message) const {
    queued_.push_back({Kind::Error, std::move(message)});
}
void AdsService::ReportStarted(const std::string& placement) const {
    queued_.push_back({Kind::Started, placement});
}
void AdsService::ReportFinished(const std::string& placement, ShowResult result) const {
    queued_.push_back({Kind::Finished, placement, result});
}

// ---- "none" ----

namespace {

// Advertising switched off: nothing is ever ready, every show fails, the banner stays away.
class NoAds : public AdsService {
public:
    void Initialize(const std::string&, bool) override {}
    bool IsReady(const std::string&) const override { return false; }
    void Show(const std::string& placement) override {
        // The error goes before the finish and both wait for an Update, so a caller's handling of
        // the end runs here too, with Failed as the result.
        ReportError("show \"" + placement + "\": advertising is off (ads service \"none\")");
        ReportFinished(placement, ShowResult::Failed);
    }
    void SetBannerPosition(BannerPosition) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(bool) override {}
    bool bannerShowing() const override { return false; }
};

}  // namespace

std::unique_ptr<AdsService> MakeAdsService(const std::string& kind, Engine& engine) {
    if (kind == "local") return std::make_unique<LocalAds>(engine);
    // Only an unknown name gets a message; "none" is a valid choice and reaches NoAds silently.
    if (kind != "none")
        std::fprintf(stderr, "ads service \"%s\": unknown kind (known: \"local\", \"none\"); advertising is off\n",
                     kind.c_str());
    return std::make_unique<NoAds>();
}

}  // namespace df

#pragma once
// The advertising service the game talks to: placements (named advertisements) that become
// ready, are shown and finish, and a banner. What happens is told to listeners through reports
// that are queued and delivered on the main loop (in Update), never inside the call that
// caused them.
//
// Kinds: "local" draws its own advertisements over the game (see backend/LocalAds.h); "none"
// never has anything ready and fails every show cleanly.
#include <memory>
#include <string>
#include <vector>

namespace df {

class Engine;
class Button;

enum class ShowResult { Failed, Skipped, Finished };

enum class BannerPosition { TopLeft, TopCenter, TopRight, Center, BottomLeft, BottomCenter, BottomRight };

// Receives the service's reports. A listener removes itself before it goes away.
class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void OnAdsReady(const std::string& /*placement*/) {}
    virtual void OnAdsError(const std::string& /*message*/) {}
    virtual void OnAdsStarted(const std::string& /*placement*/) {}
    virtual void OnAdsFinished(const std::string& /*placement*/, ShowResult /*result*/) {}
};

class AdsService {
public:
    virtual ~AdsService() = default;

    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    // Reports started and later finished; when it cannot show, an error and finished(Failed).
    virtual void Show(const std::string& placement) = 0;

    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
    // Hides the banner; `destroy` also removes its objects.
    virtual void HideBanner(bool destroy) = 0;
    virtual bool bannerShowing() const = 0;

    // While true, the game's pointer input is taken by the service (a showing advertisement).
    virtual bool takesInput() const { return false; }
    // The button that closes the showing advertisement, for a service that draws it on the
    // canvas (the local one); null otherwise.
    virtual Button* closeButton() const { return nullptr; }

    // Adding one already added, or removing one never added, does nothing.
    void AddListener(AdsListener* listener);
    void RemoveListener(AdsListener* listener);

    // Called once a frame, before widgets get their clicks: the service advances, then
    // delivers the reports queued since the last call. Reports queued while they are being
    // delivered wait for the next call.
    void Update();

protected:
    // The service's own per-frame work, before delivery.
    virtual void Advance() {}

    void ReportReady(const std::string& placement) const;
    void ReportError(std::string message) const;
    void ReportStarted(const std::string& placement) const;
    void ReportFinished(const std::string& placement, ShowResult result) const;

private:
    enum class Kind { Ready, Error, Started, Finished };
    struct Report {
        Kind kind;
        std::string text;  // the placement, or the error message
        ShowResult result = ShowResult::Failed;
    };
    void Deliver(const Report& report);

    // Mutable: asking whether a placement is ready may be what makes it report ready.
    mutable std::vector<Report> queued_;
    std::vector<Report> delivering_;
    std::vector<AdsListener*> listeners_;  // null: removed during a delivery
    bool inDelivery_ = false;
};

// "local" or "none"; an unknown kind prints why on stderr and gives "none".
std::unique_ptr<AdsService> MakeAdsService(const std::string& kind, Engine& engine);

}  // namespace df

#pragma once
// Advertisements the game draws itself, for development and tests. Every placement (any name;
// "video", "rewardedVideo" and "banner" are known from the start) becomes ready 0.5 s of game
// time after Initialize, and again 0.5 s after each of its shows, and reports ready each time.
// A show darkens the canvas under a card marked "Advertisement": a house advertisement for the
// game itself, with its own art, a countdown in whole seconds and a bar filling over the show.
// It takes the game's pointer until the countdown ends (finished) or its close button, the X in
// the card's top-right corner where the countdown stood (taking a thumb's touch around it), is
// clicked (skipped; "rewardedVideo" can be closed at once, the others after 2 s). The banner is
// a strip in the same style. Both are objects kept across scene loads, on canvases above
// everything else, rebuilt if something removed them.
#include <map>
#include <string>

#include "platform/Ads.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace df {

class Engine;
class GameObject;
class Text;
class Button;
class Image;

class LocalAds : public AdsService {
public:
    static constexpr double kReadyDelay = 0.5;
    static constexpr double kShowSeconds = 5;
    static constexpr double kVideoClosableAfter = 2;
    static constexpr int kSortingOrder = 1000;  // the banner's; the overlay sits one above
    static constexpr Vec2 kBannerSize{640, 60};
    // The card's layout, in canvas pixels.
    static constexpr Vec2 kCardCentre{640, 360};
    static constexpr Vec2 kCardSize{800, 460};
    static constexpr float kCloseSize = 56;
    static constexpr Vec2 kCornerCentre{1000, 550};  // the countdown's, then the close button's
    static constexpr Vec2 kArtCentre{420, 380};
    static constexpr float kArtSize = 220;
    static constexpr Vec2 kBarCentre{620, 170};
    static constexpr Vec2 kBarSize{680, 14};
    static constexpr Vec2 kBesideBar{1000, 170};  // the countdown's once the card can be closed

    explicit LocalAds(Engine& engine);
    ~LocalAds() override;

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement) override;
    void SetBannerPosition(BannerPosition position) override;
    void ShowBanner(const std::string& placement) override;
    void HideBanner(bool destroy) override;
    bool bannerShowing() const override { return bannerWanted_; }
    bool takesInput() const override { return showing_; }

    bool initialized() const { return initialized_; }
    bool showing() const { return showing_; }
    const std::string& showingPlacement() const { return shown_; }

    // The objects on screen, or null while there are none.
    GameObject* overlay() const;
    Button* closeButton() const override;
    Text* countdownText() const;
    GameObject* banner() const;

protected:
    void Advance() override;

private:
    struct Placement {
        double readyAt = 0;
        bool ready = false;
    };
    Placement* Find(const std::string& name) const;  // registers a new name; null before Initialize
    void Settle(const std::string& name, Placement& placement) const;
    void Finish(ShowResult result);
    void Refresh();  // countdown and Close button

    bool OverlayIntact() const;
    void BuildOverlay();
    bool BannerIntact() const;
    void BuildBanner();
    void PlaceBanner();
    void Discard(Ref<GameObject>& root, Button* button);

    Engine& engine_;
    bool initialized_ = false;
    double firstReadyAt_ = 0;
    mutable std::map<std::string, Placement, std::less<>> placements_;

    bool showing_ = false;
    std::string shown_;
    double shownAt_ = 0;
    double closableAfter_ = 0;
    int shownSeconds_ = -1;
    Ref<GameObject> overlay_;
    Ref<Text> countdown_;
    Ref<Button> close_;
    Ref<Image> closeImage_;
    Ref<Text> closeLabel_;
    Ref<Image> progress_;

    bool bannerWanted_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    Ref<GameObject> banner_;
    Ref<GameObject> strip_;
};

}  // namespace df

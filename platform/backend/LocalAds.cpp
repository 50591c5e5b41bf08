#include "platform/backend/LocalAds.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Widgets.h"

namespace df {

namespace {

constexpr double kTimeEpsilon = 1e-6;
constexpr double kNotWhileShowing = std::numeric_limits<double>::infinity();
constexpr Color kBackdropColor{0.03f, 0.03f, 0.05f, 0.94f};
constexpr Color kStripColor{0.12f, 0.12f, 0.18f, 0.95f};
constexpr Color kLightText{1, 1, 1, 1};
constexpr Color kButtonColor{0.85f, 0.85f, 0.85f, 1};

GameObject& Child(GameObject& parent, std::string name, Vec2 at) {
    GameObject& child = parent.engine().CreateObject(std::move(name), &parent);
    child.transform.localPosition = Vec3(at);
    return child;
}

Text& Label(GameObject& object, std::string text, int fontSize, Vec2 size, Color color) {
    Text& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.size = size;
    label.color = color;
    label.raycastTarget = false;  // clicks pass on to what is under or around it
    return label;
}

Vec2 BannerCentre(BannerPosition position) {
    const float left = LocalAds::kBannerSize.x / 2, right = kCanvasWidth - left;
    const float bottom = LocalAds::kBannerSize.y / 2, top = kCanvasHeight - bottom;
    const float midX = kCanvasWidth / 2, midY = kCanvasHeight / 2;
    switch (position) {
        case BannerPosition::TopLeft: return {left, top};
        case BannerPosition::TopCenter: return {midX, top};
        case BannerPosition::TopRight: return {right, top};
        case BannerPosition::Center: return {midX, midY};
        case BannerPosition::BottomLeft: return {left, bottom};
        case BannerPosition::BottomCenter: return {midX, bottom};
        case BannerPosition::BottomRight: return {right, bottom};
    }
    return {midX, bottom};
}

template <class T>
bool Present(const Ref<T>& ref) {
    const T* target = ref.get();
    if constexpr (std::is_same_v<T, GameObject>)
        return target && !target->destroyed();
    else
        return target && !target->gameObject().destroyed();
}

}  // namespace

LocalAds::LocalAds(Engine& engine) : engine_(engine) {}

LocalAds::~LocalAds() {
    // The engine removes its objects first; this matters only for a service that dies before it.
    Discard(overlay_, close_.get());
    Discard(banner_, nullptr);
}

// ---- placements ----

void LocalAds::Initialize(const std::string& gameId, bool /*testMode: every local one is a test*/) {
    if (gameId.empty()) {
        ReportError("ads: Initialize needs a game id (it was empty); advertising stays off");
        return;
    }
    if (initialized_) return;
    initialized_ = true;
    firstReadyAt_ = engine_.time() + kReadyDelay;
    for (const char* known : {"video", "rewardedVideo", "banner"}) Find(known);
}

LocalAds::Placement* LocalAds::Find(const std::string& name) const {
    if (!initialized_) return nullptr;
    auto it = placements_.find(name);
    if (it == placements_.end()) it = placements_.emplace(name, Placement{firstReadyAt_, false}).first;
    return &it->second;
}

void LocalAds::Settle(const std::string& name, Placement& placement) const {
    if (placement.ready || engine_.time() + kTimeEpsilon < placement.readyAt) return;
    placement.ready = true;
    ReportReady(name);
}

bool LocalAds::IsReady(const std::string& name) const {
    Placement* placement = Find(name);
    if (!placement) return false;
    Settle(name, *placement);
    return placement->ready && !showing_;
}

void LocalAds::Show(const std::string& name) {
    Placement* placement = Find(name);
    if (placement) Settle(name, *placement);
    if (!placement || showing_ || !placement->ready) {
        if (!placement)
            ReportError("ads: show \"" + name + "\": not initialised (call Initialize first)");
        else if (showing_)
            ReportError("ads: show \"" + name + "\": \"" + shown_ + "\" is showing already");
        else
            ReportError("ads: show \"" + name + "\": not ready yet (a placement is ready 0.5 s after Initialize "
                        "and 0.5 s after its last show)");
        ReportFinished(name, ShowResult::Failed);
        return;
    }
    *placement = Placement{kNotWhileShowing, false};  // ready again once it has finished
    showing_ = true;
    shown_ = name;
    shownAt_ = engine_.time();
    closableAfter_ = name == "rewardedVideo" ? 0 : kVideoClosableAfter;
    shownSeconds_ = -1;
    if (!OverlayIntact()) BuildOverlay();
    overlay_->SetActive(true);
    Refresh();
    ReportStarted(name);
}

void LocalAds::Advance() {
    if (!initialized_) return;
    for (auto& [name, placement] : placements_) Settle(name, placement);
    if (showing_) {
        if (!OverlayIntact()) BuildOverlay();
        if (engine_.time() - shownAt_ + kTimeEpsilon >= kShowSeconds)
            Finish(ShowResult::Finished);
        else
            Refresh();
    }
    if (bannerWanted_ && !BannerIntact()) BuildBanner();
}

void LocalAds::Refresh() {
    const double elapsed = engine_.time() - shownAt_;
    const int seconds = static_cast<int>(std::ceil(kShowSeconds - elapsed - kTimeEpsilon));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        countdown_->text = std::to_string(seconds);
    }
    close_->interactable = elapsed + kTimeEpsilon >= closableAfter_;
}

void LocalAds::Finish(ShowResult result) {
    showing_ = false;
    placements_[shown_] = Placement{engine_.time() + kReadyDelay, false};
    if (GameObject* root = overlay_.get()) root->SetActive(false);
    ReportFinished(shown_, result);
}

// ---- objects ----

GameObject* LocalAds::overlay() const { return showing_ && Present(overlay_) ? overlay_.get() : nullptr; }
Button* LocalAds::closeButton() const { return overlay() ? close_.get() : nullptr; }
Text* LocalAds::countdownText() const { return overlay() ? countdown_.get() : nullptr; }
GameObject* LocalAds::banner() const { return bannerWanted_ && Present(banner_) ? banner_.get() : nullptr; }

void LocalAds::Discard(Ref<GameObject>& root, Button* button) {
    if (button) button->RemoveAllListeners();  // they reach this service
    if (Present(root)) engine_.Destroy(*root);
    root.reset();
}

bool LocalAds::OverlayIntact() const { return Present(overlay_) && Present(countdown_) && Present(close_); }

void LocalAds::BuildOverlay() {
    Discard(overlay_, close_.get());
    GameObject& root = engine_.CreateObject("AdsOverlay");
    engine_.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder + 1;

    const Vec2 centre{kCanvasWidth / 2, kCanvasHeight / 2};
    Image& backdrop = Child(root, "Backdrop", centre).AddComponent<Image>();
    backdrop.size = {kCanvasWidth, kCanvasHeight};
    backdrop.color = kBackdropColor;  // takes the clicks meant for the game's widgets underneath

    Label(Child(root, "Title", centre + Vec2{0, 80}), "Advertisement", 64, {800, 90}, kLightText);
    Text& countdown = Label(Child(root, "Countdown", centre - Vec2{0, 20}), "", 48, {200, 70}, kLightText);

    const Vec2 closeSize{160, 60};
    GameObject& closeObject = Child(root, "Close", Vec2{kCanvasWidth, kCanvasHeight} - closeSize * 0.5f - Vec2{20, 20});
    Image& closeImage = closeObject.AddComponent<Image>();
    closeImage.size = closeSize;
    closeImage.color = kButtonColor;
    Button& close = closeObject.AddComponent<Button>();
    close.size = closeSize;
    close.AddListener([this] {
        if (showing_) Finish(ShowResult::Skipped);
    });
    Label(Child(closeObject, "Label", {0, 0}), "Close", 28, closeSize, Color{0.1f, 0.1f, 0.1f, 1});

    overlay_ = root.Handle();
    countdown_ = RefTo(&countdown);
    close_ = RefTo(&close);
    shownSeconds_ = -1;
    root.SetActive(showing_);
}

// ---- banner ----

void LocalAds::SetBannerPosition(BannerPosition position) {
    bannerPosition_ = position;
    if (BannerIntact()) PlaceBanner();
}

void LocalAds::ShowBanner(const std::string& name) {
    if (!initialized_) {
        ReportError("ads: show banner \"" + name + "\": not initialised (call Initialize first)");
        return;
    }
    bannerWanted_ = true;
    if (!BannerIntact()) BuildBanner();
    banner_->SetActive(true);
}

void LocalAds::HideBanner(bool destroy) {
    bannerWanted_ = false;
    if (destroy)
        Discard(banner_, nullptr);
    else if (GameObject* root = banner_.get())
        root->SetActive(false);
}

bool LocalAds::BannerIntact() const { return Present(banner_) && Present(strip_); }

void LocalAds::BuildBanner() {
    Discard(banner_, nullptr);
    GameObject& root = engine_.CreateObject("AdsBanner");
    engine_.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
    GameObject& strip = Child(root, "Strip", {0, 0});
    Image& image = strip.AddComponent<Image>();
    image.size = kBannerSize;
    image.color = kStripColor;
    Label(Child(strip, "Label", {0, 0}), "Advertisement banner", 28, kBannerSize, kLightText);
    banner_ = root.Handle();
    strip_ = strip.Handle();
    PlaceBanner();
}

void LocalAds::PlaceBanner() { strip_->transform.localPosition = Vec3(BannerCentre(bannerPosition_)); }

}  // namespace df

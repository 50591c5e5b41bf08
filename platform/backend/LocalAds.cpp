/*
 * Keeps a table of advertisement placements whose readiness follows the engine's clock, and draws
 * shows and the banner as ordinary engine objects. Show marks a placement as unavailable and
 * raises the overlay; Advance then refreshes that overlay until time runs out. Finish, reached
 * from Advance or from the close button, makes the placement due again and reports the result.
 * Since something else may remove the objects, the code that updates them first checks they are
 * intact and rebuilds them if not. Until Initialize has accepted a game id, shows and banners are
 * refused with an error.
 */
#include "platform/backend/LocalAds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"

namespace df {

namespace {

// Slack for comparing sums of frame times: a clock at 4.9999995 s counts as having reached 5 s, so
// a limit is not missed by a frame through rounding.
constexpr double kTimeEpsilon = 1e-6;
// The due time of the placement on show: no clock reaches infinity, so Settle can't make it ready
// before Finish writes a real time.
constexpr double kNotWhileShowing = std::numeric_limits<double>::infinity();
constexpr Color kBackdropColor{0.03f, 0.03f, 0.05f, 0.94f};
constexpr Color kCardColor{0.16f, 0.10f, 0.32f, 1};
constexpr Color kStripColor{0.16f, 0.10f, 0.32f, 0.97f};
constexpr Color kLightText{1, 1, 1, 1};
constexpr Color kGold{1.0f, 0.78f, 0.2f, 1};
constexpr Color kTrackColor{0.3f, 0.3f, 0.36f, 1};
constexpr Color kDarkText{0.1f, 0.1f, 0.1f, 1};
constexpr Color kHidden{0, 0, 0, 0};

// Our own "house" advertisement for the game, with its own art, so nobody takes it for a real one.
const char* const kHeadline = "Drakefeast";
const char* const kTagline = "New foods in the shop!";
const char* const kBannerLine = "Drakefeast - new foods in the shop!";
const char* const kDragonArt = "dragon/green/portrait.svg";  // the game's dragon, whole
const char* const kFoodArt = "food/food0.svg";

// The position is relative to the parent, so whatever is built under the banner's strip moves
// along with it.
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

Image& Picture(GameObject& object, const char* path, Vec2 size) {
    Image& image = object.AddComponent<Image>();
    image.sprite = Sprite(path);
    image.size = size;
    image.color = kLightText;
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// A plain filled rectangle that lets clicks through. The backdrop, the close image and the
// banner's strip are built without it, as they leave raycastTarget at its default.
Image& Panel(GameObject& object, Vec2 size, Color color) {
    Image& image = object.AddComponent<Image>();
    image.size = size;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

// Canvas y grows upwards, and the result keeps the whole strip on the canvas: with a 640 x 60
// banner, BottomLeft gives the centre (320, 30).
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
    // Reached only by a value outside the enum, which gets the same place as the default position.
    return {midX, bottom};
}

// True only if the reference still leads to an object that isn't marked destroyed; a component is
// judged by the object it sits on.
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
    // A repeated call changes nothing, so the ready time set by the first one stands.
    if (initialized_) return;
    initialized_ = true;
    firstReadyAt_ = engine_.time() + kReadyDelay;
    // Called only to register the names, which Find refuses to do until initialized_ is set above.
    for (const char* known : {"video", "rewardedVideo", "banner"}) Find(known);
}

// A name first asked for later still gets firstReadyAt_: one first used 3 s after Initialize is
// due at once. The pointer stays valid as names are added, since map entries don't move.
LocalAds::Placement* LocalAds::Find(const std::string& name) const {
    if (!initialized_) return nullptr;
    auto it = placements_.find(name);
    if (it == placements_.end()) it = placements_.emplace(name, Placement{firstReadyAt_, false}).first;
    return &it->second;
}

// Turns a due placement ready and reports it once per change. The flag is set before the report,
// so a handler that asks again doesn't cause a second one.
void LocalAds::Settle(const std::string& name, Placement& placement) const {
    if (placement.ready || engine_.time() + kTimeEpsilon < placement.readyAt) return;
    placement.ready = true;
    ReportReady(name);
}

// Asking can itself settle and report the placement, without waiting for Advance. During a show
// the answer is false for every name.
bool LocalAds::IsReady(const std::string& name) const {
    Placement* placement = Find(name);
    if (!placement) return false;
    Settle(name, *placement);
    return placement->ready && !showing_;
}

void LocalAds::Show(const std::string& name) {
    Placement* placement = Find(name);
    if (placement) Settle(name, *placement);
    // A refused show leaves the running one untouched and ends in a Failed result, with no start
    // reported.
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
    // Set before BuildOverlay, which takes the root's active state from it.
    showing_ = true;
    shown_ = name;
    shownAt_ = engine_.time();
    closableAfter_ = name == "rewardedVideo" ? 0 : kVideoClosableAfter;
    // Matches no countdown value, so Refresh writes the text even if the last show left off at the
    // same number.
    shownSeconds_ = -1;
    if (!OverlayIntact()) BuildOverlay();
    overlay_->SetActive(true);
    Refresh();
    // Reported last, when the overlay is up and filled in, so a handler can already reach its
    // objects.
    ReportStarted(name);
}

void LocalAds::Advance() {
    if (!initialized_) return;
    // Reports made here may register further names: inserting into a std::map leaves this loop's
    // iterators valid.
    for (auto& [name, placement] : placements_) Settle(name, placement);
    if (showing_) {
        // Must come before Refresh, which uses the overlay's parts without checking them.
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
    // Rounds up, so the count runs 5, 4, 3, 2, 1 and never shows 0. At 0.9999999 s elapsed the
    // remainder 4.0000001 would still round up to 5; less the slack it gives 4.
    const int seconds = static_cast<int>(std::ceil(kShowSeconds - elapsed - kTimeEpsilon));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        countdown_->text = std::to_string(seconds);
    }
    const bool closable = elapsed + kTimeEpsilon >= closableAfter_;
    close_->interactable = closable;
    // The corner shows the countdown until the card can be closed, then its X; the countdown
    // goes on beside the progress bar.
    closeImage_->color = closable ? kLightText : kHidden;
    closeLabel_->text = closable ? "X" : "";
    countdown_->gameObject().transform.localPosition = Vec3(closable ? kBesideBar : kCornerCentre);
    countdown_->fontSize = closable ? 24 : 36;
    const float done = static_cast<float>(std::clamp(elapsed / kShowSeconds, 0.0, 1.0));
    // The bar grows from a fixed left edge, so its centre shifts left by half the missing width.
    // At 2.5 s it is 340 wide with its centre at 620 - 170 = 450, so its left edge is at 280, the
    // same as the track's.
    progress_->size.x = kBarSize.x * done;
    progress_->gameObject().transform.localPosition = Vec3(kBarCentre - Vec2{kBarSize.x * (1 - done) / 2, 0});
}

// The state is cleared and the placement's next due time set before the report, so a handler finds
// no show running. The overlay is only hidden, for the next show to reuse.
void LocalAds::Finish(ShowResult result) {
    showing_ = false;
    placements_[shown_] = Placement{engine_.time() + kReadyDelay, false};
    if (GameObject* root = overlay_.get()) root->SetActive(false);
    ReportFinished(shown_, result);
}

// ---- objects ----

GameObject* LocalAds::overlay() const { return showing_ && Present(overlay_) ? overlay_.get() : nullptr; }
// Goes through overlay(), so the button of a hidden overlay kept between shows is not handed out.
Button* LocalAds::closeButton() const { return overlay() ? close_.get() : nullptr; }
Text* LocalAds::countdownText() const { return overlay() ? countdown_.get() : nullptr; }
GameObject* LocalAds::banner() const { return bannerWanted_ && Present(banner_) ? banner_.get() : nullptr; }

// Copes with a null button and with a root that is already gone. The reference is cleared either
// way, so the intact checks fail until a rebuild.
void LocalAds::Discard(Ref<GameObject>& root, Button* button) {
    if (button) button->RemoveAllListeners();  // they reach this service
    if (Present(root)) engine_.Destroy(*root);
    root.reset();
}

// Covers each part Refresh writes to; losing a single one means rebuilding the whole overlay.
bool LocalAds::OverlayIntact() const {
    return Present(overlay_) && Present(countdown_) && Present(close_) && Present(closeImage_) &&
           Present(closeLabel_) && Present(progress_);
}

void LocalAds::BuildOverlay() {
    // Clears what is left of a partly removed overlay, so two never stand at once.
    Discard(overlay_, close_.get());
    GameObject& root = engine_.CreateObject("AdsOverlay");
    engine_.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder + 1;

    const Vec2 centre{kCanvasWidth / 2, kCanvasHeight / 2};
    Image& backdrop = Child(root, "Backdrop", centre).AddComponent<Image>();
    backdrop.size = {kWidestScreenWidth, kCanvasHeight};  // over the screen's margins too
    backdrop.color = kBackdropColor;  // takes the clicks meant for the game's widgets underneath

    Panel(Child(root, "Card", kCardCentre), kCardSize, kCardColor);
    Label(Child(root, "Title", kCardCentre + Vec2{-kCardSize.x / 2 + 90, kCardSize.y / 2 - 24}), "Advertisement", 18,
          {160, 30}, kGold);
    Picture(Child(root, "Dragon", kArtCentre), kDragonArt, {kArtSize, kArtSize});
    Picture(Child(root, "Food", kArtCentre + Vec2{110, -80}), kFoodArt, {kArtSize / 2, kArtSize / 2});
    Label(Child(root, "Headline", kCardCentre + Vec2{140, 50}), kHeadline, 64, {440, 90}, kGold);
    Label(Child(root, "Tagline", kCardCentre + Vec2{140, -20}), kTagline, 32, {440, 60}, kLightText);

    Panel(Child(root, "Track", kBarCentre), kBarSize, kTrackColor);
    Image& progress = Panel(Child(root, "Progress", kBarCentre), kBarSize, kGold);
    Text& countdown = Label(Child(root, "Countdown", kCornerCentre), "", 36, {kCloseSize, kCloseSize}, kLightText);

    GameObject& closeObject = Child(root, "Close", kCornerCentre);
    Image& closeImage = closeObject.AddComponent<Image>();
    closeImage.size = {kCloseSize, kCloseSize};
    closeImage.touchSize = {kControlTouchSize, kControlTouchSize};
    Button& close = closeObject.AddComponent<Button>();
    // The check keeps a click that comes after the show has ended from finishing it a second time.
    close.AddListener([this] {
        if (showing_) Finish(ShowResult::Skipped);
    });
    Text& closeLabel = Label(Child(closeObject, "Label", {0, 0}), "", 32, {kCloseSize, kCloseSize}, kDarkText);

    progress_ = RefTo(&progress);
    closeImage_ = RefTo(&closeImage);
    closeLabel_ = RefTo(&closeLabel);
    overlay_ = root.Handle();
    countdown_ = RefTo(&countdown);
    close_ = RefTo(&close);
    // The new countdown label is empty; without this, a rebuild in mid-second would leave it blank
    // until the number changed.
    shownSeconds_ = -1;
    root.SetActive(showing_);
}

// ---- banner ----

void LocalAds::SetBannerPosition(BannerPosition position) {
    // Kept even without a banner, as BuildBanner places the strip by it.
    bannerPosition_ = position;
    if (BannerIntact()) PlaceBanner();
}

// There is one banner for all names: the name serves only the error message, and readiness isn't
// checked.
void LocalAds::ShowBanner(const std::string& name) {
    if (!initialized_) {
        ReportError("ads: show banner \"" + name + "\": not initialised (call Initialize first)");
        return;
    }
    bannerWanted_ = true;
    if (!BannerIntact()) BuildBanner();
    // Needed for a banner that HideBanner hid without destroying it.
    banner_->SetActive(true);
}

// Clearing bannerWanted_ also stops Advance from rebuilding the banner.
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
    Label(Child(strip, "Label", {30, 0}), kBannerLine, 28, kBannerSize - Vec2{60, 0}, kLightText);
    // Leaves 4 pixels above and below: 60 - 8 = 52. The icon's centre is then at x = -320 + 26 + 8
    // = -286, 8 pixels in from the strip's left edge.
    const float iconSize = kBannerSize.y - 8;
    Picture(Child(strip, "Dragon", {-kBannerSize.x / 2 + iconSize / 2 + 8, 0}), kDragonArt, {iconSize, iconSize});
    Label(Child(strip, "Tag", {kBannerSize.x / 2 - 22, kBannerSize.y / 2 - 10}), "Ad", 14, {30, 16}, kGold);
    banner_ = root.Handle();
    strip_ = strip.Handle();
    // Comes after strip_ is set, since PlaceBanner uses it unchecked.
    PlaceBanner();
}

void LocalAds::PlaceBanner() { strip_->transform.localPosition = Vec3(BannerCentre(bannerPosition_)); }

}  // namespace df

#include "bot/Autoplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Ads.h"
#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "throwing/Shoot_Script.h"

namespace df {

namespace {

constexpr int kMinSteps = 18;         // the shortest flight tried, in physics steps
constexpr int kMaxSteps = 110;        // the longest
constexpr int kDragFrames = 9;        // frames from the plan to the launch
constexpr int kLateFrames = 3;        // frames from the last correction to the launch
constexpr float kDotSpacing = 0.05f;  // seconds of flight between two preview dots
constexpr int kShortTime = 6;         // seconds left to throw when any clear path will do
constexpr int kSkyLead = 3;           // steps before the mouth by which the food has left the sky
// How long the bot looks for a way to a mouth before it spends the throw on a ledge in the way.
constexpr double kLedgeAfterSeconds = 6;
const std::string kWon = "YOU WIN - GO NEXT";

// Where the pointer may act without touching the HUD's buttons and corners.
constexpr float kLeft = 140, kRight = 1140, kBottom = 100, kTop = 630;

bool InsideReach(Vec2 p) { return p.x >= kLeft && p.x <= kRight && p.y >= kBottom && p.y <= kTop; }

// Where a drag is centred, the middle of the reach first.
constexpr Vec2 kCentres[] = {{640, 370}, {640, 300}, {640, 450}, {480, 370}, {800, 370},
                             {420, 260}, {860, 260}, {420, 480}, {860, 480}};

}  // namespace

struct Autoplay::Plan {
    size_t dragon = 0;
    int steps = 0;
    Vec2 start, end;
    bool clear = false;
    bool sure = false;  // the mouth is foreseen over ground already watched
    float radius = 0.45f;  // of the food
    bool sky = false;      // the flight passes through the sky zone
    int bank = -1;         // the bumper it banks off (banks_), or -1: straight at the mouth
    int ledge = -1;        // the ledge it breaks (a shape of obstacles_), or -1: at a mouth
    Vec2 ledgeAt;          // ... where that ledge is
};

Autoplay::Autoplay(Engine& engine, PointerFrame frame)
    : engine_(engine), frame_(std::move(frame)),       // The frame count makes a bot that plays a level again in the same game slip differently.
      fingerState_((engine.options().seed ^ 0x5eedf1a9e2b0c3d7ull) + engine.frameCount() * 0x9e3779b97f4a7c15ull) {
    dragons_.reserve(4);
    selector_.reserve(64);
}

Autoplay::~Autoplay() = default;

PointerFrame Autoplay::DirectFrames(Engine& engine) {
    return [&engine](bool held, Vec2 at) {
        if (engine.quitRequested()) return false;
        engine.pointer().deviceHeld = held;
        engine.pointer().devicePosition = at;
        engine.Frame(1.0f / 60);
        return !engine.quitRequested();
    };
}

bool Autoplay::Frame(bool held, Vec2 at) {
    if (stopped_) return false;
    if (!frame_(held, at)) stopped_ = true;
    WatchDragons();
    return !stopped_;
}

void Autoplay::WatchDragons() {
    const float dt = engine_.frameDeltaTime();
    for (DragonWatcher& dragon : dragons_) dragon.Observe(dt);
    obstacles_.Observe(engine_.time(), dt);
}

bool Autoplay::Wait(double seconds) {
    const double until = engine_.time() + seconds;
    while (engine_.time() + 1e-6 < until)
        if (!Idle()) return false;
    return true;
}

bool Autoplay::WaitFor(const std::function<bool()>& seen, double seconds) {
    const double until = engine_.time() + seconds;
    while (!seen()) {
        if (engine_.time() > until || !Idle()) return false;
    }
    return true;
}

bool Autoplay::Click(std::string_view nameOrTag) {
    if (!CloseAdvertisement()) return false;
    GameObject* o = engine_.Find(nameOrTag);
    if (!o || !o->activeInHierarchy()) o = engine_.FindWithTag(nameOrTag);
    if (!o || !o->activeInHierarchy()) return false;
    Vec2 at;
    if (!engine_.ui().ClickPointOf(*o, at)) return false;
    // A press there goes to whatever is on top: a click that cannot reach the button is none.
    if (auto* button = o->GetComponent<Button>(); button && ButtonAt(at) != button) return false;
    return Frame(true, at) && Frame(false, at);
}

bool Autoplay::CloseAdvertisement(double seconds) {
    const double until = engine_.time() + seconds;
    while (engine_.ads().takesInput()) {
        // The local stand-in's Close button is on the screen; another service's advertisement
        // ends by itself.
        Button* close = engine_.ads().closeButton();
        Vec2 at;
        if (close && close->interactable && engine_.ui().ClickPointOf(close->gameObject(), at) &&
            ButtonAt(at) == close) {
            if (!Frame(true, at) || !Frame(false, at)) return false;
            continue;
        }
        if (engine_.time() > until || !Idle()) return false;
    }
    return true;
}

std::string Autoplay::Hud(std::string_view tag) const {
    GameObject* o = engine_.FindWithTag(tag);
    if (!o) return {};
    auto* text = o->GetComponent<Text>();
    return text ? text->text : std::string();
}

int Autoplay::HudNumber(std::string_view tag, int otherwise) const {
    std::string text = Hud(tag);
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && *begin == ' ') ++begin;
    int value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop != begin ? value : otherwise;
}

std::string Autoplay::HudPicture(std::string_view tag) const {
    GameObject* o = engine_.FindWithTag(tag);
    if (!o) return {};
    auto* image = o->GetComponent<Image>();
    return image ? image->sprite.path() : std::string();
}

Color Autoplay::CoinsColour() const {
    GameObject* o = engine_.FindWithTag("COIN_UI");
    auto* text = o ? o->GetComponent<Text>() : nullptr;
    return text ? text->color : Color{};
}

bool Autoplay::EndPanelShows() const {
    GameObject* panel = engine_.FindWithTag("TELA_WL");
    return panel && panel->activeInHierarchy();
}

GameObject* Autoplay::RestingFood() const {
    for (const auto& o : engine_.objects()) {
        if (o->destroyed() || o->tag != "FOOD" || !o->activeInHierarchy()) continue;
        auto* body = o->GetComponent<Rigidbody2D>();
        if (body && body->bodyType == BodyType::Kinematic) return o.get();
    }
    return nullptr;
}

// A stream of its own (splitmix64), so that the finger leaves the game's random numbers alone.
double Autoplay::FingerUniform() {
    uint64_t z = (fingerState_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

Vec2 Autoplay::FingerSlip(float sigma) {
    const double radius = std::sqrt(-2 * std::log(1 - FingerUniform())) * sigma;
    const double angle = 2 * 3.14159265358979323846 * FingerUniform();
    return {static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))};
}

Vec2 Autoplay::SlippedRelease(Vec2 aim, float sigma) {
    // A slip out of reach is drawn again, never forgiven: a hand that lets go exactly where it
    // aimed whenever it would have missed the screen would aim better the worse it is.
    constexpr int kDraws = 8, kPullSteps = 16;
    Vec2 slip;
    for (int draw = 0; draw < kDraws; ++draw) {
        slip = FingerSlip(sigma);
        if (FreePoint(aim + slip)) return aim + slip;
    }
    // Still out: the last slip pulled back toward the aim, as little as it takes.
    for (int step = kPullSteps - 1; step > 0; --step) {
        const Vec2 at = aim + slip * (static_cast<float>(step) / kPullSteps);
        if (FreePoint(at)) return at;
    }
    return aim;
}

Button* Autoplay::ButtonAt(Vec2 canvas) {
    // While it plays a level only its frames change the screen: the bot acts through the pointer
    // alone. Outside one, whoever holds the game may change anything between two questions.
    if (!playing_) return engine_.ui().ButtonAt(canvas);
    if (!touches_ || touchesFrame_ != engine_.frameCount() || touchesObjects_ != engine_.objectsVersion()) {
        touches_ = std::make_unique<TouchAreas>(engine_.ui());
        touchesFrame_ = engine_.frameCount();
        touchesObjects_ = engine_.objectsVersion();
    }
    return touches_->ButtonAt(canvas);
}

bool Autoplay::FreePoint(Vec2 canvas) {
    if (!InsideReach(canvas) || ButtonAt(canvas)) return false;
    Camera* camera = engine_.mainCamera();
    return camera && !engine_.physics().OverlapPoint(camera->ScreenToWorldPoint(canvas).xy());
}

constexpr int kCell = 8;  // canvas pixels
constexpr int kCellsX = static_cast<int>(kCanvasWidth) / kCell, kCellsY = static_cast<int>(kCanvasHeight) / kCell;

bool Autoplay::FreeCell(Vec2 canvas) {
    if (!InsideReach(canvas)) return false;
    // While it plays a level nothing moves between its frames: the camera is looked up once a frame.
    if (!playing_ || cameraFrame_ != engine_.frameCount() || cameraObjects_ != engine_.objectsVersion()) {
        Camera* found = engine_.mainCamera();
        camera_ = found ? found->gameObject().Handle() : Ref<GameObject>();
        if (found) cameraAt_ = found->transform().position();
        cameraFrame_ = engine_.frameCount();
        cameraObjects_ = engine_.objectsVersion();
    }
    if (!camera_) return false;
    const Vec3 at = cameraAt_;
    if (cells_.empty() || !(at == cellsCamera_)) {
        cells_.assign(static_cast<size_t>(kCellsX * kCellsY), -1);
        cellsCamera_ = at;
    }
    const int cx = std::clamp(static_cast<int>(canvas.x) / kCell, 0, kCellsX - 1);
    const int cy = std::clamp(static_cast<int>(canvas.y) / kCell, 0, kCellsY - 1);
    signed char& known = cells_[static_cast<size_t>(cy * kCellsX + cx)];
    if (known < 0) known = FreePoint({(cx + 0.5f) * kCell, (cy + 0.5f) * kCell}) ? 1 : 0;
    return known == 1;
}

LevelOutcome Autoplay::PlayLevel(int maxThrows) {
    playing_ = true;
    struct Done {
        bool& playing;
        ~Done() { playing = false; }
    } done{playing_};
    LevelOutcome out;
    // The challenge panel, then the countdown; a level already in play goes straight on.
    auto panelShows = [&] {
        GameObject* ok = engine_.FindWithTag("BTN_ENTENDI");
        return ok && ok->activeInHierarchy();
    };
    auto countdownOver = [&] {
        GameObject* countdown = engine_.FindWithTag("TXT_CONTADOR");
        if (!countdown || !countdown->activeInHierarchy()) return true;
        auto* text = countdown->GetComponent<Text>();
        return !text || !text->enabled;
    };
    auto adStays = [&] {
        out.why = stopped_ ? "the game stopped" : "an advertisement stayed over the game";
        return out;
    };
    if (!WaitFor([&] { return panelShows() || countdownOver(); }, 10)) {
        out.why = stopped_ ? "the game stopped" : "no challenge panel (a button tagged BTN_ENTENDI) showed";
        return out;
    }
    level_ = HudNumber("NUM_LEVEL", 0);
    // A hint over the challenge panel is read and tapped away first, as a player does.
    if (GameObject* hint = engine_.FindWithTag("BTN_DICA"); hint && hint->activeInHierarchy() && !Click("BTN_DICA")) {
        out.why = "the hint's button could not be clicked";
        return out;
    }
    if (panelShows() && !Click("BTN_ENTENDI")) {
        out.why = "the challenge panel's button could not be clicked";
        return out;
    }
    if (!WaitFor(countdownOver, 15)) {
        out.why = stopped_ ? "the game stopped" : "the countdown did not end";
        return out;
    }

    dragons_.clear();
    for (const auto& o : engine_.objects())
        if (!o->destroyed() && o->name == "Mouth")
            if (auto* trigger = o->GetComponent<Collider2D>(); trigger && trigger->isTrigger) dragons_.emplace_back(*o);
    if (dragons_.empty()) {
        out.why = "there is no dragon's mouth to throw at";
        return out;
    }
    obstacles_.Collect(engine_);
    sky_ = aimForSky ? TriggerZones(engine_, "SKY") : std::vector<Zone>();
    coinsLook_ = CoinsColour();
    Idle();  // a first look at how the dragons move

    const double until = engine_.time() + levelTimeLimit;
    Ref<GameObject> decided, thrown;
    double decidedAt = 0;
    while (!stopped_) {
        if (EndPanelShows()) {
            out.ended = true;
            out.won = Hud("TXT_WL") == kWon;
            // An interstitial comes with the panel: what follows needs the panel's buttons.
            if (!CloseAdvertisement()) return adStays();
            return out;
        }
        if (engine_.ads().takesInput()) {
            if (!CloseAdvertisement()) return adStays();
            continue;
        }
        if (engine_.time() > until) {
            out.why = "the level did not end within " + std::to_string(static_cast<int>(levelTimeLimit)) + " s";
            return out;
        }
        const bool limitReached = maxThrows >= 0 && out.throws >= maxThrows;
        if (limitReached && !thrown) return out;
        GameObject* food = RestingFood();
        if (!food || limitReached) {
            Idle();
            continue;
        }
        if (decided.get() != food) {
            // The camera jumps to a new food; a press before the scene has caught up with it
            // could begin an aim where a restricted area stood.
            if (!Wait(0.1)) break;
            // A ledge broken by the last throw is gone from the screen.
            obstacles_.Collect(engine_);
            ChooseNextFood(*food);
            decided = food->Handle();
            decidedAt = engine_.time();
            // A player takes a moment between seeing the shot and pressing.
            reactionFrames_ = fingerError > 0 || blind ? 9 + static_cast<int>(FingerUniform() * 10) : 0;
            continue;
        }
        // Once the coins turn the bonus's colour the sky has paid: its star is won.
        if (!sky_.empty() && !(CoinsColour() == coinsLook_)) sky_.clear();
        // Patience while there is time to throw: a mouth whose way is known, on a clear path (through
        // the sky, when looking for it); with less time a clear path; with the time nearly up any
        // mouth, which may open on the way. A blind player throws its swipe.
        const int timeLeft = HudNumber("TXT_TEMPOJOGAR", 99);
        const bool hurry = timeLeft <= 1;
        const bool skyFirst = !sky_.empty() && timeLeft > kShortTime;
        Plan plan;
        const bool planned = !blind && PlanThrow(*food, hurry, plan);
        // No way to a mouth for a while: break a ledge that stands in the way.
        if (!blind && !(planned && plan.clear) && engine_.time() - decidedAt >= kLedgeAfterSeconds &&
            !obstacles_.Ledges().empty() && PlanLedge(*food, plan) && FreePoint(plan.start) && FreePoint(plan.end)) {
            if (Throw(*food, plan)) {
                ++out.throws;
                thrown = food->Handle();
            }
            continue;
        }
        if (blind ? BlindSwipe(plan)
                  : planned &&
                        (skyFirst ? plan.sky && plan.clear && plan.sure
                                  : hurry || (plan.clear && (plan.sure || timeLeft <= kShortTime))) &&
                        FreePoint(plan.start) && FreePoint(plan.end)) {
            if (Throw(*food, plan)) {
                ++out.throws;
                thrown = food->Handle();
            }
            continue;
        }
        Idle();
    }
    out.why = "the game stopped";
    return out;
}

void Autoplay::ChooseNextFood(GameObject& food) {
    const std::string simple = HudPicture("FOOD_SIMPLES"), special = HudPicture("FOOD_ESPECIAL");
    int left1 = HudNumber("DESAFIO_1", 0), left2 = HudNumber("DESAFIO_2", 0);
    auto* look = food.GetComponent<SpriteRenderer>();
    const std::string hand = look ? look->sprite.path() : std::string();
    // What the food in hand counts for if it lands: in the first levels every catch counts for
    // the first challenge, later only the named foods count.
    const bool early = level_ >= 1 && level_ <= Shoot_Script::kEveryCatchLevels;
    if (early) {
        --left1;
        if (hand == special) --left2;
    } else if (hand == simple) {
        --left1;
    } else if (hand == special) {
        --left2;
    }
    std::string want;
    if (early) {
        if (left2 > 0) want = special;
    } else if (left1 > 0 && left2 > 0) {
        want = left2 >= left1 ? special : simple;
    } else if (left1 > 0) {
        want = simple;
    } else if (left2 > 0) {
        want = special;
    }
    if (want.empty() || HudPicture("IMG_BOLAS_LOJA") == want) return;
    if (!StepSelectorTo(want) && !early && left1 > 0 && left2 > 0) StepSelectorTo(want == special ? simple : special);
}

bool Autoplay::StepSelectorTo(const std::string& picture) {
    auto shown = [&] { return HudPicture("IMG_BOLAS_LOJA"); };
    if (selector_.empty()) {
        // Find the top of the list first: the level may have been played on already.
        for (int guard = 0; guard < 60 && !stopped_; ++guard) {
            const std::string before = shown();
            if (!Click("BTN_CIMA") || shown() == before) break;
        }
        selector_.push_back(shown());
        selectorAt_ = 0;
    }
    for (int guard = 0; guard < 130 && !stopped_; ++guard) {
        if (shown() == picture) return true;
        auto known = std::find(selector_.begin(), selector_.end(), picture);
        bool down;
        if (known != selector_.end()) down = static_cast<size_t>(known - selector_.begin()) > selectorAt_;
        else if (!selectorComplete_) down = true;
        else return false;  // not among the foods owned
        if (!down && selectorAt_ == 0) return false;
        const std::string before = shown();
        if (!Click(down ? "BTN_BAIXO" : "BTN_CIMA")) return false;
        const std::string after = shown();
        if (after == before) {
            if (down) selectorComplete_ = true;
            else return false;
            continue;
        }
        if (down) {
            ++selectorAt_;
            if (selectorAt_ >= selector_.size()) selector_.push_back(after);
        } else {
            --selectorAt_;
        }
    }
    return shown() == picture;
}

Flight Autoplay::FlightOf(const GameObject& food) const {
    return Flight{food.transform.position().xy(), engine_.physics().gravity(), engine_.fixedDeltaTime};
}

float Autoplay::PixelsPerVelocity(GameObject& food) const {
    // The force rule held for one step, divided by the food's own mass.
    auto* body = food.GetComponent<Rigidbody2D>();
    const float mass = body && body->mass > 0 ? body->mass : 1;
    return mass / (engine_.fixedDeltaTime * Shoot_Script::forca);
}

bool Autoplay::PlanThrow(GameObject& food, bool anyMouth, Plan& plan) {
    float radius = 0.45f;
    if (auto* circle = food.GetComponent<CircleCollider2D>())
        radius = circle->radius * std::max(std::abs(food.transform.lossyScale().x), std::abs(food.transform.lossyScale().y));
    const Flight flight = FlightOf(food);
    const float pixelsPerVelocity = PixelsPerVelocity(food);
    const float lead = static_cast<float>(kDragFrames + reactionFrames_) / 60.0f;
    // Better plans first: an open mouth on a clear path (through the sky) to a place already watched.
    auto quality = [](const Plan& p, bool open) {
        return (p.clear ? 8 : 0) + (p.sky ? 4 : 0) + (p.sure ? 2 : 0) + (open ? 1 : 0);
    };

    bool found = false;
    int bestQuality = -1;
    banks_ = obstacles_.Banks(radius);
    for (size_t i = 0; i < dragons_.size(); ++i) {
        DragonWatcher& dragon = dragons_[i];
        const bool open = dragon.open();
        if (!dragon.alive() || (!open && !anyMouth)) continue;
        // Straight at the mouth, then off each bumper.
        for (int bank = -1; bank < static_cast<int>(banks_.size()); ++bank) {
            for (int n = kMinSteps; n <= kMaxSteps; n += 2) {
                bool sure = true;
                const Vec2 mouth = dragon.Predict(lead + static_cast<float>(n) * flight.step, &sure);
                const Bank* off = BankFor(bank, mouth);
                if (bank >= 0 && !off) continue;
                const Vec2 target = off ? off->Mirrored(mouth) : mouth;
                const Vec2 u = flight.LaunchTo(target, n);
                Vec2 start, end;
                if (!FitDrag(u * pixelsPerVelocity, start, end)) continue;
                Plan candidate{i, n, start, end, true, sure, radius, PassesSky(flight, u, n, radius), bank, -1, {}};
                if (quality(candidate, open) < bestQuality) continue;  // cannot beat the best even if clear
                candidate.clear = !obstacles_.Blocks(flight, u, n, radius, lead, off);
                const int q = quality(candidate, open);
                if (q > bestQuality || (q == bestQuality && n < plan.steps)) {
                    plan = candidate;
                    bestQuality = q;
                    found = true;
                }
                // Nothing longer beats it for this way.
                if (candidate.clear && candidate.sure && (candidate.sky || sky_.empty())) break;
            }
        }
    }
    return found;
}

bool Autoplay::PassesSky(const Flight& flight, Vec2 u, int steps, float radius) const {
    for (const Zone& zone : sky_)
        if (zone.EnteredAndLeft(flight, u, steps - kSkyLead, radius)) return true;
    return false;
}

bool Autoplay::BlindSwipe(Plan& plan) {
    if (swipe_.x == 0 && swipe_.y == 0) {
        constexpr float kLengths[] = {80, 160, 240, 320, 400}, kDegrees[] = {15, 30, 45, 60, 75};
        const float length = kLengths[std::min<size_t>(static_cast<size_t>(FingerUniform() * 5), 4)];
        const float angle = kDegrees[std::min<size_t>(static_cast<size_t>(FingerUniform() * 5), 4)] * 3.14159265f / 180;
        // Pulled back down and left, so that the food flies up and right.
        swipe_ = Vec2{std::cos(angle), std::sin(angle)} * length;
        swipeCentre_ = Vec2{-1, -1};
    }
    if (swipeCentre_.x < 0) {
        for (Vec2 centre : kCentres)
            if (FreePoint(centre + swipe_ * 0.5f) && FreePoint(centre - swipe_ * 0.5f)) {
                swipeCentre_ = centre;
                break;
            }
        if (swipeCentre_.x < 0) return false;
    }
    plan.start = swipeCentre_ + swipe_ * 0.5f;
    plan.end = swipeCentre_ - swipe_ * 0.5f;
    return FreePoint(plan.start) && FreePoint(plan.end);
}

const Bank* Autoplay::BankFor(int bank, Vec2 mouth) const {
    if (bank < 0 || static_cast<size_t>(bank) >= banks_.size()) return nullptr;
    // Only a mouth on this side of the wall is reached by coming back from it.
    const Bank& b = banks_[static_cast<size_t>(bank)];
    return mouth.x < b.turn ? &b : nullptr;
}

bool Autoplay::FitDrag(Vec2 drag, Vec2& start, Vec2& end) {
    // The drag goes from the press back to the release, somewhere free on the screen.
    for (Vec2 centre : kCentres) {
        start = centre + drag * 0.5f;
        end = centre - drag * 0.5f;
        if (InsideReach(start) && InsideReach(end) && FreeCell(start) && FreeCell(end)) return true;
    }
    return false;
}

bool Autoplay::PlanLedge(GameObject& food, Plan& plan) {
    // The ledge is a target like a mouth that stands still: the shortest clear flight to its middle.
    const Flight flight = FlightOf(food);
    const float pixelsPerVelocity = PixelsPerVelocity(food);
    const float radius = plan.radius;  // the food's as PlanThrow found it, else the usual one
    for (const auto& [at, shape] : obstacles_.Ledges()) {
        for (int n = kMinSteps; n <= kMaxSteps; n += 2) {
            const Vec2 u = flight.LaunchTo(at, n);
            Vec2 start, end;
            if (!FitDrag(u * pixelsPerVelocity, start, end) || obstacles_.Blocks(flight, u, n, radius, 0, nullptr, shape))
                continue;
            plan = Plan{0, n, start, end, true, true, radius, false, -1, shape, at};
            return true;
        }
    }
    return false;
}

bool Autoplay::Throw(GameObject& food, Plan plan) {
    Ref<GameObject> handle = food.Handle();
    auto* body = food.GetComponent<Rigidbody2D>();
    const float dt = engine_.fixedDeltaTime;
    const float pixelsPerVelocity = PixelsPerVelocity(food);
    const Vec2 start = plan.start;
    Vec2 end = plan.end;

    for (int i = 0; i < reactionFrames_; ++i)
        if (!Idle()) return false;
    if (!handle) return false;
    // Press and hold until a physics step has begun the aim, then drag back.
    if (!Frame(true, start) || !Frame(true, start)) return false;
    if (!Frame(true, start + (end - start) * 0.5f) || !Frame(true, end) || !Frame(true, end)) return false;
    if (!handle) return false;

    // Aim again at the mouth as it moves now, and let the preview dots say what the drag gives.
    DragonWatcher& dragon = dragons_[plan.dragon];
    const Flight flight = FlightOf(food);
    Vec2 shown;
    bool dotsShown = false;
    if (GameObject* dots = engine_.FindWithTag("DOTS"); dots && dots->children().size() >= 2) {
        GameObject* first = dots->children()[0];
        GameObject* second = dots->children()[1];
        auto* look = first->GetComponent<SpriteRenderer>();
        if (look && look->enabled) {
            shown = (second->transform.position().xy() - first->transform.position().xy() -
                     flight.gravity * (0.5f * kDotSpacing * kDotSpacing)) /
                    kDotSpacing;
            dotsShown = true;
        }
    }
    auto releaseFor = [&](Vec2 launch) { return dotsShown ? end + (shown - launch) * pixelsPerVelocity : start - launch * pixelsPerVelocity; };
    auto aim = [&](int steps) {
        if (plan.ledge >= 0) return flight.LaunchTo(plan.ledgeAt, steps);
        const Vec2 mouth = dragon.Predict(kLateFrames / 60.0f + static_cast<float>(steps) * dt);
        const Bank* off = BankFor(plan.bank, mouth);
        return flight.LaunchTo(off ? off->Mirrored(mouth) : mouth, steps);
    };
    auto blocked = [&](Vec2 u, int steps) {
        const Vec2 mouth = dragon.Predict(kLateFrames / 60.0f + static_cast<float>(steps) * dt);
        return obstacles_.Blocks(flight, u, steps, plan.radius, kLateFrames / 60.0f, BankFor(plan.bank, mouth), plan.ledge);
    };
    // The dragon may have changed its motion since the plan: keep the flight time if its path is
    // still clear, else find another from the same press (a player's finger only follows the
    // mouth: it keeps the throw it began).
    Vec2 launch = aim(plan.steps);
    Vec2 release = releaseFor(launch);
    bool found = false;
    if (fingerError <= 0 && !blind && plan.clear && (blocked(launch, plan.steps) || !FreePoint(release))) {
        // Through the sky still when the plan went that way, else any clear path.
        for (int pass = plan.sky ? 0 : 1; pass < 2 && !found; ++pass)
            for (int n = kMinSteps; n <= kMaxSteps; n += 2) {
                const Vec2 u = aim(n);
                const Vec2 r = releaseFor(u);
                if (FreePoint(r) && !blocked(u, n) && (pass == 1 || PassesSky(flight, u, n, plan.radius))) {
                    release = r;
                    found = true;
                    break;
                }
            }
    }
    if (!blind && FreePoint(release)) end = release;
    if (fingerError > 0 && !blind) {
        // The finger lets go a little off, the more so the longer the drag.
        const Vec2 drag = end - start;
        const float length = std::sqrt(drag.x * drag.x + drag.y * drag.y);
        end = SlippedRelease(end, fingerError * (0.5f + length / 400));
    }
    if (!Frame(true, end) || !Frame(true, end)) return false;
    // Let go; the launch comes with the next physics step.
    for (int i = 0; i < 4; ++i) {
        if (!Frame(false, end)) return false;
        if (!handle) return true;
        if (body->bodyType == BodyType::Dynamic) return true;
    }
    return false;
}

}  // namespace df

#include "platform/backend/WindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"
#include "platform/backend/Renderer.h"
#include "platform/backend/WidgetPainter.h"

namespace df {

namespace {

constexpr const char* kQuestionFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMinimumWidth = 320, kMinimumHeight = 180;
constexpr Uint32 kPausedWaitMs = 100;

// The question wears the game's own panel and orange button, as its panels show them.
constexpr const char* kPanelSprite = "ui/panel.svg";
constexpr const char* kButtonSprite = "demo/button.svg";

// "Quit Drakefeast?" with Yes and No, drawn by the window over the frozen game. Canvas
// coordinates, y up.
class QuitQuestion {
public:
    enum class Answer { None, Yes, No };

    QuitQuestion() = default;
    QuitQuestion(const QuitQuestion&) = delete;
    QuitQuestion& operator=(const QuitQuestion&) = delete;
    ~QuitQuestion() { Free(); }

    // Its textures belong to the renderer: freed before it goes.
    void Free() {
        // Runs twice at shutdown, from ~Impl and again from ~QuitQuestion, so each handle is
        // cleared to make the second call do nothing.
        for (Label& l : labels_) {
            if (l.texture) SDL_DestroyTexture(l.texture);
            l.texture = nullptr;
            // Zero matches no real size, so a later DrawLabel would rasterise the text again.
            l.pixels = 0;
        }
        // The font goes before TTF_Quit, since SDL_ttf must still be running to close it.
        if (font_) TTF_CloseFont(font_);
        font_ = nullptr;
        if (ttfStarted_) TTF_Quit();
        ttfStarted_ = false;
    }

    bool open() const { return open_; }
    void Open() {
        open_ = true;
        // Forgets a press from an earlier showing, so that its late release cannot answer this
        // one.
        pressed_ = Answer::None;
    }
    void Close() { open_ = false; }

    void Press(Vec2 at) { pressed_ = ButtonAt(at); }
    // The answer a release gives: the button it was pressed on, if it is released there too.
    Answer Release(Vec2 at) {
        // Pressed at (520, 310) and released at (640, 310): the press was on Yes, which ends at x
        // = 620, so the release is on nothing and gives None. A press that missed both buttons
        // also gives None wherever it ends.
        Answer answer = ButtonAt(at) == pressed_ ? pressed_ : Answer::None;
        pressed_ = Answer::None;
        return answer;
    }

    void Draw(PaintTarget& target) {
        if (!open_) return;
        target.FillQuad(Place({kCanvasWidth / 2, kCanvasHeight / 2}, {kWidestScreenWidth, kCanvasHeight}), kDim);
        target.DrawSprite(panel_, Place(kPanelCentre, kPanelSize), kUntinted, false);
        auto tint = [this](Answer a) { return pressed_ == a ? kPressed : kUntinted; };
        target.DrawSprite(button_, Place(kYesCentre, kButtonSize), tint(Answer::Yes), false);
        target.DrawSprite(button_, Place(kNoCentre, kButtonSize), tint(Answer::No), false);
        DrawLabel(target, labels_[0], kQuestionCentre, kInk);
        DrawLabel(target, labels_[1], kYesCentre, kUntinted);
        DrawLabel(target, labels_[2], kNoCentre, kUntinted);
    }

    // Where things are, for tests and clicks.
    static constexpr Vec2 kPanelCentre{640, 360}, kPanelSize{600, 300};
    static constexpr Vec2 kQuestionCentre{640, 430};
    // Yes spans x 420 to 620 and No 660 to 860, so they never overlap and the order of the tests
    // in ButtonAt does not matter.
    static constexpr Vec2 kYesCentre{520, 310}, kNoCentre{760, 310}, kButtonSize{200, 80};

private:
    static constexpr Color kDim{0, 0, 0, 150.0f / 255}, kUntinted{1, 1, 1, 1}, kPressed{0.75f, 0.75f, 0.75f, 1};
    static constexpr Color kInk{0.16f, 0.1f, 0.05f, 1};  // the panels' text

    struct Label {
        const char* text;
        // In canvas pixels; `pixels` below is the size in output pixels that the texture was last
        // made for, 0 for none yet.
        int fontSize;
        int pixels = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };

    static Placement Place(Vec2 centre, Vec2 size) { return {centre, size.x, size.y}; }
    static bool Inside(Vec2 p, Vec2 centre, Vec2 size) {
        return std::abs(p.x - centre.x) <= size.x / 2 && std::abs(p.y - centre.y) <= size.y / 2;
    }
    static Answer ButtonAt(Vec2 p) {
        constexpr Vec2 touch{std::max(kButtonSize.x, kControlTouchSize), std::max(kButtonSize.y, kControlTouchSize)};
        if (Inside(p, kYesCentre, touch)) return Answer::Yes;
        if (Inside(p, kNoCentre, touch)) return Answer::No;
        return Answer::None;
    }

    // Rasterised at the output's pixel size and placed on whole output pixels: sharp at any
    // window size.
    void DrawLabel(PaintTarget& target, Label& label, Vec2 centre, Color color) {
        const float pixelScale = target.pixelScale();
        // At 1.5 output pixels per canvas pixel, size 44 is rasterised at 66. The floor of 1 keeps
        // a tiny output from asking for a font of size 0.
        int pixels = std::max(1, static_cast<int>(std::lround(label.fontSize * pixelScale)));
        if (label.pixels != pixels) {
            if (label.texture) SDL_DestroyTexture(label.texture);
            label.texture = nullptr;
            // Noted before the attempt, so a text that fails to render is not tried again every
            // frame, only when the size changes.
            label.pixels = pixels;
            if (TTF_Font* font = Font(pixels)) {
                // Rendered in white so that the tint given to Blit sets the colour: one method
                // serves dark and white labels.
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, label.text, SDL_Color{255, 255, 255, 255})) {
                    label.texture = target.MakeTexture(s);
                    label.w = s->w;
                    label.h = s->h;
                    SDL_FreeSurface(s);
                }
            }
        }
        if (!label.texture) return;
        // Back from texture pixels to canvas units: 300 pixels wide at scale 1.5 is 200 on the
        // canvas.
        const float w = label.w / pixelScale, h = label.h / pixelScale;
        auto snap = [pixelScale](float v) { return std::round(v * pixelScale) / pixelScale; };
        // The top is measured downwards from the canvas's upper edge, as output pixels are.
        // Snapping the corner and not the centre matters for odd sizes, whose centre lies between
        // two pixels. The line below turns the corner back into a centre with y up.
        const float left = snap(centre.x - w / 2), top = snap(kCanvasHeight - centre.y - h / 2);
        target.Blit(label.texture, Place({left + w / 2, kCanvasHeight - top - h / 2}, {w, h}), color);
    }

    TTF_Font* Font(int pixels) {
        // After one failure the font is not tried again; the question then shows its panel and
        // buttons without text and still takes answers.
        if (fontFailed_) return nullptr;
        if (!ttfStarted_) {
            ttfStarted_ = TTF_Init() == 0;
            if (!ttfStarted_) return Fail(TTF_GetError());
        }
        if (!font_) {
            font_ = TTF_OpenFont(kQuestionFont, pixels);
            if (!font_) return Fail(TTF_GetError());
        } else {
            // One font serves all three labels, whose sizes differ (44 and 40), so it is set to
            // the wanted size on each call.
            TTF_SetFontSize(font_, pixels);
        }
        return font_;
    }
    // Returns null so that Font can pass it straight on; setting the flag also keeps the message
    // to a single line per run.
    TTF_Font* Fail(const char* why) {
        fontFailed_ = true;
        std::fprintf(stderr, "window: the quit question has no text: font %s: %s\n", kQuestionFont, why);
        return nullptr;
    }

    bool open_ = false;
    Answer pressed_ = Answer::None;
    Sprite panel_{kPanelSprite}, button_{kButtonSprite};
    // Draw picks these by index: the question first, then Yes, then No.
    std::array<Label, 3> labels_{{{"Quit Drakefeast?", 44}, {"Yes", 40}, {"No", 40}}};
    TTF_Font* font_ = nullptr;
    bool ttfStarted_ = false, fontFailed_ = false;
};

// The first size that fits the screen: the canvas's own, else the largest 16:9 within 90% of it.
void StartSize(int& w, int& h) {
    w = static_cast<int>(kCanvasWidth);
    h = static_cast<int>(kCanvasHeight);
    SDL_Rect usable;
    // If the display cannot be queried, the canvas's own size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || (usable.w >= w && usable.h >= h)) return;
    // With 1024x768 usable the ratios are 0.8 and about 1.07; the smaller one times 0.9 is 0.72,
    // which gives a window of 921x518.
    float scale = 0.9f * std::min(usable.w / kCanvasWidth, usable.h / kCanvasHeight);
    w = std::max(kMinimumWidth, static_cast<int>(kCanvasWidth * scale));
    h = std::max(kMinimumHeight, static_cast<int>(kCanvasHeight * scale));
}

// The icon is optional: a file that is not there is passed over silently, one that cannot be
// loaded is reported, and the window opens either way.
void SetIcon(SDL_Window* window, const std::string& dataDir) {
    std::string path = (dataDir.empty() ? std::string(".") : dataDir) + "/assets/icon.png";
    // With an error code, exists() does not throw; a path that cannot be checked counts as absent.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        std::fprintf(stderr, "window icon %s: cannot be loaded (%s); the window has none\n", path.c_str(), IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(icon);
}

}  // namespace

struct WindowBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* target = nullptr;
    std::unique_ptr<Renderer> renderer;
    Uint64 lastFrame = 0;
    bool fingerDown = false;
    SDL_FingerID finger = 0;
    bool focused = true, minimised = false, hidden = false, background = false, covered = false;
    bool pausedHere = false;  // the pause this window asked for (a test may pause on its own)
    QuitQuestion question;
    // A press and its release can arrive between two frames (a quick tap, a slow frame in a
    // browser), or a lift and the next press: the game sees at most one change of the pointer a
    // frame, the others wait in order for the next frames, so it sees every press and every lift
    // (a lift ends an aim).
    struct Change {
        bool down;
        Vec2 at;
        bool touch;
    };
    static constexpr size_t kMostWaiting = 8;  // beyond it the oldest go: a pointer gone wild
    std::deque<Change> waiting;
    bool changedThisFrame = false;

    void Press(Pointer& pointer, Vec2 at, bool touch) { Wait(pointer, {true, at, touch}); }
    void Release(Pointer& pointer, Vec2 at) { Wait(pointer, {false, at, false}); }
    void Wait(Pointer& pointer, Change change) {
        if (!changedThisFrame && waiting.empty()) {
            Apply(pointer, change);
            return;
        }
        if (waiting.size() == kMostWaiting) waiting.pop_front();
        waiting.push_back(change);
    }
    void Apply(Pointer& pointer, const Change& change) {
        pointer.deviceHeld = change.down;
        pointer.devicePosition = change.at;
        pointer.deviceTouch = change.touch;
        changedThisFrame = true;
    }
    // The first change that waited is this frame's, before its events.
    void Carry(Pointer& pointer) {
        changedThisFrame = false;
        if (waiting.empty()) return;
        Apply(pointer, waiting.front());
        waiting.pop_front();
    }

    bool endsWithProcess = false;

    ~Impl() {
        // The system takes the window, its textures and the display connection with the process.
        if (endsWithProcess) {
            (void)renderer.release();
            return;
        }
        renderer.reset();  // its textures belong to the target
        question.Free();   // likewise
        if (target) SDL_DestroyRenderer(target);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool pausing() const { return !focused || minimised || hidden || background || covered || question.open(); }

    // With a logical size set (the screen's drawn area, platform/Screen.h), SDL already maps mouse
    // positions onto it in pixels and finger positions onto it normalised, both with y down and
    // from the screen's left edge; the canvas has y up and starts a margin in.
    Vec2 FromMouse(int x, int y) const {
        return {static_cast<float>(x) - Shown().margin, kCanvasHeight - static_cast<float>(y)};
    }
    // A finger comes normalised to the viewport, which is whole output pixels: a little less than
    // the drawn area where rounding the scale cuts it.
    Vec2 FromFinger(float x, float y) const {
        const Screen shown = Shown();
        int outW = 0, outH = 0;
        float sx = 1, sy = 1;
        SDL_GetRendererOutputSize(target, &outW, &outH);
        SDL_RenderGetScale(target, &sx, &sy);
        const float across = std::min(static_cast<float>(outW), std::floor(shown.width() * sx)) / sx;
        const float down = std::min(static_cast<float>(outH), std::floor(kCanvasHeight * sy)) / sy;
        return {x * across - shown.margin, kCanvasHeight - y * down};
    }
    // The screen the renderer last drew: the logical size SDL maps events with.
    Screen Shown() const {
        int w = 0, h = 0;
        SDL_RenderGetLogicalSize(target, &w, &h);
        return {std::max(0.0f, std::round((static_cast<float>(w) - kCanvasWidth) / 2))};
    }
    // The screen the window's output has now.
    Screen OutputScreen() const {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(target, &w, &h) != 0) return Shown();
        return Screen::OfShape(static_cast<float>(w), static_cast<float>(h));
    }

    // Only records the state; BeginFrame compares the outcome once all events are read, so a loss
    // and return of focus within one frame causes no pause.
    void WindowEvent(const SDL_WindowEvent& e) {
        switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
        case SDL_WINDOWEVENT_HIDDEN: hidden = true; break;
        case SDL_WINDOWEVENT_SHOWN: hidden = false; break;
        default: break;
        }
    }
};

WindowBackend::WindowBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, as unique_ptr needs it to be for deletion.
WindowBackend::~WindowBackend() = default;

std::unique_ptr<WindowBackend> WindowBackend::Create(Engine& engine, std::string& error) {
    // A drag that leaves the window still ends where the button comes up (SDL's default, kept).
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // With no display SDL falls back on drivers that show nothing: a window no one can see is an
    // error, unless such a driver was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display to show it on (SDL's video driver is " + driver + ")";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    int w = 0, h = 0;
    StartSize(w, h);
    impl->window = SDL_CreateWindow("Drakefeast", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(impl->window, kMinimumWidth, kMinimumHeight);
    SetIcon(impl->window, engine.options().dataDir);
    impl->target = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl->target) impl->target = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->target) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    const Screen screen = impl->OutputScreen();
    engine.SetScreen(screen);
    SDL_RenderSetLogicalSize(impl->target, static_cast<int>(screen.width()), static_cast<int>(kCanvasHeight));
    impl->renderer = std::make_unique<Renderer>(impl->target);
    Impl* raw = impl.get();
    impl->renderer->SetOverlay([raw](PaintTarget& target) { raw->question.Draw(target); });
    return std::unique_ptr<WindowBackend>(new WindowBackend(std::move(impl)));
}

float WindowBackend::BeginFrame(Engine& engine, Pointer& pointer) {
    Impl& w = *impl_;
    auto answer = [&](QuitQuestion::Answer a) {
        if (a == QuitQuestion::Answer::None) return;
        if (a == QuitQuestion::Answer::Yes) closeRequested_ = true;
        w.question.Close();
    };
    w.Carry(pointer);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            w.WindowEvent(e.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            w.background = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            w.background = false;
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            switch (e.key.keysym.sym) {
            case SDLK_F11: {
                bool full = SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                break;
            }
            case SDLK_ESCAPE:
                PressKey(engine, KeyCode::Escape);
                break;
            case SDLK_AC_BACK:
                PressKey(engine, KeyCode::Back);
                break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                if (w.question.open()) answer(QuitQuestion::Answer::Yes);
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch also arrives as mouse events; the finger events below already count it.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || w.fingerDown) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vec2 at = w.FromMouse(e.button.x, e.button.y);
            // The question takes clicks; a press the game had before it opened still ends.
            if (w.question.open() && (down || !pointer.deviceHeld)) {
                if (down) w.question.Press(at);
                else answer(w.question.Release(at));
                break;
            }
            if (down)
                w.Press(pointer, at, false);
            else
                w.Release(pointer, at);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || w.fingerDown || w.question.open()) break;
            pointer.devicePosition = w.FromMouse(e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN: {
            const Vec2 at = w.FromFinger(e.tfinger.x, e.tfinger.y);
            if (w.fingerDown) break;
            if (w.question.open()) {
                w.question.Press(at);
                break;
            }
            w.fingerDown = true;
            w.finger = e.tfinger.fingerId;
            w.Press(pointer, at, true);
            break;
        }
        case SDL_FINGERMOTION:
            if (!w.fingerDown || e.tfinger.fingerId != w.finger || w.question.open()) break;
            pointer.devicePosition = w.FromFinger(e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP: {
            const Vec2 at = w.FromFinger(e.tfinger.x, e.tfinger.y);
            if (w.fingerDown && e.tfinger.fingerId == w.finger) {
                w.fingerDown = false;
                w.Release(pointer, at);
            } else if (w.question.open() && !w.fingerDown) {
                answer(w.question.Release(at));
            }
            break;
        }
        default:
            break;
        }
    }

    // A resized window draws its new shape from this frame on; the events above came in the old.
    engine.SetScreen(w.OutputScreen());
    const bool pause = w.pausing() && !closeRequested_;
    if (pause != w.pausedHere) {
        w.pausedHere = pause;
        engine.SetPaused(pause);
        w.lastFrame = 0;  // the time away is not game time
    }
    Uint64 now = SDL_GetPerformanceCounter();
    float dt = w.lastFrame ? static_cast<float>(static_cast<double>(now - w.lastFrame) / SDL_GetPerformanceFrequency())
                           : 1.0f / 60;
    w.lastFrame = now;
    return std::clamp(dt, 0.0f, 0.1f);
}

// The question is on top of everything: the key answers No. Otherwise what is open below closes,
// and with nothing open the question opens.
void WindowBackend::PressKey(Engine& engine, KeyCode key) {
    QuitQuestion& question = impl_->question;
    // When keys are kept from the game, the engine is not even asked, and the key opens the
    // question directly.
    if (question.open()) question.Close();
    else if (!keysReachGame_ || !engine.PressKey(key)) question.Open();
}

void WindowBackend::SetCovered(Engine& engine, bool covered) {
    if (covered == impl_->covered) return;
    impl_->covered = covered;
    if (covered) engine.PlayerAway();
}

void WindowBackend::Present(Engine& engine) {
    impl_->renderer->Draw(engine);
    SDL_RenderPresent(impl_->target);
}

void WindowBackend::Idle() {
    // Given null, SDL leaves the event in the queue, where the next BeginFrame reads it.
    SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
    // The wait leaves a mark that would end the next frame's reading before the events behind it.
    SDL_FlushEvent(SDL_POLLSENTINEL);
}

bool WindowBackend::Screenshot(Engine& engine, const std::string& path) {
    return impl_->renderer->Capture(engine, path);
}

void WindowBackend::EndWithProcess() { impl_->endsWithProcess = true; }

bool WindowBackend::askingToQuit() const { return impl_->question.open(); }

void WindowBackend::Resize(int width, int height) {
    // Leaves fullscreen first, since a new size does not show while the window fills the screen.
    SDL_SetWindowFullscreen(impl_->window, 0);
    SDL_SetWindowSize(impl_->window, width, height);
}

}  // namespace df

#pragma once
// The engine: owns the objects of the running scene and the facilities the game reaches
// (physics, pointer, camera, rendering, audio, store, notices, random numbers, advertising), and runs
// the frame loop.
//
// One frame, in order:
//   1. input: the backend reads the pointer (none for the game while an advertisement takes
//      it); the advertising service advances and delivers its queued reports; widgets get their
//      clicks. Keys act before that, as the backend or a script presses them (PressKey).
//   2. first-frame steps (Start) of objects created or activated since the last frame
//   3. fixed steps: an accumulator over the frame time, `fixedDeltaTime` each (at most
//      `maxFixedSteps` per frame); each runs every FixedUpdate, then the physics step, then
//      the contact and trigger reports collected during that step; after the last, moving bodies
//      are shown between their last two steps (the accumulator's remainder over the step), which
//      is where Update, drawing and the dump see them
//   4. per-frame steps (Update): objects in creation order, components in their order on the
//      object; an object created during the frame starts with the next frame
//   5. timed routines that are due, then the particles age and move (platform/Particles.h)
//      (3 to 5 do not run while the game is paused after step 1: SetGamePaused)
//   6. visibility reports (sprites against the camera view)
//   7. removals requested this frame (and delayed ones that are due)
//   8. a requested scene load: every object not kept is removed (and every particle), the new
//      scene's objects are created in scene order (Awake), then the scene-loaded notification runs
//   9. the store tries writes that wait again; what it has to tell the player becomes a notice
//  10. render
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/Screen.h"

namespace df {

class Physics;
class Store;
class Notices;
class Random;
class Audio;
class AdsService;
class SceneLibrary;
struct SceneCatalogue;
class Backend;
class Camera;
class Ui;
class Graphics;
class Particles;
class Template;

struct EngineOptions {
    std::string dataDir;        // holds scenes/ and assets/
    // Holds the assets/ the build made (the synthesised sounds), found before dataDir's; empty:
    // none. The default is the build tree's own, which completes its source tree (MadeDirFor).
    std::string madeDir = DRAKEFEAST_MADE_DATA;
    std::string savePath;       // the store's file; empty: in memory
    uint64_t seed = 20261222;
    bool headless = true;
    // The window's sound device is opened by the caller (Audio::OpenDevice), not by the engine.
    bool soundDeviceLater = false;
    std::string ads = "local";  // "local" or "none"
    std::string adGameId = "3617584";  // the game at the advertising service
    // The screen's shape in pixels till a backend says otherwise (a window says its own): the
    // headless backend's pictures have this size.
    int screenWidth = static_cast<int>(kCanvasWidth), screenHeight = static_cast<int>(kCanvasHeight);
    // What another engine read of dataDir's scene data (SceneLibrary::catalogue), shared instead
    // of read again; empty: this engine reads it.
    std::shared_ptr<SceneCatalogue> scenes;
};

// The scene a scene-loaded notification is about.
struct Scene {
    int buildIndex = -1;
    std::string name;
};
enum class LoadSceneMode { Single };

// Subscribers are called in subscription order; one that subscribes during a delivery is first
// called on the next one; a removed subscriber is not called.
class SceneLoadedEvent {
public:
    using Handler = std::function<void(const Scene&, LoadSceneMode)>;
    template <class C>
    void Subscribe(C* component, void (C::*handler)(Scene, LoadSceneMode)) {
        subscribers_.push_back({RefTo(component), [component, handler](const Scene& s, LoadSceneMode m) {
                                    (component->*handler)(s, m);
                                }});
    }
    void Subscribe(Ref<Component> owner, Handler handler) {
        subscribers_.push_back({std::move(owner), std::move(handler)});
    }
    void Unsubscribe(const Component* owner);
    void Deliver(const Scene& scene, LoadSceneMode mode = LoadSceneMode::Single);
    size_t size() const { return subscribers_.size(); }

private:
    struct Subscriber { Ref<Component> owner; Handler handler; };
    std::vector<Subscriber> subscribers_;
};

// Handlers of components, asked in subscription order until one takes the call (returns true);
// one that is removed or inactive is not asked.
template <class... Args>
class TakenEvent {
public:
    using Handler = std::function<bool(Args...)>;
    template <class C>
    void Subscribe(C* component, bool (C::*handler)(Args...)) {
        subscribers_.push_back(
            {RefTo(component), [component, handler](Args... args) { return (component->*handler)(args...); }});
    }
    void Unsubscribe(const Component* owner) {
        std::erase_if(subscribers_, [owner](const Subscriber& s) { return s.owner.Raw() == owner; });
    }
    bool Deliver(Args... args) {
        std::erase_if(subscribers_, [](const Subscriber& s) { return !s.owner; });
        for (size_t i = 0; i < subscribers_.size(); ++i) {
            Component* owner = subscribers_[i].owner.get();
            if (!owner || owner->gameObject().destroyed() || !owner->gameObject().activeInHierarchy()) continue;
            auto handler = subscribers_[i].handler;  // the list may change while it runs
            if (handler(args...)) return true;
        }
        return false;
    }

private:
    struct Subscriber { Ref<Component> owner; Handler handler; };
    std::vector<Subscriber> subscribers_;
};

// Hears the keys no overlay took (Engine::PressKey).
using KeyPressedEvent = TakenEvent<KeyCode>;
// Hears that the player cannot play for a while (Engine::PlayerAway).
using PlayerAwayEvent = TakenEvent<>;

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineOptions& options() const { return options_; }

    // --- time ---
    double time() const { return time_; }               // game seconds at the start of this frame
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
    float frameDeltaTime() const { return deltaTime_; }
    uint64_t frameCount() const { return frame_; }
    // How far this frame is past the last fixed step, in steps (0 to 1): what moving bodies are
    // drawn between their last two steps by, for code that moves its own the same way.
    float betweenSteps() const { return static_cast<float>(std::clamp(accumulator_ / fixedDeltaTime, 0.0, 1.0)); }
    float fixedDeltaTime = 0.02f;
    int maxFixedSteps = 5;

    // Run one frame of `dt` seconds (the backend decides dt: fixed 1/60 headless).
    void Frame(float dt);
    // Hears each frame as it begins, before it reads the pointer the backend or a script left,
    // after the keys pressed for it (a recording for a replay, platform/Recorder.h).
    std::function<void(float dt)> frameBegins;
    // Run frames on the backend until quit (or `frames` frames when > 0): RunFrame, again and
    // again (platform/backend/MainLoop.h runs them the way the platform wants).
    int Run(int64_t frames = 0);
    // One frame of Run: reads the backend, then runs Frame with the time it gives. While paused
    // it only draws, then waits a little for input unless `mayWait` is false (a browser page
    // must never block): no input, steps, routines or removals, no game time. False once the
    // game is to stop.
    bool RunFrame(bool mayWait = true);
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    // Paused while the window is in the background, covered by its page or asks before quitting;
    // sounds hold too.
    // Frame() itself always runs: a script or test that drives frames owns its time.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // The player's pause (a level's pause panel): game time stands still while the interface goes
    // on. A frame still reads input and clicks widgets, runs first-frame steps, removals asked for,
    // a scene load, the store, and draws; it runs no fixed steps (so no physics), no Update and no
    // routines, and time() stands, so timed waits, delayed removals and notices wait too. Sounds
    // go on. Frames run just as often: this is not SetPaused. A scene load ends it.
    void SetGamePaused(bool paused) { gamePaused_ = paused; }
    bool gamePaused() const { return gamePaused_; }

    // --- keys ---
    // Esc and the back key (platform/Input.h) close what is open on top: a showing advertisement,
    // through its close button once that can be clicked (till then it keeps the key), else the
    // first of `keyPressed` that takes it (the game goes one screen up: a level's pause panel, the
    // map from the shop...). False when nothing took it: the window then asks before quitting
    // (Backend::PressKey).
    bool PressKey(KeyCode key);
    KeyPressedEvent keyPressed;
    // The player cannot play for a while (a phone turned upright under the page's notice to turn
    // it back): the first of `playerAway` that takes it acts, before the window pauses (a level in
    // play opens its pause panel, which is waiting when the player is back). False when nothing took it.
    bool PlayerAway() { return playerAway.Deliver(); }
    PlayerAwayEvent playerAway;
    // The keys PressKey heard since the last frame ended, in order, whatever took them: a recording
    // reads them as a frame begins (frameBegins). The frame's end empties the list.
    const std::vector<KeyCode>& keysHeard() const { return keysHeard_; }

    // --- vibration ---
    // A short buzz of the device where it has one: in a browser the page hands it to the phone
    // (platform/backend/MainLoop.cpp sets `vibrates`); elsewhere it is only kept for a look.
    // The game decides whether the player wants it.
    void Vibrate(int milliseconds);
    std::function<void(int milliseconds)> vibrates;
    // The buzzes asked for since the last call (the latest 64), in milliseconds.
    std::vector<int> TakeVibrations() { return std::exchange(vibrations_, {}); }

    // --- objects ---
    // A new live root object (or child of `parent`); components added to it wake at once.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A copy of a template at a world position, unrotated, named "<template>(Clone)".
    GameObject& Instantiate(const Template& tpl, Vec3 position);
    // Removal at the end of this frame, or after `delay` game seconds.
    void Destroy(GameObject& object, float delay = 0);
    void DontDestroyOnLoad(GameObject& object);

    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    // Goes up whenever an object joins or leaves the world or a live object gains a component:
    // lists worked out from objects() stay good while it holds.
    uint64_t objectsVersion() const { return objectsVersion_; }
    template <class T>
    T* FindComponent() const {
        for (auto& o : objects_)
            if (!o->destroyed())
                if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    size_t CountComponents(const ComponentType& type) const;

    // --- scenes ---
    int activeSceneIndex() const { return sceneIndex_; }
    const std::string& activeSceneName() const { return sceneName_; }
    // Asks for a load at the end of this frame; an unknown scene prints why on stderr and
    // returns false, and the current scene stays.
    bool LoadScene(int index);
    bool LoadScene(std::string_view name);
    SceneLoadedEvent sceneLoaded;
    SceneLibrary& scenes() { return *scenes_; }
    // Loads the scene at once (start-up and tests); false when unknown.
    bool LoadSceneNow(int index);

    // --- routines ---
    void StartRoutine(GameObject& owner, Routine routine);
    void StopRoutines(const GameObject& owner);
    size_t RoutineCount(const GameObject* owner = nullptr) const;
    uint64_t routinePass() const { return routinePass_; }  // a wait never ends in the pass it began

    // --- facilities ---
    // The screen's shape: only drawing and widget anchors read it, never the rules.
    const Screen& screen() const { return screen_; }
    void SetScreen(Screen screen) { screen_ = screen; }
    Physics& physics() { return *physics_; }
    Pointer& pointer() { return *pointer_; }
    Camera* mainCamera() const;
    Ui& ui() { return *ui_; }
    Graphics& graphics() { return *graphics_; }
    Particles& particles() { return *particles_; }
    Audio& audio() { return *audio_; }
    Store& store() { return *store_; }
    Notices& notices() { return *notices_; }
    Random& random() { return *random_; }
    AdsService& ads() { return *ads_; }
    Backend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<Backend> backend);
    // The process ends as soon as this engine goes (EndProcess, platform/backend/MainLoop.h): its
    // window and sound device are left for the system to close, which it does at once, where
    // closing them here would wait (the device first plays out its buffers).
    void EndWithProcess();

    // Used by GameObject.
    void ComponentAdded(GameObject& object, Component& component);
    void ActiveChanged(GameObject& object, bool nowActive);

    // The loader builds a tree of objects that are not yet live, then brings it to life.
    std::shared_ptr<GameObject> NewStagedObject(std::string name);
    void Spawn(GameObject& root);

private:
    void RunStarts();
    void RunFixedSteps(float dt);
    void RunUpdates();
    void RunRoutines();
    void RunRemovals();
    void RemoveNow(GameObject& object);
    void DoSceneLoad(int index);
    void Wake(GameObject& object);
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    void RefreshHookLists();
    void RunHook(const std::vector<Component*>& list, void (Component::*hook)());
    void HearStore();

    EngineOptions options_;
    double time_ = 0;
    static constexpr double kTimeEpsilon = 1e-6;
    float deltaTime_ = 1.0f / 60;
    double accumulator_ = 0;
    uint64_t frame_ = 0;
    uint64_t serial_ = 0;
    bool inFixedStep_ = false;
    bool quit_ = false;
    bool paused_ = false;
    bool gamePaused_ = false;
    std::vector<KeyCode> keysHeard_;
    Screen screen_;

    std::vector<std::shared_ptr<GameObject>> objects_;      // live objects in creation order
    std::vector<std::shared_ptr<GameObject>> staged_;       // being built by the loader
    std::vector<Ref<GameObject>> needStart_;
    struct DelayedRemoval { Ref<GameObject> object; double at; };
    std::vector<DelayedRemoval> delayedRemovals_;
    std::vector<GameObject*> removalScratch_;
    bool removalsPending_ = false;
    uint64_t objectsVersion_ = 1;
    uint64_t removalsVersion_ = 0;  // objects were freed
    // Components whose kind has an Update / FixedUpdate, objects in creation order.
    uint64_t hookListsVersion_ = 0;
    std::vector<Component*> updaters_, fixedUpdaters_;

    int sceneIndex_ = -1;
    std::string sceneName_;
    int pendingScene_ = -1;

    struct RunningRoutine { Routine::Handle handle; GameObject* owner; };  // owner null: ended
    std::vector<RunningRoutine> routines_;
    uint64_t routinePass_ = 0;
    void SweepRoutines();
    std::vector<Ref<GameObject>> startScratch_;

    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Pointer> pointer_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<Particles> particles_;
    std::vector<int> vibrations_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Notices> notices_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<AdsService> ads_;
    std::unique_ptr<SceneLibrary> scenes_;
    std::unique_ptr<Backend> backend_;
};

}  // namespace df

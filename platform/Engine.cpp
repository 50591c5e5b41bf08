/*
 * Runs the game one frame at a time: the backend supplies time and input, and Frame passes them
 * through pointer and interface, starts, fixed steps, updates, routines, removals, a requested
 * scene load and drawing. Requests that would pull objects from under a running loop are only
 * noted, as a destroyed flag, an emptied routine owner or a pending scene index, and carried out
 * at a later point of the frame; LoadSceneNow is the exception. The object list is in creation
 * order, which also orders hooks and searches, and version counters tell the cached hook lists
 * when it has changed.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cstdio>

#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Graphics.h"
#include "platform/Particles.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/Notices.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/SceneData.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "platform/backend/HeadlessBackend.h"

namespace df {

// ---- scene-loaded notification ----

void SceneLoadedEvent::Unsubscribe(const Component* owner) {
    std::erase_if(subscribers_, [owner](const Subscriber& s) { return s.owner.Raw() == owner; });
}

void SceneLoadedEvent::Deliver(const Scene& scene, LoadSceneMode mode) {
    // Only those subscribed before the delivery began hear it.
    size_t n = subscribers_.size();
    // The size is read again each time because a handler may unsubscribe someone and shorten the
    // list below n.
    for (size_t i = 0; i < n && i < subscribers_.size(); ++i) {
        Component* owner = subscribers_[i].owner.get();
        if (!owner || owner->gameObject().destroyed()) continue;
        auto handler = subscribers_[i].handler;  // the list may grow while it runs
        handler(scene, mode);
    }
    std::erase_if(subscribers_, [](const Subscriber& s) { return !s.owner; });
}

// ---- engine ----

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), screen_(Screen::OfShape(options_.screenWidth, options_.screenHeight)) {
    physics_ = std::make_unique<Physics>(*this);
    pointer_ = std::make_unique<Pointer>();
    ui_ = std::make_unique<Ui>(*this);
    graphics_ = std::make_unique<Graphics>(*this);
    particles_ = std::make_unique<Particles>(options_.seed);
    audio_ = MakeAudio(*this, !options_.headless, options_.soundDeviceLater);
    store_ = std::make_unique<Store>(options_.savePath.empty() ? ":memory:" : options_.savePath);
    notices_ = std::make_unique<Notices>(*this);
    HearStore();  // what opening the save found shows from the first frame
    random_ = std::make_unique<Random>(options_.seed);
    ads_ = MakeAdsService(options_.ads, *this);
    scenes_ = options_.scenes ? std::make_unique<SceneLibrary>(*this, options_.scenes)
                              : std::make_unique<SceneLibrary>(*this, options_.dataDir);
    // Stands in until SetBackend replaces it, so backend_ is not null when a frame runs.
    backend_ = std::make_unique<HeadlessBackend>();
    updaters_.reserve(512);
    fixedUpdaters_.reserve(512);
    routines_.reserve(256);  // behaviours that chain timed steps keep many routines alive in play
}

Engine::~Engine() {
    // Objects go first: their components still reach the facilities while they are removed.
    for (auto& r : routines_) r.owner = nullptr;
    // Destroys the suspended coroutines while the objects still exist, since locals in their
    // frames may refer to them.
    SweepRoutines();
    for (auto& o : objects_) o->destroyed_ = true;
    // With every object marked, the ordinary removal pass gives the components their OnDisable and
    // OnDestroy before the memory goes.
    removalsPending_ = true;
    RunRemovals();
    objects_.clear();
    ++objectsVersion_;
    staged_.clear();
}

void Engine::SetBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }

void Engine::EndWithProcess() {
    audio_->EndWithProcess();
    backend_->EndWithProcess();
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    audio_->Pause(paused);
}

void Engine::Frame(float dt) {
    if (frameBegins) frameBegins(dt);
    deltaTime_ = dt;

    Pointer& p = *pointer_;
    bool wasHeld = p.held;
    p.position = p.devicePosition;
    // An advertisement that takes input makes the pointer count as let go: a press held while it
    // opens gives one `released`, and if still held when it closes, a new `pressed`.
    p.held = p.deviceHeld && !ads_->takesInput();
    p.pressed = p.held && !wasHeld;
    p.released = !p.held && wasHeld;
    ads_->Update();
    ui_->HandlePointer(p);
    const bool gameRuns = !gamePaused_;  // as the input left it: a click on Resume runs this frame

    RunStarts();
    if (gameRuns) {
        RunFixedSteps(dt);
        RunUpdates();
        RunRoutines();
        particles_->Step(dt);
    }
    graphics_->ReportVisibility();
    RunRemovals();
    // The request is cleared before the load starts, so a hook that asks for another scene during
    // the load is kept for the next frame instead of being overwritten.
    if (pendingScene_ >= 0) DoSceneLoad(std::exchange(pendingScene_, -1));
    store_->Retry();
    HearStore();
    backend_->Present(*this);
    keysHeard_.clear();

    ++frame_;
    // Advanced last, so everything within a frame sees the same time. It stands still while the
    // game is paused, which also holds back delayed removals and waiting routines.
    if (gameRuns) time_ += dt;
}

void Engine::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    // Keeps the latest 64 requests; the oldest makes room.
    if (vibrations_.size() == 64) vibrations_.erase(vibrations_.begin());
    vibrations_.push_back(milliseconds);
    if (vibrates) vibrates(milliseconds);
}

bool Engine::PressKey(KeyCode key) {
    // Recorded before the advertisement is asked, so the key counts as heard in this frame even
    // when the game does not receive it.
    keysHeard_.push_back(key);
    if (ads_->takesInput()) {
        Button* close = ads_->closeButton();
        if (close && close->enabled && close->interactable) close->Click();
        return true;  // an advertisement that cannot be closed yet keeps the key
    }
    return keyPressed.Deliver(key);
}

void Engine::HearStore() {
    for (std::string& text : store_->TakeNotices()) notices_->Show(std::move(text));
}

int Engine::Run(int64_t frames) {
    // Zero or a negative count runs until the game quits or the backend asks to close.
    for (int64_t n = 0; frames <= 0 || n < frames; ++n)
        if (!RunFrame()) break;
    return 0;
}

bool Engine::RunFrame(bool mayWait) {
    float dt = backend_->BeginFrame(*this, *pointer_);
    if (paused_) {
        backend_->Present(*this);
        if (mayWait) backend_->Idle();
    } else {
        Frame(dt);
    }
    // Checked after the frame, so the one in which quitting was requested still finishes.
    return !quit_ && !backend_->closeRequested();
}

void Engine::RunStarts() {
    startScratch_.clear();
    std::swap(startScratch_, needStart_);  // objects made during these steps start next frame
    for (auto& ref : startScratch_) {
        GameObject* o = ref.get();
        if (!o || o->destroyed_ || !o->activeInHierarchy()) continue;
        // Goes by index because a Start may add components to this object; those are already awake
        // and get their Start in this same loop.
        for (size_t j = 0; j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            // An object can be queued more than once, by a reactivation or an added component; the
            // flag keeps Start to one call per component.
            if (c->awake_ && !c->started_) {
                c->started_ = true;
                c->Start();
                // The components not reached keep started_ false, and Wake queues the object again
                // if it becomes active later.
                if (o->destroyed_ || !o->activeInHierarchy()) break;
            }
        }
    }
}

void Engine::RunFixedSteps(float dt) {
    physics_->BackToStepPoses();
    accumulator_ += dt;
    int steps = 0;
    // Time is saved up until it fills a step. With steps of 0.02 s and frames of 0.015 s, the
    // first frame runs none, the second has 0.03, runs one and keeps 0.01. The epsilon stops
    // rounding from putting off a step that is due.
    while (accumulator_ + kTimeEpsilon >= fixedDeltaTime && steps < maxFixedSteps) {
        accumulator_ -= fixedDeltaTime;
        ++steps;
        inFixedStep_ = true;
        RefreshHookLists();
        RunHook(fixedUpdaters_, &Component::FixedUpdate);
        physics_->Step(fixedDeltaTime);
        inFixedStep_ = false;
    }
    // After a very long frame the backlog is cut to one step at most, or the following frames
    // would keep running extra steps to catch up. With steps of 0.02 s and a limit of 5, a 0.5 s
    // frame runs 0.1 s and keeps 0.02 of the remaining 0.4.
    if (steps == maxFixedSteps) accumulator_ = std::min<double>(accumulator_, fixedDeltaTime);
    physics_->ShowBetweenSteps(betweenSteps());
}

void Engine::RunUpdates() {
    RefreshHookLists();
    RunHook(updaters_, &Component::Update);
}

void Engine::RefreshHookLists() {
    // The lists hold plain pointers, so whatever adds or frees objects or components must raise
    // objectsVersion_; otherwise the hooks would miss new ones or call freed ones.
    if (hookListsVersion_ == objectsVersion_) return;
    hookListsVersion_ = objectsVersion_;
    updaters_.clear();
    fixedUpdaters_.clear();
    for (auto& o : objects_)
        for (auto& c : o->components_) {
            if (c->type_->hasUpdate) updaters_.push_back(c.get());
            if (c->type_->hasFixedUpdate) fixedUpdaters_.push_back(c.get());
        }
}

// Objects made by the hooks are not in the list: they have not started, so they would be passed
// over anyway. An object that goes inactive gets no more hooks this pass; one removed by an
// earlier hook still gets the rest (removal waits for the end of the frame).
void Engine::RunHook(const std::vector<Component*>& list, void (Component::*hook)()) {
    const uint64_t removals = removalsVersion_;
    const GameObject* current = nullptr;
    bool skip = false;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        GameObject* o = c->object_;
        // Components of one object stand together in the list, so its state is looked up once per
        // object; `enabled` is read for each component, as an earlier hook may have changed it.
        if (o != current) {
            current = o;
            skip = o->destroyed_ || !o->activeInHierarchy();
        }
        if (skip || !c->started_ || !c->enabled) continue;
        (c->*hook)();
        // A hook can call LoadSceneNow, which frees objects at once. This test must come before
        // `o` is used again, and the rest of the pass is dropped.
        if (removalsVersion_ != removals) return;  // objects were freed under the list
        if (!o->activeInHierarchy()) skip = true;
    }
}

// ---- routines ----

void Engine::StartRoutine(GameObject& owner, Routine routine) {
    // The engine takes over the coroutine handle here and must destroy it, also when the owner is
    // inactive and the routine never runs.
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (owner.destroyed_ || !owner.activeInHierarchy()) {
        h.destroy();
        return;
    }
    h.promise().engine = this;
    routines_.push_back({h, &owner});
    // An index and not a reference, because the first step may start further routines and make the
    // vector reallocate.
    size_t index = routines_.size() - 1;
    h.resume();  // the first step runs at once
    if (h.done()) routines_[index].owner = nullptr;
}

void Engine::StopRoutines(const GameObject& owner) {
    // Only marks them: a routine may be stopping its own object, and a coroutine must not be
    // destroyed while it is running. SweepRoutines frees them later.
    for (auto& r : routines_)
        if (r.owner == &owner) r.owner = nullptr;
}

size_t Engine::RoutineCount(const GameObject* owner) const {
    return std::count_if(routines_.begin(), routines_.end(), [owner](const RunningRoutine& r) {
        return r.owner && (!owner || r.owner == owner);
    });
}

void Engine::RunRoutines() {
    ++routinePass_;
    // Routines started during this pass lie beyond n; they have already run their first step.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!routines_[i].owner) continue;
        Routine::Handle h = routines_[i].handle;
        auto& p = h.promise();
        // A routine goes on only in a pass later than its waitPass and once the game time has
        // reached its resumeAt.
        if (p.waitPass >= routinePass_ || p.resumeAt > time_ + kTimeEpsilon) continue;
        h.resume();
        if (h.done()) routines_[i].owner = nullptr;
    }
    SweepRoutines();
}

void Engine::SweepRoutines() {
    std::erase_if(routines_, [](RunningRoutine& r) {
        if (r.owner) return false;
        r.handle.destroy();
        return true;
    });
}

// ---- objects ----

std::shared_ptr<GameObject> Engine::NewStagedObject(std::string name) {
    auto o = std::make_shared<GameObject>(*this, std::move(name));
    // Holds the object alive while it is being put together; it is not in objects_, so searches
    // and hooks pass it by until Spawn.
    staged_.push_back(o);
    return o;
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto o = std::make_shared<GameObject>(*this, std::move(name));
    o->alive_ = true;
    o->serial_ = ++serial_;
    o->SetParent(parent);
    objects_.push_back(o);
    ++objectsVersion_;
    if (o->activeInHierarchy()) needStart_.push_back(o->Handle());
    return *o;
}

void Engine::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (auto* c : object.children_) CollectSubtree(*c, out);
}

void Engine::Spawn(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectSubtree(root, tree);
    // The whole tree joins the object list before any Awake runs, so a hook of the root can
    // already find its descendants by name or tag.
    for (auto* o : tree) {
        o->alive_ = true;
        o->serial_ = ++serial_;
        objects_.push_back(o->shared_from_this());
    }
    ++objectsVersion_;
    // Comes after objects_ has taken its share of the ownership, or the objects could be freed
    // here.
    std::erase_if(staged_, [](const std::shared_ptr<GameObject>& o) { return o->alive_; });
    Wake(root);
}

void Engine::Wake(GameObject& object) {
    if (!object.activeInHierarchy() || object.destroyed_) return;
    for (size_t j = 0; j < object.components_.size(); ++j) {
        Component* c = object.components_[j].get();
        // Awake runs once in a component's life, OnEnable at every activation. The two run back to
        // back, so a component's OnEnable precedes the Awake of the next one.
        if (!c->awake_) {
            c->awake_ = true;
            c->Awake();
        }
        if (object.destroyed_ || !object.activeInHierarchy()) return;
        c->OnEnable();
    }
    needStart_.push_back(object.Handle());
    for (size_t i = 0; i < object.children_.size(); ++i) Wake(*object.children_[i]);
}

void Engine::ComponentAdded(GameObject& object, Component& c) {
    ++objectsVersion_;
    // On an inactive object the component stays unawakened, and Wake does it when the object
    // becomes active.
    if (object.destroyed_ || !object.activeInHierarchy()) return;
    c.awake_ = true;
    c.Awake();
    if (!object.destroyed_ && object.activeInHierarchy()) c.OnEnable();
    needStart_.push_back(object.Handle());
}

void Engine::ActiveChanged(GameObject& object, bool nowActive) {
    if (nowActive) {
        Wake(object);
        return;
    }
    std::vector<GameObject*> tree;
    CollectSubtree(object, tree);
    for (auto* o : tree) {
        if (o != &object && !o->active_) continue;  // was already inactive
        for (auto& c : o->components_)
            if (c->awake_) c->OnDisable();
        // Deactivation ends routines for good; activating the object again does not resume them.
        StopRoutines(*o);
    }
}

GameObject& Engine::Instantiate(const Template& tpl, Vec3 position) {
    return scenes_->Instantiate(tpl, position);
}

void Engine::Destroy(GameObject& object, float delay) {
    if (delay > 0) {
        // Keeps a handle and not a pointer, as the object may be removed before the delay is over;
        // the entry is then simply dropped.
        delayedRemovals_.push_back({object.Handle(), time_ + delay});
        return;
    }
    object.destroyed_ = true;
    removalsPending_ = true;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    root->keep_ = true;
}

void Engine::RunRemovals() {
    for (auto& d : delayedRemovals_)
        if (d.at <= time_ + kTimeEpsilon)
            if (GameObject* o = d.object.get()) Destroy(*o);
    std::erase_if(delayedRemovals_, [this](const DelayedRemoval& d) {
        return !d.object || d.at <= time_ + kTimeEpsilon;
    });
    if (!removalsPending_) return;
    removalsPending_ = false;
    // Removal hooks may ask for more removals; those go in the same pass.
    for (bool more = true; more;) {
        removalScratch_.clear();
        // Collects only the topmost marked objects, since RemoveNow goes down to the children
        // itself. With a parent and its child both marked, the parent alone is listed.
        for (auto& o : objects_)
            if (o->destroyed_ && !o->removed_ && !(o->parent_ && o->parent_->destroyed_ && !o->parent_->removed_))
                removalScratch_.push_back(o.get());
        more = !removalScratch_.empty();
        for (auto* o : removalScratch_)
            if (!o->removed_) RemoveNow(*o);
    }
    SweepRoutines();
    // The memory is released only after all removal hooks have run, so pointers between the
    // leaving objects hold during those hooks.
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->removed_; });
    ++objectsVersion_;
    ++removalsVersion_;
}

void Engine::RemoveNow(GameObject& object) {
    object.destroyed_ = true;
    object.removed_ = true;
    bool active = object.activeInHierarchy();
    for (auto& c : object.components_) {
        if (!c->awake_) continue;
        // An inactive object had its OnDisable when it was deactivated.
        if (active) c->OnDisable();
        c->OnDestroy();
    }
    StopRoutines(object);
    for (size_t i = 0; i < object.children_.size(); ++i) {
        GameObject* child = object.children_[i];
        child->destroyed_ = true;
        if (!child->removed_) RemoveNow(*child);
    }
    // A parent that is going too keeps the child in its list, because its own loop above is
    // walking that list by index.
    if (object.parent_ && !object.parent_->destroyed_) std::erase(object.parent_->children_, &object);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag) found.push_back(o.get());
    return found;
}

GameObject* Engine::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name == name) return o.get();
    return nullptr;
}

size_t Engine::CountComponents(const ComponentType& type) const {
    size_t n = 0;
    for (auto& o : objects_)
        if (!o->destroyed_)
            for (auto& c : o->components_)
                if (c->type_ == &type) ++n;
    return n;
}

Camera* Engine::mainCamera() const {
    Camera* first = nullptr;
    for (auto& o : objects_) {
        // Inactive cameras do not count. The first one tagged MainCamera wins, else the earliest
        // created, else null.
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        if (auto* cam = o->GetComponent<Camera>()) {
            if (o->tag == "MainCamera") return cam;
            if (!first) first = cam;
        }
    }
    return first;
}

// ---- scenes ----

bool Engine::LoadScene(int index) {
    if (index < 0 || index >= scenes_->count()) {
        std::fprintf(stderr, "load scene %d: no such scene (the build list has 0..%d); staying in \"%s\"\n",
                     index, scenes_->count() - 1, sceneName_.c_str());
        return false;
    }
    // Only noted here; of several requests in one frame the last valid one is loaded.
    pendingScene_ = index;
    return true;
}

bool Engine::LoadScene(std::string_view name) {
    int index = scenes_->IndexOf(name);
    if (index < 0) {
        // Quoted and cut short: the name may come from anywhere, as long and as odd as it likes.
        constexpr size_t kShown = 64;
        std::string shown = QuoteJson(name.substr(0, kShown));
        if (name.size() > kShown) shown += "... (" + std::to_string(name.size()) + " bytes)";
        std::fprintf(stderr, "load scene %s: no such scene in the build list; staying in \"%s\"\n", shown.c_str(),
                     sceneName_.c_str());
        return false;
    }
    pendingScene_ = index;
    return true;
}

bool Engine::LoadSceneNow(int index) {
    if (!LoadScene(index)) return false;
    RunRemovals();
    DoSceneLoad(std::exchange(pendingScene_, -1));
    return true;
}

void Engine::DoSceneLoad(int index) {
    for (auto& o : objects_)
        if (!o->keptAcrossLoads()) o->destroyed_ = true;
    removalsPending_ = true;
    // The old objects must be gone before the physics is reset, as their colliders still detach
    // from its world.
    RunRemovals();
    physics_->Reset();
    particles_->Clear();
    gamePaused_ = false;  // a pause belongs to the scene it was made in
    sceneIndex_ = index;
    // Index and name are set before the build, so hooks of the new objects already read the new
    // scene; subscribers hear of it once its objects exist.
    sceneName_ = scenes_->NameOf(index);
    scenes_->Build(index);
    sceneLoaded.Deliver(Scene{index, sceneName_});
}

}  // namespace df

/*
 * Owns the game objects, clock, scenes and routines of the one running engine and drives them
 * frame by frame. Step advances a manual clock and calls Frame, which runs the systems, Start and
 * Update, delayed calls, routines and LateUpdate in a fixed order, then carries out queued
 * destructions and a requested scene load. Activation, enabling and destruction all meet in
 * UpdateCalls, which decides the passes a behaviour takes part in. Callbacks can destroy or create
 * objects, so the loops around them work on lists of Refs and check each one before use.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"

namespace Engine {

Runtime* Runtime::current_ = nullptr;

namespace {

// Built on first use, so a static initializer in another source file can register a reset whatever
// the order of initialization.
std::vector<std::function<void()>>& StaticResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

// Lists parents before their children, an order OnActiveChanged depends on.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    Transform& t = root.transform();
    for (int i = 0; i < t.childCount(); ++i) CollectSubtree(t.GetChild(i).gameObject(), out);
}

}  // namespace

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    if (current_) throw std::logic_error("Only one engine runtime may exist at a time");
    if (options_.realClock) {
        clock_ = std::make_unique<RealClock>();
    } else {
        auto manual = std::make_unique<ManualClock>();
        manualClock_ = manual.get();
        clock_ = std::move(manual);
    }
    mainThread_ = std::this_thread::get_id();
    // The first frame's delta is measured from here.
    startTime_ = lastFrameTime_ = clock_->Now();
    // A seed of 0 asks for a random one, so 0 itself can't be chosen as a fixed seed.
    SeedRandom(options_.seed ? options_.seed : std::random_device{}());
    activeScene_ = Scene{nextSceneHandle_++, "Untitled", -1};
    // Set last: if construction throws, no half-built runtime is left as the current one.
    current_ = this;
}

Runtime::~Runtime() {
    // Tear down every object with its callbacks while the systems still exist.
    std::vector<Ref<GameObject>> roots;
    for (auto& object : objects_)
        if (object && !object->transform().parent()) roots.emplace_back(object.get());
    // Destroying one root may run callbacks that destroy another, whose Ref is then empty.
    for (auto& root : roots)
        if (root) DestroyGameObjectNow(*root);
    routines_.Clear();
    delayedCalls_.Clear();
    objects_.clear();
    // Frame systems, then services, each in reverse order of their making.
    for (auto system = systems_.rbegin(); system != systems_.rend(); ++system) system->reset();
    while (!services_.empty()) services_.pop_back();
    // The resets run while current_ is still set, so Runtime::Current() doesn't throw in them.
    for (auto& reset : StaticResets()) reset();
    current_ = nullptr;
}

Runtime& Runtime::Current() {
    if (!current_) throw std::logic_error("No engine runtime exists");
    return *current_;
}

bool Runtime::HasCurrent() {
    return current_ != nullptr;
}

void Runtime::RegisterStaticReset(std::function<void()> reset) {
    StaticResets().push_back(std::move(reset));
}

// ---- Frames ----

double Runtime::DefaultStep() const {
    // A target of 30 gives steps of 1/30 s; zero or a negative target falls back to 1/60 s.
    return targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 1.0 / 60.0;
}

void Runtime::Step() {
    Step(DefaultStep());
}

void Runtime::Step(double seconds) {
    // With the real clock `seconds` has no effect: one frame runs, as long as the time that really
    // passed.
    if (manualClock_) manualClock_->Advance(seconds);
    Frame();
}

void Runtime::RunFor(double seconds) {
    // Sixty steps of 1/60 s may add up to a hair under one second; without the tolerance in the
    // loop, RunFor(1) could take a 61st step.
    double end = realtimeSinceStartup() + seconds;
    while (realtimeSinceStartup() + kTimeTolerance < end) Step();
}

bool Runtime::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    double end = realtimeSinceStartup() + maxSeconds;
    // The condition is asked before the time limit, so one that already holds costs no frame, and
    // one met by the last frame still counts as success.
    while (!done()) {
        if (realtimeSinceStartup() + kTimeTolerance >= end) return false;
        Step();
    }
    return true;
}

void Runtime::Frame() {
    double now = clock_->Now();
    double dt = std::max(0.0, now - lastFrameTime_);
    lastFrameTime_ = now;
    // After a long stall a real-time frame advances by no more than the maximum, so the game slows
    // down instead of leaping. Manual steps are taken whole, so that stepped time adds up exactly
    // as asked.
    if (!manualClock_) dt = std::min(dt, kMaximumDeltaTime);
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    // At a time scale of 0.5, a frame of 0.02 s adds 0.01 s to the game time and 0.02 s to the
    // unscaled time.
    deltaTime_ = dt * timeScale_;
    gameTime_ += deltaTime_;
    unscaledTime_ += dt;

    // The frame, in its fixed order. A system made during the frame joins at its place in the order.
    RunSystems([](EngineSystem& s) { s.BeginFrame(); });  // this frame's input, then the UI events
    const float scaled = deltaTime();
    RunSystems([scaled](EngineSystem& s) { s.BeforePhysics(scaled); });  // animators that move colliders
    RunSystems([scaled](EngineSystem& s) { s.Physics(scaled); });        // bodies move, contacts are reported
    StartAndUpdate();
    delayedCalls_.Run(frameCount_, gameTime_);
    routines_.Tick(frameCount_, gameTime_, realtimeSinceStartup());
    RunSystems([](EngineSystem& s) { s.AfterRoutines(); });  // tweens, animators, particles, audio
    LateUpdatePass();
    EndOfFrame();  // destructions, then a requested scene load
}

template <class Hook>
void Runtime::RunSystems(Hook hook) {
    for (auto& system : systems_)
        if (system) SafeCall([&] { hook(*system); });
}

void Runtime::StartAndUpdate() {
    // Behaviours made during a pass join it next frame. One that is not enabled yet stays unstarted.
    starting_.Run([this](Behaviour& b) {
        // Must come before UpdateCalls, which admits only started behaviours to Update and
        // LateUpdate.
        b.started_ = true;
        starting_.Remove(b);
        UpdateCalls(b);
        b.Start();
    });
    updating_.Run([](Behaviour& b) { b.Update(); });
}

void Runtime::LateUpdatePass() {
    lateUpdating_.Run([](Behaviour& b) { b.LateUpdate(); });
}

void Runtime::UpdateCalls(Behaviour& behaviour) {
    // Start waits for the behaviour to be enabled; Update and LateUpdate also for Start.
    starting_.SetCalled(behaviour, behaviour.enableCalled_);
    const bool running = behaviour.enableCalled_ && behaviour.started_;
    updating_.SetCalled(behaviour, running);
    lateUpdating_.SetCalled(behaviour, running);
}

// ---- Scenes ----

void Runtime::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_.Register(buildIndex, std::move(name), std::move(builder));
}

void Runtime::RequestLoad(int buildIndex) {
    Request(scenes_.IndexOf(buildIndex), "Scene with build index " + std::to_string(buildIndex));
}

void Runtime::RequestLoad(std::string_view name) {
    Request(scenes_.IndexOf(name), "Scene '" + std::string(name) + "'");
}

void Runtime::LoadSceneNow(int buildIndex) {
    LoadNow(scenes_.IndexOf(buildIndex), "Scene with build index " + std::to_string(buildIndex));
}

void Runtime::LoadSceneNow(std::string_view name) {
    LoadNow(scenes_.IndexOf(name), "Scene '" + std::string(name) + "'");
}

void Runtime::Request(int scene, const std::string& what) {
    if (scene < 0) {
        Debug::LogError(what + " couldn't be loaded because it has not been added to the build settings");
        return;
    }
    // One slot only: the last valid request in a frame wins, and an unknown scene leaves an
    // earlier request standing.
    pendingLoad_ = scene;
}

void Runtime::LoadNow(int scene, const std::string& what) {
    if (scene < 0) throw std::invalid_argument(what + " has not been added to the build settings");
    // An immediate load also cancels a request still waiting for the end of the frame.
    pendingLoad_ = -1;
    LoadSceneImmediately(scenes_.at(scene));
}

void Runtime::LoadSceneImmediately(const SceneRegistry::Entry& scene) {
    std::vector<Ref<GameObject>> roots;
    // Objects moved to the don't-destroy scene carry another handle than the active scene's, so
    // they are passed over here and live on.
    for (auto& object : objects_)
        if (object && object->sceneHandle_ == activeScene_.handle && !object->transform().parent())
            roots.emplace_back(object.get());
    for (auto& root : roots)
        if (root) DestroyGameObjectNow(*root);

    // Each load takes a new handle, even for the same scene again. It is set before the builder
    // runs because CreateObject stamps it on every new object.
    activeScene_ = Scene{nextSceneHandle_++, scene.name, scene.buildIndex};
    // The batch holds back each Awake until the builder is done, so an Awake can find objects that
    // the builder made after its own.
    BeginBatch();
    SafeCall(scene.builder);
    EndBatch();
    Compact();
    PlayerPrefs::SyncToDisk();  // what the last scene stored reaches the disk
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, from its root: scene teardown starts at roots and takes their children
    // along, so marking a child alone wouldn't save it.
    MoveToScene(object.transform().root().gameObject(), kDontDestroyOnLoadScene);
}

void Runtime::MoveToScene(GameObject& object, int sceneHandle) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree) o->sceneHandle_ = sceneHandle;
}

// ---- Creation and activation ----

GameObject& Runtime::CreateObject(std::string name, Transform* parent) {
    auto made = std::make_unique<GameObject>(std::move(name));
    GameObject& object = *made;
    // The index is the object's slot in objects_, which FreeGameObject uses to release it without
    // a search.
    object.objectIndex_ = static_cast<int>(objects_.size());
    object.sceneHandle_ = activeScene_.handle;
    objects_.push_back(std::move(made));
    object.transform_ = &object.AddComponent<Transform>();
    if (parent) object.transform_->SetParent(parent, false);
    return object;
}

void Runtime::OnComponentAdded(Component& component, FrameCalls calls) {
    SafeCall([&] { component.Attached(); });
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour) return;
    // Added as not yet called; RefreshEnabled switches the calls on once the behaviour is awake
    // and enabled.
    starting_.Add(*behaviour, false);
    if (calls.update) updating_.Add(*behaviour, false);
    if (calls.lateUpdate) lateUpdating_.Add(*behaviour, false);
    // Outside a batch a behaviour on an active object wakes at once. On an inactive object it
    // stays asleep until OnActiveChanged finds the object switched on.
    if (batchDepth_ > 0)
        pendingAwake_.emplace_back(behaviour);
    else if (component.gameObject().activeInHierarchy())
        AwakeAndEnable(*behaviour);
}

void Runtime::EndBatch() {
    // Batches nest, and only the end of the outermost one wakes what they gathered.
    if (--batchDepth_ > 0) return;
    AwakePending();
}

void Runtime::AwakePending() {
    // Taken out first, because an Awake may open a batch of its own and add to pendingAwake_ while
    // this loop runs.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& ref : pending)
        if (ref && !ref->awoken_ && ref->gameObject().activeInHierarchy()) AwakeAndEnable(*ref);
}

void Runtime::AwakeAndEnable(Behaviour& behaviour) {
    Ref<Behaviour> alive(behaviour);
    if (!behaviour.awoken_) {
        // Set before the call, so that an Awake which switches its own object off and on isn't
        // entered a second time.
        behaviour.awoken_ = true;
        SafeCall([&] { behaviour.Awake(); });
    }
    if (alive) RefreshEnabled(behaviour);  // Awake may have destroyed it at once
}

void Runtime::RefreshEnabled(Behaviour& behaviour) {
    GameObject& object = behaviour.gameObject();
    bool want = behaviour.enabled_ && behaviour.awoken_ && object.activeInHierarchy_ && !object.destroying_;
    if (want == behaviour.enableCalled_) return;
    // Stored before the callback, so a nested change compares against the new state: an OnEnable
    // that disables its own behaviour gets its OnDisable, and neither is called twice in a row.
    behaviour.enableCalled_ = want;
    UpdateCalls(behaviour);
    if (want)
        SafeCall([&] { behaviour.OnEnable(); });
    else
        SafeCall([&] { behaviour.OnDisable(); });
}

void Runtime::OnActiveChanged(GameObject& root) {
    // Recompute the cached activity of the subtree, then call the components whose objects changed.
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<Ref<Behaviour>> turnedOn, turnedOff;
    for (GameObject* o : subtree) {
        Transform* parent = o->transform().parent();
        // The parent's cached value is already up to date, since CollectSubtree lists it first. A
        // child with activeSelf_ true under a root just switched off therefore becomes inactive
        // too.
        bool active = o->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
        if (active == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = active;
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) (active ? turnedOn : turnedOff).emplace_back(b);
    }
    for (auto& b : turnedOff) {
        if (!b) continue;
        RefreshEnabled(*b);
        // Routines stop when the object goes inactive. Disabling just the component goes through
        // RefreshEnabled alone and leaves them running.
        if (auto* mono = dynamic_cast<MonoBehaviour*>(b.get())) routines_.StopAll(mono);
    }
    for (auto& b : turnedOn) {
        // An earlier callback in this call may have destroyed the behaviour or switched its object
        // off again.
        if (!b || !b->gameObject().activeInHierarchy_) continue;
        if (!b->awoken_ && batchDepth_ > 0) continue;  // the batch wakes it
        AwakeAndEnable(*b);
    }
}

std::vector<Ref<Behaviour>> Runtime::AllBehaviours() const {
    std::vector<Ref<Behaviour>> all;
    for (auto& object : objects_)
        if (object)
            for (auto& c : object->components_)
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) all.emplace_back(b);
    return all;
}

void Runtime::SetApplicationPaused(bool paused) {
    for (auto& b : AllBehaviours())
        if (b && b->enableCalled_) SafeCall([&] { b->OnApplicationPause(paused); });
    if (paused) PlayerPrefs::SyncToDisk();  // a paused app may be killed without a word
}

void Runtime::NotifyQuit() {
    for (auto& b : AllBehaviours())
        if (b && b->enableCalled_) SafeCall([&] { b->OnApplicationQuit(); });
    PlayerPrefs::SyncToDisk();
}

// ---- Destruction ----

void Runtime::Destroy(Object& object, float delay) {
    // The delay counts game time: asked for at 5.0 with a delay of 2, the object goes at the end
    // of the first frame that reaches 7.0, and a time scale of 0 holds it off. Without a delay it
    // goes at the end of the frame.
    if (delay > 0.0f)
        delayedDestroys_.push_back({Ref<Object>(object), gameTime_ + delay});
    else
        pendingDestroy_.emplace_back(&object);
}

void Runtime::DestroyImmediate(Object& object) {
    DestroyNow(object);
}

void Runtime::DestroyNow(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object))
        DestroyGameObjectNow(*go);
    else if (auto* component = dynamic_cast<Component*>(&object))
        DestroyComponentNow(*component);
    else if (object.alive()) {
        // An asset: its owners keep the memory; Refs to it read empty from now on.
        object.ReleaseAsset();
        object.MarkDestroyed();
    }
}

void Runtime::TearDownBehaviour(Behaviour& behaviour) {
    behaviour.destroying_ = true;
    if (behaviour.enableCalled_) {
        behaviour.enableCalled_ = false;
        UpdateCalls(behaviour);
        SafeCall([&] { behaviour.OnDisable(); });
    }
    if (auto* mono = dynamic_cast<MonoBehaviour*>(&behaviour)) routines_.StopAll(mono);
}

void Runtime::DestroyGameObjectNow(GameObject& root) {
    // A callback below may ask to destroy the same object again; the flag makes that call return
    // at once.
    if (root.destroying_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* o : subtree) o->destroying_ = true;

    std::vector<Ref<Behaviour>> behaviours;
    for (GameObject* o : subtree)
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
    // The whole subtree is disabled before the first OnDestroy, and nothing in it is freed until
    // all of those have run, so callbacks can still reach their siblings and children.
    for (auto& b : behaviours)
        if (b) TearDownBehaviour(*b);
    // A behaviour that never woke gets no OnDestroy.
    for (auto& b : behaviours)
        if (b && b->awoken_) SafeCall([&] { b->OnDestroy(); });

    root.transform().DetachFromParent();
    FreeGameObject(root);
}

void Runtime::FreeGameObject(GameObject& object) {
    // Children first; a child added during teardown goes the same way.
    while (object.transform().childCount() > 0) {
        GameObject& child = object.transform().GetChild(object.transform().childCount() - 1).gameObject();
        if (!child.destroying_) {
            DestroyGameObjectNow(child);
        } else {
            // This child was marked together with its parent and has had its callbacks, so only
            // its memory is left to free.
            child.transform().DetachFromParent();
            FreeGameObject(child);
        }
    }
    for (auto& c : object.components_) {
        SafeCall([&] { c->Detaching(); });
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) LeavePasses(*b);
    }
    needsCompaction_ = true;
    // Leaves an empty slot instead of erasing, so the other objects' indices stay valid until
    // Compact renumbers them.
    objects_[static_cast<std::size_t>(object.objectIndex_)].reset();
}

void Runtime::DestroyComponentNow(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        Debug::LogError("Can't destroy the Transform of '" + component.gameObject().name() +
                        "'; destroy the game object instead");
        return;
    }
    // Fetched now, because the component may be gone by the time its owner's list is needed.
    GameObject& object = component.gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        Ref<Behaviour> alive(b);
        TearDownBehaviour(*b);
        if (alive && b->awoken_) SafeCall([&] { b->OnDestroy(); });
        if (!alive) return;
        LeavePasses(*b);
    }
    SafeCall([&] { component.Detaching(); });
    std::erase_if(object.components_, [&](const auto& c) { return c.get() == &component; });
}

void Runtime::EndOfFrame() {
    for (auto& d : delayedDestroys_)
        if (d.object && gameTime_ + kTimeTolerance >= d.due) {
            pendingDestroy_.push_back(d.object);
            d.object.Reset();
        }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });

    // OnDestroy may destroy more: run until nothing is pending.
    while (!pendingDestroy_.empty()) {
        // Each round works on its own list. If A's OnDestroy destroys B, B lands in the emptied
        // queue and goes in the next round of the same frame. An object queued twice is skipped
        // the second time, as its Ref is empty by then.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : batch)
            if (ref) DestroyNow(*ref);
    }
    if (pendingLoad_ >= 0) {
        // The request is cleared before the load, so one made by the new scene's builder or an
        // Awake is kept for the end of the next frame.
        LoadSceneImmediately(scenes_.at(std::exchange(pendingLoad_, -1)));
    }
    Compact();
}

void Runtime::LeavePasses(Behaviour& behaviour) {
    starting_.Remove(behaviour);
    updating_.Remove(behaviour);
    lateUpdating_.Remove(behaviour);
}

void Runtime::Compact() {
    starting_.Compact();
    updating_.Compact();
    lateUpdating_.Compact();
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    // Closing the gaps shifts the later objects down, so every index is written anew: with slot 1
    // of three empty, the object from slot 2 gets index 1.
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->objectIndex_ = static_cast<int>(i);
}

// ---- Free functions ----

void Destroy(Object& object, float delay) {
    Runtime::Current().Destroy(object, delay);
}
void DestroyImmediate(Object& object) {
    Runtime::Current().DestroyImmediate(object);
}
void DontDestroyOnLoad(GameObject& object) {
    Runtime::Current().DontDestroyOnLoad(object);
}

}  // namespace Engine

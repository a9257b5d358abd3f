#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/BehaviourList.h"
#include "engine/core/Clock.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"

namespace Engine {

struct RuntimeOptions {
    // The real clock for a desktop host; otherwise a manual clock that moves only with Step.
    bool realClock = false;
    // Empty: the default folders (see Application).
    std::string persistentDataPath;
    std::string streamingAssetsPath;
    std::uint32_t seed = 0;
    // False models code evaluated outside play.
    bool playing = true;
};

// A facility of the engine that takes part in every frame. Each is one of FrameSystems, made on first
// use by Runtime::System<T>() and run by Runtime::Frame in the order of that list.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // With this frame's input.
    virtual void BeginFrame() {}
    // Before the physics step, by the scaled delta: what moves colliders in step with the bodies.
    virtual void BeforePhysics(float /*deltaTime*/) {}
    // Moves bodies by the scaled delta and reports contacts.
    virtual void Physics(float /*deltaTime*/) {}
    // After routines and delayed calls: tweens, animators, particles, audio.
    virtual void AfterRoutines() {}
};

class InputSystem;
class FrameHooks;
class PhysicsWorld;
class TweenSystem;
class AnimatorSystem;
class ParticleSimulation;
class AudioSystem;
namespace UI {
class EventSystem;
}

template <class... Systems>
struct SystemOrder {
    static constexpr std::size_t count = sizeof...(Systems);
    // The place of T in the order; `count` when it is not a frame system.
    template <class T>
    static constexpr std::size_t IndexOf() {
        constexpr bool matches[] = {std::is_same_v<T, Systems>...};
        for (std::size_t i = 0; i < count; ++i)
            if (matches[i]) return i;
        return count;
    }
};

// Every frame system, in the order each step of the frame runs them: the input snapshot before the UI
// events it makes, the platform services' hooks (SDK callbacks that are due) before the tweens they may
// start, tweens before the animators and particles, audio last.
using FrameSystems = SystemOrder<InputSystem, UI::EventSystem, PhysicsWorld, FrameHooks, TweenSystem,
                                 AnimatorSystem, ParticleSimulation, AudioSystem>;

// Owns everything the engine runs: objects, scenes, time, routines, delayed calls, systems.
// Exactly one is current; the engine's statics (Time, Random, SceneManager...) resolve to it.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // Frames. Step() takes one frame of 1 / targetFrameRate (60 when unset) on a manual clock, or of
    // the real time elapsed on a real clock; Step(dt) advances a manual clock by dt first.
    void Step();
    void Step(double seconds);
    // Steps frames of the default length until `seconds` of real time have passed.
    void RunFor(double seconds);
    // Steps until `done` is true or `maxSeconds` pass; true when it came true.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    double DefaultStep() const;

    // Scenes.
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    void RequestLoad(int buildIndex);
    void RequestLoad(std::string_view name);
    // Loads a scene right now (hosts and tests: the first scene).
    void LoadSceneNow(int buildIndex);
    void LoadSceneNow(std::string_view name);
    const Scene& activeScene() const { return activeScene_; }
    int sceneCount() const { return scenes_.count(); }
    // Whether a scene of that build index or name is registered.
    bool HasScene(int buildIndex) const { return scenes_.IndexOf(buildIndex) >= 0; }
    bool HasScene(std::string_view name) const { return scenes_.IndexOf(name) >= 0; }
    void DontDestroyOnLoad(GameObject& object);

    // Creation batches: components created inside get Awake and OnEnable when the outermost batch ends.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Objects.
    GameObject& CreateObject(std::string name, Transform* parent);
    void Destroy(Object& object, float delay = 0.0f);
    void DestroyImmediate(Object& object);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Time.
    Clock& clock() { return *clock_; }
    ManualClock* manualClock() { return manualClock_; }
    float deltaTime() const { return static_cast<float>(deltaTime_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    double gameTime() const { return gameTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return clock_->Now() - startTime_; }
    int frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // The largest frame delta the game sees on a real clock: after a long hitch (a breakpoint, the app
    // coming back to the foreground) bodies and tweens take one big step, not a jump through walls.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    // Application state.
    bool playing() const { return options_.playing; }
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    // Tells every behaviour the application was paused or resumed (OnApplicationPause).
    void SetApplicationPaused(bool paused);
    // OnApplicationQuit on every behaviour; the host calls it once before it stops.
    void NotifyQuit();
    const RuntimeOptions& options() const { return options_; }
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Routines and delayed calls.
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    // Runs `action` on the main thread in the next frame, with the delayed calls (answers of platform
    // services).
    void Post(std::function<void()> action) { delayedCalls_.Post(std::move(action)); }

    // The game's shared random sequence, and the stream of cosmetic draws (particles, widgets' idle
    // delays), which the game never draws from, so that effects shown or not never move what the game
    // draws. Both start from one seed (drawn from the device when the options gave none), so a run
    // stays reproducible.
    RandomStream& random() { return random_; }
    RandomStream& effectsRandom() { return effectsRandom_; }
    // Seeds both; the cosmetic stream gets a different sequence from the same seed.
    void SeedRandom(std::uint32_t seed) {
        random_.Seed(seed);
        effectsRandom_.Seed(seed ^ 0x9E3779B9u);
    }

    // The frame system T (one of FrameSystems), made on first use.
    template <class T>
    T& System();
    // Per-runtime state that takes no part in the frame (the settings store, name resolution, the
    // requests in flight...): one T per runtime, made on first use, destroyed with the runtime.
    template <class T>
    T& Service();

    // Static state of the engine or of the game registers a reset; every runtime's teardown runs them
    // all, so that no test sees another's singletons, queues or caches.
    static void RegisterStaticReset(std::function<void()> reset);

    // Internal: lifecycle bookkeeping used by GameObject, Behaviour and Transform.
    void OnComponentAdded(Component& component, FrameCalls calls);
    void OnActiveChanged(GameObject& object);
    void RefreshEnabled(Behaviour& behaviour);
    void MoveToScene(GameObject& object, int sceneHandle);

private:
    struct DelayedDestroy {
        Ref<Object> object;
        double due;
    };

    void Frame();
    template <class Hook>
    void RunSystems(Hook hook);
    void StartAndUpdate();
    void LateUpdatePass();
    void EndOfFrame();
    void DestroyNow(Object& object);
    void DestroyGameObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void TearDownBehaviour(Behaviour& behaviour);
    void FreeGameObject(GameObject& object);
    void Compact();
    void LeavePasses(Behaviour& behaviour);
    // Marks in the passes whether the behaviour is to be called, after it was enabled, disabled or
    // started.
    void UpdateCalls(Behaviour& behaviour);
    // Every live behaviour, objects in creation order (for the rare calls to all of them).
    std::vector<Ref<Behaviour>> AllBehaviours() const;
    // `scene` is a place in the registry, -1 for an unknown scene, which `what` names in the error.
    void Request(int scene, const std::string& what);
    void LoadNow(int scene, const std::string& what);
    void LoadSceneImmediately(const SceneRegistry::Entry& scene);
    void AwakePending();
    void AwakeAndEnable(Behaviour& behaviour);

    RuntimeOptions options_;
    std::unique_ptr<Clock> clock_;
    ManualClock* manualClock_ = nullptr;
    std::thread::id mainThread_;
    double startTime_ = 0.0;
    double lastFrameTime_ = 0.0;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double gameTime_ = 0.0;
    double unscaledTime_ = 0.0;
    float timeScale_ = 1.0f;
    int frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    // The frame's passes: behaviours not yet started, and those that override Update or LateUpdate.
    BehaviourList starting_{&Behaviour::startSlot_};
    BehaviourList updating_{&Behaviour::updateSlot_};
    BehaviourList lateUpdating_{&Behaviour::lateUpdateSlot_};
    bool needsCompaction_ = false;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroys_;
    int batchDepth_ = 0;
    std::vector<Ref<Behaviour>> pendingAwake_;

    SceneRegistry scenes_;
    Scene activeScene_;
    int nextSceneHandle_ = 2;
    int pendingLoad_ = -1;  // a place in scenes_

    RoutineScheduler routines_{gameTime_};
    DelayedCalls delayedCalls_;
    RandomStream random_;
    RandomStream effectsRandom_;

    struct ServiceSlot {
        std::type_index type;
        std::unique_ptr<void, void (*)(void*)> instance;
    };
    std::array<std::unique_ptr<EngineSystem>, FrameSystems::count> systems_;
    std::vector<ServiceSlot> services_;

    static Runtime* current_;
};

// Handle of the scene that holds objects kept across loads.
inline constexpr int kDontDestroyOnLoadScene = 1;

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    for (auto& object : objects_) {
        if (!object || object->destroying_) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        if (auto* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (auto& object : objects_) {
        if (!object || object->destroying_) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        for (T* c : object->GetComponents<T>()) found.push_back(c);
    }
    return found;
}

template <class T>
T& Runtime::System() {
    constexpr std::size_t index = FrameSystems::IndexOf<T>();
    static_assert(index < FrameSystems::count,
                  "not a frame system: add it to FrameSystems or use Service<T>()");
    auto& slot = systems_[index];
    if (!slot) slot = std::make_unique<T>();
    return static_cast<T&>(*slot);
}

template <class T>
T& Runtime::Service() {
    for (auto& slot : services_)
        if (slot.type == std::type_index(typeid(T))) return *static_cast<T*>(slot.instance.get());
    T* made = new T();
    services_.push_back({std::type_index(typeid(T)), {made, [](void* p) { delete static_cast<T*>(p); }}});
    return *made;
}

// Free functions the game calls without naming the runtime.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}
// Destroys at the end of the frame (or after `delay` seconds of game time).
void Destroy(Object& object, float delay = 0.0f);
inline void Destroy(Object* object, float delay = 0.0f) {
    if (object) Destroy(*object, delay);
}
void DestroyImmediate(Object& object);
inline void DestroyImmediate(Object* object) {
    if (object) DestroyImmediate(*object);
}
void DontDestroyOnLoad(GameObject& object);

}  // namespace Engine

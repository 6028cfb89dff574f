#pragma once
// A world owns every object of the running scenes and runs the frame:
//   input → fixed steps (FixedUpdate, then physics) → Update → routines → delayed calls →
//   animation → LateUpdate → audio/camera → end-of-frame destruction → store commit.
// Object creation, activation and destruction go through it so the lifecycle rules hold everywhere:
// created and enabled at once, started before the first frame, destroyed at the end of the frame.
// One world is "current" at a time (the running game, or the one a test made last).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnabledRange.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"
#include "platform/core/WorldState.h"

namespace platform {

class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    void MakeCurrent();

    // Objects
    GameObject& Create(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject& object, float delaySeconds = 0);
    void Destroy(Component& component, float delaySeconds = 0);
    void DontDestroyOnLoad(GameObject& object);
    bool IsKept(const GameObject& object) const { return object.kept_; }

    // While a load batch is open, new components are created but not awoken; closing the batch
    // awakes and enables all of them in execution order, then hierarchy order. Batches nest.
    void BeginLoadBatch();
    void EndLoadBatch();
    // Destroys every object that is not kept (nor in `spare`), at once: between frames, before or
    // while a new scene comes in.
    void UnloadScene(const std::vector<GameObject*>& spare = {});
    // Carries out every pending destruction now (between frames only).
    void FlushDestroys() { ProcessDestroys(true); }

    // Look-ups see active objects only.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* FindById(std::string_view id) const;  // any object, active or not
    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* r : roots_)
            if (T* p = r->GetComponentInChildren<T>(false)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (GameObject* r : roots_)
            for (T* p : r->GetComponentsInChildren<T>(false)) out.push_back(p);
        return out;
    }
    // The enabled components of kind T, which is how systems find what they work on (no system walks
    // the tree each frame). A component is of kind T when it is a T or derives from it, the same rule
    // as GetComponent<T>: a MeshRenderer is in Enabled<MeshRenderer>() and in the list of any base it
    // has. It joins just before its OnEnable runs and leaves just before its OnDisable, or as soon as
    // it is marked for destruction. The order is the order they were enabled (enabled again, a
    // component goes to the end), so walks are the same in every run. The first call for a kind builds
    // its list; after that a walk costs no allocation. See EnabledRange for changes during a walk.
    template <class T>
    EnabledRange<T> Enabled() const {
        static_assert(std::is_base_of_v<Component, T>, "lists hold components");
        return EnabledRange<T>(ListOf(KindIndex<T>(), &IsKind<T>));
    }
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Grows whenever what FindObjectOfType could find may have grown: a component added, an object
    // (de)activated or moved in the hierarchy. A search that found nothing stays answered until then.
    uint64_t structureVersion() const { return structureVersion_; }
    // Grows whenever a component joins or leaves the enabled lists, or is marked for destruction or
    // destroyed: with structureVersion, what a cache of components found in the tree needs to see.
    uint64_t lifecycleVersion() const { return lifecycleVersion_; }
    // Different for every world made in this run, even one made where an earlier one stood.
    uint64_t serial() const { return serial_; }
    size_t objectCount() const { return objects_.size(); }

    // Time and randomness
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }

    // Systems
    template <class T, class... A>
    T& AddSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        s->world_ = this;
        systemIndex_[std::type_index(typeid(T))] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }
    void NotifySceneLoaded();
    void NotifySceneUnloading();

    // The frame. `unscaledDt` is the real time since the previous frame, in seconds.
    void Frame(float unscaledDt);
    void Render();

    // Where the frames' time goes, for benchmarks: while on, Frame adds the wall time of each phase
    // of the components (FixedUpdate, Update, ...) and of each system (all its hooks together) to a
    // running total. Off (the default), a frame pays one test of a flag per step. Switching it on
    // starts the totals from zero.
    struct PhaseTime {
        std::string name;
        double seconds = 0;
    };
    void SetFrameTiming(bool on);
    bool frameTiming() const { return timing_; }
    std::vector<PhaseTime> FrameTimes() const;

    // This world's one T (see WorldState.h): made on first use, destroyed after the world's objects.
    template <class T>
    T& State() {
        return state_.template Get<T>();
    }

    // Engine internals used by GameObject, Component and Transform.
    void AddRoot(GameObject& o);
    void RemoveRoot(GameObject& o);
    int RootIndex(const GameObject& o) const;
    void SetRootIndex(GameObject& o, int index);
    void HierarchyActivationChanged(GameObject& o, bool wasActive);
    void ComponentAdded(Component& c);
    void ComponentEnabledChanged(Component& c);
    void StartRoutine(Component& owner, std::string name, Routine routine);
    void StopRoutine(const Component& owner, std::string_view name);
    void StopAllRoutines(const Component& owner);
    bool IsRoutineRunning(const Component& owner, std::string_view name) const;
    void ScheduleInvoke(Component& owner, std::string name, float seconds, float repeat,
                        std::function<void()> fn);
    void CancelInvoke(const Component& owner, std::string_view name);
    void CancelAllInvokes(const Component& owner);
    bool IsInvoking(const Component& owner, std::string_view name) const;
    bool IsInvoking(const Component& owner) const;
    size_t pendingInvokeCount() const { return invokeLive_; }
    size_t runningRoutineCount() const;

private:
    using KindTest = bool (*)(const Component&);
    template <class T>
    static bool IsKind(const Component& c) {
        if constexpr (std::is_same_v<T, Component>)
            return true;
        else
            return dynamic_cast<const T*>(&c) != nullptr;
    }
    // A small number per kind for the whole program, so a world finds a list by index.
    template <class T>
    static size_t KindIndex() {
        static const size_t index = NextKindIndex();
        return index;
    }
    static size_t NextKindIndex();
    ComponentList& ListOf(size_t kind, KindTest test) const;
    const std::vector<size_t>& KindsOf(const Component& c) const;
    void ListEnabled(Component& c);
    void UnlistEnabled(Component& c);

    struct RoutineRecord {
        Ref<Component> owner;
        const Component* ownerKey = nullptr;
        std::string name;
        Routine routine;
        bool stopped = false;
    };
    struct InvokeRecord {
        double due = 0;
        uint64_t seq = 0;
        Ref<Component> owner;
        const Component* ownerKey = nullptr;
        std::string name;
        float repeat = -1;  // seconds between repeats; < 0 for a single call
        std::function<void()> fn;
        int* count = nullptr;  // this (component, name)'s live-call count in invokeCounts_
        bool cancelled = false;
    };
    struct PendingDestroy {
        Ref<Object> target;
        GameObject* object = nullptr;
        Component* component = nullptr;
        double due = 0;
    };

    void RunPendingStarts();
    void RunFixedUpdate();
    void RunPhase(void (Component::*hook)());
    void RunRoutines();
    void RunInvokes();
    void ProcessDestroys(bool all);
    void DestroyNow(GameObject& o);
    void MarkDestroying(GameObject& o);
    void DestroyComponentNow(Component& c);
    void ActivateTree(GameObject& o);
    void DeactivateTree(GameObject& o);
    void AwakeAndEnable(Component& c);
    void RecomputeActive(GameObject& o, bool parentActive);
    void CollectTree(GameObject& o, std::vector<GameObject*>& out);
    void EndRoutinesOf(GameObject& o);
    void MergeBehaviours();
    // Runs `step`, timed into phaseSeconds_[slot] when frame timing is on.
    template <class F>
    void Timed(size_t slot, F&& step);
    void CancelMatching(const Component& owner, const std::string_view* name, bool forget);

    Time time_;
    Random random_;
    // The lists outlive the objects, so a component freed last still finds them. They are built on
    // demand (by const look-ups too), hence mutable.
    mutable std::vector<std::unique_ptr<ComponentList>> lists_;  // by kind index; null until asked for
    mutable std::vector<KindTest> kindTests_;                    // by kind index
    mutable std::unordered_map<std::type_index, std::vector<size_t>> kindsOfType_;  // lists a type is in
    uint64_t enableSerial_ = 0;
    double fixedAccumulator_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    uint64_t structureVersion_ = 0;
    uint64_t lifecycleVersion_ = 0;
    uint64_t serial_ = NextSerial();
    static uint64_t NextSerial() {
        static uint64_t next = 0;
        return ++next;
    }
    std::vector<Component*> behaviours_;  // awoken components sorted by execution order
    std::vector<Component*> newBehaviours_;
    bool behavioursDirty_ = false;
    std::vector<Ref<Component>> pendingStart_;
    int loadBatchDepth_ = 0;
    std::vector<Ref<Component>> batchAwake_;
    std::vector<RoutineRecord> routines_;
    std::vector<InvokeRecord> invokes_;  // a min-heap on (due, seq)
    std::vector<InvokeRecord> dueNow_;   // the calls being run this frame
    size_t dueCursor_ = 0;
    // Live calls per (component, name); entries stay until their component is destroyed, so records
    // can keep a pointer to their count.
    std::unordered_map<std::string, int> invokeCounts_;
    size_t invokeLive_ = 0;
    uint64_t invokeSeq_ = 0;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemIndex_;
    World* previousCurrent_ = nullptr;
    bool timing_ = false;
    std::vector<double> phaseSeconds_;  // the component phases, then one per system
    WorldState state_;
};

// The current world's T. Outside any world (a tool that only reads data) there is one T for the
// process, which no world end resets.
template <class T>
T& CurrentState() {
    if (World* w = World::Current()) return w->State<T>();
    static T outside;
    return outside;
}

}  // namespace platform

/*
 * Owns the scene objects and runs their components through one frame after another. Adding a
 * component, enabling it or activating its object leads to AwakeAndEnable, which wakes it, lists
 * it and queues its Start; Frame then runs starts, fixed steps, updates, routines, delayed calls,
 * late updates and destruction in a fixed order. Hooks may add, stop or destroy things while lists
 * are being walked, so many changes are queued, flagged or merged between phases. Destroy only
 * marks and queues; DestroyNow and DestroyComponentNow call the last hooks and free the memory.
 */
#include "platform/core/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include <spdlog/spdlog.h>

namespace platform {

namespace {
World* gCurrent = nullptr;

// The timed phases of the components' side of a frame, in the order of phaseSeconds_.
enum Phase : size_t {
    kStarts,
    kFixedUpdate,
    kUpdate,
    kRoutines,
    kInvokes,
    kLateUpdate,
    kDestroys,
    kPhaseCount
};
constexpr const char* kPhaseNames[kPhaseCount] = {"Start",   "FixedUpdate", "Update",  "routines",
                                                  "invokes", "LateUpdate",  "destroys"};

// The demangler allocates with malloc, hence std::free; if it fails, the raw name is used. The 10
// erased characters are the length of "platform::".
std::string TypeName(const System& s) {
    const char* raw = typeid(s).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : raw;
    std::free(readable);
    if (name.starts_with("platform::")) name.erase(0, 10);
    return name;
}

// The standard heap functions put the greatest element in front, so "later" serves as "less" and
// the earliest comes out first: due 1.0 with seq 9 leaves before due 2.0 with seq 5.
bool InvokeLater(const auto& a, const auto& b) {  // heap order: smallest (due, seq) on top
    if (a.due != b.due) return a.due > b.due;
    return a.seq > b.seq;
}

// The pointer's raw bytes come first and have a fixed length, so two owners using the same call
// name get different keys. The address identifies the owner only while it lives, which is why
// CancelMatching can erase the keys.
std::string InvokeKey(const Component* owner, std::string_view name) {
    std::string k(reinterpret_cast<const char*>(&owner), sizeof owner);
    k.append(name);
    return k;
}

// Stable, so components of the same order keep the order they were queued in (hierarchy order).
void SortByExecutionOrder(std::vector<Ref<Component>>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
        int oa = a ? a->ExecutionOrder() : 0, ob = b ? b->ExecutionOrder() : 0;
        return oa < ob;
    });
}

}  // namespace

// A new world becomes the current one and remembers its predecessor, which the destructor restores
// if this world is still current.
World::World(uint64_t seed) : random_(seed) {
    previousCurrent_ = gCurrent;
    gCurrent = this;
}

// Tears down in order of dependence: systems hear of the unloading first, then objects go while
// the systems still exist, then routines and delayed calls, then the systems, last added first.
// This world is current throughout, so Current() gives it inside the hooks, and the earlier
// current world is put back at the end.
World::~World() {
    World* before = gCurrent;
    gCurrent = this;
    NotifySceneUnloading();
    auto roots = roots_;
    for (GameObject* r : roots)
        if (r->life()->object) DestroyNow(*r);
    ProcessDestroys(true);
    routines_.clear();
    invokes_.clear();
    invokeCounts_.clear();
    while (!systems_.empty()) systems_.pop_back();
    state_.Clear();
    gCurrent = before == this ? previousCurrent_ : before;
}

World* World::Current() { return gCurrent; }
void World::MakeCurrent() { gCurrent = this; }

GameObject& World::Create(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *obj;
    o.index_ = objects_.size();
    o.createdFrame_ = time_.frameCount;
    objects_.push_back(std::move(obj));
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
        o.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        roots_.push_back(&o);
    }
    return o;
}

void World::AddRoot(GameObject& o) { roots_.push_back(&o); }
void World::RemoveRoot(GameObject& o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
}
int World::RootIndex(const GameObject& o) const {
    return static_cast<int>(std::find(roots_.begin(), roots_.end(), &o) - roots_.begin());
}
void World::SetRootIndex(GameObject& o, int index) {
    RemoveRoot(o);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, &o);
}

// Marks the root rather than the object, because UnloadScene looks at roots only; the whole tree
// around the object is kept.
void World::DontDestroyOnLoad(GameObject& object) {
    Transform* root = object.transform().root();
    root->gameObject().kept_ = true;
}

// Returns the first match in storage order, which isn't creation order once a removal has moved
// the last object into the gap.
GameObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->IsDestroying() && o->name == name) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->IsDestroying() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->IsDestroying() && o->tag == tag) out.push_back(o.get());
    return out;
}

// Unlike the look-ups by name and tag, this also finds inactive objects.
GameObject* World::FindById(std::string_view id) const {
    for (auto& o : objects_)
        if (!o->IsDestroying() && o->id == id) return o.get();
    return nullptr;
}

// Lifecycle

void World::BeginLoadBatch() { ++loadBatchDepth_; }

// Batches nest and only the outermost end wakes anything; an end without a begin is ignored.
// Components whose object is inactive are passed over here and woken by HierarchyActivationChanged
// when it becomes active.
void World::EndLoadBatch() {
    if (loadBatchDepth_ == 0 || --loadBatchDepth_ > 0) return;
    auto batch = std::move(batchAwake_);
    batchAwake_.clear();
    SortByExecutionOrder(batch);
    for (auto& r : batch) {
        Component* c = r.get();
        if (c && !c->IsDestroying() && c->owner_->activeInHierarchy()) AwakeAndEnable(*c);
    }
}

void World::ComponentAdded(Component& c) {
    ++structureVersion_;
    if (loadBatchDepth_ > 0) {
        batchAwake_.push_back(Ref<Component>(&c));
        return;
    }
    if (c.owner_->activeInHierarchy()) AwakeAndEnable(c);
}

// Brings a component as far as its state allows: Awake once, OnEnable when it goes from disabled
// to enabled, and a place in the Start queue until it has started. Each flag is set before its
// hook, so a hook that toggles the component and gets back here doesn't run itself twice.
void World::AwakeAndEnable(Component& c) {
    Ref<Component> self(&c);
    if (!c.awoken_) {
        c.awoken_ = true;
        newBehaviours_.push_back(&c);  // merged between phases, never while one iterates
        c.Awake();
        if (!self || c.IsDestroying()) return;
    }
    if (c.enabled_ && c.owner_->activeInHierarchy() && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        ListEnabled(c);
        c.OnEnable();
        if (!self) return;
    }
    if (!c.started_ && !c.startQueued_ && c.enabled_ && c.owner_->activeInHierarchy()) {
        c.startQueued_ = true;
        pendingStart_.push_back(self);
    }
}

// Ignored while the object is inactive or before Awake; AwakeAndEnable reads enabled_ when the
// component's turn comes.
void World::ComponentEnabledChanged(Component& c) {
    if (!c.owner_->activeInHierarchy() || !c.awoken_) return;
    if (c.enabled_) {
        AwakeAndEnable(c);
    } else if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        UnlistEnabled(c);
        c.OnDisable();
    }
}

void World::CollectTree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* t : o.transform_.children_) CollectTree(t->gameObject(), out);
}

void World::RecomputeActive(GameObject& o, bool parentActive) {
    o.activeInHierarchy_ = parentActive && o.activeSelf_;
    for (Transform* t : o.transform_.children_) RecomputeActive(t->gameObject(), o.activeInHierarchy_);
}

// Brings a tree's active flags up to date after a change at its top or above. It compares the
// flags before and after RecomputeActive and runs hooks only for objects that differ, so a child
// that is itself switched off stays untouched when its parent is activated.
void World::HierarchyActivationChanged(GameObject& o, bool wasActive) {
    ++structureVersion_;
    Transform* p = o.transform_.parent_;
    bool parentActive = p ? p->gameObject().activeInHierarchy() : true;
    std::vector<GameObject*> tree;
    CollectTree(o, tree);
    std::vector<char> before(tree.size());
    for (size_t i = 0; i < tree.size(); ++i) before[i] = tree[i]->activeInHierarchy_;
    before[0] = wasActive;
    RecomputeActive(o, parentActive);
    std::vector<Ref<GameObject>> changed;
    bool activating = !wasActive && o.activeInHierarchy_;
    for (size_t i = 0; i < tree.size(); ++i)
        if (static_cast<bool>(before[i]) != tree[i]->activeInHierarchy_)
            changed.push_back(Ref<GameObject>(tree[i]));
    if (activating) {
        for (auto& r : changed) {
            GameObject* g = r.get();
            if (!g || !g->activeInHierarchy_) continue;
            // Indexed, with the size read anew each time, because a hook may add components and so
            // move the vector's storage.
            for (size_t k = 0; k < g->components_.size(); ++k) {
                Component* c = g->components_[k].get();
                if (c->IsDestroying()) continue;
                if (!c->awoken_ && loadBatchDepth_ > 0) continue;  // the batch will wake it
                AwakeAndEnable(*c);
                if (!r) break;
            }
        }
    } else {
        for (auto& r : changed) {
            GameObject* g = r.get();
            if (!g) continue;
            for (size_t k = 0; k < g->components_.size(); ++k) {
                Component* c = g->components_[k].get();
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    UnlistEnabled(*c);
                    c->OnDisable();
                }
            }
            EndRoutinesOf(*g);
        }
    }
}

// A Start may queue further components, so the queue is drained in rounds, at most 64 in one call;
// what is left waits for the next call.
void World::RunPendingStarts() {
    for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
        auto list = std::move(pendingStart_);
        pendingStart_.clear();
        SortByExecutionOrder(list);
        for (auto& r : list) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared even when the component is skipped below, so that AwakeAndEnable can queue
            // it again once it is enabled.
            c->startQueued_ = false;
            if (c->started_ || c->IsDestroying() || c->owner_->IsDestroying() || !c->isActiveAndEnabled())
                continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// upper_bound inserts after components of equal order, so they keep the order in which they awoke:
// adding a new 0 to -5, 0, 10 gives -5, 0, new, 10.
void World::MergeBehaviours() {
    for (Component* c : newBehaviours_) {
        int order = c->ExecutionOrder();
        auto at = std::upper_bound(behaviours_.begin(), behaviours_.end(), order,
                                   [](int o, Component* b) { return o < b->ExecutionOrder(); });
        behaviours_.insert(at, c);
    }
    newBehaviours_.clear();
}

void World::RunPhase(void (Component::*hook)()) {
    MergeBehaviours();
    // Components woken by a hook go to newBehaviours_ and wait for the next phase's merge; the
    // second bound covers a list that shrinks while a hook runs.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Component* c = behaviours_[i];
        if (!c || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        (c->*hook)();
    }
}

// Enabled lists

size_t World::NextKindIndex() {
    static size_t next = 0;
    return next++;
}

// Builds the list on first request from the components enabled so far, sorted by enableSerial_ to
// give the order in which they were enabled. Later changes reach it through ListEnabled and
// UnlistEnabled.
ComponentList& World::ListOf(size_t kind, KindTest test) const {
    if (kind >= lists_.size()) {
        lists_.resize(kind + 1);
        kindTests_.resize(kind + 1, nullptr);
    }
    if (!lists_[kind]) {
        auto list = std::make_unique<ComponentList>();
        for (auto& o : objects_)
            for (auto& c : o->components_)
                if (c->listed_ && test(*c)) list->items.push_back(c.get());
        std::sort(list->items.begin(), list->items.end(),
                  [](const Component* a, const Component* b) { return a->enableSerial_ < b->enableSerial_; });
        lists_[kind] = std::move(list);
        kindTests_[kind] = test;
        kindsOfType_.clear();  // every type may belong to the new kind
    }
    return *lists_[kind];
}

// Cached by dynamic type after testing a single instance, so a kind test must depend on the type
// and not on the component's state.
const std::vector<size_t>& World::KindsOf(const Component& c) const {
    auto [it, added] = kindsOfType_.try_emplace(std::type_index(typeid(c)));
    if (added)
        for (size_t k = 0; k < lists_.size(); ++k)
            if (lists_[k] && kindTests_[k](c)) it->second.push_back(k);
    return it->second;
}

void World::ListEnabled(Component& c) {
    if (c.listed_ || c.destroying_) return;
    ++lifecycleVersion_;
    c.listed_ = true;
    c.enableSerial_ = ++enableSerial_;
    for (size_t k : KindsOf(c)) lists_[k]->Add(&c);
}

void World::UnlistEnabled(Component& c) {
    if (!c.listed_) return;
    ++lifecycleVersion_;
    c.listed_ = false;
    for (size_t k : KindsOf(c)) lists_[k]->Remove(&c);
}

// Destruction

void World::Destroy(GameObject& object, float delaySeconds) {
    if (object.IsDestroying()) return;
    PendingDestroy d;
    d.target = Ref<Object>(&object);
    d.object = &object;
    // Counted in scaled time, so a delay stands still at time scale 0; a negative delay counts as
    // none.
    d.due = time_.time + std::max(0.0f, delaySeconds);
    if (delaySeconds <= 0) MarkDestroying(object);
    pendingDestroy_.push_back(d);
}

void World::MarkDestroying(GameObject& o) {
    // Look-ups skip the object and its components from now on, though it lives to the frame's end.
    o.destroying_ = true;
    ++lifecycleVersion_;
    for (auto& c : o.components_) {
        c->destroying_ = true;
        UnlistEnabled(*c);
    }
    for (Transform* t : o.transform_.children_) MarkDestroying(t->gameObject());
}

void World::Destroy(Component& component, float delaySeconds) {
    if (component.IsDestroying()) return;
    PendingDestroy d;
    d.target = Ref<Object>(&component);
    d.component = &component;
    d.due = time_.time + std::max(0.0f, delaySeconds);
    if (delaySeconds <= 0) {
        ++lifecycleVersion_;
        component.destroying_ = true;
        UnlistEnabled(component);
    }
    pendingDestroy_.push_back(d);
}

// Freeing objects runs hooks that may destroy more, so this repeats until a pass finds nothing
// due, for at most 64 passes. With `all` set, destroys still waiting for their delay are carried
// out too.
void World::ProcessDestroys(bool all) {
    for (int guard = 0; guard < 64; ++guard) {
        bool any = false;
        std::vector<PendingDestroy> keep;
        auto list = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& d : list) {
            if (!d.target) continue;
            if (!all && d.due > time_.time + 1e-9) {
                keep.push_back(d);
                continue;
            }
            if (d.object) MarkDestroying(*d.object);
            any = true;
            if (d.object)
                DestroyNow(*d.object);
            else
                DestroyComponentNow(*d.component);
        }
        for (auto& k : keep) pendingDestroy_.push_back(k);
        if (!any) break;
    }
    // Routine frames of destroyed or deactivated hosts are freed here, never while a routine runs.
    std::erase_if(routines_, [](const RoutineRecord& r) { return r.stopped || !r.owner; });
}

// Runs OnDisable through the whole tree, then OnDestroy, then cancels calls and routines, and only
// then frees memory, so the hooks can still reach the other objects of the tree. The objects are
// held by Ref because a hook may free one of them early.
void World::DestroyNow(GameObject& o) {
    ++lifecycleVersion_;
    std::vector<GameObject*> tree;
    CollectTree(o, tree);
    std::vector<Ref<GameObject>> refs;
    for (GameObject* g : tree) {
        g->destroying_ = true;
        refs.push_back(Ref<GameObject>(g));
    }
    for (auto& r : refs)
        if (GameObject* g = r.get())
            for (size_t k = 0; k < g->components_.size(); ++k) {
                Component* c = g->components_[k].get();
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    UnlistEnabled(*c);
                    c->OnDisable();
                }
            }
    for (auto& r : refs)
        if (GameObject* g = r.get())
            for (size_t k = 0; k < g->components_.size(); ++k) {
                Component* c = g->components_[k].get();
                c->destroying_ = true;
                // A component that never awoke gets no OnDestroy, so OnDestroy can rely on Awake
                // having been called.
                if (c->awoken_) c->OnDestroy();
            }
    std::unordered_set<const Component*> gone;
    for (auto& r : refs)
        if (GameObject* g = r.get()) {
            for (auto& c : g->components_) {
                gone.insert(c.get());
                CancelMatching(*c, nullptr, true);
            }
            EndRoutinesOf(*g);
        }
    // behaviours_ holds plain pointers, so the dead ones must leave before the memory is freed.
    std::erase_if(behaviours_, [&](Component* c) { return gone.count(c) != 0; });
    std::erase_if(newBehaviours_, [&](Component* c) { return gone.count(c) != 0; });
    if (!o.life()->object) return;
    if (o.transform_.parent_)
        o.transform_.Detach();
    else
        RemoveRoot(o);
    // Free children first so no transform points at freed memory.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* g = it->get();
        if (!g) continue;
        size_t idx = g->index_;
        g->transform_.children_.clear();
        g->transform_.parent_ = nullptr;
        std::unique_ptr<GameObject> doomed = std::move(objects_[idx]);
        // The gap is closed with the last object, whose index_ is corrected: freeing place 1 of 5
        // moves the object at place 4 to 1.
        if (idx + 1 != objects_.size()) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->index_ = idx;
        }
        objects_.pop_back();
        doomed.reset();
    }
}

void World::DestroyComponentNow(Component& c) {
    ++lifecycleVersion_;
    Ref<Component> self(&c);
    c.destroying_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        UnlistEnabled(c);
        c.OnDisable();
    }
    if (self && c.awoken_) c.OnDestroy();
    if (!self) return;
    CancelMatching(c, nullptr, true);
    StopAllRoutines(c);
    std::erase(behaviours_, &c);
    std::erase(newBehaviours_, &c);
    auto& list = c.owner_->components_;
    std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

// Passes over roots that are kept or named in `spare`, then carries out all queued destroys,
// including delayed ones on spared objects.
void World::UnloadScene(const std::vector<GameObject*>& spare) {
    NotifySceneUnloading();
    auto roots = roots_;
    for (GameObject* r : roots)
        if (r->life()->object && !r->kept_ && std::find(spare.begin(), spare.end(), r) == spare.end())
            DestroyNow(*r);
    ProcessDestroys(true);
}

// Routines

void World::StartRoutine(Component& owner, std::string name, Routine routine) {
    if (!routine.Valid()) return;
    // The body hasn't started, since a routine is suspended at creation, so returning here drops
    // it without running any of it.
    if (!owner.owner_->activeInHierarchy() || owner.IsDestroying()) {
        spdlog::debug("routine '{}' not started: '{}' is inactive", name, owner.owner_->name);
        return;
    }
    // The old routine is only flagged: it may be the one making this call, and its frame must
    // outlive that.
    if (!name.empty()) StopRoutine(owner, name);
    size_t idx = routines_.size();
    routines_.push_back(
        RoutineRecord{Ref<Component>(&owner), &owner, std::move(name), std::move(routine), false});
    // Resumes through the handle and looks the record up by index afterwards, because a routine
    // started from the body can make routines_ grow and move.
    Routine::Handle h = routines_[idx].routine.handle();
    h.resume();  // the body runs at once up to its first wait
    if (h.done()) routines_[idx].stopped = true;
}

void World::StopRoutine(const Component& owner, std::string_view name) {
    for (auto& r : routines_)
        if (r.ownerKey == &owner && r.name == name) r.stopped = true;
}

void World::StopAllRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r.ownerKey == &owner) r.stopped = true;
}

bool World::IsRoutineRunning(const Component& owner, std::string_view name) const {
    for (auto& r : routines_)
        if (!r.stopped && r.ownerKey == &owner && r.name == name && r.owner) return true;
    return false;
}

size_t World::runningRoutineCount() const {
    size_t n = 0;
    for (auto& r : routines_) n += (!r.stopped && r.owner) ? 1 : 0;
    return n;
}

void World::EndRoutinesOf(GameObject& o) {
    for (auto& c : o.components_) StopAllRoutines(*c);
}

void World::RunRoutines() {
    // Routines started during this pass have already run to their first wait, so they are left for
    // the next frame.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].stopped || !routines_[i].owner) continue;
        Routine::Handle h = routines_[i].routine.handle();
        // Step by handle: starting routines inside may move the record.
        if (Routine::StepHandle(h)) routines_[i].stopped = true;
    }
    std::erase_if(routines_, [](const RoutineRecord& r) { return r.stopped || !r.owner; });
}

// Named delayed calls

void World::ScheduleInvoke(Component& owner, std::string name, float seconds, float repeat,
                           std::function<void()> fn) {
    InvokeRecord rec;
    rec.due = time_.time + std::max(0.0f, seconds);
    rec.seq = ++invokeSeq_;
    rec.owner = Ref<Component>(&owner);
    rec.ownerKey = &owner;
    rec.name = std::move(name);
    rec.repeat = repeat;
    rec.fn = std::move(fn);
    // The record keeps a pointer to its counter, so counting out needs no look-up; the key must
    // therefore stay as long as a live record uses it.
    rec.count = &invokeCounts_[InvokeKey(&owner, rec.name)];
    ++*rec.count;
    invokes_.push_back(std::move(rec));
    std::push_heap(invokes_.begin(), invokes_.end(),
                   [](const auto& a, const auto& b) { return InvokeLater(a, b); });
    ++invokeLive_;
}

// Cancelled records are flagged and stay queued until due, since taking them out would disturb the
// heap. A null name matches all of the owner's calls. With `forget`, used when the owner is being
// destroyed, the counters are erased too, but only after the loops, which still write through the
// count pointers.
void World::CancelMatching(const Component& owner, const std::string_view* name, bool forget) {
    std::vector<std::string> keys;
    auto cancel = [&](InvokeRecord& r) {
        if (r.ownerKey != &owner || (name && r.name != *name)) return;
        if (forget) keys.push_back(InvokeKey(&owner, r.name));
        if (r.cancelled) return;
        r.cancelled = true;
        --invokeLive_;
        --*r.count;
    };
    for (auto& r : invokes_) cancel(r);
    // Records before the cursor are done or have been moved back into invokes_.
    for (size_t i = dueCursor_; i < dueNow_.size(); ++i) cancel(dueNow_[i]);
    for (auto& k : keys) invokeCounts_.erase(k);
}

void World::CancelInvoke(const Component& owner, std::string_view name) {
    if (!IsInvoking(owner, name)) return;
    CancelMatching(owner, &name, false);
}

void World::CancelAllInvokes(const Component& owner) { CancelMatching(owner, nullptr, false); }

bool World::IsInvoking(const Component& owner, std::string_view name) const {
    auto it = invokeCounts_.find(InvokeKey(&owner, name));
    return it != invokeCounts_.end() && it->second > 0;
}

bool World::IsInvoking(const Component& owner) const {
    for (auto& r : invokes_)
        if (!r.cancelled && r.ownerKey == &owner) return true;
    for (size_t i = dueCursor_; i < dueNow_.size(); ++i)
        if (!dueNow_[i].cancelled && dueNow_[i].ownerKey == &owner) return true;
    return false;
}

void World::RunInvokes() {
    auto later = [](const InvokeRecord& a, const InvokeRecord& b) { return InvokeLater(a, b); };
    dueNow_.clear();
    // Due calls are moved out before any of them runs, so a call scheduled from inside one waits
    // for the next frame even with no delay.
    while (!invokes_.empty() && invokes_.front().due <= time_.time + 1e-9) {
        std::pop_heap(invokes_.begin(), invokes_.end(), later);
        dueNow_.push_back(std::move(invokes_.back()));
        invokes_.pop_back();
    }
    // Calls due in the same frame run in the order they were scheduled.
    std::sort(dueNow_.begin(), dueNow_.end(),
              [](const InvokeRecord& a, const InvokeRecord& b) { return a.seq < b.seq; });
    for (size_t i = 0; i < dueNow_.size(); ++i) {
        dueCursor_ = i;  // cancels during a call reach this record and the ones after it
        InvokeRecord& rec = dueNow_[i];
        if (rec.cancelled) continue;
        Component* c = rec.owner.get();
        // A negative repeat means a single call; 0 repeats once a frame.
        bool repeating = rec.repeat >= 0;
        if (!c || !repeating) {
            // Counted out before the call, so the call may schedule the same name again.
            rec.cancelled = true;
            --invokeLive_;
            --*rec.count;
            if (!c) continue;
        }
        if (rec.fn)
            rec.fn();
        else if (!c->HandleMessage(rec.name, {}))
            spdlog::debug("delayed call '{}' has no handler on '{}'", rec.name, c->gameObject().name);
        if (repeating && !rec.cancelled) {
            if (!rec.owner) {
                rec.cancelled = true;
                --invokeLive_;
                --*rec.count;
                continue;
            }
            InvokeRecord again = std::move(rec);
            rec.cancelled = true;
            again.due += again.repeat;
            // Missed repeats aren't made up for: a call due at 1.0 with repeat 0.1, run at 1.35,
            // would next be due at 1.1, so it moves to 1.45.
            if (again.due <= time_.time) again.due = time_.time + again.repeat;
            again.seq = ++invokeSeq_;
            invokes_.push_back(std::move(again));
            std::push_heap(invokes_.begin(), invokes_.end(), later);
        }
    }
    dueNow_.clear();
    dueCursor_ = 0;
}

// The frame

template <class F>
void World::Timed(size_t slot, F&& step) {
    if (!timing_) {
        step();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    step();
    if (slot >= phaseSeconds_.size()) phaseSeconds_.resize(slot + 1, 0.0);
    phaseSeconds_[slot] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void World::SetFrameTiming(bool on) {
    timing_ = on;
    phaseSeconds_.assign(kPhaseCount + systems_.size(), 0.0);
}

// Gives totals since SetFrameTiming, not the last frame. The seven component phases fill slots 0
// to 6 and the systems follow in order, so slot 8 is the second system's.
std::vector<World::PhaseTime> World::FrameTimes() const {
    std::vector<PhaseTime> out;
    for (size_t i = 0; i < phaseSeconds_.size(); ++i) {
        std::string name = i < kPhaseCount                     ? kPhaseNames[i]
                           : i - kPhaseCount < systems_.size() ? TypeName(*systems_[i - kPhaseCount])
                                                               : "?";
        out.push_back({std::move(name), phaseSeconds_[i]});
    }
    return out;
}

void World::Frame(float unscaledDt) {
    MakeCurrent();
    Time& t = time_;
    // Negated so that NaN fails the test too; negative, NaN and infinite times become 0.
    if (!(unscaledDt >= 0) || !std::isfinite(unscaledDt)) unscaledDt = 0;
    t.unscaledDeltaTime = unscaledDt;
    t.unscaledTime += unscaledDt;
    // With the default cap at scale 1, a 0.5 s frame adds 0.5 to unscaledTime but only 1/3 to
    // time.
    float capped = std::min(unscaledDt, t.maximumDeltaTime);
    t.deltaTime = capped * std::max(0.0f, t.timeScale);
    t.time += t.deltaTime;
    ++t.frameCount;

    // Each system's hooks go into its own slot, after the component phases.
    auto eachSystem = [this](auto&& hook) {
        for (size_t i = 0; i < systems_.size(); ++i) Timed(kPhaseCount + i, [&] { hook(*systems_[i]); });
    };
    Timed(kStarts, [this] { RunPendingStarts(); });
    eachSystem([](System& s) { s.OnInput(); });

    // Leftover time carries over: from empty, 0.05 s gives two steps of 0.02 and keeps 0.01. A
    // frame of 0.2 s runs the default limit of five steps, and the remaining 0.1 s is dropped.
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    float frameDelta = t.deltaTime;
    // The 1e-7 lets a step run when rounding leaves the sum just short, and the second test
    // prevents an endless loop at a step length of 0.
    while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        if (steps >= t.maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;  // drop the backlog rather than spiral
            break;
        }
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        Timed(kFixedUpdate, [this] { RunPhase(&Component::FixedUpdate); });
        eachSystem([&t](System& s) { s.OnFixedStep(t.fixedDeltaTime); });
        t.fixedTime += t.fixedDeltaTime;
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
        ++steps;
    }

    // Runs again so that components woken by input or a fixed step can get their Start before this
    // frame's Update, which skips those not started.
    Timed(kStarts, [this] { RunPendingStarts(); });
    Timed(kUpdate, [this] { RunPhase(&Component::Update); });
    Timed(kRoutines, [this] { RunRoutines(); });
    Timed(kInvokes, [this] { RunInvokes(); });
    eachSystem([&t](System& s) { s.OnAnimate(t.deltaTime); });
    Timed(kLateUpdate, [this] { RunPhase(&Component::LateUpdate); });
    eachSystem([&t](System& s) { s.OnLateFrame(t.deltaTime); });
    Timed(kDestroys, [this] { ProcessDestroys(false); });
    eachSystem([](System& s) { s.OnEndFrame(); });
}

void World::Render() {
    for (auto& s : systems_) s->OnRender();
}

void World::NotifySceneLoaded() {
    for (auto& s : systems_) s->OnSceneLoaded();
}
void World::NotifySceneUnloading() {
    for (auto& s : systems_) s->OnSceneUnloading();
}

}  // namespace platform

/*
 * Candidate pairs come about in two stages. Between pair searches, createProxy and setAabb only
 * place leaves in the trees and put each proxy whose leaf was placed anew on moved_.
 * calculateOverlappingPairs then searches for those proxies, drops the pairs whose leaves have
 * parted, and clears the list and its flags. Pairs are judged by leaf boxes, which can be larger
 * than the colliders' own, so a pair here means near, not touching. Ray and box queries go
 * straight to the trees and use neither moved_ nor the pair cache.
 */
#include "platform/physics/LayeredBroadphase.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// How far a leaf's box reaches past its collider's, metres: a collider that moves less than this
// since its leaf was placed (a hit box on a breathing body, a capsule standing still) is not
// searched again. The same as Bullet's own tree broad phase.
constexpr btScalar kLeafMargin = 0.05f;

}  // namespace

// Owned by the broad phase from createProxy to destroyProxy. While the leaf is in a tree its data
// points back here, and kind must not change, since TreeOf uses it to find the tree that holds the
// leaf.
struct LayeredBroadphase::Proxy : btBroadphaseProxy {
    Proxy(const btVector3& mn, const btVector3& mx, void* user, int group, int mask)
        : btBroadphaseProxy(mn, mx, user, group, mask) {}
    btDbvtNode* leaf = nullptr;
    Kind kind;
    // True exactly while the proxy is on moved_.
    bool moved = false;
};

namespace {

using Proxy = LayeredBroadphase::Proxy;

Proxy* ProxyOf(const btDbvtNode* leaf) { return static_cast<Proxy*>(leaf->data); }

// Gets each leaf that a tree search for self touches. An active collider also searches the tree it
// sits in when its layer meets itself, so it finds its own leaf, which must not become a pair.
struct PairWith : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    PairWith(btOverlappingPairCache& c, Proxy& p) : cache(c), self(p) {}
    void Process(const btDbvtNode* leaf) override {
        Proxy* other = ProxyOf(leaf);
        if (other != &self) cache.addOverlappingPair(&self, other);
    }
    btOverlappingPairCache& cache;
    Proxy& self;
};

struct RayTester : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    explicit RayTester(btBroadphaseRayCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(ProxyOf(leaf)); }
    btBroadphaseRayCallback& callback;
};

struct AabbTester : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    explicit AabbTester(btBroadphaseAabbCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(ProxyOf(leaf)); }
    btBroadphaseAabbCallback& callback;
};

struct Collect : btDbvt::ICollide {
    using btDbvt::ICollide::Process;
    explicit Collect(std::vector<Proxy*>& o) : out(o) {}
    void Process(const btDbvtNode* leaf) override { out.push_back(ProxyOf(leaf)); }
    void From(const btDbvt& tree) {
        // enumLeaves reads the node it is given, so an empty tree has to be skipped.
        if (tree.m_root) btDbvt::enumLeaves(tree.m_root, *this);
    }
    std::vector<Proxy*>& out;
};

}  // namespace

LayeredBroadphase::LayeredBroadphase(const PhysicsLayers& layers, Classify classify)
    : layers_(layers), classify_(classify) {
    // Start from the current matrix, so that the first pair search does not take it for a change
    // and mark every proxy.
    for (int l = 0; l < kLayerCount; ++l) seenMatrix_[l] = layers_.CollisionMask(l);
}

LayeredBroadphase::~LayeredBroadphase() {
    // The world takes its objects out before it goes; this covers one that did not.
    std::vector<Proxy*> left;
    // The trees free their nodes but not the proxies that the nodes' data points to. Those are
    // gathered first and deleted after the walk.
    Collect collect(left);
    for (int t = 0; t < kTrees; ++t) {
        collect.From(quiet_[t]);
        collect.From(active_[t]);
    }
    for (Proxy* p : left) delete p;
}

btDbvt& LayeredBroadphase::TreeOf(const Proxy& p) {
    // An unknown layer goes to the extra last slot: with 32 layers, layer 5 uses tree 5 and layer
    // -1 uses tree 32.
    const int t = p.kind.layer >= 0 && p.kind.layer < kLayerCount ? p.kind.layer : kLayerCount;
    return p.kind.active ? active_[t] : quiet_[t];
}

uint32_t LayeredBroadphase::MeetMask(const Proxy& p) const {
    if (p.kind.layer < 0 || p.kind.layer >= kLayerCount) return ~0u;
    return layers_.CollisionMask(p.kind.layer);
}

void LayeredBroadphase::MarkMoved(Proxy& p) {
    // The flag keeps a proxy from being listed, and so searched, twice, however often it moves
    // between two searches.
    if (p.moved) return;
    p.moved = true;
    moved_.push_back(&p);
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int,
                                                  void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask, btDispatcher*) {
    auto* p = new Proxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    // Bullet's hashed pair cache finds a pair by the two ids, so each proxy needs its own.
    p->m_uniqueId = ++nextId_;
    p->kind = classify_(userPtr);
    // Something we cannot name a layer for pairs with everything, as it would have before.
    if (p->kind.layer < 0 || p->kind.layer >= kLayerCount) p->kind = Kind{-1, true};
    // kind must be settled before this, as it picks the tree. The first leaf is the exact box; the
    // margin comes only when setAabb places it again.
    p->leaf = TreeOf(*p).insert(btDbvtVolume::FromMM(aabbMin, aabbMax), p);
    MarkMoved(*p);
    return p;
}

// The leaf, the cached pairs and the moved_ entry all point to the proxy, so all three go before
// the delete.
void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<Proxy*>(proxy);
    TreeOf(*p).remove(p->leaf);
    pairs_.removeOverlappingPairsContainingProxy(p, dispatcher);
    if (p->moved) std::erase(moved_, p);
    delete p;
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher*) {
    auto* p = static_cast<Proxy*>(proxy);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    // Along one axis, a box 0..1 placed with the margin has a leaf of -0.05..1.05. Moved by 0.04
    // it is still inside and the tree stays as it is; moved by 0.06 it ends at 1.06, so the leaf
    // becomes 0.01..1.11 and the proxy is marked.
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // False while the box stays inside its leaf: nothing new can overlap it then.
    if (TreeOf(*p).update(p->leaf, volume, kLeafMargin)) MarkMoved(*p);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                const btVector3& aabbMax) {
    RayTester tester(rayCallback);
    auto test = [&](btDbvt& tree) {
        if (!tree.m_root) return;
        // The ray's length limit is read again for each tree, so a callback that shortens it also
        // cuts the trees still to come. rayStack_ is shared working space, which allows one ray
        // test at a time.
        tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                             rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_,
                             tester);
    };
    for (int t = 0; t < kTrees; ++t) {
        test(quiet_[t]);
        test(active_[t]);
    }
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    AabbTester tester(callback);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (int t = 0; t < kTrees; ++t) {
        if (quiet_[t].m_root) quiet_[t].collideTV(quiet_[t].m_root, bounds, tester);
        if (active_[t].m_root) active_[t].collideTV(active_[t].m_root, bounds, tester);
    }
}

// Searches with the leaf's box, not the collider's, so that later moves inside the leaf cannot
// miss a pair. When both colliders of a pair moved, each finds the other; the pair cache returns
// the existing pair the second time.
void LayeredBroadphase::Search(Proxy& p) {
    PairWith pair(pairs_, p);
    const btDbvtVolume& volume = p.leaf->volume;
    auto search = [&](btDbvt& tree) {
        if (tree.m_root) tree.collideTV(tree.m_root, volume, pair);
    };
    const uint32_t meets = MeetMask(p);
    for (int l = 0; l < kLayerCount; ++l) {
        if (!((meets >> l) & 1u)) continue;
        search(active_[l]);
        // Two quiet colliders never need each other.
        if (p.kind.active) search(quiet_[l]);
    }
    // Objects of unknown layer pair with any layer, so they are searched whatever the mask says.
    // They are all active, so the quiet tree of this slot stays empty.
    search(active_[kLayerCount]);
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // A layer pair switched on at run time: what already overlaps must be found too.
    bool matrixChanged = false;
    for (int l = 0; l < kLayerCount; ++l) {
        const uint32_t m = layers_.CollisionMask(l);
        matrixChanged |= m != seenMatrix_[l];
        seenMatrix_[l] = m;
    }
    if (matrixChanged) {
        std::vector<Proxy*> all;
        Collect collect(all);
        for (int t = 0; t < kTrees; ++t) {
            collect.From(quiet_[t]);
            collect.From(active_[t]);
        }
        for (Proxy* p : all) MarkMoved(*p);
    }
    searchedLastStep_ = static_cast<int>(moved_.size());
    // With no proxy marked, no leaf was placed since the last search, so no pair can have come or
    // gone.
    if (moved_.empty()) return;
    for (Proxy* p : moved_) Search(*p);
    // Pairs of a moved collider whose leaves no longer meet.
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> apart;
    // Removing a pair reorders this array, so the parted pairs are collected first and removed
    // after the loop.
    const btBroadphasePairArray& pairs = pairs_.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* a = static_cast<Proxy*>(pairs[i].m_pProxy0);
        auto* b = static_cast<Proxy*>(pairs[i].m_pProxy1);
        // If neither leaf was placed anew, both boxes are as they were when the pair was last
        // checked.
        if ((a->moved || b->moved) && !Intersect(a->leaf->volume, b->leaf->volume)) apart.emplace_back(a, b);
    }
    for (const auto& [a, b] : apart) pairs_.removeOverlappingPair(a, b, dispatcher);
    for (Proxy* p : moved_) p->moved = false;
    moved_.clear();
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool any = false;
    btDbvtVolume bounds;
    auto add = [&](const btDbvt& tree) {
        // A root's box encloses its whole tree, so merging the roots is enough. The result
        // includes the leaves' margins.
        if (!tree.m_root) return;
        if (!any) {
            bounds = tree.m_root->volume;
            any = true;
        } else {
            Merge(bounds, tree.m_root->volume, bounds);
        }
    };
    for (int t = 0; t < kTrees; ++t) {
        add(quiet_[t]);
        add(active_[t]);
    }
    if (!any) bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
    aabbMin = bounds.Mins();
    aabbMax = bounds.Maxs();
}

}  // namespace platform

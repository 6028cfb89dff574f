#pragma once
// The physics world's broad phase: one bounding-volume tree per collision layer and kind, so the
// search for candidate pairs never looks where no pair could come from.
//
// A solid static or kinematic collider is "quiet": it only ever needs a pair with a trigger or a
// dynamic body (two colliders that cannot move each other have nothing to say), so quiet colliders
// are never searched against other quiet ones. A crowd's hit boxes, which follow their bones every
// frame, and the character capsules are all quiet; the level around them is quiet too. The others
// (triggers, dynamic bodies, and objects we did not make) are "active". Each step only the colliders
// whose fattened box left its tree leaf are searched: a quiet one against the active trees of the
// layers its layer meets, an active one against both kinds of those layers. Pairs whose leaves came
// apart are dropped at once. Rays, sweeps and box queries walk every tree.
#include <array>
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "platform/physics/PhysicsLayers.h"

namespace platform {

class LayeredBroadphase : public btBroadphaseInterface {
public:
    struct Kind {
        int layer = -1;  // -1: an object of unknown layer, which may pair with any layer
        bool active = true;
    };
    // Tells the kind of a collision object as it enters the broad phase (the user pointer Bullet
    // hands to createProxy). A collider whose layer, trigger flag or body type changes is taken out
    // and put back, so the kind stays right.
    using Classify = Kind (*)(const void* userPtr);

    LayeredBroadphase(const PhysicsLayers& layers, Classify classify);
    ~LayeredBroadphase() override;
    LayeredBroadphase(const LayeredBroadphase&) = delete;
    LayeredBroadphase& operator=(const LayeredBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

    // For measurements and tests: how many colliders were searched for pairs in the last step.
    int searchedLastStep() const { return searchedLastStep_; }

    struct Proxy;

private:
    // Trees 0..kLayerCount-1 hold the layers; the last one objects of unknown layer.
    static constexpr int kTrees = kLayerCount + 1;
    btDbvt& TreeOf(const Proxy& p);
    uint32_t MeetMask(const Proxy& p) const;  // the layers the proxy may pair with
    void Search(Proxy& p);
    void MarkMoved(Proxy& p);

    const PhysicsLayers& layers_;
    Classify classify_;
    btHashedOverlappingPairCache pairs_;
    std::array<btDbvt, kTrees> quiet_;
    std::array<btDbvt, kTrees> active_;
    std::vector<Proxy*> moved_;  // since the last pair search
    std::array<uint32_t, kLayerCount> seenMatrix_{};
    int nextId_ = 0;
    int searchedLastStep_ = 0;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace platform

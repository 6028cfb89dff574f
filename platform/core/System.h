#pragma once
// An engine system attached to a world (physics, navigation, animation, audio, input, renderer).
// The world calls the hooks at fixed points of every frame, in the order they are listed here;
// systems run in the order they were added.
namespace platform {

class World;

class System {
public:
    virtual ~System() = default;
    virtual void OnInput() {}                  // start of the frame, before any game logic
    virtual void OnFixedStep(float /*dt*/) {}  // after components' FixedUpdate, each 0.02 s step
    virtual void OnAnimate(float /*dt*/) {}    // after Update, routines and delayed calls
    virtual void OnLateFrame(float /*dt*/) {}  // after LateUpdate
    virtual void OnEndFrame() {}               // after end-of-frame destruction (store commit)
    virtual void OnRender() {}                 // when a window exists, after the frame
    virtual void OnSceneLoaded() {}            // after a scene's objects were created and awoken
    virtual void OnSceneUnloading() {}         // before a scene's objects are destroyed

    World& world() const { return *world_; }

private:
    friend class World;
    World* world_ = nullptr;
};

}  // namespace platform

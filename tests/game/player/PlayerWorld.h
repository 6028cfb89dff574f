#pragma once
// A small world for the player tests: input (the game's bindings, fed by a script), animation,
// physics with a floor, and the commando and camera rig built from their templates, as a level
// places them. Frames run at a fixed 60 per second.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"

namespace platform {
class GameObject;
class Animator;
}  // namespace platform
class AnimStates;
class CameraRig;
class CamReposition;
class CoverSystemControl;
class Health;
class InputControl;

struct PlayerWorld {
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit PlayerWorld(bool withRig = true, glm::vec3 start = glm::vec3(0));
    ~PlayerWorld();

    // Plays `script` from the next frame.
    void Play(std::shared_ptr<platform::ScriptedInput> script);
    void Frames(int count);
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    // A static box collider (a wall, a floor, cover).
    platform::GameObject& Box(const glm::vec3& centre, const glm::vec3& size,
                              const std::string& layer = "Default");
    // A cover wall across the commando's path: its near face `distance` metres ahead of the
    // commando's centre (it starts at the origin facing +z), `height` tall.
    platform::GameObject& CoverWall(float distance, float height = 1.0f, float width = 3.0f);
    // Stands still until the commando has taken cover (at most a second); false if it never did.
    bool TakeCover();

    platform::World world;
    platform::GameObject* player = nullptr;
    platform::GameObject* rig = nullptr;
    InputControl* input = nullptr;
    AnimStates* states = nullptr;
    Health* health = nullptr;
    CoverSystemControl* cover = nullptr;
    platform::Animator* anim = nullptr;
    CameraRig* cameraRig = nullptr;
    CamReposition* reposition = nullptr;
};

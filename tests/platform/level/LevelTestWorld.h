#pragma once
// The smallest world a kit piece lives in for a test: a physics system with the game's layers and a
// nav system without a disk cache, the kit's types registered so templates and scenes load, and
// helpers to place pieces from code or from templates.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/level/PiecePart.h"

namespace platform {
class LevelPiece;
class NavSystem;
}  // namespace platform

struct LevelTestWorld {
    LevelTestWorld();
    ~LevelTestWorld();

    // A piece made in code, awake at once.
    platform::LevelPiece& Place(std::vector<platform::PiecePart> parts, glm::vec3 at = glm::vec3(0),
                                float yawDegrees = 0, int layer = 0);
    // A kit template ("kit/Crate"), placed; fails the test when it does not load.
    platform::GameObject* PlaceTemplate(const std::string& name, glm::vec3 at = glm::vec3(0),
                                        float yawDegrees = 0);
    // The scene file `scene` with only the entries `keep` accepts (it may also trim what an entry
    // holds), built and woken as the scene loader does; fails the test when it does not load.
    std::vector<platform::GameObject*> LoadScene(const std::string& scene,
                                                 const std::function<bool(nlohmann::json&)>& keep);
    // A plain 40 x 40 m floor whose top is at y = 0.
    void Floor();
    void Run(float seconds, float frame = 1.0f / 30.0f);

    platform::World world;
    platform::NavSystem* nav = nullptr;
};

platform::PiecePart BoxPart(glm::vec3 position, glm::vec3 size,
                            platform::PartNav nav = platform::PartNav::None,
                            platform::PartCollider collider = platform::PartCollider::None);

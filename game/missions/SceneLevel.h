#pragma once
// A scene's level on its own, built headlessly as loading the scene builds it: every object of the
// scene is made (so references resolve and the mission points stand where the game puts them), but
// in a world of its own where only the level pieces and the obstacles wake. The pieces give the
// navigation system its geometry, the mesh is built when the scene has loaded, as in the game
// (without the profile's mesh cache, so what is checked is the data), and a closed gate carves it as
// it does when the scene opens. For the data checker's mission checks and the level tests.
#include <functional>

#include "platform/core/World.h"
#include "platform/data/DataError.h"

namespace platform {
class GameObject;
class NavSystem;
struct SceneDocument;
}  // namespace platform

namespace Orvane::Missions {

class SceneLevel {
public:
    // `visit` sees every object, inactive ones too, while its components are all still there (they
    // are dropped, unwoken, before the level wakes). Problems building the scene go to `errors`.
    SceneLevel(const platform::SceneDocument& doc, platform::DataErrors& errors,
               const std::function<void(platform::GameObject&)>& visit = {});
    SceneLevel(const SceneLevel&) = delete;
    SceneLevel& operator=(const SceneLevel&) = delete;

    // False when the scene did not build or its level gives no navigation mesh.
    bool ready() const;
    platform::World& world() { return world_; }
    platform::NavSystem& nav() { return *nav_; }

private:
    platform::World world_;
    platform::NavSystem* nav_ = nullptr;
    bool built_ = false;
};

}  // namespace Orvane::Missions

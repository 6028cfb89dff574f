/*
 * Sets the HUD to its Player state at Start, then looks up each listed id in the world and
 * switches that object off, warning about an id it cannot find.
 */
#include "game/ui/YardHud.h"

#include <spdlog/spdlog.h>

#include "game/ui/GamePlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace Orvane {

void YardHud::Start() {
    GamePlayUI* hud = GamePlayUI::Current();
    // Stops here so that a scene without a HUD gives one warning, not one for each widget.
    if (!hud) {
        spdlog::warn("YardHud '{}': the scene has no gameplay HUD", gameObject().name);
        return;
    }
    hud->ActiveUI(GamePlayUI::Type::Player);
    for (const std::string& id : missionWidgets) {
        if (platform::GameObject* o = world().FindById(id))
            o->SetActive(false);
        else
            spdlog::warn("YardHud '{}': the HUD has no widget \"{}\" to hide", gameObject().name, id);
    }
}

void YardHud::Describe(platform::Fields& f) {
    f.Field("missionWidgets", missionWidgets, {.doc = "ids of the HUD widgets only a mission fills"});
}

}  // namespace Orvane

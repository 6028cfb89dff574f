#include "game/player/PickUpItem.h"

#include <spdlog/spdlog.h>

#include <glm/gtc/quaternion.hpp>

#include "game/core/Generic.h"
#include "game/core/SoundController.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/InventorySystem.h"
#include "game/player/InputControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Orvane::Inventory {

using Enum::InventoryType;

void PickUpItem::Awake() {
    if (const int layer = platform::Physics::NameToLayer("Pickup"); layer >= 0) gameObject().layer = layer;
}

void PickUpItem::SetPickUpItem(const std::vector<InventoryType>& inventoryList, ModelType type) {
    gameObject().SetActive(false);
    pickUpItems = inventoryList;
    modelType = type != ModelType::None ? type : static_cast<ModelType>(world().random().Range(0, 3));
    gameObject().SetActive(true);
}

void PickUpItem::OnEnable() {
    StandOnGround();
    ShowModel();
}

void PickUpItem::StandOnGround() {
    // From a little above: a body lying on the ground has its origin at the surface, where a ray
    // starting on the ground would miss it. Nothing below: it stays where it was put.
    const glm::vec3 at = transform().position();
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(at + glm::vec3(0, kProbeLift, 0), glm::vec3(0, -1, 0), hit,
                                    kProbeReach + kProbeLift,
                                    platform::Physics::GetMask({"Default", "Ground", "Cover"}),
                                    platform::QueryTriggers::Ignore, &gameObject()))
        return;
    transform().SetPosition(glm::vec3(at.x, hit.point.y, at.z));
}

void PickUpItem::ShowModel() {
    const auto shown = static_cast<size_t>(modelType);
    for (size_t i = 0; i < models.size(); ++i)
        if (models[i]) models[i]->SetActive(i == shown);
}

void PickUpItem::Update() {
    const auto shown = static_cast<size_t>(modelType);
    if (shown >= models.size() || !models[shown]) return;
    platform::Transform& look = models[shown]->transform();
    const float step = glm::radians(spinSpeed * world().time().deltaTime);
    look.SetLocalRotation(glm::angleAxis(step, glm::vec3(0, 1, 0)) * look.localRotation());
}

void PickUpItem::OnTriggerEnter(platform::Collider& other) {
    if (taken_) return;
    // The commando's capsule, or one of its body parts: whatever belongs to the one with the controls.
    InputControl* input = other.gameObject().GetComponentInParent<InputControl>();
    if (!input || !input->gameObject().CompareTag("Player")) return;
    Collect(input->gameObject());
}

void PickUpItem::Collect(platform::GameObject& commando) {
    auto& ItemPick = InventorySystem::ItemPick;
    taken_ = true;
    Generic* generic = Generic::Instance();
    InventoryDetail* catalogue = generic ? generic->ivDetail.get() : nullptr;
    if (!catalogue) spdlog::warn("pick-up '{}': no item catalogue to add its items to", gameObject().name);
    bool health = false;
    float grenades = 0;
    for (const InventoryType type : pickUpItems) {
        const Details* record = catalogue ? catalogue->getCurrentDetail(type) : nullptr;
        if (!record) {
            if (catalogue)
                spdlog::warn("pick-up '{}': the catalogue has no {}; it is left out", gameObject().name,
                             platform::EnumName(type));
            continue;
        }
        const float amount = record->pickAmount;
        // The gameplay inventory takes picks through its event (it adds to the catalogue, flies
        // the icon, refreshes its entries); without one listening, straight into the catalogue.
        if (ItemPick().HasSubscribers())
            ItemPick().Raise(type, amount);
        else
            catalogue->PickItem(type, amount);
        if (type == InventoryType::Health) health = true;
        if (type == InventoryType::Grenade) grenades += amount;
    }
    // The HUD counts of the commando's health packs and grenades are redrawn only when told.
    if (health)
        if (auto* input = commando.GetComponent<InputControl>()) input->ShowHealthPack();
    if (grenades > 0) commando.SendMessage("AddItem", grenades);
    if (SoundController* sound = SoundController::Instance())
        sound->PlaySound(SoundController::SoundType::ItemPick);
    world().Destroy(gameObject());
}

void PickUpItem::Describe(platform::Fields& f) {
    f.Field("modelType", modelType);
    f.Field("models", models, {.doc = "the looks Box, Bag, MysteryBox, in that order"});
    f.Field("pickUpItems", pickUpItems);
    f.Field("spinSpeed", spinSpeed, {.doc = "degrees per second"});
}

}  // namespace Orvane::Inventory

#include "game/player/PickUpItem.h"

#include <spdlog/spdlog.h>

#include <glm/gtc/quaternion.hpp>

#include "game/core/Generic.h"
#include "game/core/SoundController.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/InventorySystem.h"
#include "game/player/InputControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace Orvane::Inventory {

using Enum::InventoryType;

namespace {
bool IsLive(const platform::Ref<InventoryItem>& entry) {
    return entry && !entry->IsDestroying() && !entry->gameObject().IsDestroying();
}
}  // namespace

void PickUpItem::Awake() {
    if (const int layer = platform::Physics::NameToLayer("Interactive"); layer >= 0)
        gameObject().layer = layer;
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
    if (particle) particle->SetActive(false);
}

void PickUpItem::OnDisable() {
    // Switched off with the commando inside (emptied, or by the mission): no leaving will come.
    InventorySystem::ItemPick().Remove(this, &PickUpItem::Picked);
    for (const auto& entry : pickUpList)
        if (IsLive(entry)) entry->gameObject().SetActive(false);
    shown_ = false;
}

void PickUpItem::StandOnGround() {
    // From a little above: a body lying on the ground has its origin at the surface, where a ray
    // starting on the ground would miss it. Nothing below: it stays where it was put.
    const glm::vec3 at = transform().position();
    const glm::vec3 down = transform().rotation() * glm::vec3(0, -1, 0);
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(at - down * kProbeLift, down, hit, kProbeReach + kProbeLift,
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
    if (shown < models.size() && models[shown]) {
        platform::Transform& look = models[shown]->transform();
        const float step = glm::radians(spinSpeed * world().time().deltaTime);
        look.SetLocalRotation(glm::angleAxis(step, glm::vec3(0, 1, 0)) * look.localRotation());
    }
    // On a keyboard or a pad the "Use" key takes the first item of the list.
    if (shown_ && platform::Input::GetButtonDown("Use"))
        for (const auto& entry : pickUpList)
            if (IsLive(entry)) {
                entry->Add();
                break;
            }
}

void PickUpItem::CreatList() {
    if (isCreated) return;
    for (const auto& entry : pickUpList)
        if (IsLive(entry)) world().Destroy(entry->gameObject());
    pickUpList.clear();
    InventorySystem* system = InventorySystem::Instance();
    for (const InventoryType type : pickUpItems) {
        InventoryItem* entry = system ? system->getPickItem(type) : nullptr;
        if (!entry)
            spdlog::debug("pick-up '{}': no HUD entry for {}", gameObject().name, platform::EnumName(type));
        pickUpList.emplace_back(entry);
    }
    isCreated = true;
}

void PickUpItem::PickUpItemUI(bool isActive) {
    if (isActive && !gameObject().activeInHierarchy()) return;
    CreatList();
    bool any = false;
    for (const auto& entry : pickUpList)
        if (IsLive(entry)) {
            entry->gameObject().SetActive(isActive);
            any = true;
        }
    if (isActive && !any && !pickUpItems.empty()) {
        // No HUD list to choose from: everything goes to the commando at once.
        TakeAll();
        return;
    }
    shown_ = isActive;
    if (isActive)
        InventorySystem::ItemPick().Add(this, &PickUpItem::Picked);
    else
        InventorySystem::ItemPick().Remove(this, &PickUpItem::Picked);
}

void PickUpItem::Picked(InventoryType type, float) {
    // A press on one of this crate's own entries takes exactly that entry; a pick from elsewhere takes
    // the first of its type.
    size_t at = pickUpItems.size();
    for (size_t i = 0; i < pickUpList.size() && i < pickUpItems.size(); ++i)
        if (pickUpList[i] && pickUpList[i]->isAdding() && pickUpItems[i] == type) at = i;
    if (at == pickUpItems.size())
        for (size_t i = 0; i < pickUpItems.size(); ++i)
            if (pickUpItems[i] == type) {
                at = i;
                break;
            }
    if (at == pickUpItems.size()) return;
    pickUpItems.erase(pickUpItems.begin() + static_cast<std::ptrdiff_t>(at));
    if (at < pickUpList.size()) {
        const platform::Ref<InventoryItem> entry = pickUpList[at];
        pickUpList.erase(pickUpList.begin() + static_cast<std::ptrdiff_t>(at));
        // The pressed entry removes itself; any other would stay on screen with nothing behind it.
        if (IsLive(entry) && !entry->isAdding()) world().Destroy(entry->gameObject());
    }
    StartRoutine("Effect", Effect());
}

platform::Routine PickUpItem::Effect() {
    if (particle) particle->SetActive(true);
    co_await platform::Wait(kEffectTime);
    if (particle) particle->SetActive(false);
    if (pickUpItems.empty()) {
        isCreated = false;
        gameObject().SetActive(false);
    }
}

void PickUpItem::TakeAll() {
    auto& ItemPick = InventorySystem::ItemPick;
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
    pickUpItems.clear();
    // The HUD counts of the commando's health packs and grenades are redrawn only when told.
    if (platform::GameObject* commando = world().FindWithTag("Player")) {
        if (health)
            if (auto* input = commando->GetComponent<InputControl>()) input->ShowHealthPack();
        if (grenades > 0) commando->SendMessage("AddItem", grenades);
    }
    if (SoundController* sound = SoundController::Instance())
        sound->PlaySound(SoundController::SoundType::ItemPick);
    StartRoutine("Effect", Effect());
}

void PickUpItem::Describe(platform::Fields& f) {
    f.Field("modelType", modelType);
    f.Field("models", models, {.doc = "the looks Box, Bag, MysteryBox, in that order"});
    f.Field("particle", particle, {.doc = "shown for a second each time an item is taken"});
    f.Field("pickUpItems", pickUpItems);
    f.Field("spinSpeed", spinSpeed, {.doc = "degrees per second"});
}

}  // namespace Orvane::Inventory

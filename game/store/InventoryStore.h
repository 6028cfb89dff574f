#pragma once
// The weapon store screen of the menu: one tab per item group (ItemGroupHandler), the cash balance,
// the 3D model of the chosen item, the no-cash panel and the play button. Opening the screen always
// opens the first tab; each tab keeps the cell chosen in it.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace Orvane::Inventory {
class InventoryDetail;
}

namespace Orvane::Store {

class ItemGroupHandler;
class ItemModels;

class InventoryStore : public platform::Component {
public:
    static InventoryStore* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

    void OpenWeaponPanel(int weaponsPanelIndex);
    void UpdateCash();
    void OnPlayButtonClick();
    // Shows the no-cash panel and hides the models until it closes.
    void ShowNoCash();
    // Shows the item models again (the no-cash panel closed).
    void ShowModels(bool shown);

    platform::Ref<platform::GameObject> PlayButton;
    platform::Ref<platform::Text> totalCash;
    platform::Ref<platform::GameObject> noCashPanel;
    platform::Ref<ItemModels> itemModels;
    std::shared_ptr<Inventory::InventoryDetail> inventory;
    std::vector<platform::Ref<ItemGroupHandler>> itemGroupHandlers;
    int selectedWeaponPanel = -1;
};

// A tab button of the store: a press opens tab `index` of `store`. Its image takes `openColour` while
// its tab is the open one, so the player sees which tab the list belongs to.
class StoreTabButton : public platform::Component {
public:
    void Awake() override;
    void Update() override;
    void Describe(platform::Fields& f) override;
    void OnClick();

    platform::Ref<InventoryStore> store;  // found among the parents when unset
    int index = 0;
    glm::vec4 openColour{0.62f, 0.43f, 0.15f, 1};
    glm::vec4 closedColour{0.36f, 0.39f, 0.45f, 1};
};

}  // namespace Orvane::Store

#pragma once
// The table of 3D models the store shows on its turntable: per item group, one model object per item
// kind. Exactly one model (or none) is shown at a time; a record without a model shows nothing.
#include <string>
#include <vector>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Orvane::Store {

class ItemModels : public platform::Component {
public:
    struct Model {
        std::string name;  // editor label
        Enum::InventoryType type = Enum::InventoryType::Revolver;
        platform::Ref<platform::GameObject> model;
        void Describe(platform::Fields& f);
    };
    struct ModelGroup {
        std::string name;  // editor label
        Enum::InventoryGroup groupType = Enum::InventoryGroup::Weapon;
        std::vector<Model> models;
        void Describe(platform::Fields& f);
    };

    void Describe(platform::Fields& f) override;

    // Hides the shown model, then makes the first model of `type` in the groups of `groupType` the
    // shown one and returns it (still hidden: the caller shows it); null when there is none.
    platform::GameObject* GetModel(Enum::InventoryGroup groupType, Enum::InventoryType type);

    std::vector<ModelGroup> groups;
    platform::Ref<platform::GameObject> currentModel;
};

}  // namespace Orvane::Store

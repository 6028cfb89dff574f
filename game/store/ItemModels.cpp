/*
 * Looks up the model for an item and keeps track of the one on show, so that a change hides the
 * old model first.
 */
#include "game/store/ItemModels.h"

#include "platform/data/Fields.h"

namespace Orvane::Store {

void ItemModels::Model::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("type", type);
    f.Field("model", model);
}

void ItemModels::ModelGroup::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("groupType", groupType);
    f.Field("models", models);
}

void ItemModels::Describe(platform::Fields& f) {
    f.Field("groups", groups);
    f.Field("currentModel", currentModel);
}

platform::GameObject* ItemModels::GetModel(Enum::InventoryGroup groupType, Enum::InventoryType type) {
    if (currentModel) currentModel->SetActive(false);
    currentModel = {};
    for (ModelGroup& g : groups) {
        if (g.groupType != groupType) continue;
        for (Model& m : g.models) {
            // An entry of the right type but without an object is passed over, so a later entry or
            // a second group of the same type can still supply the model.
            if (m.type != type || !m.model) continue;
            currentModel = m.model;
            return m.model.get();
        }
    }
    return nullptr;
}

}  // namespace Orvane::Store

/*
 * Shows won prizes as a timed row of entries. Callers queue RewardItem sources with AddItem and
 * then call ShowRewardItems, whose routine makes a fresh entry from the template for each source
 * and copies its name, picture and prize type. Close stops that routine, empties both the queue
 * and the shown list, and reports to CratesSystem.
 */
#include "game/store/RewardScreen.h"

#include <spdlog/spdlog.h>

#include "game/store/CratesSystem.h"
#include "game/ui/ButtonHook.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"

namespace Orvane::Crates {
namespace {

constexpr float kFirstWait = 1.0f;  // seconds before the first entry pops
constexpr float kPopTime = 0.3f;    // seconds each half of an entry's pop takes
constexpr float kFlyTime = 0.5f;    // seconds a pressed entry's picture flies

}  // namespace

void RewardItem::Describe(platform::Fields& f) {
    f.Field("itemName", itemName);
    f.Field("itemImage", itemImage);
    f.Field("prizeType", prizeType);
}

void RewardItem::OnEnable() {
    ButtonHook::Connect(platform::Ref<platform::GameObject>(&gameObject()), this,
                        &RewardItem::SaveInInventory);
}

void RewardItem::SetDetails(const std::string& _name, const std::string& _image) {
    if (itemName) itemName->SetText(_name);
    if (itemImage) itemImage->sprite = _image;
}

glm::vec3 RewardItem::FlyTarget(Prize prize, float width, float height) {
    // On a 1280 x 720 canvas cash flies to (1270, 710), just inside the far corner; other prizes
    // go to (0, -200), below the zero edge.
    return prize == Prize::cash ? glm::vec3(width - 10, height - 10, 0) : glm::vec3(0, -200, 0);
}

void RewardItem::SaveInInventory() {
    if (!itemImage) return;
    platform::GameObject& picture = itemImage->gameObject();
    // Used when the picture has no RectTransform or is on no canvas.
    glm::vec2 size{1280, 720};
    if (auto* rt = picture.GetComponent<platform::RectTransform>(); rt && rt->canvas())
        size = rt->canvas()->size();
    platform::Tween::Move(picture, FlyTarget(prizeType, size.x, size.y), kFlyTime)
        .SetEase(platform::Ease::InOutElastic);
}

void RewardScreen::Describe(platform::Fields& f) {
    f.Field("ItemsList", ItemsList);
    f.Field("closeButton", closeButton);
    f.Field("entryTemplate", entryTemplate,
            {.doc = "template of one shown entry", .assetFolder = "templates"});
}

void RewardScreen::OnEnable() { ButtonHook::Connect(closeButton, this, &RewardScreen::Close); }

void RewardScreen::AddItem(RewardItem& item) { rewardItems.emplace_back(&item); }

void RewardScreen::ShowRewardItems() { StartRoutine("ShowRewardItems", ShowItems()); }

platform::Routine RewardScreen::ShowItems() {
    co_await platform::Wait(kFirstWait);
    // A copy, because AddItem or Close can change rewardItems while this routine is suspended in a
    // wait, which would invalidate the loop. Sources added meanwhile are not part of this run.
    const auto waiting = rewardItems;
    for (const auto& ref : waiting) {
        RewardItem* source = ref.get();
        if (!source || !ItemsList) continue;
        platform::DataErrors errors;
        platform::GameObject* o = platform::SceneLoader::InstantiateTemplate(world(), entryTemplate,
                                                                             &ItemsList->transform(), errors);
        RewardItem* entry = o ? o->GetComponent<RewardItem>() : nullptr;
        // A template that fails costs only its own entry: the errors are logged, a half-made
        // object is destroyed, and the loop moves on without a wait.
        if (!entry) {
            spdlog::error("reward screen: \"{}\" makes no reward entry", entryTemplate);
            for (const auto& e : errors) spdlog::error("  {}", e.ToString());
            if (o) world().Destroy(*o);
            continue;
        }
        entry->SetDetails(source->itemName ? source->itemName->text() : std::string(),
                          source->itemImage ? source->itemImage->sprite : std::string());
        entry->prizeType = source->prizeType;
        o->SetActive(true);
        o->transform().SetLocalScale(glm::vec3(1));
        if (auto* b = o->GetComponent<platform::Button>()) b->Select();
        platform::Tween::Scale(*o, glm::vec3(1.2f), kPopTime).SetEase(platform::Ease::InCubic);
        // Only the growing half is waited for, so each entry shrinks back while the next one
        // grows. Entries start at 1.0, 1.3, 1.6 seconds and so on.
        co_await platform::Wait(kPopTime);
        platform::Tween::Scale(*o, glm::vec3(1), kPopTime).SetEase(platform::Ease::InCubic);
    }
}

std::vector<platform::GameObject*> RewardScreen::shownEntries() const {
    std::vector<platform::GameObject*> out;
    if (!ItemsList) return out;
    for (platform::Transform* t : ItemsList->transform().children())
        if (!t->gameObject().IsDestroying()) out.push_back(&t->gameObject());
    return out;
}

void RewardScreen::Close() {
    // Stopped first, so the routine cannot add an entry after the list is emptied.
    StopRoutine("ShowRewardItems");
    rewardItems.clear();
    for (platform::GameObject* o : shownEntries()) world().Destroy(*o);
    gameObject().SetActive(false);
    // Told last, when isOpen() is already false and the queue is empty.
    if (CratesSystem* crates = CratesSystem::Instance()) crates->RewardClosed();
}

}  // namespace Orvane::Crates

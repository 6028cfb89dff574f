/*
 * Plays a box's opening and hands over its crate. A walk-in and a call from code both set the
 * opened mark and start the same routine, which lifts the lid, grows the prize, waits, and only
 * then stores the key, adds the crate and hides the box. Start reads that key back.
 */
#include "game/store/MysteryBox.h"

#include <spdlog/spdlog.h>

#include "game/services/AdsManager.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Tween.h"

namespace Orvane::Crates {

void MysteryBox::Describe(platform::Fields& f) {
    f.Field("prize", prize);
    f.Field("crateType", crateType, {.doc = "the crate it gives"});
    f.Field("prizeModel", prizeModel);
    f.Field("lid", lid);
    f.Field("box", box);
    f.Field("description", description);
    f.Field("uniqueId", uniqueId, {.required = true, .doc = "stored key, unique per box"});
    f.Field("isInGameplay", isInGameplay);
    f.Field("rewardReceived", rewardReceived);
}

void MysteryBox::Start() {
    if (prizeModel) prizeModel->SetActive(false);
    // The key is written for any box that has one, but read only outside gameplay. With an empty
    // uniqueId nothing is stored, so the box stands again.
    if (!isInGameplay && !uniqueId.empty() &&
        platform::Prefs::GetString(uniqueId, "Not Collected") == "Collected")
        world().Destroy(gameObject());
}

void MysteryBox::OnPlayerContact(bool entered) {
    if (!entered || opened_) return;
    // Set before the routine starts, so walking out and in again during the opening does not start
    // a second one.
    opened_ = true;
    StartRoutine("Opening", Opening());
}

void MysteryBox::OpenBox() {
    opened_ = true;
    StartRoutine("Opening", Opening());
}

platform::Routine MysteryBox::Opening() {
    if (lid) {
        platform::Tween::MoveLocal(*lid, lid->transform().localPosition() + glm::vec3(0, 0.35f, -0.2f),
                                   kLidTime)
            .SetEase(platform::Ease::OutBack);
        platform::Tween::RotateBy(*lid, glm::vec3(-70, 0, 0), kLidTime).SetEase(platform::Ease::OutBack);
    }
    co_await platform::Wait(kLidTime);
    if (prizeModel) {
        prizeModel->SetActive(true);
        prizeModel->transform().SetLocalScale(glm::vec3(0));
        platform::Tween::Scale(*prizeModel, glm::vec3(1), kGrowTime).SetEase(platform::Ease::OutBack);
    }
    // The growth runs inside this wait, so the crate comes kLidTime + kShowTime = 2 seconds after
    // the start, with or without a lid or prize model.
    co_await platform::Wait(kShowTime);
    // The key and the crate it gives land together, in this frame's commit.
    if (!uniqueId.empty()) platform::Prefs::SetString(uniqueId, "Collected");
    AddHeldCrate(static_cast<int>(crateType), 1);
    rewardReceived = true;
    AdsManager::SetEvent("Mystery Box " + uniqueId);
    spdlog::info("mystery box {}: a crate {} to open in the loot store", uniqueId,
                 static_cast<int>(crateType) + 1);
    // With a separate box object only that look is hidden, and this object stays active.
    platform::GameObject& look = box ? *box : gameObject();
    look.SetActive(false);
}

}  // namespace Orvane::Crates

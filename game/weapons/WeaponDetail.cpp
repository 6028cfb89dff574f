/*
 * Connects a held firearm to its purchased upgrades and to its scope overlay. Start calls
 * SetDetail, which finds the catalogue record for ivType through the Generic instance and writes
 * clip size, seconds between shots and damage into the WeaponInfo on the same object. The values
 * loaded through Describe must already be in place by then, since the upgrades replace some of
 * them and the rest stay in force. Zoom stands apart from this and only switches the overlay
 * object.
 */
#include "game/weapons/WeaponDetail.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/player/InputControl.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

using Orvane::Enum::InventoryUpgradeType;

WeaponInfo* WeaponDetail::weaponInfo() {
    // A failed lookup is not remembered: the result is null, and the next call searches again.
    if (!_weaponInfo) _weaponInfo = gameObject().GetComponent<WeaponInfo>();
    return _weaponInfo.get();
}

platform::Transform& WeaponDetail::MyTransform() { return transform(); }

void WeaponDetail::Start() { SetDetail(); }

void WeaponDetail::Zoom(bool value) {
    if (!HasUIScope) return;
    // The overlay found by id is kept in UIScope, so later zooms skip the search. While none is
    // found the call has no effect, and the next one tries again.
    if (!UIScope)
        if (platform::GameObject* o = world().FindById(kScopeId)) UIScope = o;
    if (UIScope) UIScope->SetActive(value);
}

void WeaponDetail::SetDetail() {
    // Once per weapon and mission: applying it again on a switch would refill the clip for free.
    if (detailApplied_) return;
    // Set before the checks below, so a first call made without an InputControl above the weapon,
    // or before the inventory exists, uses up the one chance and the template's values stay.
    detailApplied_ = true;
    // The purchases are the commando's: an enemy's gun of the same kind keeps its template's values.
    if (!gameObject().GetComponentInParent<InputControl>()) return;
    WeaponInfo* info = weaponInfo();
    Generic* generic = Generic::Instance();
    if (!info || !generic || !generic->ivDetail) return;
    Orvane::Inventory::Details* record = generic->ivDetail->getCurrentDetail(ivType);
    if (!record) return;
    // Only the tracks the record has: a missing ClipSize track would read 0 and leave a clip that can
    // never be filled.
    if (auto* clip = record->GetUpgrade(InventoryUpgradeType::ClipSize))
        info->Totalammo = std::max(0, static_cast<int>(clip->Value));
    // The track holds a percentage taken off one second: 30 gives 1 - 0.3 = 0.7 s between shots,
    // and 120 would give -0.2, which the clamp raises to 0.
    if (auto* rate = record->GetUpgrade(InventoryUpgradeType::FireRate))
        info->fireRate = std::clamp(1.0f - rate->Value / 100.0f, 0.0f, 1.0f);
    if (auto* dmg = record->GetUpgrade(InventoryUpgradeType::Damage)) info->Damage = dmg->Value;
    // Must follow the clip size above. Without a ClipSize track this fills the clip to the
    // template's own size.
    info->AmmoLeft = info->Totalammo;
    spdlog::debug("weapon {}: the catalogue's upgrades give damage {}, clip {}, {} s between shots",
                  platform::EnumName(ivType), info->Damage, info->Totalammo, info->fireRate);
}

void WeaponDetail::Describe(platform::Fields& f) {
    f.Field("ivType", ivType, {.doc = "the item kind this weapon is"});
    f.Field("PlaceHipTransform", PlaceHipTransform);
    f.Field("PlaceAimRHSTransform", PlaceAimRHSTransform);
    f.Field("PlaceAimLHSTransform", PlaceAimLHSTransform);
    f.Field("PlaceBlindFireTransform", PlaceBlindFireTransform);
    f.Field("PlaceBlindFireLHSTransform", PlaceBlindFireLHSTransform);
    f.Field("ReloadHandTransform", ReloadHandTransform);
    f.Field("PlaceCoverTransform", PlaceCoverTransform);
    f.Field("MuzzleFlash", MuzzleFlash,
            {.doc = "template spawned at each shot (the rocket for a launcher)", .assetFolder = "templates"});
    f.Field("IsPistol", IsPistol, {.doc = "one-handed"});
    f.Field("HasUIScope", HasUIScope, {.doc = "shows the scope overlay when zoomed"});
    f.Field("ZoomFOV", ZoomFOV, {.min = 1, .max = 179, .doc = "degrees, field of view when zoomed"});
    f.Field("AimOffset", AimOffset, {.doc = "metres, camera parent offset while aiming"});
    f.Field("ZoomOffset", ZoomOffset, {.doc = "metres, camera parent offset while zoomed"});
    f.Field("UIScope", UIScope, {.doc = "the scope overlay; the HUD's \"UIScope\" when unset"});
}

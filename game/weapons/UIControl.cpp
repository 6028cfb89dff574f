/*
 * Copies the state of the weapon, session and zoom onto the HUD every frame. Start finds the
 * sibling components and the widgets; Update then reads the current weapon through WPC, decides
 * whether play is on, and from that sets the ammunition panel, the texts, the icon and the
 * crosshair. Health is the exception: it is pushed in through ShowHealth. Widgets are optional, so
 * each use checks its reference and a partial HUD still works.
 */
#include "game/weapons/UIControl.h"

#include <algorithm>
#include <cmath>

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/player/AnimStates.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/ProgressUI.h"
#include "game/weapons/WeaponControl.h"
#include "game/weapons/WeaponDetail.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchRegion.h"

namespace {

template <typename T>
void FindById(platform::World& world, platform::Ref<T>& ref, const char* id) {
    // A reference that is already set, by data or an earlier search, wins over the id, which also
    // makes repeated searches harmless.
    if (ref) return;
    if (platform::GameObject* o = world.FindById(id)) ref = o->GetComponent<T>();
}

void FindObject(platform::World& world, platform::Ref<platform::GameObject>& ref, const char* id) {
    if (!ref)
        if (platform::GameObject* o = world.FindById(id)) ref = o;
}

}  // namespace

void UIControl::Start() {
    if (!AS_Script) AS_Script = gameObject().GetComponent<AnimStates>();
    if (!WPC) WPC = gameObject().GetComponent<WeaponControl>();
    FindWidgets();
}

// Can run many times: Update calls it again while the crosshair or the ammunition text is missing,
// and widgets already found are kept.
void UIControl::FindWidgets() {
    platform::World& w = world();
    FindObject(w, Crosshair, "crosshair");
    FindObject(w, ammoPanel, "ammoPanel");
    FindById(w, Ammo, "ammoLeft");
    FindById(w, Magazine, "ammoClips");
    FindById(w, weaponName, "weaponName");
    FindById(w, weaponIcon, "weaponIcon");
    FindById(w, healthUI, "healthBar");
    FindById(w, armUp, "crosshairUp");
    FindById(w, armDown, "crosshairDown");
    FindById(w, armLeft, "crosshairLeft");
    FindById(w, armRight, "crosshairRight");
}

void UIControl::ShowHealth(float health, float maxHealth) {
    if (healthUI) healthUI->Show(health, maxHealth);
}

void UIControl::ShowSpray(float sprayDegrees) {
    // The cap is never smaller than the resting gap: with maxGap 10 and crosshairGap 14 the limit
    // is 14, so the arms do not close up below rest. The angle comes from Update as the larger
    // absolute value, so -3 and 2 degrees arrive as 3.
    const float gap = std::min(CrosshairGap(sprayDegrees), std::max(maxGap, crosshairGap));
    if (armUp) armUp->anchoredPosition = glm::vec2(0, gap);
    if (armDown) armDown->anchoredPosition = glm::vec2(0, -gap);
    if (armLeft) armLeft->anchoredPosition = glm::vec2(-gap, 0);
    if (armRight) armRight->anchoredPosition = glm::vec2(gap, 0);
}

void UIControl::Update() {
    // The HUD may come into the scene after the commando woke.
    if (!Crosshair || !Ammo) FindWidgets();
    // Null without a weapon control or a current weapon; the panel is then hidden and the
    // crosshair gets zero spray.
    WeaponInfo* info = WPC ? WPC->CurrentInfo() : nullptr;
    // Only on foot in play: not over the opening flight, the pause screen or the result.
    bool playing = true;
    // With no session running, playing stays true, so a scene started on its own still shows its
    // HUD. A running session with no GamePlayUI also counts as play until gameEnd.
    if (const Orvane::GameSession& session = Orvane::GameSession::Current(); session.running) {
        const Orvane::GamePlayUI* hud = Orvane::GamePlayUI::Current();
        playing = !session.gameEnd && (!hud || hud->currentType() == Orvane::GamePlayUI::Type::Player);
    }
    const bool showAmmo = info && playing;
    // Compares first, so SetActive is called only when the state changes and not each frame.
    if (ammoPanel && ammoPanel->activeSelf() != showAmmo) ammoPanel->SetActive(showAmmo);
    // The two offsets differ in sign: touchShift is a positive distance negated here, while
    // ammoPanelX is used as it stands.
    if (ammoPanel)
        if (auto* r = ammoPanel->GetComponent<platform::RectTransform>()) {
            // The on-screen fire and jump buttons own the corner when touch controls show.
            const float x = platform::TouchControls::Wanted() ? -touchShift : ammoPanelX;
            if (r->anchoredPosition.x != x) r->anchoredPosition.x = x;
        }
    if (info) {
        if (Ammo) Ammo->SetText(std::to_string(info->AmmoLeft));
        if (Magazine) Magazine->SetText(std::to_string(info->megazine));
        // WPC needs no check here, since info can only have come from it.
        const WeaponDetail* detail = WPC->CurrentWeapon.get();
        const Orvane::Inventory::Details* item = nullptr;
        const Orvane::Inventory::InventoryDetail* catalogue = nullptr;
        if (Generic* g = Generic::Instance(); g && g->ivDetail) catalogue = g->ivDetail.get();
        // Without a live inventory, names and icons come from the catalogue file. The flag is set
        // before loading, so a missing or broken file is tried once and not read again every
        // frame.
        if (!catalogue && !namesTried_) {
            namesTried_ = true;
            platform::DataErrors errors;
            namesOnly_ = Orvane::Inventory::InventoryDetail::LoadFile(
                (platform::DataPaths::Root() / "catalogue.json").string(), errors);
        }
        // May still be null if the load failed; the name and icon then keep what they last showed,
        // while the ammunition counts go on updating.
        if (!catalogue) catalogue = namesOnly_.get();
        if (catalogue && detail) item = catalogue->getCurrentDetail(detail->ivType);
        if (weaponName && item) weaponName->SetText(item->name);
        // The icon is touched only when the sprite name changes. An empty name hides the widget,
        // and the next weapon with a sprite shows it again.
        if (weaponIcon && item && item->ivSprite != shownIcon_) {
            shownIcon_ = item->ivSprite;
            weaponIcon->sprite = shownIcon_;
            weaponIcon->gameObject().SetActive(!shownIcon_.empty());
        }
    }
    // Zoomed through a scope, its reticle is the crosshair. A weapon without one zooms the camera
    // only, and its zoomed shot goes exactly to the screen centre, so the crosshair stays to mark it.
    const WeaponDetail* held = WPC ? WPC->CurrentWeapon.get() : nullptr;
    // Zooming with no weapon held counts as scoped, so the crosshair hides then too.
    const bool scoped = AS_Script && AS_Script->Zooming && (!held || held->HasUIScope);
    const bool cross = !scoped && playing;
    if (Crosshair && Crosshair->activeSelf() != cross) Crosshair->SetActive(cross);
    // The spray the next shot leaves the muzzle with: the wider of the two angles.
    ShowSpray(info ? std::max(std::fabs(info->XRotation), std::fabs(info->YRotation)) : 0.0f);
}

void UIControl::Describe(platform::Fields& f) {
    // The ammunition panel, weapon name, icon and four crosshair arms have no data field here;
    // FindWidgets fills them by id.
    f.Field("Crosshair", Crosshair, {.doc = "the crosshair; the scene id \"crosshair\" when unset"});
    f.Field("Ammo", Ammo, {.doc = "rounds in the clip; the scene id \"ammoLeft\" when unset"});
    f.Field("Magazine", Magazine, {.doc = "spare clips; the scene id \"ammoClips\" when unset"});
    f.Field("healthUI", healthUI, {.doc = "the health bar; the scene id \"healthBar\" when unset"});
    f.Field("crosshairGap", crosshairGap,
            {.min = 0, .doc = "canvas units from the centre to each arm at rest"});
    f.Field("gapPerDegree", gapPerDegree, {.min = 0, .doc = "canvas units per degree of spray"});
    f.Field("maxGap", maxGap, {.min = 0, .doc = "canvas units, the widest the crosshair opens"});
    // No minimum, unlike the other distances, because this is a signed position that Update uses
    // directly.
    f.Field("ammoPanelX", ammoPanelX,
            {.doc = "canvas units, the ammunition panel's place from the right edge"});
    f.Field("touchShift", touchShift, {.min = 0, .doc = "canvas units left of the touch buttons"});
}

/*
 * Fills the inventory system's table of hooks, and the item handler's weapon hook, with lambdas
 * that reach game state, HUD, sounds and pop-ups on the inventory's behalf. Control runs from the
 * inventory through a hook to its target; the mission weapon box and the instant offer also bring
 * events back. A hook whose target is absent does nothing or returns a neutral value such as null,
 * 0 or false, so callers must accept those answers.
 */
#include "game/gameplay/InventoryLink.h"

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/core/SoundController.h"
#include "game/gameplay/GameController.h"
#include "game/inventory/InstantPurchase.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/InventorySystem.h"
#include "game/inventory/PlayerInventoryAction.h"
#include "game/player/AnimStates.h"
#include "game/player/InputControl.h"
#include "game/store/InventoryUpgrade.h"
#include "game/ui/GameBox.h"
#include "game/ui/GamePlayUI.h"
#include "game/weapons/UIControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace Orvane {

using Enum::InventoryType;

namespace {
constexpr float kOfferWait = 1.0f;  // seconds a waiting offer holds back
}

void LinkInventory(GameController& controller, Inventory::InventorySystem& system) {
    platform::Ref<GameController> gc(&controller);
    platform::Ref<Inventory::InventorySystem> inv(&system);
    Inventory::InventorySystem::Link& link = system.link;
    // The pointer is borrowed from Generic, which keeps the catalogue; it is null while there is
    // no Generic.
    link.catalogue = []() -> Inventory::InventoryDetail* {
        Generic* g = Generic::Instance();
        return g ? g->ivDetail.get() : nullptr;
    };
    link.isSniper = [gc] { return gc && gc->gameType == Enum::GameType::Sniper; };
    // Without a Generic the answer is the Gun of a default-built MissionRecord, so the caller
    // still gets a valid InventoryType.
    link.missionGun = [] {
        Generic* g = Generic::Instance();
        return g ? g->gameData.SelectedMission().Gun : MissionRecord{}.Gun;
    };
    // The choice is written twice, to the controller and to the session's missionWeapon, and the
    // two must stay equal. Without a controller neither is written.
    link.setCurrent = [gc](InventoryType type) {
        if (!gc) return;
        gc->iv_Type = type;
        GameSession::Current().missionWeapon = type;
    };
    // Passing null for ammo is how a caller unbinds. Visibility of the three HUD objects depends
    // on ammo alone, not on magazine, and an id missing from the scene is skipped.
    link.bindAmmo = [gc](platform::Text* ammo, platform::Text* magazine) {
        UIControl* ui = gc && gc->mainPlayer ? gc->mainPlayer->GetComponent<UIControl>() : nullptr;
        if (!ui) return;
        // Bound to a quick slot, the slot is the ammunition readout and the panel's own counts hide;
        // unbound, the readout finds the HUD's own texts again.
        ui->Ammo = ammo;
        ui->Magazine = magazine;
        for (const char* id : {"ammoLeft", "ammoSlash", "ammoClips"})
            if (platform::GameObject* o = gc->world().FindById(id)) o->SetActive(ammo == nullptr);
    };
    link.inventoryMode = [gc](bool inventory) {
        GamePlayUI* hud = gc ? gc->gameplayUI.get() : nullptr;
        if (!hud) hud = GamePlayUI::Current();
        if (hud) hud->ActiveUI(inventory ? GamePlayUI::Type::Inventory : GamePlayUI::Type::Player);
    };
    // The end of the game refuses first. After that a HUD must be in Player mode, so the inventory
    // does not open over another panel; a scene with no HUD at all lets it open.
    link.canOpen = [gc] {
        if (GameSession::Current().gameEnd) return false;
        GamePlayUI* hud = gc ? gc->gameplayUI.get() : nullptr;
        if (!hud) hud = GamePlayUI::Current();
        return !hud || hud->currentType() == GamePlayUI::Type::Player;
    };
    link.cash = [] {
        Generic* g = Generic::Instance();
        return g ? g->Cash() : 0;
    };
    link.addCash = [](int amount) {
        if (Generic* g = Generic::Instance()) g->SetCash(amount);
    };
    link.pickAnimation = [gc] {
        if (gc && gc->inputControl && gc->inputControl->AS_Script) gc->inputControl->AS_Script->Pick();
    };
    link.playSound = [](bool pick) {
        if (SoundController* s = SoundController::Instance())
            s->PlaySound(pick ? SoundController::SoundType::ItemPick : SoundController::SoundType::Click);
    };
    link.messageBox = [gc, inv](InventoryType type, const std::string& icon, const std::string& detail) {
        if (!gc || !gc->gameBox) {
            spdlog::warn("inventory: no pop-up box to ask for the mission's weapon");
            return;
        }
        GameBox::Parameters p;
        p.TopBar = platform::EnumName(type);
        p.Title = p.TopBar;
        p.Positive = "Inventory";
        p.Icon = icon;
        p.Detail = detail;
        // Either button of the box opens the panel; the handler leaves both events before closing
        // the box, so the close does not run it again.
        auto opened = [gc, inv] {
            GameBox::PositiveClick().Remove(inv.get(), "GameBox_PositiveClick");
            GameBox::ExitClick().Remove(inv.get(), "GameBox_PositiveClick");
            if (gc && gc->gameBox) gc->gameBox->ExitButtonCallBack();
            if (inv) inv->ShowPlayerInventory();
        };
        // Both subscriptions are in place before Show, so a click cannot arrive while nobody
        // listens.
        GameBox::PositiveClick().Add(inv.get(), "GameBox_PositiveClick", opened);
        GameBox::ExitClick().Add(inv.get(), "GameBox_PositiveClick", opened);
        gc->gameBox->Show(p);
    };
    link.popUpOpen = [] { return GameBox::AnyOpen(); };
    // The panel's upgrade rows are the store's rows, selling their next step through the scene's box.
    link.bindUpgrade = [gc](platform::GameObject& row, InventoryType type, Enum::InventoryUpgradeType kind) {
        auto* upgrade = row.GetComponent<Inventory::InventoryUpgrade>();
        if (!upgrade) return false;
        if (gc && gc->gameBox) upgrade->gameBox = gc->gameBox;
        upgrade->SetItem(kind, type);
        return true;
    };
    // A health pack, drink or grenade that ran out: the offer, pausing when the caller asks.
    InputControl::InstantPurchaseRequested().Add(
        &system, "InstantOffer", [](InventoryType type, bool wait, bool pause) {
            if (Inventory::InstantPurchase* offer = Inventory::InstantPurchase::Instance())
                offer->Show(type, wait ? kOfferWait : 0.0f, pause);
        });
}

void LinkInventoryAction(GameController& controller, Inventory::PlayerInventoryAction& action) {
    platform::Ref<GameController> gc(&controller);
    // Through the player's weapon hooks, so this works whichever weapon control the commando carries.
    action.weaponAction = [gc](int value, float) {
        InputControl* input = gc ? gc->inputControl.get() : nullptr;
        if (!input) return;
        const InputControl::WeaponLink& weapons = input->Weap_Script;
        if (!weapons.switchTo) return;
        if (weapons.index && weapons.index() == value) return;
        weapons.switchTo(value);
    };
}

}  // namespace Orvane

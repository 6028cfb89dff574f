#pragma once
// Ties the gameplay inventory (which sits below the game's state, HUD, player and weapons) to them:
// the catalogue, cash and mission record of the game state, the current weapon and the ammunition
// readout of the commando, the HUD mode, the sounds, the pop-up box and the achievements. The
// gameplay controller calls these when the inventory and the player's item handler announce
// themselves; each hook finds its target when it runs, so the order parts of a scene wake in does
// not matter.
namespace Orvane {
class GameController;
namespace Inventory {
class InventorySystem;
class PlayerInventoryAction;
}  // namespace Inventory

void LinkInventory(GameController& controller, Inventory::InventorySystem& system);
void LinkInventoryAction(GameController& controller, Inventory::PlayerInventoryAction& action);

}  // namespace Orvane

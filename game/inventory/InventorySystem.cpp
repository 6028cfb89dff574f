/*
 * Keeps the gameplay inventory's widgets in step with the item catalogue: panel entries, quick
 * weapon slots, the ammunition readout, the cash text and the mission's weapon check. Start takes
 * the catalogue from link, finds the widgets, builds the entries and then fills the quick slots,
 * in that order because each step uses the one before. Picks and uses travel as shared events to
 * AddItem and InventoryItemUse, which change the catalogue first and the widgets after. Panel
 * entries and quick slots are separate InventoryItem objects showing the same Details record. Most
 * hooks in link are optional and tested before use.
 */
#include "game/inventory/InventorySystem.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <glm/common.hpp>

#include "game/inventory/Details.h"
#include "game/inventory/InstantPurchase.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/InventorySelected.h"
#include "game/meta/AchievementsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instance.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace Orvane::Inventory {

using Enum::InventoryGroup;
using Enum::InventoryType;

namespace {

// These events are kept outside the component, so a listener can subscribe before an
// InventorySystem exists and hear of it through registering.
struct InventoryEvents {
    InventorySystem::ItemEvent pick, drop, use, purchase;
    platform::Event<InventorySystem*> registering;
};

InventoryEvents& Events() { return platform::CurrentState<InventoryEvents>(); }

constexpr float kDirectApplyDelay = 1.0f;  // seconds of game time before a picked item is applied
const glm::vec4 kOwned{1, 1, 1, 1};
const glm::vec4 kNotOwned{1, 1, 1, 0.2f};

// Destruction lands at the end of the frame; a slot on its way out already counts as gone.
bool IsLive(const platform::Ref<InventoryItem>& slot) {
    return slot && !slot->IsDestroying() && !slot->gameObject().IsDestroying();
}

// Relies on the numeric order of the enum: values 0 to 14 count as weapons, so 15 fails unless it
// is Knife. Inserting or moving enumerators changes which items get a quick slot.
bool IsWeaponOrKnife(InventoryType type) {
    const int v = static_cast<int>(type);
    return (v >= 0 && v <= 14) || type == InventoryType::Knife;
}

// The entry's tint: its canvas group carries the alpha when it has one, so the dimming reaches the
// icon and the texts too; otherwise its own image takes the colour.
void Tint(InventoryItem& entry, const glm::vec4& colour) {
    if (platform::CanvasGroup* group = entry.dimGroup.get())
        group->alpha = colour.a;
    else if (auto* own = entry.gameObject().GetComponent<platform::CanvasGroup>())
        own->alpha = colour.a;
    else if (auto* image = entry.gameObject().GetComponent<platform::Image>())
        image->colour = colour;
}

template <typename T>
void FindById(platform::World& world, platform::Ref<T>& ref, const char* id) {
    // A reference set in the scene data wins; the id is looked up only for an empty one.
    if (ref) return;
    if (platform::GameObject* o = world.FindById(id)) ref = o->GetComponent<T>();
}

}  // namespace

// The name member is not read from data; FindWidgets derives it from type.
void ivGroup::Describe(platform::Fields& f) {
    f.Field("type", type);
    f.Field("InstantiateObj", InstantiateObj, {.doc = "entry template under data/templates"});
    f.Field("uiParrent", uiParrent);
}

InventorySystem* InventorySystem::Instance() { return platform::Instance<InventorySystem>::Get(); }

platform::Event<InventorySystem*>& InventorySystem::Registering() { return Events().registering; }
InventorySystem::ItemEvent& InventorySystem::ItemPick() { return Events().pick; }
InventorySystem::ItemEvent& InventorySystem::ItemDrop() { return Events().drop; }
InventorySystem::ItemEvent& InventorySystem::ItemUse() { return Events().use; }
InventorySystem::ItemEvent& InventorySystem::ItemPurchase() { return Events().purchase; }

// The instance is set before Registering is raised, so a listener can already reach the system
// through Instance(). It is also the listener's chance to fill link before Start reads the
// catalogue from it.
void InventorySystem::Awake() {
    platform::Instance<InventorySystem>::Set(this);
    Registering().Raise(this);
}

// The system listens to its own pick and use events, so its handling runs beside that of other
// subscribers. While it is disabled, raising them changes neither the catalogue nor the slots from
// here.
void InventorySystem::OnEnable() {
    ItemPick().Add(this, &InventorySystem::AddItem);
    ItemUse().Add(this, &InventorySystem::InventoryItemUse);
}

// Must mirror OnEnable: a handler left subscribed would run twice per event after the next enable.
void InventorySystem::OnDisable() {
    ItemPick().Remove(this, &InventorySystem::AddItem);
    ItemUse().Remove(this, &InventorySystem::InventoryItemUse);
}

void InventorySystem::Start() {
    // Has to come first: Record, BuildPanel and the quick slots below all read the catalogue.
    if (link.catalogue) inventoryDetail = link.catalogue();
    if (!inventoryDetail) spdlog::warn("InventorySystem: no item catalogue; the inventory stays empty");
    quickPrimary = link.isSniper && link.isSniper() ? InventoryType::AWP : InventoryType::MP5;
    FindWidgets();
    // The open button and the close button share one handler, because ShowPlayerInventory toggles.
    if (ivButton) ivButton->onClick.AddListener(this, &InventorySystem::ShowPlayerInventory);
    if (platform::GameObject* close = world().FindById("inventoryClose"))
        if (auto* button = close->GetComponent<platform::Button>())
            button->onClick.AddListener(this, &InventorySystem::ShowPlayerInventory);
    BuildPanel();
    // The panel starts hidden, so its selected-item part is filled from here.
    if (selectedItem && !selectedItem->shown()) selectedItem->ShowFirst(Record(InventoryType::Pistol));
    // The secondary goes in first and unselected, the primary second and selected. The primary
    // thus ends up with the readout, and since each new slot takes sibling index 0, it also stands
    // before the secondary.
    SetQuickInventory(quickSeconday, false);
    SetQuickInventory(quickPrimary, true);
    UpdateTotalCash();
}

// Runs once. References given in the data are kept and scene ids fill the gaps.
void InventorySystem::FindWidgets() {
    if (widgetsFound_) return;
    widgetsFound_ = true;
    platform::World& w = world();
    // The panel is built before the lookups below, so that widgets inside it can be found by id.
    if (!playerInventoryObj && !panelTemplate.empty()) {
        platform::GameObject* host = w.FindById("inventoryPanel");
        platform::DataErrors errors;
        playerInventoryObj = platform::SceneLoader::InstantiateTemplate(
            w, panelTemplate, host ? &host->transform() : nullptr, errors);
        if (!playerInventoryObj)
            spdlog::error("InventorySystem: the panel template \"{}\" could not be built", panelTemplate);
    }
    if (playerInventoryObj) playerInventoryObj->SetActive(false);
    FindById(w, totalCash, "inventoryCash");
    FindById(w, ivButton, "inventoryButton");
    FindById(w, moveImage, "inventoryFlyingIcon");
    FindById(w, selectedItem, "inventorySelected");
    if (!quickCanvasTransform)
        if (platform::GameObject* o = w.FindById("quickSlots")) quickCanvasTransform = o->transformRef();
    if (!pickUpInventoryObj)
        if (platform::GameObject* o = w.FindById("pickUpList")) pickUpInventoryObj = o->transformRef();
    if (!ivSelector) ivSelector = w.FindById("inventorySelector");
    if (!purchaseHits) purchaseHits = w.FindById("inventoryPurchaseHint");
    if (ivSelector) ivSelector->SetActive(false);
    if (purchaseHits) purchaseHits->SetActive(false);
    if (moveImage) moveImage->gameObject().SetActive(false);
    if (ivGroups.empty()) {
        // The panel names each group's container "inventoryGroup<GroupName>".
        for (InventoryGroup g :
             {InventoryGroup::Weapon, InventoryGroup::Survival, InventoryGroup::Explosives}) {
            const std::string id = "inventoryGroup" + platform::EnumName(g);
            if (platform::GameObject* o = w.FindById(id)) {
                // Only the type and the container are set here; InstantiateObj keeps the default
                // of ivGroup.
                ivGroup group;
                group.type = g;
                group.uiParrent = o->transformRef();
                ivGroups.push_back(group);
            }
        }
    }
    for (ivGroup& g : ivGroups) g.name = platform::EnumName(g.type);
}

// Entries are built in catalogue order, which getItem relies on when it places owned weapons. A
// record whose entry cannot be built is left out of the list.
void InventorySystem::BuildPanel() {
    if (!inventoryDetail) return;
    for (Details& d : inventoryDetail->ivList) {
        if (d.uiGroup == InventoryGroup::Gift) continue;
        if (InventoryItem* entry = getItem(d.type)) playerInventoryItems.emplace_back(entry);
    }
}

// Null when there is no catalogue, so callers must test the result.
Details* InventorySystem::Record(InventoryType type) const {
    return inventoryDetail ? inventoryDetail->getCurrentDetail(type) : nullptr;
}

ivGroup* InventorySystem::getCurrentivGroup(InventoryGroup group) {
    for (ivGroup& g : ivGroups)
        if (g.type == group) return &g;
    return nullptr;
}

// Builds a new panel entry and ties it to its record. It does not look for an existing entry, so a
// caller that may meet a duplicate asks isAvailableInList first, and it is the caller that adds
// the result to playerInventoryItems.
InventoryItem* InventorySystem::getItem(InventoryType type) {
    Details* d = Record(type);
    if (!d) return nullptr;
    ivGroup* group = getCurrentivGroup(d->uiGroup);
    if (!group || !group->uiParrent) {
        spdlog::error("InventorySystem: no panel group for \"{}\" (group {}); it gets no entry", d->name,
                      platform::EnumName(d->uiGroup));
        return nullptr;
    }
    platform::DataErrors errors;
    platform::GameObject* o = platform::SceneLoader::InstantiateTemplate(world(), group->InstantiateObj,
                                                                         group->uiParrent.get(), errors);
    InventoryItem* entry = o ? o->GetComponent<InventoryItem>() : nullptr;
    if (!entry) {
        spdlog::error("InventorySystem: the entry template \"{}\" has no InventoryItem",
                      group->InstantiateObj);
        // Without this the object built from a wrong template would stay in the panel.
        if (o) world().Destroy(*o);
        return nullptr;
    }
    o->name = platform::EnumName(type);
    o->transform().SetLocalScale(glm::vec3(1));
    if (d->uiGroup == InventoryGroup::Weapon) {
        // Owned firearms first, in catalogue order; the others follow, dimmed.
        if (d->purchased || d->IsDefault) {
            // purchaseCount is both the number of owned weapons placed so far and the index for
            // the next one. With two placed at 0 and 1, this one goes to index 2 and the count
            // becomes 3.
            o->transform().SetSiblingIndex(purchaseCount);
            Tint(*entry, kOwned);
            ++purchaseCount;
        } else {
            Tint(*entry, kNotOwned);
            // The new entry is already a child, so with six children the last index is 5.
            o->transform().SetSiblingIndex(group->uiParrent->childCount() - 1);
        }
    }
    o->SetActive(true);
    entry->role = InventoryItem::Role::Panel;
    // The link back from the record lets OnInventoryPurchase refresh this entry without searching
    // the list.
    d->inventoryItem = entry;
    entry->SetDetail(d);
    if (d->uiGroup == InventoryGroup::Weapon)
        if (auto* achievements = Achievements::AchievementsManager::Instance())
            achievements->UpdateAchievements(Achievements::Type::WeaponPick, 1);
    return entry;
}

// The entry is returned inactive and is not stored here; showing it is left to the caller.
InventoryItem* InventorySystem::getPickItem(InventoryType type) {
    if (!pickUpInventoryObj) return nullptr;
    platform::DataErrors errors;
    platform::GameObject* o =
        platform::SceneLoader::InstantiateTemplate(world(), pickObject, pickUpInventoryObj.get(), errors);
    InventoryItem* entry = o ? o->GetComponent<InventoryItem>() : nullptr;
    if (!entry) return nullptr;
    o->name = platform::EnumName(type);
    o->SetActive(false);
    entry->role = InventoryItem::Role::Pick;
    if (Details* d = Record(type)) entry->SetPickDetail(d);
    return entry;
}

// Tells whether the type has a panel entry, not whether the item is owned: dimmed entries count
// too.
bool InventorySystem::isAvailableInList(InventoryType type) const {
    for (const auto& e : playerInventoryItems)
        if (e && e->getType() == type) return true;
    return false;
}

void InventorySystem::OnInventoryItemPick(InventoryType type, float ammount) {
    if (ItemPick().HasSubscribers()) ItemPick().Raise(type, ammount);
}

void InventorySystem::OnInventoryItemDrop(InventoryType type, float ammount) {
    ItemDrop().Raise(type, ammount);
}

void InventorySystem::OnInventoryItemUse(InventoryType type, float ammount) {
    ItemUse().Raise(type, ammount);
}

// Expects the record to be marked as purchased already. Subscribers run first, then a missing
// entry is built, and the selected panel and the entry are redrawn from the record.
void InventorySystem::OnInventoryPurchase(InventoryType type, float ammount) {
    ItemPurchase().Raise(type, ammount);
    if (!isAvailableInList(type))
        if (InventoryItem* entry = getItem(type)) playerInventoryItems.emplace_back(entry);
    Details* d = Record(type);
    if (type == selectedType && d) SelectedItem(d);
    if (d && d->inventoryItem) d->inventoryItem->UpdateDetail();
    // Buying the weapon the mission asked for runs the check again, which hides the hint and gives
    // the weapon its quick slot.
    if (reqItem && reqItem->getType() == type && d && d->purchased) PurchaseRequired();
}

void InventorySystem::DirectUse(InventoryType type, float amount, bool onlyUpdate) {
    // Each call runs under its own name, so a second pick-up within the second does not cancel the first.
    StartRoutine("DirectApply" + std::to_string(++directCount_), DirectApply(type, amount, onlyUpdate));
}

// The wait counts game time, so it does not advance while the open panel holds the time scale at
// 0.
platform::Routine InventorySystem::DirectApply(InventoryType type, float amount, bool onlyUpdate) {
    co_await platform::Wait(kDirectApplyDelay);
    // With onlyUpdate the event still goes out, but with amount 0: a weapon gets its quick slot
    // while the use itself counts for nothing.
    ItemUse().Raise(type, onlyUpdate ? 0.0f : amount);
}

// Handles the pick event. The entry is created first if the type has none, then the catalogue
// takes the amount, and the redraw further down shows the new count.
void InventorySystem::AddItem(InventoryType type, float ammount) {
    if (!isAvailableInList(type))
        if (InventoryItem* entry = getItem(type)) playerInventoryItems.emplace_back(entry);
    if (inventoryDetail) inventoryDetail->PickItem(type, ammount);
    // Picked items lie in front of the commando: the flight starts at the screen's centre.
    glm::vec2 start{640, 360};
    // The fixed start point stays in use when there is no flying icon or its parent has not been
    // laid out yet.
    if (moveImage)
        if (platform::Transform* parent = moveImage->transform().parent())
            if (auto* rect = parent->gameObject().GetComponent<platform::RectTransform>();
                rect && rect->laidOut())
                start = rect->rect().center();
    IconAnimation(start, type);
    if (link.pickAnimation) link.pickAnimation();
    if (link.analytics)
        link.analytics("Ineventory Pick ", platform::EnumName(type), static_cast<int>(ammount));
    // Comes after PickItem, so the selected panel shows the count with this pick included.
    if (type == selectedType)
        if (Details* d = Record(type)) SelectedItem(d);
    // Cash also goes to the balance behind link. The cast drops fractions, so 12.9 adds 12, and
    // the text is refreshed after the change.
    if (type == InventoryType::Cash) {
        if (link.addCash) link.addCash(static_cast<int>(ammount));
        UpdateTotalCash();
    }
}

void InventorySystem::InventoryItemUse(InventoryType type, float ammount) {
    // The catalogue is updated before the quick slot, so a slot built below starts from the record
    // after the use.
    if (inventoryDetail) inventoryDetail->UseItem(type, ammount);
    if (link.analytics)
        link.analytics("Ineventory Use ", platform::EnumName(type), static_cast<int>(ammount));
    if (IsWeaponOrKnife(type)) SetQuickInventory(type, true);
}

InventoryItem* InventorySystem::QuickSlotOf(InventoryType type) const {
    for (const auto& slot : quickItemList)
        if (slot && slot->getType() == type) return slot.get();
    return nullptr;
}

// Gives a weapon its quick slot. An existing slot is reused and, when _selected is set, takes the
// ammunition readout; otherwise a new slot is built, replacing one if the list is full. _selected
// false adds a slot without making it the weapon in hand.
void InventorySystem::SetQuickInventory(InventoryType type, bool _selected) {
    // Slots destroyed from outside (a scene change, a test) leave the list.
    std::erase_if(quickItemList,
                  [](const platform::Ref<InventoryItem>& s) { return !s || s->IsDestroying(); });
    if (InventoryItem* slot = QuickSlotOf(type)) {
        // Only a weapon being drawn takes the readout: the mission-start check of a slotted weapon
        // must not make the held weapon's rounds show in another weapon's slot.
        if (!_selected) return;
        if (link.bindAmmo) link.bindAmmo(slot->GetAmountText(), slot->GetAmountTitleText());
        ammoSlot_ = slot;
        ammoBound_ = true;
        selectedSlot_ = slot;
        // Follows the change of ammoSlot_, which MarkCurrent compares against.
        MarkCurrent();
        return;
    }
    Details* d = Record(type);
    if (!d) {
        spdlog::debug("InventorySystem: no catalogue record for quick slot {}", platform::EnumName(type));
        return;
    }
    // At least 1, so that capacity - 1 below is a valid index even if maxQuickLenght is 0.
    const size_t capacity = static_cast<size_t>(std::max(1, maxQuickLenght));
    // The slot at the last allowed position gives way, not the oldest. With a capacity of 2 and a
    // list of secondary and MP5, drawing AWP removes MP5 and keeps the secondary.
    if (quickItemList.size() >= capacity) {
        platform::Ref<InventoryItem> removed = quickItemList[capacity - 1];
        // Taken off the list at once, because the destroyed object remains until the end of the
        // frame and would otherwise still be found.
        quickItemList.erase(quickItemList.begin() + static_cast<long>(capacity - 1));
        if (removed) world().Destroy(removed->gameObject());
    }
    if (!quickCanvasTransform) {
        spdlog::debug("InventorySystem: no quick-slot container; {} not shown", platform::EnumName(type));
        return;
    }
    platform::DataErrors errors;
    platform::GameObject* o =
        platform::SceneLoader::InstantiateTemplate(world(), quickItem, quickCanvasTransform.get(), errors);
    InventoryItem* slot = o ? o->GetComponent<InventoryItem>() : nullptr;
    if (!slot) {
        spdlog::error("InventorySystem: the quick-slot template \"{}\" has no InventoryItem", quickItem);
        if (o) world().Destroy(*o);
        return;
    }
    o->name = platform::EnumName(type);
    slot->role = InventoryItem::Role::Quick;
    slot->SetDetail(d);
    // New slots go first on screen but last in quickItemList, so the two orders differ.
    o->transform().SetSiblingIndex(0);
    quickItemList.emplace_back(slot);
    if (!_selected) {
        if (platform::Text* label = slot->GetAmountTitleText()) {
            label->SetText("10");
            label->SetText("1");
        }
        // The readout must not stay bound to a slot that was just replaced.
        RebindAmmo();
        return;
    }
    selectedSlot_ = slot;
    if (link.setCurrent) link.setCurrent(type);
    if (link.bindAmmo) link.bindAmmo(slot->GetAmountText(), slot->GetAmountTitleText());
    ammoSlot_ = slot;
    ammoBound_ = true;
    MarkCurrent();
}

// Marks the slot that holds the readout, not selectedSlot_, so it must be called after ammoSlot_
// changes.
void InventorySystem::MarkCurrent() {
    for (const auto& s : quickItemList)
        if (s && s->currentMark) s->currentMark->SetActive(s.get() == ammoSlot_.get());
}

// Finds a new home for the readout once its slot is gone. The slot last drawn is preferred, then
// the first live one in the list; a readout whose slot is still live is left alone.
void InventorySystem::RebindAmmo() {
    auto live = [](const platform::Ref<InventoryItem>& s) { return IsLive(s); };
    if (live(ammoSlot_)) return;
    InventoryItem* target = live(selectedSlot_) ? selectedSlot_.get() : nullptr;
    if (!target)
        for (const auto& s : quickItemList)
            if (live(s)) {
                target = s.get();
                break;
            }
    ammoSlot_ = target;
    // Turns false when no slot is left, which stops Update from calling this again each frame.
    ammoBound_ = target != nullptr;
    MarkCurrent();
    // Null texts are passed when no slot is left, so the other side must accept them.
    if (link.bindAmmo)
        link.bindAmmo(target ? target->GetAmountText() : nullptr,
                      target ? target->GetAmountTitleText() : nullptr);
}

// Checks whether the mission's weapon is owned. If not, the hint is moved onto its entry and the
// message box asks for the purchase; if so, the weapon gets a quick slot.
void InventorySystem::PurchaseRequired() {
    ++purchaseChecks_;
    if (!link.missionGun) {
        spdlog::debug("InventorySystem: no mission record; the required weapon is not checked");
        return;
    }
    const InventoryType gun = link.missionGun();
    // Cleared before the search, so that a weapon required earlier is not kept when the current
    // one has no entry.
    reqItem.reset();
    for (const auto& e : playerInventoryItems)
        if (e && e->getType() == gun) {
            reqItem = e;
            break;
        }
    if (!reqItem) {
        spdlog::debug("InventorySystem: the mission's weapon {} has no panel entry; not checked",
                      platform::EnumName(gun));
        return;
    }
    const bool needsBuying = !reqItem->IsAvailable();
    if (purchaseHits) purchaseHits->SetActive(needsBuying);
    if (needsBuying) {
        if (purchaseHits) {
            purchaseHits->transform().SetParent(&reqItem->transform(), false);
            purchaseHits->transform().SetLocalPosition(glm::vec3(0));
        }
        // Puts the needed weapon right behind the owned ones: with three owned at 0 to 2 it goes
        // to index 3. The count stays the same, as the weapon is not owned yet.
        reqItem->transform().SetSiblingIndex(purchaseCount);
        OpenInventoryMessageBox();
    } else {
        // Passes false so that the weapon in hand keeps the ammunition readout.
        SetQuickInventory(gun, false);
        // The entry was dimmed if it was built before the weapon was bought.
        Tint(*reqItem, kOwned);
    }
}

// Works on reqItem, so PurchaseRequired has to set it first. Without a message box link the need
// is only logged.
void InventorySystem::OpenInventoryMessageBox() {
    Details* d = reqItem ? reqItem->getDetail() : nullptr;
    if (!d) return;
    if (link.messageBox)
        link.messageBox(d->type, d->ivSprite, "Purchase Item to complete this Mission ");
    else
        spdlog::info("InventorySystem: the mission needs {}, which is not owned", d->name);
}

bool InventorySystem::IsShown() const { return playerInventoryObj && playerInventoryObj->activeSelf(); }

// Toggles the panel. Opening stops game time and closing sets the scale to 1, whatever it was
// before, which is why ToggleFromInput does not open over a screen that has already stopped it.
void InventorySystem::ShowPlayerInventory() {
    if (IsShown()) {
        world().time().timeScale = 1;
        if (link.inventoryMode) link.inventoryMode(false);
        playerInventoryObj->SetActive(false);
    } else {
        if (link.inventoryMode) link.inventoryMode(true);
        if (playerInventoryObj) playerInventoryObj->SetActive(true);
        world().time().timeScale = 0;
        UpdateTotalCash();
        // Entries are redrawn on opening, since their records may have changed while the panel was
        // hidden.
        for (const auto& e : playerInventoryItems)
            if (e) e->UpdateDetail();
        // Must come after the panel is activated, because FocusFirstEntry skips entries that are
        // not active in the hierarchy.
        FocusFirstEntry();
    }
}

// The conditions apply to opening alone; a shown panel can be closed even though time stands
// still.
void InventorySystem::ToggleFromInput() {
    if (!IsShown()) {
        // Time already frozen means another screen paused the game; the panel must not open over it.
        if (world().time().timeScale <= 0) return;
        if (link.canOpen && !link.canOpen()) return;
    }
    ShowPlayerInventory();
}

// Uses the entry matching selectedType; without such an entry nothing happens.
void InventorySystem::UseSelected() {
    for (const auto& e : playerInventoryItems)
        if (e && e->getType() == selectedType) {
            e->Use();
            return;
        }
}

// Hides the panel object alone: time scale and inventory mode stay as they are, unlike in
// ShowPlayerInventory.
void InventorySystem::HidePlayerInventory() {
    if (IsShown()) playerInventoryObj->SetActive(false);
}

void InventorySystem::FocusFirstEntry() {
    // Keyboard and pad start on the first entry, so the panel works without a pointer.
    platform::UISystem* ui = world().GetSystem<platform::UISystem>();
    if (!ui) return;
    // Goes by list order, which can differ from the order on screen because getItem moves weapons
    // by sibling index.
    for (const auto& e : playerInventoryItems)
        if (e && e->gameObject().activeInHierarchy()) {
            ui->events().SetSelected(&e->gameObject());
            return;
        }
}

bool InventorySystem::PopUpOpen() const {
    return InstantPurchase::AnyOpen() || (link.popUpOpen && link.popUpOpen());
}

void InventorySystem::Update() {
    // Pop-ups close on the back press in their LateUpdate: whether one was up is read here, first.
    popUpAtUpdate_ = PopUpOpen();
    // Set again each frame, so the panel stops taking input while an instant offer is up and
    // recovers once it closes.
    if (playerInventoryObj)
        if (auto* group = playerInventoryObj->GetComponent<platform::CanvasGroup>())
            group->interactable = !InstantPurchase::AnyOpen();
    if (!popUpAtUpdate_ && platform::Input::GetButtonDown("Inventory")) ToggleFromInput();
    // A slot destroyed from outside (or replaced) must not keep the ammunition readout.
    if (ammoBound_ && !IsLive(ammoSlot_)) RebindAmmo();
}

// Closes the panel on the back press. The flag from Update covers a pop-up that has already closed
// on this same press, and the fresh PopUpOpen call covers one opened since.
void InventorySystem::LateUpdate() {
    // After the HUD read "Cancel", so the same press does not open the pause screen behind the panel.
    // A pop-up over the panel takes the press for itself.
    if (IsShown() && !popUpAtUpdate_ && !PopUpOpen() && platform::Input::GetButtonDown("Cancel"))
        ShowPlayerInventory();
}

// The text does not follow the balance by itself, so code that changes the cash must call this
// afterwards.
void InventorySystem::UpdateTotalCash() {
    if (totalCash && link.cash) totalCash->SetText(Details::CountText(static_cast<float>(link.cash())));
}

// Remembers the type, so that later picks and purchases of it redraw the selected panel. A null
// record keeps the current selection.
void InventorySystem::SelectedItem(Details* _Detail) {
    if (!_Detail) return;
    selectedType = _Detail->type;
    selectedDetail = _Detail->name;
    if (selectedItem) selectedItem->Select(_Detail);
}

// One selector object is shared and moves from entry to entry. Its position and scale are reset
// after each move, so nothing carries over from the previous parent.
void InventorySystem::SetSelector(platform::Transform& parent) {
    if (!ivSelector) return;
    ivSelector->SetActive(true);
    ivSelector->transform().SetParent(&parent, false);
    ivSelector->transform().SetLocalPosition(glm::vec3(0));
    ivSelector->transform().SetLocalScale(glm::vec3(1));
    if (auto* rect = ivSelector->GetComponent<platform::RectTransform>())
        rect->anchoredPosition = glm::vec2(0);
}

void InventorySystem::OpenInstantOffer(Details* detail) {
    if (detail) InstantPurchase::Show(*detail);
}

// The flight ends at the centre of the inventory button. If that has not been laid out, the stored
// endPos is used, which the other overload overwrites with each flight's target.
void InventorySystem::IconAnimation(glm::vec2 _startPos, InventoryType type) {
    if (!Record(type)) return;
    glm::vec2 end = endPos;
    if (ivButton)
        if (auto* rect = ivButton->gameObject().GetComponent<platform::RectTransform>();
            rect && rect->laidOut())
            end = rect->rect().center();
    IconAnimation(_startPos, end, type);
}

void InventorySystem::IconAnimation(glm::vec2 _startPos, glm::vec2 _endPos, InventoryType type) {
    Details* d = Record(type);
    if (!d) return;
    startPos = _startPos;
    endPos = _endPos;
    if (!moveImage) return;
    moveImage->sprite = d->ivSprite;
    moveImage->gameObject().SetActive(true);
    // Start, end and elapsed time are members shared with the routine, so they are set before it
    // starts. A new pick during a flight begins again from its own start point.
    animTempTime = 0;
    iconFlying_ = true;
    StartRoutine("PlayAnimation", PlayAnimation());
}

platform::Routine InventorySystem::PlayAnimation() {
    auto* rect = moveImage ? moveImage->gameObject().GetComponent<platform::RectTransform>() : nullptr;
    while (true) {
        animTempTime += world().time().deltaTime;
        // moveSpeed is the share of the path covered per second: at 2, t is 0.5 after 0.25 s and
        // the icon arrives after 0.5 s. The clamp keeps a long frame from overshooting the target.
        const float t = glm::clamp(animTempTime * moveSpeed, 0.0f, 1.0f);
        // Positions are canvas units; the icon is anchored at the bottom left of a canvas-wide parent.
        if (rect) rect->anchoredPosition = glm::mix(startPos, endPos, t);
        // Stops on the parameter, not on the position: start and end positions need not meet exactly.
        if (t >= 1) break;
        co_await platform::WaitFrame();
    }
    // Leaves the icon at its end position for one more frame before it is hidden.
    co_await platform::WaitFrame();
    if (moveImage) moveImage->gameObject().SetActive(false);
    iconFlying_ = false;
}

void InventorySystem::Describe(platform::Fields& f) {
    f.Field("totalCash", totalCash, {.doc = "the cash text; the scene id \"inventoryCash\" when unset"});
    f.Field("playerInventoryObj", playerInventoryObj);
    f.Field("panelTemplate", panelTemplate,
            {.doc = "built under #inventoryPanel when playerInventoryObj is unset"});
    f.Field("ivGroups", ivGroups);
    f.Field("ivSelector", ivSelector);
    // The minimum matches the lower bound that SetQuickInventory applies to the capacity.
    f.Field("maxQuickLenght", maxQuickLenght, {.min = 1});
    f.Field("quickCanvasTransform", quickCanvasTransform);
    f.Field("quickItem", quickItem);
    f.Field("quickSeconday", quickSeconday);
    f.Field("pickObject", pickObject);
    f.Field("pickUpInventoryObj", pickUpInventoryObj);
    f.Field("purchaseHits", purchaseHits);
    f.Field("ivButton", ivButton);
    f.Field("selectedItem", selectedItem,
            {.doc = "the selected-item panel; the scene id \"inventorySelected\" when unset"});
    f.Field("moveImage", moveImage);
    f.Field("moveSpeed", moveSpeed, {.min = 0, .doc = "1/s"});
}

}  // namespace Orvane::Inventory

/*
 * Maps catalogue records to the player's store and back, and applies pick-ups, uses and drops to
 * them. Open reads the JSON, reports content problems, loads the stored values over the records
 * and only then hooks into the store's commits. PickItem, UseItem and DropItem change records in
 * memory and refresh the bound panel entry; the commit hook later finds the differences and writes
 * them. Load and Save share the keys and starting values cached by KeysOf, which must see a record
 * before its upgrade levels change.
 */
#include "game/inventory/InventoryDetail.h"

#include <array>
#include <cctype>
#include <map>
#include <string_view>

#include <spdlog/spdlog.h>

#include "game/inventory/ItemEntry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/data/JsonFields.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"

namespace Orvane::Inventory {

namespace {

// Keys other parts of the game store under; a catalogue key equal to one of them would overwrite it.
constexpr std::array<std::string_view, 37> kFixedKeys = {
    "GameCash",
    "GameXP",
    "GameLevel",
    "UnlockedMission",
    "SniperMission",
    "SniperTutorial",
    "AssualtTutorial",
    "Tutorial",
    "StartHeliMission",
    "EnemyKill",
    "BombPlant",
    "BombDefuse",
    "RescueMission",
    "SurvivalTime",
    "Sensitivity",
    "LootsDay",
    "FaceIndex",
    "TopIndex",
    "BottomIndex",
    "AttachmentIndex",
    "TopColorIndex",
    "BottomColorIndex",
    "AttachmentColorIndex",
    "GamePromotion",
    "Grenades",
    "DailyLoginDay",
    "DailyLoginTime",
    "DailyLoginStarted",
    "HasLogin",
    "LoginDayTime",
    "CurrentGiftCollected",
    "RateUsClicked",
    "UserConsent",
    "ConsentReceived",
    "IPPermission",
    "PermissionGranted",
    "PolicyAgreed",
};

// Empty text is not a number. The cast matters because std::isdigit is undefined for negative
// values, which a plain char can hold for non-ASCII bytes.
bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Families of numbered keys: a fixed stem followed by a decimal number (and sometimes a suffix).
bool IsNumbered(std::string_view key, std::string_view stem, std::string_view suffix = {}) {
    // At least one character must remain between stem and suffix, which also keeps the unsigned
    // subtraction below from wrapping. "DailyLoginDay3isClaimed" has 23 characters against 13 + 9,
    // leaving "3" to test; "Loots_" alone fails here.
    if (key.size() <= stem.size() + suffix.size() || !key.starts_with(stem) || !key.ends_with(suffix))
        return false;
    return AllDigits(key.substr(stem.size(), key.size() - stem.size() - suffix.size()));
}

// Σk for k = from+1 .. to, in double so that no stored level can overflow it.
double StepSum(int from, int to) {
    // Difference of two triangular numbers: from 2 to 4 gives (4*5 - 2*3) / 2 = 7, which is 3 + 4.
    // Equal bounds give 0, so a level still at its start adds nothing.
    double a = from, b = to;
    return (b * (b + 1) - a * (a + 1)) / 2;
}

}  // namespace

InventoryDetail::InventoryDetail() = default;

InventoryDetail::~InventoryDetail() {
    // The hook captures this object's address, so it must not outlive it. Nothing is saved here;
    // pending changes are written by DetachStore, which also clears store_ so that the hook is not
    // removed twice.
    if (store_) store_->RemoveBeforeCommit(hookId_);
}

std::shared_ptr<InventoryDetail> InventoryDetail::LoadFile(const std::string& path,
                                                           platform::DataErrors& errors) {
    auto catalogue = std::make_shared<InventoryDetail>();
    // A failed load drops the half-filled catalogue; the reasons stay in `errors` for the caller.
    if (!platform::LoadRecord(path, *catalogue, errors)) return nullptr;
    return catalogue;
}

std::shared_ptr<InventoryDetail> InventoryDetail::Open(platform::Store& store) {
    auto path = platform::DataPaths::Root() / "catalogue.json";
    platform::DataErrors errors;
    auto catalogue = LoadFile(path.string(), errors);
    if (!catalogue) {
        spdlog::error("item catalogue: {} could not be loaded; the game has no items this run",
                      path.string());
        for (const auto& e : errors) spdlog::error("  {}", e.ToString());
        return nullptr;
    }
    // The data checker refuses such a file; a build that ships one anyway still runs, loudly.
    catalogue->CheckContent(platform::DataPaths::Relative(path), errors);
    for (const auto& e : errors) spdlog::error("item catalogue: {}", e.ToString());
    // Loading has to come before attaching: a commit in between would otherwise write the
    // catalogue's starting counts and flags over the player's saved ones.
    catalogue->PlayerPref(false, store);
    catalogue->AttachStore(store);
    return catalogue;
}

// The returned pointer leads into ivList, so it is valid only while no records are added or
// removed. With two records of one kind the later one is never reached, which is why CheckContent
// reports it.
Details* InventoryDetail::getCurrentDetail(Enum::InventoryType type) {
    for (auto& d : ivList)
        if (d.type == type) return &d;
    return nullptr;
}

const Details* InventoryDetail::getCurrentDetail(Enum::InventoryType type) const {
    for (const auto& d : ivList)
        if (d.type == type) return &d;
    return nullptr;
}

void InventoryDetail::PickItem(Enum::InventoryType type, float ammount) {
    Details* d = getCurrentDetail(type);
    if (!d) {
        spdlog::debug("item catalogue: no record of {} to pick up", platform::EnumName(type));
        return;
    }
    // The record is changed before the entry is touched, because UpdateDetail draws from the
    // record. Nothing is stored here; the new count reaches the store at the next commit.
    d->amount += ammount;
    d->picked = true;
    if (ItemEntry* entry = d->inventoryItem.get()) {
        // An entry without a button is neither shown nor moved to the front, but its texts are
        // still refreshed below.
        if (entry->HasButton()) {
            entry->gameObject().SetActive(true);
            entry->SetInteractable(true);
            entry->gameObject().transform().SetAsFirstSibling();
        }
        entry->UpdateDetail();
    }
}

void InventoryDetail::UseItem(Enum::InventoryType type, float /*ammount*/) {
    Details* d = getCurrentDetail(type);
    if (!d) return;
    if (ItemEntry* entry = d->inventoryItem.get()) {
        // Clamped before the redraw: InventoryItem hides its count texts below zero, so a count of
        // -1 would make them vanish instead of showing an empty item.
        if (d->amount < 0) d->amount = 0;
        entry->UpdateDetail();
    }
}

void InventoryDetail::DropItem(Enum::InventoryType type) {
    Details* d = getCurrentDetail(type);
    if (!d) return;
    // Count and owned flag stay as they are, and `picked` itself is not stored. A purchased item
    // therefore still counts as available, and the next Load marks the record picked again if it
    // is owned or has a count.
    d->picked = false;
    if (ItemEntry* entry = d->inventoryItem.get()) entry->gameObject().SetActive(false);
}

void InventoryDetail::PlayerPref(bool isSet) { PlayerPref(isSet, platform::Prefs::Get()); }

void InventoryDetail::PlayerPref(bool isSet, platform::Store& store) {
    if (isSet)
        Save(store, true);
    else
        Load(store);
}

int InventoryDetail::SaveChanged(platform::Store& store) { return Save(store, false); }

void InventoryDetail::AttachStore(platform::Store& store) {
    // The old hook goes first, so that a catalogue attached twice does not save twice or stay tied
    // to the earlier store.
    if (store_) store_->RemoveBeforeCommit(hookId_);
    store_ = &store;
    hookId_ = store.AddBeforeCommit([this] {
        if (store_) SaveChanged(*store_);
    });
}

void InventoryDetail::DetachStore() {
    if (!store_) return;
    // Saving needs store_ and a store that is still open, so it comes before the hook is removed.
    // A second call returns above without effect.
    SaveChanged(*store_);
    store_->RemoveBeforeCommit(hookId_);
    store_ = nullptr;
    hookId_ = 0;
}

InventoryDetail::RecordKeys& InventoryDetail::KeysOf(size_t index) {
    // Growing the cache can move its elements, so a reference returned earlier must not be kept
    // across a call made after records were added.
    if (keys_.size() < ivList.size()) keys_.resize(ivList.size());
    const Details& d = ivList[index];
    RecordKeys& k = keys_[index];
    // Identity is the name, count title, kind and the track keys in order. Levels and values are
    // left out on purpose: comparing them would rebuild the entry after every upgrade and take the
    // upgraded value as the new start.
    bool same = k.name == d.name && k.amountTitle == d.amountTitle && k.type == d.type &&
                k.tracks.size() == d.upgradeList.size();
    for (size_t j = 0; same && j < k.tracks.size(); ++j)
        same = k.tracks[j].key == d.LevelKey(d.upgradeList[j].type);
    if (same) return k;
    // A record seen for the first time (or renamed, or given new tracks): its current values are
    // the catalogue's starting point.
    k = RecordKeys{};
    k.name = d.name;
    k.amountTitle = d.amountTitle;
    k.type = d.type;
    k.purchaseKey = d.PurchaseKey();
    k.amountKey = d.AmountKey();
    // Tracks are stored in upgradeList order, and Load and Save rely on that by using the same
    // index for both lists.
    for (const auto& u : d.upgradeList) k.tracks.push_back({u.Index, u.Value, d.LevelKey(u.type)});
    return k;
}

void InventoryDetail::Load(platform::Store& store) {
    for (size_t i = 0; i < ivList.size(); ++i) {
        // KeysOf must run before the loop below changes Index or Value, since on first sight it
        // copies them as the starting point.
        const RecordKeys& k = KeysOf(i);
        Details& d = ivList[i];
        bool hasAmount = store.HasKey(k.amountKey);
        // The owned flag's key tells whether the record was saved before. If it was but its count
        // is missing, the count falls back to one pick-up's worth, not to the catalogue's amount.
        if (store.HasKey(k.purchaseKey)) {
            d.purchased = store.GetInt(k.purchaseKey) == 1;
            d.amount = hasAmount ? static_cast<float>(store.GetInt(k.amountKey))
                                 : static_cast<float>(Details::StoredCount(d.pickAmount));
        } else {
            // Never saved: ownership comes from the catalogue. A stored count still wins; without
            // one a weapon starts at 0 and other items keep the amount in the record.
            d.purchased = d.IsDefault;
            if (hasAmount)
                d.amount = static_cast<float>(store.GetInt(k.amountKey));
            else if (d.uiGroup == Enum::InventoryGroup::Weapon)
                d.amount = 0;
            else
                d.amount = static_cast<float>(Details::StoredCount(d.amount));
        }
        // Recomputed from the loaded values: a consumable with a count of 2 is at hand even when
        // not purchased, and an owned weapon is at hand with a count of 0.
        d.picked = d.amount > 0 || d.purchased;

        // Levels bought in earlier runs: each step k added StartValue * Factor * k to the value.
        for (size_t j = 0; j < d.upgradeList.size(); ++j) {
            Details::Upgrade& u = d.upgradeList[j];
            const TrackBase& base = k.tracks[j];
            // Back to the catalogue's start before the stored level is applied, so loading twice
            // gives the same value as loading once.
            u.Index = base.index;
            u.Value = base.value;
            if (!store.HasKey(base.key)) continue;
            int level = store.GetInt(base.key, base.index);
            if (level < base.index) {
                // Only a catalogue whose starting level was raised after the save gets here; its
                // own start already includes those steps.
                spdlog::warn(
                    "item catalogue: stored level {} of \"{}\" is below the catalogue's start {}; "
                    "keeping the start",
                    level, base.key, base.index);
                continue;
            }
            // The value is rebuilt from the start, not step by step. With start level 1, value 10,
            // StartValue 10, Factor 0.5 and stored level 3, the steps sum to 2 + 3 = 5 and the
            // value is 10 + 10 * 0.5 * 5 = 35.
            u.Index = level;
            u.Value =
                static_cast<float>(static_cast<double>(base.value) +
                                   static_cast<double>(u.StartValue) * u.Factor * StepSum(base.index, level));
        }
    }
}

int InventoryDetail::Save(platform::Store& store, bool all) {
    int written = 0;
    // Reading back with a default that differs from the wanted value makes a missing key, or one
    // of another type, count as changed.
    auto put = [&](const std::string& key, int value, int missing) {
        if (!all && store.GetInt(key, missing) == value) return;
        store.SetInt(key, value);
        ++written;
    };
    for (size_t i = 0; i < ivList.size(); ++i) {
        const RecordKeys& k = KeysOf(i);
        const Details& d = ivList[i];
        // A default item is stored as owned even if its purchased flag is off, so later loads take
        // the saved branch for it.
        int owned = d.purchased || d.IsDefault ? 1 : 0;
        int count = Details::StoredCount(d.amount);
        // Flipping the lowest bit gives a default that never equals the value: 0 becomes 1, 5
        // becomes 4. Without it an unowned record with no key would read back as 0 and never be
        // written.
        put(k.purchaseKey, owned, owned ^ 1);
        put(k.amountKey, count, count ^ 1);
        // A level still at the catalogue's start needs no key: loading without one gives the start.
        for (size_t j = 0; j < d.upgradeList.size(); ++j) {
            int level = d.upgradeList[j].Index;
            // The start level is the default here, so a missing key matches an unimproved track.
            // This also holds for a full save, which skips unchanged levels despite `all`.
            if (store.GetInt(k.tracks[j].key, k.tracks[j].index) != level) {
                store.SetInt(k.tracks[j].key, level);
                ++written;
            }
        }
    }
    return written;
}

bool InventoryDetail::IsReservedKey(const std::string& key) {
    for (std::string_view fixed : kFixedKeys)
        if (key == fixed) return true;
    // The bare stem is not caught here: "MysteryCrate7" is reserved through this test,
    // "MysteryCrate" is not.
    if (IsNumbered(key, "WeaponTutorail") || IsNumbered(key, "Loots_") || IsNumbered(key, "LootBox_") ||
        IsNumbered(key, "DailyLoginDay", "isClaimed") || IsNumbered(key, "MysteryCrate"))
        return true;
    // Mission item claims: an item kind's name followed by a mission number.
    for (const auto& [name, value] : platform::EnumTable<Enum::InventoryType>::Names())
        if (IsNumbered(key, name)) return true;
    return false;
}

void InventoryDetail::CheckContent(const std::string& file, platform::DataErrors& errors) const {
    std::map<std::string, std::string> owners;  // stored key → where it was first derived
    std::map<Enum::InventoryType, size_t> kinds;
    auto claim = [&](const std::string& key, const std::string& pointer, const char* what) {
        // A reserved key is not entered in `owners`, so two records using it each get this error
        // and no extra one about sharing.
        if (IsReservedKey(key)) {
            errors.push_back(
                {file, pointer,
                 std::string(what) + " \"" + key + "\" is a key the game already stores other data under"});
            return;
        }
        auto [it, fresh] = owners.emplace(key, pointer);
        if (!fresh)
            errors.push_back({file, pointer,
                              std::string(what) + " \"" + key + "\" is also the stored key of " + it->second +
                                  "; each record needs keys of its own"});
    };
    for (size_t i = 0; i < ivList.size(); ++i) {
        const Details& d = ivList[i];
        std::string at = "/ivList/" + std::to_string(i);
        if (d.name.empty()) {
            errors.push_back(
                {file, at + "/name", "expected a non-empty name (it is the stem of the stored keys)"});
            // The record's keys are not checked without a name, so one missing name does not bring
            // a string of follow-on errors.
            continue;
        }
        // emplace keeps the existing entry, so a third record of the kind is also reported against
        // the first.
        if (auto [it, fresh] = kinds.emplace(d.type, i); !fresh)
            errors.push_back({file, at + "/type",
                              "a second record of " + platform::EnumName(d.type) + " (the first is /ivList/" +
                                  std::to_string(it->second) + "); only the first is ever used"});
        claim(d.PurchaseKey(), at + "/name", "owned-flag key");
        claim(d.AmountKey(), at + "/amountTitle", "count key");
        for (size_t j = 0; j < d.upgradeList.size(); ++j)
            claim(d.LevelKey(d.upgradeList[j].type), at + "/upgradeList/" + std::to_string(j) + "/type",
                  "upgrade level key");
    }
}

void InventoryDetail::Describe(platform::Fields& f) {
    f.Field("ivList", ivList, {.doc = "one record per item kind, in display order"});
}

}  // namespace Orvane::Inventory

#pragma once
// The item catalogue: one record per item kind, in display order (store and inventory panel), held
// for the whole run by `Generic::ivDetail`. Loaded from data/catalogue.json and then from the
// player's store; every part of the game reads and changes counts, owned flags and upgrade levels on
// its records.
//
// Saving is write-through: once attached to the profile store, just before each commit (every frame
// end, shutdown, close) it writes every record whose stored values (owned flag, count, upgrade levels)
// differ from what the store holds, so a purchase's cash debit and its item land in one transaction.
// Generic attaches it at start and detaches it in its OnDestroy, before the store closes.
#include <memory>
#include <string>
#include <vector>

#include "game/inventory/Details.h"
#include "game/inventory/Vehicle.h"
#include "platform/data/DataError.h"

namespace platform {
class Fields;
class Store;
}  // namespace platform

namespace Orvane::Inventory {

class InventoryDetail {
public:
    InventoryDetail();
    ~InventoryDetail();  // detaches from the store if still attached
    // The catalogue registers itself with a store by address: it is neither copied nor moved.
    InventoryDetail(const InventoryDetail&) = delete;
    InventoryDetail& operator=(const InventoryDetail&) = delete;

    // The game's catalogue: data/catalogue.json, loaded from `store` and written through to it.
    // Null (with the problems in the log) when the file is missing or does not match the fields.
    static std::shared_ptr<InventoryDetail> Open(platform::Store& store);
    // The records of a catalogue file, not yet loaded from any store.
    static std::shared_ptr<InventoryDetail> LoadFile(const std::string& path, platform::DataErrors& errors);

    // The first record of that kind, or null when the catalogue has none.
    Details* getCurrentDetail(Enum::InventoryType type);
    const Details* getCurrentDetail(Enum::InventoryType type) const;

    // A pick-up: adds `ammount` to the count, marks the record held and brings its panel entry forward.
    void PickItem(Enum::InventoryType type, float ammount);
    // After a use: the consumer has lowered the count itself; a negative count of a record with an
    // entry is set back to 0 and the entry redrawn.
    void UseItem(Enum::InventoryType type, float ammount);
    // Clears `picked` and hides the record's panel entry.
    void DropItem(Enum::InventoryType type);

    // Loads every record from the store (false) or writes every record to it (true). The overload
    // without a store uses the game's profile store.
    void PlayerPref(bool isSet);
    void PlayerPref(bool isSet, platform::Store& store);
    // Writes the records whose stored values differ from what `store` holds; returns the number of
    // keys written.
    int SaveChanged(platform::Store& store);

    // Write-through: SaveChanged runs before each commit of `store`. Attaching again moves the hook.
    void AttachStore(platform::Store& store);
    // Saves what changed, then removes the hook. Must run before the store is closed or destroyed.
    void DetachStore();
    bool IsAttached() const { return store_ != nullptr; }

    // Content problems that would corrupt saved games: an empty name, two records of one kind,
    // a stored key shared by two records (vehicle unlock keys included), or a stored key equal to a
    // key the rest of the game uses.
    void CheckContent(const std::string& file, platform::DataErrors& errors) const;
    // Whether `key` is one the rest of the game stores under (fixed names and numbered families).
    static bool IsReservedKey(const std::string& key);

    // The catalogue's record of a vehicle type, held together with the catalogue; null when none.
    static std::shared_ptr<Vehicle::Detail> VehicleRecord(const std::shared_ptr<InventoryDetail>& catalogue,
                                                          Enum::VehicleType type);

    void Describe(platform::Fields& f);

    std::vector<Details> ivList;
    // The vehicles' records. Their unlocks are stored by the records themselves (under the name);
    // the count of videos still needed lives here for the run and is never stored.
    std::vector<Vehicle::Detail> vehicles;

private:
    // The catalogue's own starting level and value of one track, kept so that re-applying the
    // stored level never stacks on an already loaded value.
    struct TrackBase {
        int index = 0;
        float value = 0;
        std::string key;
    };
    // Cached keys and starting values of one record; rebuilt when the record's identity changes.
    struct RecordKeys {
        std::string name, amountTitle;
        Enum::InventoryType type = Enum::InventoryType::None;
        std::string purchaseKey, amountKey;
        std::vector<TrackBase> tracks;
    };
    RecordKeys& KeysOf(size_t index);
    void Load(platform::Store& store);
    int Save(platform::Store& store, bool all);

    std::vector<RecordKeys> keys_;
    platform::Store* store_ = nullptr;
    int hookId_ = 0;
};

}  // namespace Orvane::Inventory

#pragma once
// One vehicle card: its name and icon, a lock or an "unlocked" mark, and a highlight while it is the
// chosen card. On the menu's vehicle screen the card belongs to a showroom vehicle and choosing it
// shows that vehicle (through `chosen`, which the screen hears); in the gameplay inventory it shows a
// bare record, and choosing it takes it: the card moves to the end of its row.
#include "game/common/Enum.h"
#include "game/inventory/Vehicle.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Orvane::Inventory {

class vItem : public platform::Component {
public:
    // Links the card to a showroom vehicle and draws its record.
    void SetVehicle(Vehicle& v);
    // Draws a record with no vehicle behind it (the gameplay inventory); the record is copied.
    void SetVehicle(const Vehicle::Detail& detail);
    // Redraws from the record; links the record back to this card when it belongs to a vehicle.
    void UpdateValue();
    // The card's button: the screen shows this card's vehicle (menu), or the card is taken (gameplay).
    void Show();
    void Selector(bool isActive);
    // Taking the vehicle in gameplay: its card goes to the end of its row.
    void Use();

    // The drawn record: the vehicle's, or the bare copy.
    Vehicle::Detail* detail();

    void Awake() override;
    void Describe(platform::Fields& f) override;

    // Show() on a card of a showroom vehicle.
    platform::Event<vItem*> chosen;

    platform::Ref<Vehicle> myVehicle;
    Enum::VehicleType type = Enum::VehicleType::BikeRed;
    platform::Ref<platform::Text> name;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::GameObject> locked, unlocked;
    platform::Ref<platform::Image> selector;
    platform::Ref<platform::GameObject> button;  // the card's button (its own object when unset)

private:
    void Draw(Vehicle::Detail& d);

    Vehicle::Detail bare_;  // the record of a card with no vehicle
    bool hasBare_ = false;
};

}  // namespace Orvane::Inventory

#pragma once
// One vehicle of the menu's showroom and the record it shows. The vehicle drives itself between three
// points: in from `start` to `target` when it is shown, out from `target` to `end` when it is hidden,
// at kSpeed units per second, and raises `arrived` when a drive ends (the vehicle screen plays its
// arrival effect then). The record (`Vehicle::Detail`) holds the name, description, specification
// bars and the unlock by rewarded videos; the records themselves are content of the item catalogue
// (data/catalogue.json, "vehicles"), which lives for the whole run, so the count of videos still
// needed survives scene loads and starts again with the next run.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Transform;
}

namespace Orvane::Inventory {

class vItem;

// One specification bar of a vehicle ("Speed" 70 of 100).
struct Specificaton {
    std::string title;
    float maxValue = 100;  // the bar's full length, > 0
    float minValue = 0;    // the bar's value, 0..maxValue
    void Describe(platform::Fields& f);
};

class Vehicle : public platform::Component {
public:
    static constexpr float kSpeed = 15;  // units per second of a showroom drive

    struct Detail {
        std::string name;  // display name; also the stored unlock key (1 = unlocked)
        std::string description;
        Enum::VehicleType type = Enum::VehicleType::BikeRed;
        std::string icon;  // card picture
        std::vector<Specificaton> specs;
        bool isPurchased = false;   // unlocked (cached from the key)
        bool hasWatchVdieo = true;  // can be unlocked by rewarded videos
        int maxWatchVido = 3;       // videos needed, >= 1
        int watchCount = -1;        // videos still needed in this run; -1: counting has not started
        platform::Ref<vItem> item;  // the menu card showing this record, if any

        // Unlocked: the cached flag, else the stored key (default 0), cached. Writing stores 1 or 0
        // under `name` and redraws the linked card.
        bool Purchased();
        void Purchased(bool value);
        // Videos still needed (counting starts at maxWatchVido on first read). Writing `v` counts v
        // videos as watched; the vehicle unlocks when none remain, and stays unlocked.
        int watchVideo();
        void watchVideo(int v);

        void Describe(platform::Fields& f);
    };

    // Drives in from `start` to `target` (activating the vehicle), or out from `target` to `end`
    // (the vehicle stays active there). Either replaces a drive under way.
    void Show();
    void Hide();
    // At the end of its current drive.
    bool IsReached() const;
    bool IsDriving() const { return IsRoutineRunning("Move"); }

    // The record this vehicle shows: the catalogue's, once given, else its own `vDetail`.
    Detail& detail() { return record_ ? *record_ : vDetail; }
    // Shows `record` (held with its owner, so it cannot outlive the catalogue it lives in).
    void UseRecord(std::shared_ptr<Detail> record) { record_ = std::move(record); }

    void Describe(platform::Fields& f) override;

    // The drive just ended (the vehicle stands at its end point).
    platform::Event<Vehicle*> arrived;

    Detail vDetail;  // the record when the catalogue has none of this vehicle's type
    platform::Ref<platform::Transform> start, end, target;
    platform::Ref<platform::Transform> cameraLook;  // the camera's viewpoint on this vehicle
    glm::vec3 startPos{0}, endPos{0};               // the current drive

private:
    void Drive(const platform::Ref<platform::Transform>& from, const platform::Ref<platform::Transform>& to);
    platform::Routine Move();

    std::shared_ptr<Detail> record_;
};

}  // namespace Orvane::Inventory

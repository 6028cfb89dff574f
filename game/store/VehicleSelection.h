#pragma once
// The menu's vehicle screen: a row of vehicle cards, the chosen vehicle's name, description and
// specification bars, and a 3D showroom where the chosen vehicle drives in while the one shown before
// drives out, with an arrival effect at the end of each drive and the camera gliding to the chosen
// vehicle's viewpoint. A locked vehicle is unlocked by watching its number of rewarded videos within
// one run of the game (the count starts again in the next run); only a completed video of the
// vehicle's own request counts, once.
//
// The showroom is 3D and so cannot live in the menu's canvas: when the scene gives no `vehicles`, the
// screen builds the `showroom` template at the world root once, and shows it only while the screen is
// open (the menu camera is put back as it was when the screen closes).
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/inventory/Vehicle.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

enum class RewardVideoResults;
enum class RewardType;

namespace platform {
class Text;
class Transform;
}  // namespace platform

namespace Orvane {
class ProgressUI;
}

namespace Orvane::Inventory {

class vItem;

class VehicleSelection : public platform::Component {
public:
    static VehicleSelection* Instance();

    // Builds one card per showroom vehicle, refills the game data's vehicle list and shows the first.
    void Create();
    // Shows `v`: the one shown drives out, `v` drives in. The vehicle already shown changes nothing.
    void SetDetail(Vehicle* v);
    // Draws the shown vehicle's texts, bars and watch-video button.
    void SetData();
    // Highlights `item` only.
    void SelectedItem(vItem* item);
    void ShowParticle();
    void HideParticle();
    // Asks for one rewarded video towards unlocking the shown vehicle.
    void OnWatchVideoButtonClick();
    void OnBackButtonClick();
    void OnNextButtonClick();

    // The shown vehicle's record, or null.
    Vehicle::Detail* vDetail();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Text> vTitle, vDescription;
    std::vector<platform::Ref<ProgressUI>> vSpecs;
    platform::Ref<platform::GameObject> vWatchVideoButton;
    platform::Ref<platform::Text> vWatchVidoeCount;
    platform::Ref<platform::GameObject> vUnlocked;  // shown in the button's place once unlocked
    platform::Ref<platform::GameObject> nextButton;
    std::vector<platform::Ref<Vehicle>> vehicles;  // in card order; from the showroom when empty
    std::string vItemTemplate = "ui/menu/VehicleCard";
    std::string showroom = "vehicles/Showroom";  // built when `vehicles` is empty
    platform::Ref<platform::Transform> vItemsGroup;
    std::vector<platform::Ref<vItem>> vItemsList;
    platform::Ref<platform::GameObject> startParticle;
    platform::Ref<platform::Transform> characterGroupObject;
    glm::vec3 backPos{0, 0, -40};  // where the character group waits while this screen shows
    platform::Ref<platform::Transform> vCamera;
    float vCameraSpeed = 2;  // units per second, > 0
    platform::Ref<platform::Transform> vFollowTransform;
    platform::Ref<Vehicle> vSelected;

private:
    void BuildShowroom();
    void OnArrived(Vehicle* v);
    void OnCardChosen(vItem* item);
    void OnRewardedVideoCallBack(RewardVideoResults result, RewardType type, int value);
    void StopListening();
    void FocusChosenCard();

    platform::Ref<platform::GameObject> showroomRoot_;
    platform::Ref<Vehicle> videoFor_;  // the vehicle the video that shows pays towards
    bool listening_ = false;
    bool created_ = false;
    bool cameraSaved_ = false;
    glm::vec3 cameraHomePos_{0};
    glm::quat cameraHomeRot_{1, 0, 0, 0};
};

}  // namespace Orvane::Inventory

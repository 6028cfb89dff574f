/*
 * Drives the vehicle screen from one piece of shared state, vSelected. Waking collects the
 * vehicles, makes a card for each and presents the first card. A choice on a card goes to
 * SetDetail, which replaces vSelected, and SetData then redraws the texts, bars and buttons from
 * that vehicle's record. Opening the screen borrows the menu camera and moves the character group
 * away, LateUpdate glides the camera, and closing puts both back. A rewarded video reports through
 * a callback that is registered for one request at a time and changes the record before the
 * redraw.
 */
#include "game/store/VehicleSelection.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "game/core/Generic.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/vItem.h"
#include "game/services/AdsManager.h"
#include "game/store/VehicleShowroom.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/ProgressUI.h"
#include "platform/core/Instance.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Orvane::Inventory {

namespace {
constexpr float kParticleSeconds = 2;
constexpr const char* kNoVideo = "Check Your Internet Connection...";
constexpr float kNear = 1e-4f;  // metres: the camera stands at its viewpoint
}  // namespace

VehicleSelection* VehicleSelection::Instance() { return platform::Instance<VehicleSelection>::Get(); }

void VehicleSelection::Describe(platform::Fields& f) {
    f.Field("vTitle", vTitle);
    f.Field("vDescription", vDescription);
    f.Field("vSpecs", vSpecs, {.doc = "specification bars, filled from the shown vehicle's specs in order"});
    f.Field("vWatchVideoButton", vWatchVideoButton);
    f.Field("vWatchVidoeCount", vWatchVidoeCount, {.doc = "videos still needed: \"2 more\""});
    f.Field("vUnlocked", vUnlocked, {.doc = "shown instead of the watch-video button once unlocked"});
    f.Field("nextButton", nextButton, {.doc = "goes on to the inventory screen"});
    f.Field("vehicles", vehicles, {.doc = "showroom vehicles in card order; the showroom's when empty"});
    f.Field("vItemTemplate", vItemTemplate, {.doc = "the card template", .assetFolder = "templates"});
    f.Field("showroom", showroom,
            {.doc = "the 3D showroom built at the world root when `vehicles` is empty",
             .assetFolder = "templates"});
    f.Field("vItemsGroup", vItemsGroup, {.doc = "the cards' container"});
    f.Field("startParticle", startParticle, {.doc = "the arrival effect; the showroom's when unset"});
    f.Field("characterGroupObject", characterGroupObject,
            {.doc = "the commando display, moved away meanwhile"});
    f.Field("backPos", backPos, {.doc = "local position of the character group while this screen shows"});
    f.Field("vCamera", vCamera, {.doc = "the menu camera, glided to the shown vehicle's viewpoint"});
    f.Field("vCameraSpeed", vCameraSpeed, {.min = 0, .aboveMin = true, .doc = "units per second"});
    f.Field("vFollowTransform", vFollowTransform,
            {.doc = "the camera's viewpoint; the showroom's when unset"});
}

void VehicleSelection::Awake() {
    platform::Instance<VehicleSelection>::Set(this);
    ButtonHook::Connect(vWatchVideoButton, this, &VehicleSelection::OnWatchVideoButtonClick);
    ButtonHook::Connect(nextButton, this, &VehicleSelection::OnNextButtonClick);
    // Has to come before Create, which walks `vehicles`: this call may be what fills that list.
    BuildShowroom();
    Create();
}

// Does nothing when the scene already lists vehicles or names no template. Otherwise the stage's
// vehicles are taken over, while its effect and viewpoint fill in only what the scene left unset.
void VehicleSelection::BuildShowroom() {
    if (!vehicles.empty() || showroom.empty()) return;
    platform::DataErrors errors;
    platform::GameObject* root =
        platform::SceneLoader::InstantiateTemplate(world(), showroom, nullptr, errors);
    for (const auto& e : errors) spdlog::error("vehicle screen: {}", e.ToString());
    auto* stage = root ? root->GetComponent<VehicleShowroom>() : nullptr;
    if (!stage) {
        spdlog::warn("vehicle screen: the showroom \"{}\" has no VehicleShowroom; no vehicles to show",
                     showroom);
        // A template without the stage component is taken down again, so no unused object stays at
        // the world root.
        if (root) world().Destroy(*root);
        return;
    }
    // The root has no parent, so it does not follow this screen on and off or into destruction.
    // OnEnable, OnDisable and OnDestroy do that through this reference.
    showroomRoot_ = platform::Ref<platform::GameObject>(root);
    vehicles = stage->vehicles;
    if (!startParticle) startParticle = stage->startParticle;
    if (!vFollowTransform) vFollowTransform = stage->cameraLook;
    // The stage starts in the screen's own state; if the screen is closed now, OnEnable switches
    // it on later.
    root->SetActive(isActiveAndEnabled());
}

void VehicleSelection::Create() {
    vItemsList.clear();
    Generic* g = Generic::Instance();
    if (g) g->gameData.vehicleList.clear();
    for (const platform::Ref<Vehicle>& ref : vehicles) {
        Vehicle* v = ref.get();
        if (!v) continue;
        // The catalogue's record, when there is one for this type, replaces the vehicle's own
        // before the card and the game data's copy are made, so both are made from the same
        // record.
        if (g && g->ivDetail)
            if (auto record = InventoryDetail::VehicleRecord(g->ivDetail, v->vDetail.type))
                v->UseRecord(std::move(record));
        v->arrived.Add(this, &VehicleSelection::OnArrived);
        vItem* card = nullptr;
        // Without a container there are no cards, but each vehicle still gets its arrival listener
        // and its entry in the game data.
        if (vItemsGroup) {
            platform::DataErrors errors;
            platform::GameObject* o =
                platform::SceneLoader::InstantiateTemplate(world(), vItemTemplate, vItemsGroup.get(), errors);
            for (const auto& e : errors) spdlog::error("vehicle screen: {}", e.ToString());
            card = o ? o->GetComponent<vItem>() : nullptr;
            if (o && !card) {
                spdlog::warn("vehicle screen: the card template \"{}\" has no vItem", vItemTemplate);
                world().Destroy(*o);
            }
        }
        if (card) {
            card->transform().SetLocalScale(glm::vec3(1));
            card->SetVehicle(*v);
            card->chosen.Add(this, &VehicleSelection::OnCardChosen);
            vItemsList.emplace_back(card);
        }
        if (g) {
            Vehicle::Detail copy = v->detail();
            copy.item = nullptr;  // the copy outlives this scene's cards
            g->gameData.vehicleList.push_back(std::move(copy));
        }
    }
    created_ = true;
    if (!vItemsList.empty()) vItemsList.front()->Show();
}

// Points into the selected vehicle's own record, so a change made through it stays with the
// vehicle.
Vehicle::Detail* VehicleSelection::vDetail() { return vSelected ? &vSelected->detail() : nullptr; }

// The highlight is set even when SetDetail returns early because the card's vehicle is already
// shown.
void VehicleSelection::OnCardChosen(vItem* item) {
    if (!item) return;
    SetDetail(item->myVehicle.get());
    SelectedItem(item);
}

void VehicleSelection::SetDetail(Vehicle* v) {
    if (!v) return;
    Vehicle* shown = vSelected.get();
    // Equal names count as the same vehicle, so two vehicles need different names for a switch
    // between them to take place.
    if (shown == v || (shown && shown->detail().name == v->detail().name)) return;
    const bool onStage = isActiveAndEnabled();
    // The first vehicle has nothing to drive out before it.
    if (shown && onStage) shown->Hide();
    // Changes before SetData runs, because SetData finds its record through vSelected.
    vSelected = platform::Ref<Vehicle>(v);
    if (v->cameraLook) vFollowTransform = v->cameraLook;
    if (onStage) v->Show();  // off stage, opening the screen drives it in
    SetData();
}

void VehicleSelection::SetData() {
    Vehicle::Detail* d = vDetail();
    if (!d) return;
    if (vTitle) vTitle->SetText(d->name);
    if (vDescription) vDescription->SetText(d->description);
    // Stops at the shorter list: with 4 bars and 3 specs, bars 0 to 2 are filled.
    for (size_t i = 0; i < vSpecs.size() && i < d->specs.size(); ++i)
        if (ProgressUI* bar = vSpecs[i].get())
            bar->Show(d->specs[i].minValue, d->specs[i].maxValue, d->specs[i].title);
    // The button and the unlocked mark exclude each other. A locked vehicle that offers no video
    // shows neither.
    const bool canWatch = d->hasWatchVdieo && !d->Purchased();
    if (vWatchVideoButton) vWatchVideoButton->SetActive(canWatch);
    if (vUnlocked) vUnlocked->SetActive(d->Purchased());
    // Without an argument watchVideo reads the number still needed; OnRewardedVideoCallBack passes
    // 1 to count a video.
    if (vWatchVidoeCount) vWatchVidoeCount->SetText(std::to_string(d->watchVideo()) + " more");
}

void VehicleSelection::SelectedItem(vItem* item) {
    for (const platform::Ref<vItem>& card : vItemsList)
        if (card) card->Selector(card.get() == item);
}

// The effect is moved to the vehicle before it is switched on, so it plays where this drive ended
// and not where the last one did.
void VehicleSelection::OnArrived(Vehicle* v) {
    if (startParticle && v) startParticle->transform().SetPosition(v->transform().position());
    ShowParticle();
}

void VehicleSelection::ShowParticle() {
    if (!startParticle) return;
    startParticle->SetActive(true);
    if (auto* p = startParticle->GetComponent<platform::ParticleSystem>()) p->Play();
    Invoke("HideParticle", kParticleSeconds, [this] { HideParticle(); });
}

void VehicleSelection::HideParticle() {
    if (startParticle) startParticle->SetActive(false);
}

void VehicleSelection::OnWatchVideoButtonClick() {
    Vehicle::Detail* d = vDetail();
    // Repeats the condition under which SetData shows the button, so a click that arrives in any
    // other state asks for no video.
    if (!d || !d->hasWatchVdieo || d->Purchased()) return;
    AdsManager* ads = AdsManager::Instance();
    if (ads && ads->showingVideo()) return;  // that video's one result is still to come
    if (!ads || !ads->HasRewardedVideo()) {
        // Listening now would let a later video of another screen pay towards this vehicle.
        if (MainMenuController* menu = MainMenuController::Instance()) menu->ShowMessageText(kNoVideo);
        return;
    }
    // Fixed at the moment of the request: if another card is chosen before the result comes, the
    // video still pays towards the vehicle it was asked for.
    videoFor_ = vSelected;
    // Flag and callback are set before the video is requested, so a result raised inside
    // ShowRewardedVideo is not missed. In that case the callback has already cleared the flag, and
    // the check after the call does nothing.
    listening_ = true;
    AdsManager::OnRewardedVideoCallBack().Add(this, &VehicleSelection::OnRewardedVideoCallBack);
    ads->ShowRewardedVideo(RewardType::InventoryItem, 1);
    // A video that never came up raises nothing: stop listening rather than wait for another's.
    if (listening_ && !ads->showingVideo()) StopListening();
}

void VehicleSelection::OnRewardedVideoCallBack(RewardVideoResults result, RewardType type, int) {
    // Comes first so that every outcome, completed or not, ends the listening; a further video
    // needs a new click.
    StopListening();
    if (result != RewardVideoResults::Completed || type != RewardType::InventoryItem) return;
    Vehicle* v = videoFor_.get();
    videoFor_ = nullptr;
    if (!v) return;
    v->detail().watchVideo(1);
    spdlog::info("vehicle screen: a video towards {}; {} more", v->detail().name, v->detail().watchVideo());
    // Redraws the shown vehicle, which need not be the one just paid for.
    SetData();
    // The button that had the focus is gone once the vehicle unlocks: the card takes it.
    if (vWatchVideoButton && !vWatchVideoButton->activeSelf()) FocusChosenCard();
}

// The flag makes repeated calls harmless, so the callback, closing and destruction can each call
// this without knowing whether a request is open. Once the screen has closed, a late result no
// longer reaches it.
void VehicleSelection::StopListening() {
    if (!listening_) return;
    listening_ = false;
    AdsManager::OnRewardedVideoCallBack().Remove(this, &VehicleSelection::OnRewardedVideoCallBack);
}

void VehicleSelection::OnBackButtonClick() {
    if (MainMenuController* menu = MainMenuController::Instance()) menu->OnBackToMainMenu();
}

void VehicleSelection::OnNextButtonClick() {
    if (MainMenuController* menu = MainMenuController::Instance()) menu->OnInventoryButtonClick();
}

void VehicleSelection::OnEnable() {
    if (characterGroupObject) characterGroupObject->SetLocalPosition(backPos);
    if (vCamera) {
        // Taken on each opening, before LateUpdate starts to move the camera, so closing returns
        // it to where the menu had it this time.
        cameraHomePos_ = vCamera->position();
        cameraHomeRot_ = vCamera->rotation();
        cameraSaved_ = true;
    }
    if (showroomRoot_) showroomRoot_->SetActive(true);
    // Whatever drove out last time is parked away; the shown vehicle drives in again.
    for (const platform::Ref<Vehicle>& v : vehicles)
        if (v && v.get() != vSelected.get()) v->gameObject().SetActive(false);
    if (Vehicle* v = vSelected.get()) v->Show();
    // Closing cancels the timed hide, so an effect cut short by it could still be switched on; it
    // is hidden here instead.
    HideParticle();
    if (created_) SetData();
    // Put off with a zero delay rather than called directly, because FocusChosenCard passes over
    // cards that are not yet active in the hierarchy.
    Invoke("FocusChosenCard", 0, [this] { FocusChosenCard(); });
}

// Finds the card by its vehicle, not by its highlight. If no active card matches, the focus stays
// where it is.
void VehicleSelection::FocusChosenCard() {
    for (const platform::Ref<vItem>& card : vItemsList)
        if (card && card->myVehicle.get() == vSelected.get() && card->gameObject().activeInHierarchy())
            if (auto* s = card->gameObject().GetComponent<platform::Selectable>()) s->Select();
}

// Undoes OnEnable: the pending video request and the timed calls are dropped, then the character
// group, camera and stage go back.
void VehicleSelection::OnDisable() {
    StopListening();
    CancelInvoke();
    // The group returns to its parent's origin, not to a saved position, so the origin has to be
    // its resting place.
    if (characterGroupObject) characterGroupObject->SetLocalPosition(glm::vec3(0));
    // The flag ensures that only a pose saved by the matching OnEnable is restored; without it the
    // zero defaults could be applied.
    if (vCamera && cameraSaved_) vCamera->SetPositionAndRotation(cameraHomePos_, cameraHomeRot_);
    cameraSaved_ = false;
    if (showroomRoot_) showroomRoot_->SetActive(false);
}

// Moves the camera by a fixed distance per second, whatever the frame rate. At speed 2 and a frame
// of 0.02 s the step is 0.04; with 4 units left k is 0.01, and with 0.03 left it is capped at 1.
// The rotation uses the same k, so position and rotation arrive in the same frame.
void VehicleSelection::LateUpdate() {
    if (!vCamera || !vFollowTransform) return;
    platform::Transform& cam = *vCamera;
    const glm::vec3 at = cam.position(), to = vFollowTransform->position();
    const float left = glm::distance(at, to);
    const float step = world().time().deltaTime * vCameraSpeed;
    // At the viewpoint (or a step past it) the camera lands on it: no division by a zero distance.
    const float k = left <= kNear ? 1.0f : std::min(1.0f, step / left);
    cam.SetPositionAndRotation(at + (to - at) * k,
                               glm::slerp(cam.rotation(), vFollowTransform->rotation(), k));
}

// Takes this screen out of the ad callback and each vehicle's arrival event, so that neither calls
// a destroyed object.
void VehicleSelection::OnDestroy() {
    StopListening();
    for (const platform::Ref<Vehicle>& v : vehicles)
        if (v) v->arrived.RemoveAll(this);
    if (showroomRoot_) world().Destroy(*showroomRoot_);
    // Clears the shared instance only while it is still this one, so a screen that has registered
    // since keeps its place.
    if (platform::Instance<VehicleSelection>::Get() == this) platform::Instance<VehicleSelection>::Clear();
}

}  // namespace Orvane::Inventory

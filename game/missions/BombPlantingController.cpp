/*
 * Runs planting and defusing as two holds, each a named routine that a press starts and a release
 * stops. For planting, a fade leads to Settings(true), StartBombPlanting runs Planting, and that
 * routine throws the bomb and fades back to Settings(false). For defusing, ShowDefueBomb remembers
 * the bomb and OnDefuseButtonClick runs Defusing, which asks that bomb to defuse itself.
 * isProgressCompleted guards the planting hold: it is false only from the opening of the view
 * until the bar is full. Bombs and kits are counted in the inventory records, which are read again
 * before a hold can begin.
 */
#include "game/missions/BombPlantingController.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/core/ScreenFader.h"
#include "game/inventory/Details.h"
#include "game/inventory/InstantPurchase.h"
#include "game/inventory/InventoryDetail.h"
#include "game/meta/AchievementsManager.h"
#include "game/missions/AnimationEventsReceiver.h"
#include "game/missions/BombPlantingPoint.h"
#include "game/missions/BombPlantingUI.h"
#include "game/missions/PlantedBombBehaviour.h"
#include "game/services/AdsManager.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/ProgressUI.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instance.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace Orvane::Bomb {

namespace {
struct BombEvents {
    platform::Event<State, bool> bombEvent;
};
constexpr float kDefaultExplosionTime = 100;  // seconds, without a Time upgrade
constexpr float kDefaultDefuseTime = 10;      // seconds, without a Time upgrade
constexpr const char* kUse = "Use";
// The HUD's bomb widgets (data/templates/ui/HUD.json), used when the fields are unset.
constexpr const char* kPlantButtonId = "bombPlantButton";
constexpr const char* kDefuseButtonId = "bombDefuseButton";
constexpr const char* kDefuseProgressId = "bombDefuseProgress";

// Null when the game's Generic object or its inventory is absent; callers then count nothing held
// and use the default times.
Inventory::Details* RecordOf(Enum::InventoryType type) {
    Generic* generic = Generic::Instance();
    if (!generic || !generic->ivDetail) return nullptr;
    return generic->ivDetail->getCurrentDetail(type);
}

// Zero and negative values count as no upgrade: a bomb record with 0 gives 100 seconds, one with
// 12 gives 12.
float TimeUpgrade(Inventory::Details* record, float fallback) {
    if (!record) return fallback;
    const float value = record->getUpgardeValue(Enum::InventoryUpgradeType::Time);
    return value > 0 ? value : fallback;
}
}  // namespace

// The event is kept outside the controller, so listeners and OnBombAction need no controller
// instance.
platform::Event<State, bool>& BombPlantingController::BombEvent() {
    return platform::CurrentState<BombEvents>().bombEvent;
}

BombPlantingController* BombPlantingController::Instance() {
    return platform::Instance<BombPlantingController>::Get();
}

void BombPlantingController::Describe(platform::Fields& f) {
    f.Field("ui", ui);
    f.Field("eventsReceiver", eventsReceiver, {.doc = "on the hands model; its Animator plays the planting"});
    f.Field("plantingBomb", plantingBomb, {.doc = "the bomb held in the close-up"});
    f.Field("blastBombPrefab", blastBombPrefab,
            {.doc = "template of the planted bomb (a PlantedBombBehaviour)", .assetFolder = "templates"});
    f.Field("bombInstantiatePoint", bombInstantiatePoint, {.doc = "where the thrown bomb lands"});
    f.Field("pantingTime", pantingTime,
            {.min = 0, .aboveMin = true, .doc = "seconds the plant control is held"});
    f.Field("bombExplosionTime", bombExplosionTime,
            {.min = 0, .doc = "seconds; replaced by the bomb's Time upgrade (or 100) at start"});
    f.Field("player", player, {.doc = "the commando; the running session's when unset"});
    f.Field("playerCamera", playerCamera, {.doc = "the camera rig, hidden during the close-up"});
    f.Field("BombPlantingButton", BombPlantingButton, {.doc = "the HUD's bombPlantButton when unset"});
    f.Field("BombDefusingButton", BombDefusingButton, {.doc = "the HUD's bombDefuseButton when unset"});
    f.Field("BombDefuseProgress", BombDefuseProgress, {.doc = "the HUD's bombDefuseProgress when unset"});
    f.Field("mainObject", mainObject, {.doc = "the close-up: its own camera and the hands"});
}

// Covers buttons already set in the scene; Start connects again once the HUD's own have been
// found.
void BombPlantingController::Awake() { ConnectButtons(); }

void BombPlantingController::ConnectButtons() {
    if (BombPlantingButton) {
        if (auto* button = BombPlantingButton->GetComponent<platform::Button>()) {
            // Clearing first lets ConnectButtons run twice without one click being handled twice.
            // It also drops listeners added by others.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(this, &BombPlantingController::OnBombPlantingButtonClick);
        }
    }
    if (BombDefusingButton) {
        if (auto* button = BombDefusingButton->GetComponent<platform::Button>()) {
            button->onPointerDown.RemoveAllListeners();
            button->onPointerUp.RemoveAllListeners();
            // Defusing is a hold, so it needs both edges of the press rather than a click. The
            // lambda supplies the direction, and its Ref is tested so that a controller that is
            // gone is not called.
            button->onPointerDown.AddListener([self = platform::Ref<BombPlantingController>(this)] {
                if (self) self->OnDefuseButtonClick(true);
            });
            button->onPointerUp.AddListener([self = platform::Ref<BombPlantingController>(this)] {
                if (self) self->OnDefuseButtonClick(false);
            });
        }
    }
}

void BombPlantingController::Start() {
    // The HUD is its own template, so a scene cannot name its widgets: they are found by id.
    if (!BombPlantingButton) BombPlantingButton = world().FindById(kPlantButtonId);
    if (!BombDefusingButton) BombDefusingButton = world().FindById(kDefuseButtonId);
    if (!BombDefuseProgress)
        if (platform::GameObject* bar = world().FindById(kDefuseProgressId))
            BombDefuseProgress = bar->GetComponent<ProgressUI>();
    ConnectButtons();
    // Called for its side effect: it fills the cached count, as the next call does for the kits.
    HasBomb();
    HasDefuseKit();
    // Read once here, so a bomb upgrade bought later does not change this value, while the defuse
    // time is read again at each press.
    bombExplosionTime = ExplosionTime();
}

// The switch event is shared and a fade may still be pending, so both handlers are taken off
// before it can call a disabled controller.
void BombPlantingController::OnDisable() {
    ScreenFader::Switch().Remove(this, &BombPlantingController::OnOpenSwitch);
    ScreenFader::Switch().Remove(this, &BombPlantingController::OnCloseSwitch);
}

void BombPlantingController::Update() {
    // A bomb that went off (or was put away) sends no trigger exit: its button goes with it.
    if (BombDefusingButton && BombDefusingButton->activeSelf() && !isDefusing) {
        // Skipped during a hold, when Defusing decides itself when to put the button away.
        PlantedBombBehaviour* bomb = DefusingBomb.get();
        if (!bomb || !bomb->gameObject().activeInHierarchy() || !bomb->acceptsContact())
            BombDefusingButton->SetActive(false);
    }
    const bool down = platform::Input::GetButtonDown(kUse);
    const bool up = platform::Input::GetButtonUp(kUse);
    // The key acts only while the button is visible in the hierarchy, so it can do no more than a
    // tap on the screen could.
    if (down && BombPlantingButton && BombPlantingButton->activeInHierarchy()) OnBombPlantingButtonClick();
    if (down && BombDefusingButton && BombDefusingButton->activeInHierarchy()) {
        keyDefuse_ = true;
        OnDefuseButtonClick(true);
    } else if (up && keyDefuse_) {
        // Visibility is not tested for the release: the button may have been hidden during the
        // hold, and the hold must still end. keyDefuse_ keeps a "Use" release from ending a hold
        // begun with the pointer.
        keyDefuse_ = false;
        OnDefuseButtonClick(false);
    }
}

// Listeners hear of the action before the mission's outcome is raised. Other pairs only raise the
// event: Blast with isPlayer true, for example, neither fails nor completes the mission.
void BombPlantingController::OnBombAction(State state, bool isPlayer) {
    BombEvent().Raise(state, isPlayer);
    if (state == State::Blast && !isPlayer) {
        GameSession::Current().missionFailed.Raise();
        AdsManager::CustomEvent("Failed_Bomb_Blast");
    } else if (state == State::Defuse && isPlayer) {
        GameSession::Current().missionCompleted.Raise();
    }
}

void BombPlantingController::ShowBomb(BombPlantingPoint* currentPoint, bool value) {
    if (currentPoint) currentPoint->gameObject().SetActive(value);
    plantingPoint = currentPoint;
    // The point has to be stored before this call, which reads plantingPoint to decide whether the
    // view may open.
    OnBombPlantingButtonClick();
    if (Generic* generic = Generic::Instance())
        generic->gameData.UpdateStatistics(Statistics::Type::BombPlant, 1);
}

// The count is read afresh, so a bomb bought since the last look is seen. With bombs but no known
// point, nothing happens.
void BombPlantingController::OnBombPlantingButtonClick() {
    const int bombs = HasBomb();
    if (plantingPoint && bombs > 0) {
        SetShown(BombPlantingButton, false);
        Fade(0.2f, &BombPlantingController::OnOpenSwitch);
    } else if (bombs <= 0) {
        // Kept on screen while he stands at the point, so a bomb bought from the offer can still be
        // planted there; leaving the point puts it away.
        SetShown(BombPlantingButton, plantingPoint && plantingPoint->gameObject().activeInHierarchy());
        if (Inventory::Details* record = BombDetail()) Inventory::InstantPurchase::Show(*record);
    }
}

// Runs `atSwitch` when the fader signals its switch, or at once without a fader, so planting also
// works in scenes that have none.
void BombPlantingController::Fade(float hold, void (BombPlantingController::*atSwitch)()) {
    ScreenFader* fader = ScreenFader::Instance();
    if (!fader) {
        spdlog::debug("bomb planting: no screen fader, the view switches at once");
        (this->*atSwitch)();
        return;
    }
    // Subscribed before the fade starts, so its switch cannot be missed.
    ScreenFader::Switch().Add(this, atSwitch);
    fader->Fade(hold);
}

void BombPlantingController::OnOpenSwitch() {
    // Taken off first because the event serves other fades too; left in place, the next fade would
    // open the view again.
    ScreenFader::Switch().Remove(this, &BombPlantingController::OnOpenSwitch);
    if (GamePlayUI* hud = GamePlayUI::Current()) hud->ActiveUI(GamePlayUI::Type::BombPlant);
    Settings(true);
}

void BombPlantingController::OnCloseSwitch() {
    ScreenFader::Switch().Remove(this, &BombPlantingController::OnCloseSwitch);
    if (GamePlayUI* hud = GamePlayUI::Current()) hud->ActiveUI(GamePlayUI::Type::Player);
    Settings(false);
}

// Swaps the commando and his camera for the close-up, or back. The controller moves to the
// commando's place first, so the close-up appears where he stands.
void BombPlantingController::Settings(bool isActive) {
    // Opening the view allows a hold; closing it makes StartBombPlanting ignore the control.
    isProgressCompleted = !isActive;
    currentTime = 0;
    platform::GameObject* commando = Player();
    if (commando)
        transform().SetPositionAndRotation(commando->transform().position(),
                                           commando->transform().rotation());
    // Deactivating the commando inside the planting point sends no trigger exit, so the point does
    // not see him leave and start a second planting fade.
    if (playerCamera) playerCamera->SetActive(!isActive);
    if (commando) commando->SetActive(!isActive);
    SetShown(mainObject, isActive);
    SetShown(plantingBomb, isActive);
    if (ui) {
        ui->ShowUI(isActive);
        ui->ShowProgress(0, pantingTime);
    }
    if (isActive && eventsReceiver) eventsReceiver->SetEmptyString();
}

// Once the bar is full a release is ignored, so letting go can neither stop the throw nor clear
// the digits the bomb is about to receive.
void BombPlantingController::StartBombPlanting(bool isStartPlant) {
    if (isProgressCompleted) return;
    isPlant = isStartPlant;
    // Looked up at the first press and kept from then on.
    if (!anim && eventsReceiver) anim = eventsReceiver->gameObject().GetComponent<platform::Animator>();
    if (eventsReceiver) eventsReceiver->SetEmptyString();
    // The receiver reads this same flag and types no digit while it is false.
    if (anim) anim->SetBool("startBombPlant", isStartPlant);
    if (isStartPlant) {
        StartRoutine("Planting", Planting());
    } else {
        // A release loses all progress: 4 of 5 seconds held counts for nothing at the next press.
        currentTime = 0;
        if (ui) ui->ShowProgress(0, pantingTime);
        StopRoutine("Planting");
        if (eventsReceiver) eventsReceiver->SetEmptyString();
    }
}

// Counts the hold frame by frame, then plays the throw and swaps the bomb in the hands for a real
// one.
platform::Routine BombPlantingController::Planting() {
    for (;;) {
        // Waiting first leaves the frame of the press uncounted. At 0.02 seconds a frame, a 5
        // second hold takes about 250 frames.
        co_await platform::WaitFrame();
        currentTime += world().time().deltaTime;
        if (ui) ui->ShowProgress(currentTime, pantingTime);
        if (currentTime >= pantingTime && !isProgressCompleted) break;
        if (!isPlant) co_return;
    }
    // Set before the waits, because the player will probably release the control during them.
    isProgressCompleted = true;
    co_await platform::Wait(0.1f);
    if (anim) {
        anim->SetBool("startBombPlant", false);
        anim->SetTrigger("throwBomb");
    }
    // With the pause before it, the bomb appears about 0.6 seconds after the bar fills, late in
    // the 0.6 second throw clip.
    co_await platform::Wait(0.5f);

    platform::World& w = world();
    platform::DataErrors errors;
    w.BeginLoadBatch();
    platform::GameObject* bomb = blastBombPrefab.empty() ? nullptr
                                                         : platform::SceneLoader::InstantiateTemplate(
                                                               w, blastBombPrefab, nullptr, errors);
    if (bomb) {
        bomb->name = "Bomb";
        // Without a landing point the controller's own place serves, which Settings set to the
        // commando's position.
        const platform::Transform& at = bombInstantiatePoint ? *bombInstantiatePoint : transform();
        bomb->transform().SetPositionAndRotation(at.position(), at.localRotation());
    }
    w.EndLoadBatch();
    if (!bomb)
        spdlog::error("bomb planting '{}': no usable bomb template \"{}\"", gameObject().name,
                      blastBombPrefab);
    if (PlantedBombBehaviour* planted = bomb ? bomb->GetComponent<PlantedBombBehaviour>() : nullptr) {
        // Spent only once a bomb with its behaviour exists, so an unusable template costs the
        // player nothing.
        HasBomb(-1);
        bomb->SetActive(true);
        bombController = planted;
        // Hands over the digits typed during this hold, or an empty string without a receiver.
        planted->SetDetail(eventsReceiver ? eventsReceiver->GetBombPlantedString() : std::string(),
                           bombExplosionTime, glm::vec3(0), true);
    }
    SetShown(plantingBomb, false);
    if (plantingPoint) plantingPoint->gameObject().SetActive(false);
    if (auto* achievements = Achievements::AchievementsManager::Instance())
        achievements->UpdateAchievements(Achievements::Type::BombPlant, 1);
    OnBombAction(State::Planted, true);
    // Reached whether or not a bomb was made, so the player always gets back from the close-up.
    Fade(0.3f, &BombPlantingController::OnCloseSwitch);
    if (GamePlayUI* hud = GamePlayUI::Current()) hud->StopTimer();
}

void BombPlantingController::ShowDefueBomb(PlantedBombBehaviour* currentBomb, bool value) {
    SetShown(BombDefusingButton, value);
    DefusingBomb = currentBomb;
}

// The kit count is read on both press and release. With none left, a press brings up the offer and
// a release does nothing.
void BombPlantingController::OnDefuseButtonClick(bool value) {
    if (HasDefuseKit() > 0) {
        isDefusing = value;
        if (BombDefuseProgress) BombDefuseProgress->gameObject().SetActive(isDefusing);
        if (value) {
            defuseStartTime = world().time().time;
            defuseCurrentTime = 0;
            // Set before the first ShowDefuseProgress, which uses it as the bar's maximum, and
            // kept for the whole hold.
            defuseTime = DefuseTime();
            ShowDefuseProgress(0, "Defusing");
            StartRoutine("Defusing", Defusing());
        } else {
            StopRoutine("Defusing");
        }
    } else if (value) {
        if (Inventory::Details* record = DefuseKitDetail()) Inventory::InstantPurchase::Show(*record);
    }
}

// Follows the game clock from the moment of the press instead of adding up frame times. With 10
// seconds needed, it goes on at the first frame that reads more than 10.
platform::Routine BombPlantingController::Defusing() {
    while (defuseCurrentTime <= defuseTime && isDefusing) {
        ShowDefuseProgress(defuseCurrentTime, "Defusing....");
        defuseCurrentTime = static_cast<float>(world().time().time - defuseStartTime);
        co_await platform::WaitFrame();
    }
    if (!isDefusing) co_return;
    SetShown(BombDefusingButton, false);
    // Only a bomb that was still counting down takes the kit: without one (or after its blast) the
    // hold ends with the bar put away and nothing spent.
    PlantedBombBehaviour* bomb = DefusingBomb.get();
    // The bomb has the last word: a full hold alone does not count as a defusal.
    const bool defused = bomb && bomb->DefuseBomb();
    if (defused) {
        ShowDefuseProgress(defuseTime, "Bomb Has Been Defused..");
        HasDefuseKit(-1);
    }
    // Leaves the caption readable for a second before the bar goes.
    co_await platform::Wait(1.0f);
    isDefusing = false;
    if (BombDefuseProgress) BombDefuseProgress->gameObject().SetActive(false);
    if (!defused) co_return;
    if (auto* achievements = Achievements::AchievementsManager::Instance()) {
        achievements->UpdateAchievements(Achievements::Type::BombDefuse, 1);
        if (Generic* generic = Generic::Instance())
            generic->gameData.UpdateStatistics(Statistics::Type::BombDefuse, 1);
    }
}

void BombPlantingController::ShowDefuseProgress(float current, const std::string& caption) {
    if (BombDefuseProgress) BombDefuseProgress->Show(current, defuseTime, caption);
}

// Turns the record's fractional amount into a whole count and caches it.
int BombPlantingController::HasBomb() {
    Inventory::Details* record = BombDetail();
    _AvailableBomb = record ? Inventory::Details::StoredCount(record->amount) : 0;
    return _AvailableBomb;
}

// Changes the record and the cached count together, with no lower limit; the planting view opens
// only when at least one bomb is held.
void BombPlantingController::HasBomb(int add) {
    Inventory::Details* record = BombDetail();
    if (!record) return;
    record->amount += static_cast<float>(add);
    _AvailableBomb += add;
}

int BombPlantingController::HasDefuseKit() {
    Inventory::Details* record = DefuseKitDetail();
    _AvailableDefuseKit = record ? Inventory::Details::StoredCount(record->amount) : 0;
    return _AvailableDefuseKit;
}

// Works like HasBomb(int); Defusing spends a kit through it after the bomb reports success.
void BombPlantingController::HasDefuseKit(int add) {
    Inventory::Details* record = DefuseKitDetail();
    if (!record) return;
    record->amount += static_cast<float>(add);
    _AvailableDefuseKit += add;
}

float BombPlantingController::ExplosionTime() { return TimeUpgrade(BombDetail(), kDefaultExplosionTime); }

float BombPlantingController::DefuseTime() { return TimeUpgrade(DefuseKitDetail(), kDefaultDefuseTime); }

Inventory::Details* BombPlantingController::BombDetail() { return RecordOf(Enum::InventoryType::Bomb); }

Inventory::Details* BombPlantingController::DefuseKitDetail() {
    return RecordOf(Enum::InventoryType::DefuseKit);
}

// The session is asked on each call, so a commando who appears after Start is still found.
platform::GameObject* BombPlantingController::Player() const {
    if (player) return player.get();
    return GameSession::Current().commando.get();
}

// Lets callers pass references that a scene has left unset.
void BombPlantingController::SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace Orvane::Bomb

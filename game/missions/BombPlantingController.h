#pragma once
// The scene-wide side of the bomb objectives. At a planting point it fades to a close-up of the
// commando's hands, fills a progress bar while the plant control is held (a release starts over),
// lets the hands throw the bomb, and fades back with the wave's countdown stopped, which starts the
// next wave. At an enemy bomb it shows the defuse button and, while that control is held with a
// defuse kit in hand, defuses the bomb over DefuseTime seconds. Bomb actions end the mission through
// OnBombAction: an enemy bomb's blast fails it, a defuse completes it. The planting point and the
// enemy bomb call it from the commando's contact; the planting panel passes the plant control.
#include <string>

#include "game/common/Enum.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/data/EnumTable.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

namespace Orvane {
class ProgressUI;
}
namespace Orvane::Inventory {
class Details;
}

namespace Orvane::Bomb {

class AnimationEventsReceiver;
class BombPlantingPoint;
class BombPlantingUI;
class PlantedBombBehaviour;

enum class State { None = 0, Planted = 1, Defuse = 2, Blast = 3 };

class BombPlantingController : public platform::Component {
public:
    // Every bomb action: planted, defused, exploded, and whether it was the player's bomb.
    static platform::Event<State, bool>& BombEvent();
    static BombPlantingController* Instance();

    // Raises BombEvent; an enemy bomb's blast fails the mission, the player's defuse completes it.
    // Static so an enemy bomb can end the mission in a scene without a planting controller.
    static void OnBombAction(State state, bool isPlayer);

    // The commando entered (true) or left (false) a planting point.
    void ShowBomb(BombPlantingPoint* currentPoint, bool value);
    // Opens the planting view at the known point, or the instant offer without bombs.
    void OnBombPlantingButtonClick();
    // The planting panel's control went down (true) or up (false).
    void StartBombPlanting(bool isStartPlant);
    // The commando entered (true) or left (false) an enemy bomb that is not defused.
    void ShowDefueBomb(PlantedBombBehaviour* currentBomb, bool value);
    // The defuse control went down (true) or up (false).
    void OnDefuseButtonClick(bool value);

    // Whole bombs / defuse kits held; assigning adds (HasBomb(-1) spends one). 0 without a record.
    int HasBomb();
    void HasBomb(int add);
    int HasDefuseKit();
    void HasDefuseKit(int add);
    // Seconds: the record's Time upgrade when positive, else 100 (bomb) and 10 (defuse kit).
    float ExplosionTime();
    float DefuseTime();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    // The desktop and pad route: "Use" presses the plant button or holds the defuse control.
    void Update() override;
    void Describe(platform::Fields& f) override;

    // Read by tests and the HUD.
    bool isPlanting() const { return isPlant; }
    bool progressCompleted() const { return isProgressCompleted; }
    bool defusing() const { return isDefusing; }
    float plantedSeconds() const { return currentTime; }
    float defuseSeconds() const { return defuseCurrentTime; }
    float defuseNeeded() const { return defuseTime; }
    PlantedBombBehaviour* plantedBomb() const { return bombController.get(); }
    BombPlantingPoint* lastPoint() const { return plantingPoint.get(); }

    int _AvailableBomb = 0;
    int _AvailableDefuseKit = 0;
    platform::Ref<BombPlantingUI> ui;
    platform::Ref<AnimationEventsReceiver> eventsReceiver;
    platform::Ref<platform::GameObject> plantingBomb;  // the bomb in the hands of the close-up
    std::string blastBombPrefab;                       // template of the planted bomb
    platform::Ref<platform::Transform> bombInstantiatePoint;
    float pantingTime = 5;         // seconds the plant control must be held, > 0
    float bombExplosionTime = 15;  // seconds; replaced by ExplosionTime when the controller starts
    platform::Ref<platform::GameObject> player;        // the commando; the session's when unset
    platform::Ref<platform::GameObject> playerCamera;  // the camera rig
    platform::Ref<platform::GameObject> BombPlantingButton;
    platform::Ref<platform::GameObject> BombDefusingButton;
    platform::Ref<ProgressUI> BombDefuseProgress;
    platform::Ref<platform::GameObject> mainObject;  // the close-up: its camera and the hands

private:
    void Settings(bool isActive);
    void OnOpenSwitch();
    void OnCloseSwitch();
    void Fade(float hold, void (BombPlantingController::*atSwitch)());
    platform::Routine Planting();
    platform::Routine Defusing();
    void ShowDefuseProgress(float current, const std::string& caption);
    void SetShown(const platform::Ref<platform::GameObject>& object, bool shown);
    platform::GameObject* Player() const;
    Inventory::Details* BombDetail();
    Inventory::Details* DefuseKitDetail();
    void ConnectButtons();

    bool isProgressCompleted = true;  // planting is done, or the planting view is not open
    platform::Ref<PlantedBombBehaviour> bombController;
    float currentTime = 0;  // seconds the plant control has been held
    platform::Ref<platform::Animator> anim;
    bool isPlant = false;
    platform::Ref<BombPlantingPoint> plantingPoint;
    platform::Ref<PlantedBombBehaviour> DefusingBomb;
    bool isDefusing = false;
    double defuseStartTime = 0;   // game clock at the press
    float defuseCurrentTime = 0;  // seconds held
    float defuseTime = 10;        // seconds needed
    bool keyDefuse_ = false;      // the defuse hold came from "Use": its release ends it
};

}  // namespace Orvane::Bomb

ORVANE_ENUM_NAMES(Orvane::Bomb::State, "Bomb.State",
                  {{"None", 0}, {"Planted", 1}, {"Defuse", 2}, {"Blast", 3}});

#pragma once
// The spin wheel: draws a segment by its odds, turns the arrow five to eight full turns onto the
// segment's angle, slowing as it nears it, ticks once per segment passed, and tells the spin screen
// which prize came up. A spin cut short (the screen left, the scene closed) ends at once on its
// target and still reports, so the prize is paid exactly once.
//
// The arrow's angle is its rotation about z in degrees, counter-clockwise from the top; each child
// of `Arrow` with a RectTransform is swung round the arrow's centre by it, so a needle laid out
// pointing up turns with the arrow. `segmentPrefab` (optional) builds the wheel's face from the
// segments: one coloured radial fill and one label per segment.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/core/SoundController.h"
#include "game/ui/DailySpinData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class RectTransform;
}

namespace Orvane {

class DailySpinUIController;

class DailyBonusController : public platform::Component {
public:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

    // Draws and starts the turn; false (logged) when the wheel has no segments or the draw fails.
    bool ChoiceRandom(bool isRegular);
    void EndRandomChoice();
    // A running turn ends now on its target and reports; nothing when none runs.
    void FinishNow();
    bool spinning() const { return spinning_; }
    float arrowAngle() const { return current_; }  // degrees turned, counter-clockwise
    float targetAngle() const { return target_; }

    std::vector<BonusItem> BonusItems;  // empty: the segments of data/dailyspin.json
    platform::Ref<platform::GameObject> Arrow;
    SoundController::SoundType SpineSound = SoundController::SoundType::Click;
    SoundController::SoundType ChoiceEndedSound = SoundController::SoundType::Coins;
    int BonusGanado = -1;  // index of the drawn segment in BonusItems
    bool isRegularSpin = false;
    int id = 0;                                       // the drawn segment's prize ID
    float speed = 2;                                  // degrees per second added to the slowing step, > 0
    int minTurns = 5;                                 // full turns before the stop, >= 1
    int maxTurns = 8;                                 // >= minTurns
    platform::Ref<DailySpinUIController> spinScreen;  // set by the screen; found in the scene when unset
    // The face: a parent for the segments and their labels, the label radius (canvas units) and
    // the colours the segments take in turn.
    platform::Ref<platform::GameObject> face;
    float labelRadius = 150;
    std::vector<glm::vec4> segmentColours{{0.949f, 0.663f, 0.231f, 1}, {0.16f, 0.18f, 0.22f, 1}};
    std::vector<glm::vec4> labelColours{{0.08f, 0.08f, 0.1f, 1}, {0.957f, 0.957f, 0.957f, 1}};
    std::vector<std::string> segmentLabels;  // by segment; empty entries use the segment's name

private:
    platform::Routine Turn(float from, float to);
    void SetArrow(float degrees);
    void BuildFace();

    struct Part {
        platform::Ref<platform::RectTransform> rect;
        glm::vec2 rest;  // its place with the arrow at 0
    };
    std::vector<Part> parts_;
    platform::Random random_;
    bool spinning_ = false;
    float current_ = 0;
    float target_ = 0;
};

}  // namespace Orvane

#pragma once
// The menu's experience and level display: the level number, the experience gathered towards the
// next level ("00"), a progress bar, and a "+ N" label that flies to the count when experience is
// added, followed by a sparkle. Levels rise only here, one per test after the count-up, so
// experience paid by a mission shows, and can raise the level, the next time the menu opens.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Fields;
class Image;
class Text;
}  // namespace platform

namespace Orvane {

class XPs : public platform::Component {
public:
    // Experience gathered since the last level-up ("GameXP", 5 on a fresh profile). Adding writes
    // the sum through to the store at once.
    int Amount();
    void AddAmount(int value);
    // The level ("GameLevel", 0 on a fresh profile); reading shows it in `noText`.
    int NO();
    void AddNO(int value);

    // Adds experience with the count-up animation; a call during the animation restarts it, and
    // both amounts are already stored.
    void UpdateXps(int value);
    // Experience back to 0, shown.
    void Reset();
    // Experience needed at level `levelNo`: 0 at level 0 and below, else levelNo × xpFactor + 100.
    int getXP(int levelNo) const;
    // The experience of every level below the present one.
    int getCumulativeXp();
    // Below the threshold: the bar shows the share. At or above: experience to 0 (any excess is
    // dropped), the bar empty and one level more; one level per call.
    void UpdateLevel();

    void Describe(platform::Fields& f) override;
    void Start() override;

    bool animating() const { return animating_; }

    platform::Ref<platform::Text> count;        // experience, "00"
    platform::Ref<platform::Text> countUpdate;  // "+ N"
    platform::Ref<platform::GameObject> countParticle;
    platform::Ref<platform::GameObject> updateAnimObj;  // the flying "+ N"
    float speed = 0.5f;                                 // flight time, seconds
    int tempCount = 0;                                  // 0: not loaded
    glm::vec3 tempStart{0}, tempEnd{0};
    glm::vec3 flyFrom{0, -70, 0};                   // where the "+ N" starts, relative to where it lands
    platform::Ref<platform::Text> noText;           // level number
    platform::Ref<platform::Image> progressFiller;  // share of the next level reached
    int xpFactor = 124;
    int _number = 0;  // 0: not loaded

private:
    platform::Routine Animation();
    void SetFlying(const glm::vec3& at);
    bool animating_ = false;
};

}  // namespace Orvane

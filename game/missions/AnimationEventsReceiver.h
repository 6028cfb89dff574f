#pragma once
// Sits on the hands model of the planting close-up. The planting animation calls BombButtonPress at
// each key the hands press: a random digit is typed on the bomb's display with a key-press sound.
// The planting controller clears the digits when the hold starts over and puts the typed ones on
// the bomb it throws.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AudioSource;
class Text;
}  // namespace platform

namespace Orvane::Bomb {

class AnimationEventsReceiver : public platform::Component {
public:
    void BombButtonPress();
    void SetEmptyString();
    const std::string& GetBombPlantedString() const { return numberString; }

    void Awake() override;
    void Describe(platform::Fields& f) override;

    std::string buttonPressSound = "BombKeyPress";
    platform::Ref<platform::AudioSource> audioSource;  // this object's own when unset
    platform::Ref<platform::Text> showDigit;           // the display of the bomb in the hands
    int number = 0;                                    // the digit typed last, 0..9
    std::string numberString;                          // the digits typed so far

private:
    void ShowDigits();
};

}  // namespace Orvane::Bomb

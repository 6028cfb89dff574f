#include "game/missions/AnimationEventsReceiver.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Text.h"

namespace Orvane::Bomb {

void AnimationEventsReceiver::Describe(platform::Fields& f) {
    f.Field("buttonPressSound", buttonPressSound);
    f.Field("audioSource", audioSource, {.doc = "plays the key presses; this object's own when unset"});
    f.Field("showDigit", showDigit);
}

void AnimationEventsReceiver::Awake() {
    Handles("BombButtonPress", &AnimationEventsReceiver::BombButtonPress);
    if (!audioSource) audioSource = gameObject().GetComponent<platform::AudioSource>();
}

void AnimationEventsReceiver::BombButtonPress() {
    // The typing clip still plays while it blends out after a release; the hands are letting go
    // then, and a key it passes on the way is not typed.
    if (auto* animator = gameObject().GetComponent<platform::Animator>();
        animator && animator->HasController() && !animator->GetBool("startBombPlant"))
        return;
    number = world().random().Range(0, 10);
    numberString += static_cast<char>('0' + number);
    ShowDigits();
    if (audioSource && !buttonPressSound.empty()) audioSource->PlayOneShot(buttonPressSound);
}

void AnimationEventsReceiver::SetEmptyString() {
    numberString.clear();
    ShowDigits();
}

void AnimationEventsReceiver::ShowDigits() {
    if (showDigit) showDigit->SetText(numberString);
}

}  // namespace Orvane::Bomb

#pragma once
// The pause screen: resume, replay, home, the sound toggle and the look-sensitivity slider. When it
// becomes active its panel slides to the centre and, 0.3 s later, the game freezes (time scale 0)
// until a button closes it; hiding it any other way (the HUD switching back) unfreezes it too, so
// the game is never left frozen behind a hidden panel.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Image;
class Slider;
class Text;
}  // namespace platform

namespace Orvane::GamePlay {

class Paused : public platform::Component {
public:
    void OnResumeButtonClick();
    void OnHomeButtonClick();
    void OnReplayButtonClick();
    // Bound to the slider: the value becomes the stored sensitivity; the camera gets it on resume.
    void OnSensitivityValueChanged(float value);
    // Bound to the sound button: sound on ↔ off.
    void OnSoundButtonClick();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::GameObject> resumeButton;
    platform::Ref<platform::GameObject> homeButton;
    platform::Ref<platform::GameObject> replayButton;
    platform::Ref<platform::GameObject> soundButton;
    platform::Ref<platform::Slider> sensitivitySlider;
    platform::Ref<platform::Image> soundImage;  // the sound button's icon
    platform::Ref<platform::Text> soundText;    // says what the sound is, beside the icon
    float slideFrom = -900;                     // canvas units below the centre the panel comes from

    bool frozen() const { return frozen_; }
    const std::string& soundIcon() const { return soundIcon_; }

private:
    platform::Routine Action();
    void SetSoundSettings();

    bool frozen_ = false;  // this screen set time scale 0
    std::string soundIcon_;
};

}  // namespace Orvane::GamePlay

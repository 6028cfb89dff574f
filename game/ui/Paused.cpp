/*
 * Slides the pause panel in, then freezes the game, and handles the panel's buttons and settings.
 * OnEnable connects the controls, loads the saved settings into them and starts the Action
 * routine, which stops time once the slide is over. Resume, home and replay each close the panel
 * first and then go their own way. `frozen_` records that this screen stopped the clock, and
 * OnDisable relies on it to start the clock again.
 */
#include "game/ui/Paused.h"

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/core/Loading.h"
#include "game/core/SoundController.h"
#include "game/services/AdsManager.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/ResultScreen.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Easing.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Orvane::GamePlay {

namespace {
constexpr float kSlideTime = 0.25f;   // seconds
// Must be longer than kSlideTime: the slide advances on scaled time, so freezing earlier would
// leave the panel short of the centre.
constexpr float kFreezeDelay = 0.3f;  // seconds
}  // namespace

void Paused::Describe(platform::Fields& f) {
    f.Field("resumeButton", resumeButton);
    f.Field("homeButton", homeButton);
    f.Field("replayButton", replayButton);
    f.Field("soundButton", soundButton);
    f.Field("sensitivitySlider", sensitivitySlider);
    f.Field("soundImage", soundImage);
    f.Field("soundText", soundText);
    f.Field("slideFrom", slideFrom, {.doc = "canvas units below the centre the panel slides in from"});
}

void Paused::OnEnable() {
    frozen_ = false;
    ButtonHook::Connect(resumeButton, this, &Paused::OnResumeButtonClick);
    ButtonHook::Connect(homeButton, this, &Paused::OnHomeButtonClick);
    ButtonHook::Connect(replayButton, this, &Paused::OnReplayButtonClick);
    ButtonHook::Connect(soundButton, this, &Paused::OnSoundButtonClick);
    if (sensitivitySlider)
        sensitivitySlider->onValueChanged.AddListener(this, &Paused::OnSensitivityValueChanged);
    SetSoundSettings();
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::PopUp);
    Generic* g = Generic::Instance();
    // Shows the saved sensitivity; without a Generic the slider keeps the value it had.
    if (sensitivitySlider && g) sensitivitySlider->SetValue(g->gameData.SensitivityValue());
    if (resumeButton)
        if (auto* b = resumeButton->GetComponent<platform::Button>()) b->Select();
    StartRoutine("Action", Action());
}

// The button handlers do not touch timeScale themselves, so the clock is restored here. A panel
// closed before the freeze leaves timeScale as it found it.
void Paused::OnDisable() {
    if (frozen_) world().time().timeScale = 1;
    frozen_ = false;
}

void Paused::Update() {
    // Escape (or the pad's back) resumes: the HUD's own Escape handling only switches state, and
    // this is the screen that knows what resuming means.
    if (platform::Input::GetButtonDown("Cancel")) OnResumeButtonClick();
}

platform::Routine Paused::Action() {
    platform::RectTransform* panel = nullptr;
    // The first child is taken as the sliding panel. Without one the routine still waits and
    // freezes the game.
    if (transform().childCount() > 0)
        panel = transform().GetChild(0)->gameObject().GetComponent<platform::RectTransform>();
    const glm::vec2 from{0, slideFrom};
    const glm::vec2 to{0, 0};  // the centre: the panel is anchored there
    float t = 0;
    // Placed before the first wait, so the panel is not left at its old position until the next
    // frame.
    if (panel) panel->anchoredPosition = from;
    while (t < kFreezeDelay) {
        co_await platform::WaitFrame();
        t += world().time().deltaTime;
        if (panel) {
            // InOutBack swings slightly beyond both ends, so the panel dips below its start and
            // passes the centre before settling. Halfway through, at 0.125 s, it has covered half
            // of slideFrom.
            float e = platform::Evaluate(platform::Ease::InOutBack, t / kSlideTime);
            panel->anchoredPosition = from + (to - from) * e;
        }
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->OnGamePause();
    world().time().timeScale = 0;
    frozen_ = true;
}

void Paused::OnResumeButtonClick() {
    // Escape and the button both lead here, so a call that comes after the panel has gone inactive
    // must do nothing.
    if (!gameObject().activeInHierarchy()) return;
    ClosePanel(*this);
    Generic* g = Generic::Instance();
    // Dragging the slider only stores the value; this passes the final one to the listeners of the
    // running session.
    if (g) GameSession::Current().lookSensitivity.Raise(g->gameData.SensitivityValue());
    if (GamePlayUI* hud = GamePlayUI::Current()) hud->ActiveUI(GamePlayUI::Type::Player);
}

void Paused::OnHomeButtonClick() {
    if (!gameObject().activeInHierarchy()) return;
    ClosePanel(*this);
    if (AdsManager* ads = AdsManager::Instance()) ads->OnHomeButton();
    LoadSceneFrom(*this, "MainMenu");
}

void Paused::OnReplayButtonClick() {
    if (!gameObject().activeInHierarchy()) return;
    ClosePanel(*this);
    if (AdsManager* ads = AdsManager::Instance()) ads->OnReplayButton();
    LoadSceneFrom(*this, Loading::kGameplayScene);
}

// Stores each change at once, so the value is kept whichever button closes the panel.
void Paused::OnSensitivityValueChanged(float value) {
    if (Generic* g = Generic::Instance()) g->gameData.SetSensitivityValue(value);
}

void Paused::OnSoundButtonClick() {
    Generic* g = Generic::Instance();
    if (!g) return;
    g->gameData.SetIsSoundOn(!g->gameData.IsSoundOn());
    SetSoundSettings();
}

// Applies the stored setting to the icon, the label and the audio system. It runs on opening as
// well as after a toggle, so the panel and the sound agree from the start. Without a Generic
// nothing changes.
void Paused::SetSoundSettings() {
    Generic* g = Generic::Instance();
    if (!g) return;
    bool on = g->gameData.IsSoundOn();
    soundIcon_ = g->gameData.getSoundIcon(on);
    if (soundImage) soundImage->sprite = soundIcon_;
    if (soundText) soundText->SetText(on ? "Sound On" : "Sound Off");
    if (platform::AudioSystem* audio = platform::AudioSystem::Current()) {
        // Sound off silences the game; sound on lets it play (the flag is the opposite of the setting).
        audio->SetPaused(!on);
        audio->mixer().SetMasterVolume(g->gameData.SoundVolume());
    }
    // Requested last, after the pause state and volume have been updated, so the click falls under
    // the new setting.
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::Click);
}

}  // namespace Orvane::GamePlay

#pragma once
// The health bar over an enemy's head. The commando's aim switches it on (TurnONGUI) while the
// crosshair rests on the enemy's hit boxes and off when it leaves; the bar then stays up 3 s more
// (TurnOffGUI, scheduled by name), shows the enemy's Health against what it had at start, and goes at
// once when the enemy dies. It draws with a FloatingHealthBar on the enemy, made at start when the
// enemy has none, so the template needs no world-space canvas.
#include "game/core/OverheadBar.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Health;
namespace Orvane {
class FloatingHealthBar;
}

class AIGUI : public platform::Component, public Orvane::OverheadBar {
public:
    static constexpr float kHideDelay = 3;  // seconds the bar stays after the aim leaves

    AIGUI();

    // Set by the player's aim: true while the crosshair is on this enemy.
    void TurnONGUI(bool on) override { turnOnGui_ = on; }
    bool turnOnGui() const { return turnOnGui_; }
    // Hides the bar; run by name kHideDelay after the aim left.
    void TurnOffGUI();
    // The bar is showing.
    bool shown() const;
    // The slider's maximum: the enemy's health when the bar started.
    float maxValue() const { return maxValue_; }

    void Start() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    // The bar; the FloatingHealthBar of the enemy (made at start when it has none).
    platform::Ref<Orvane::FloatingHealthBar> HeadGUI;
    // The enemy's Health; the one on the same object when unset.
    platform::Ref<Health> health;

private:
    void Hide();

    bool turnOnGui_ = false;
    float maxValue_ = 0;
};

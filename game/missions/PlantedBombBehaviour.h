#pragma once
// A bomb that counts down: the one the commando throws at a planting point (its blast hurts what is
// near and ends nothing) or an enemy bomb laid out in a defusing wave (it starts counting when the
// wave wakes it; its blast fails the mission unless the commando defuses it first). While counting it
// beeps every intervalTime seconds, faster-sounding in the last 6 s, and shows the time left in the
// HUD countdown (or on its own 3D text). The blast deals hitRadius * 50 / distance to every Health in
// range, once per collider. The commando's contact reaches an enemy bomb through PlayerContact.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/core/PlayerContact.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class AudioSource;
class Text;
}  // namespace platform

namespace Orvane::Bomb {

class PlantedBombBehaviour : public platform::Component, public PlayerContact {
public:
    // Starts the countdown of `blastTime` seconds showing `bombDigits`; a non-zero `showPoint` moves
    // the bomb there first; `_canvasTime` puts the time left in the HUD countdown.
    void SetDetail(const std::string& bombDigits, float blastTime, glm::vec3 showPoint, bool _canvasTime);
    // Stops a counting bomb for good; true when it was counting (a bomb is defused once).
    bool DefuseBomb();
    void BlastBomb();
    // Updates the time left and the beeps; true once the time is up or the bomb is defused.
    bool IsEnd();
    void PlantingMission(float explosionTime);

    // What one collider in range takes: hitRadius * 50 / distance, the whole hitRadius * 50 at 0.
    static float BlastDamage(float hitRadius, float distance);

    Kind contactKind() const override { return Kind::EnemyBomb; }
    bool acceptsContact() const override { return IsEnemyBomb && !isDefuse; }
    void OnPlayerContact(bool entered) override;

    void Awake() override;
    void OnEnable() override;
    void Describe(platform::Fields& f) override;

    // Read by tests and the debug overlay.
    bool planted() const { return isPlanted; }
    bool defused() const { return isDefuse; }
    float timeLeft() const { return reminderTime; }
    int beepCount() const { return beeps_; }
    int fastBeepCount() const { return fastBeeps_; }
    const std::string& digits() const { return digits_; }

    std::string blastEffect;  // template of the explosion
    platform::Ref<platform::GameObject> blastIndicator;
    platform::Ref<platform::GameObject> beepLight;  // lit for a moment at each beep
    platform::Ref<platform::Text> showDigit;
    platform::Ref<platform::Text> reminderText;
    platform::Ref<platform::AudioSource> audioSource;  // this object's own when unset
    std::string beepSound = "BombBeep";
    std::string fastBeepSound = "BombBeepFast";
    std::vector<std::string> hitMask;  // layer names; none: the default layers
    float hitRadius = 10;              // metres, >= 0
    float bombExplosionTime = 15;      // seconds, >= 0
    bool IsEnemyBomb = false;
    bool canvasTime = true;
    float intervalTime = 3;  // seconds between beeps, > 0

private:
    platform::Routine Counting();
    void SetMuted(bool muted);
    void Blink();

    bool isPlanted = false;
    bool isDefuse = false;
    float currentTime = 0;       // seconds since the countdown began
    double subtractionTime = 0;  // game clock when it began
    float reminderTime = 0;      // seconds left
    double tempTime = 0;         // game clock of the next beep
    float volume_ = 1;           // the source's own volume, given back when unmuted
    int beeps_ = 0;
    int fastBeeps_ = 0;
    std::string digits_;
};

}  // namespace Orvane::Bomb

/*
 * Runs a bomb from arming to its blast or its defusal. SetDetail is the single way to arm it: it
 * stores the start time and starts the Counting routine, which calls IsEnd every frame. IsEnd
 * refreshes the time shown and sounds the beeps, and it ends the loop when the time is up or
 * isDefuse is set. Counting then either calls BlastBomb or, after a defusal, simply finishes.
 * isPlanted marks a bomb that can still be defused, and both outcomes are reported through
 * BombPlantingController::OnBombAction.
 */
#include "game/missions/PlantedBombBehaviour.h"

#include <spdlog/spdlog.h>

#include "game/missions/BombPlantingController.h"
#include "game/player/Health.h"
#include "game/ui/GamePlayUI.h"
#include "game/weapons/Blast.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"

namespace Orvane::Bomb {

namespace {
// Only the clip and the counter change below this limit; the gap between beeps stays intervalTime.
// With 6.0 s left the normal beep still plays, with 5.9 s the fast one.
constexpr float kFastBeepBelow = 6;     // seconds left
constexpr float kBlinkSeconds = 0.15f;  // the light stays lit after a beep
}  // namespace

void PlantedBombBehaviour::Describe(platform::Fields& f) {
    f.Field("blastEffect", blastEffect, {.doc = "template of the explosion", .assetFolder = "templates"});
    f.Field("blastIndicator", blastIndicator, {.doc = "shown while the bomb counts down"});
    f.Field("beepLight", beepLight, {.doc = "lit for a moment at each beep"});
    f.Field("showDigit", showDigit, {.doc = "the keypad display"});
    f.Field("reminderText", reminderText, {.doc = "seconds left, when the HUD countdown is not used"});
    f.Field("audioSource", audioSource, {.doc = "plays the beeps; this object's own when unset"});
    f.Field("beepSound", beepSound);
    f.Field("fastBeepSound", fastBeepSound, {.doc = "the beep of the last 6 s"});
    f.Field("hitMask", hitMask, {.doc = "names of the layers the blast hurts; none: the default layers"});
    f.Field("hitRadius", hitRadius, {.min = 0, .doc = "metres"});
    f.Field("bombExplosionTime", bombExplosionTime,
            {.min = 0, .doc = "seconds of an enemy bomb's countdown"});
    f.Field("IsEnemyBomb", IsEnemyBomb, {.doc = "counts down when woken; the player must defuse it"});
    f.Field("canvasTime", canvasTime, {.doc = "the time left goes to the HUD countdown"});
    // Zero is kept out because the next beep would then be due at once and IsEnd would beep every
    // frame.
    f.Field("intervalTime", intervalTime, {.min = 0, .aboveMin = true, .doc = "seconds between beeps"});
}

void PlantedBombBehaviour::Awake() {
    if (!audioSource) audioSource = gameObject().GetComponent<platform::AudioSource>();
    // The volume is read here, before SetMuted can set it to 0; read from a muted source, it would
    // later "restore" silence.
    if (audioSource) volume_ = audioSource->volume();
}

void PlantedBombBehaviour::OnEnable() {
    // Only an enemy bomb arms itself. One that is already counting or has been defused is left as
    // it is when its object is enabled again.
    if (!IsEnemyBomb || isPlanted || isDefuse) return;
    SetDetail("2354912584", bombExplosionTime, glm::vec3(0), true);
    BombPlantingController::OnBombAction(State::Planted, false);
}

// Entering and leaving are both passed on to the controller; nothing is defused here.
void PlantedBombBehaviour::OnPlayerContact(bool entered) {
    if (BombPlantingController* controller = BombPlantingController::Instance())
        controller->ShowDefueBomb(this, entered);
    else
        spdlog::debug("enemy bomb '{}': no bomb controller in the scene to defuse with", gameObject().name);
}

void PlantedBombBehaviour::SetDetail(const std::string& bombDigits, float blastTime, glm::vec3 showPoint,
                                     bool _canvasTime) {
    canvasTime = _canvasTime;
    if (reminderText) reminderText->gameObject().SetActive(!canvasTime);
    digits_ = bombDigits;
    if (showDigit) showDigit->SetText(bombDigits);
    // A zero vector means "stay where you are", so this call cannot move a bomb to the exact world
    // origin.
    if (showPoint != glm::vec3(0)) transform().SetPosition(showPoint);
    bombExplosionTime = blastTime;
    if (blastIndicator) blastIndicator->SetActive(true);
    subtractionTime = world().time().time;
    // The first beep is due immediately, so the first IsEnd call sounds it.
    tempTime = subtractionTime;
    isPlanted = true;
    SetMuted(false);
    StartRoutine("Counting", Counting());
}

void PlantedBombBehaviour::PlantingMission(float explosionTime) {
    SetDetail("235491258", explosionTime, glm::vec3(0), true);
}

// This is not a plain query: each call updates the display and may beep, so Counting calls it once
// per frame. Elapsed time is taken from the game clock and not summed from frames, so a long frame
// loses nothing.
bool PlantedBombBehaviour::IsEnd() {
    const double clock = world().time().time;
    // The subtraction is done in double and only the small result becomes a float, which keeps it
    // precise when the game clock is large.
    currentTime = static_cast<float>(clock - subtractionTime);
    reminderTime = bombExplosionTime - currentTime;
    if (canvasTime) {
        if (GamePlayUI* hud = GamePlayUI::Current()) hud->ShowTimerText(reminderTime);
    } else if (reminderText) {
        reminderText->SetText(platform::math::PadNumber(reminderTime, 2) + " sec");
    }
    if (clock >= tempTime) {
        // The next beep is counted from this frame and not from the time it was due, so a long
        // frame causes no burst of late beeps. A beep due at 3.00 s but reached at 3.02 s puts the
        // next one at 6.02 s for an interval of 3.
        tempTime = clock + intervalTime;
        const bool fast = reminderTime < kFastBeepBelow;
        ++(fast ? fastBeeps_ : beeps_);
        if (audioSource) audioSource->PlayOneShot(fast ? fastBeepSound : beepSound);
        Blink();
    }
    // A blast time of 0 ends the countdown on the first call.
    return currentTime >= bombExplosionTime || isDefuse;
}

platform::Routine PlantedBombBehaviour::Counting() {
    while (!IsEnd()) co_await platform::WaitFrame();
    // The countdown text goes first: the blast deactivates the bomb, which ends this routine.
    if (canvasTime)
        if (GamePlayUI* hud = GamePlayUI::Current()) hud->ShowTimerText(0);
    if (!isDefuse) {
        // The flag is false for an enemy bomb's blast and true for the player's own, as it is for
        // a defusal.
        BombPlantingController::OnBombAction(State::Blast, !IsEnemyBomb);
        BlastBomb();
    }
}

// With the default radius of 10 the full damage is 500; at 5 m it is 100 and at the edge, 10 m, it
// is 50.
float PlantedBombBehaviour::BlastDamage(float radius, float distance) {
    return Blast::Falloff(radius * 50.0f, distance);
}

void PlantedBombBehaviour::BlastBomb() {
    // From here on DefuseBomb returns false, even if something reacts to the damage below by
    // calling it.
    isPlanted = false;
    const glm::vec3 centre = transform().position();
    if (!blastEffect.empty()) {
        platform::World& w = world();
        platform::DataErrors errors;
        w.BeginLoadBatch();
        platform::GameObject* effect =
            platform::SceneLoader::InstantiateTemplate(w, blastEffect, nullptr, errors);
        if (effect) effect->transform().SetPositionAndRotation(centre, glm::quat(1, 0, 0, 0));
        w.EndLoadBatch();
        // A failed template is reported only after the batch is closed, so the batch ends on both
        // paths. The damage below is dealt even without an effect.
        if (!effect)
            spdlog::error("bomb '{}': no usable blast template \"{}\"", gameObject().name, blastEffect);
    }
    for (platform::Collider* c : platform::Physics::OverlapSphere(centre, hitRadius, Blast::Mask(hitMask))) {
        if (Health* health = c->gameObject().GetComponent<Health>())
            health->Takedamage(BlastDamage(hitRadius, Blast::Distance(*c, centre)));
    }
    gameObject().SetActive(false);
}

bool PlantedBombBehaviour::DefuseBomb() {
    // Refuses a bomb that was never armed, has blown up or is already defused, so the Defuse
    // action is reported once.
    if (!isPlanted) return false;
    isDefuse = true;
    SetMuted(true);
    if (audioSource) audioSource->Pause();
    isPlanted = false;
    if (blastIndicator) blastIndicator->SetActive(false);
    // The light is put out directly below, so its pending timer is no longer needed.
    CancelInvoke("BlinkOff");
    if (beepLight) beepLight->SetActive(false);
    BombPlantingController::OnBombAction(State::Defuse, true);
    return true;
}

void PlantedBombBehaviour::Blink() {
    if (!beepLight) return;
    beepLight->SetActive(true);
    // Each beep gets its full blink. With beeps at 0 s and 0.1 s, the first timer would otherwise
    // put the light out at 0.15 s, only 0.05 s after the second beep.
    CancelInvoke("BlinkOff");
    Invoke("BlinkOff", kBlinkSeconds, [light = beepLight] {
        if (light) light->SetActive(false);
    });
}

void PlantedBombBehaviour::SetMuted(bool muted) {
    if (audioSource) audioSource->SetVolume(muted ? 0.0f : volume_);
}

}  // namespace Orvane::Bomb

#include "game/player/Restocker.h"

#include "game/player/Health.h"
#include "game/player/InputControl.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

void Restocker::PlayRestalked(float volume) {
    if (Restalked.empty()) return;
    if (auto* audio = platform::AudioSystem::Current())
        audio->PlayClipAtPoint(audio->GetClip(Restalked), transform().position(), volume);
}

void Restocker::FixedUpdate() {
    // Read before the step: trigger callbacks come after the input latch of the step was cleared.
    interact_ = platform::Input::GetButtonDownSinceStep("Interact");
}

void Restocker::OnTriggerStay(platform::Collider& other) {
    platform::GameObject& o = other.gameObject();
    if (!o.CompareTag("Player")) return;
    if (TypeOfRestalk == TypeStock::Bullet) {
        // A press between two physics steps still counts at the next step.
        if (!interact_) return;
        InputControl* input = o.GetComponentInParent<InputControl>();
        if (input && input->Weap_Script.restock) input->Weap_Script.restock();
        PlayRestalked(1.0f);
        ++uses_;
        gameObject().SetActive(false);
        return;
    }
    // The collider may be a body part below the character that owns the Health.
    Health* health = o.GetComponentInParent<Health>();
    if (!health) return;
    PlayRestalked(1.0f);
    health->HealthGenerate();
    ++uses_;
    gameObject().SetActive(false);
}

void Restocker::Describe(platform::Fields& f) {
    f.Field("TypeOfRestalk", TypeOfRestalk);
    f.Field("Restalked", Restalked, {.doc = "sound name played when used"});
}

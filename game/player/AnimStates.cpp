/*
 * Turns flags and probe results into animator parameters once a frame, and moves the capsule down
 * by gravity. Update first pins the hand for a move already playing, then applies gravity,
 * refreshes the shoulder side, chooses vault or climb and finally writes the parameters. The
 * target point chosen in one frame is therefore used by the hand matching of later frames.
 */
#include "game/player/AnimStates.h"

#include "game/player/CameraRig.h"
#include "game/player/GlobalVars.h"
#include "game/player/ParkourDetecter.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

void AnimStates::Awake() {
    anim = gameObject().GetComponent<platform::Animator>();
    PD_S = gameObject().GetComponent<ParkourDetecter>();
    controller = gameObject().GetComponent<platform::CharacterController>();
    if (auto* g = gameObject().GetComponent<GlobalVars>(); g && g->cam)
        CamRig = g->cam->GetComponent<CameraRig>();
}

void AnimStates::Pick() {
    if (anim) anim->SetTrigger("Pick");
}

float AnimStates::ParkourState() const { return anim ? anim->GetFloat("ParkourState") : 0.0f; }

void AnimStates::Update() {
    const float dt = world().time().deltaTime;
    MatchParkourTarget();

    const bool grounded = controller && controller->isGrounded();
    // On the ground the speed restarts each frame at a small downward value, which keeps the
    // capsule pressed down without building up speed: with gravity 14 and a 0.02 s frame it is
    // -0.28 m/s. Off the ground the same amount is added every frame.
    if (grounded)
        verticalVelocity = -gravity * dt;
    else
        verticalVelocity -= gravity * dt;
    // While the parkour curve is non-zero the downward move is skipped, so gravity does not pull
    // against the clip.
    if (controller && controller->isActiveAndEnabled() && ParkourState() == 0)
        controller->Move(glm::vec3(0, verticalVelocity * dt, 0));

    // The rig may have been placed after this object woke (the mission start sets GlobalVars).
    if (!CamRig)
        if (auto* g = gameObject().GetComponent<GlobalVars>(); g && g->cam)
            CamRig = g->cam->GetComponent<CameraRig>();
    if (CamRig) RHS = CamRig->shoulder != CameraRig::Shoulder::Left;

    // Being off the ground is not enough: Falling must be set as well.
    if (anim) anim->SetBool("Fall", !grounded && Falling);
    SelectParkourState();
    WriteParameters(dt);
}

void AnimStates::MatchParkourTarget() {
    // During a transition the current state may still be the one being left, so matching waits.
    if (!anim || anim->IsInTransition(0)) return;
    const platform::AnimStateInfo s = anim->GetCurrentStateInfo(0);
    // The mask weighs position fully and rotation at zero, so the identity rotation passed here
    // has no effect.
    if (s.IsName("Vault1") || s.IsName("GetUp") || s.IsName("Climb"))
        anim->MatchTarget(m_Target, glm::quat(1, 0, 0, 0), platform::HumanBone::LeftHand,
                          platform::MatchTargetWeightMask{glm::vec3(1), 0.0f}, m_VaultMatchTargetStart,
                          m_VaultMatchTargetStop);
}

void AnimStates::SelectParkourState() {
    if (!PD_S) return;
    GetUp = PD_S->PDense;
    // The target is chosen only before a move gets going. Once the curve reaches 0.05 the point
    // stays fixed, and the code below clears both requests.
    if (ParkourState() < 0.05f) {
        // The obstacle's top: its centre height plus half its height, and a hand's breadth above.
        auto topOf = [](const platform::RaycastHit& h) {
            // Keeps the hit's x and z and replaces only the height. An object at y 0.5 with a half
            // height of 0.5 gives 0.5 + 0.5 + 0.1 = 1.1. Without a collider the hit point is used
            // as it is.
            glm::vec3 p = h.point;
            if (h.collider)
                p.y =
                    h.collider->bounds().extents.y + h.collider->gameObject().transform().position().y + 0.1f;
            return p;
        };
        // Low alone means vault, low and high together mean climb. High alone changes neither
        // flag.
        if (PD_S->PLow && !PD_S->PHigh) {
            m_Target = topOf(PD_S->VaultHit);
            Vaulting = true;
            Climbing = false;
        } else if (PD_S->PLow && PD_S->PHigh) {
            m_Target = topOf(PD_S->ClimbHit);
            Climbing = true;
            Vaulting = false;
        }
        if (PD_S->PLow || PD_S->PHigh) return;
    }
    Vaulting = false;
    Climbing = false;
}

void AnimStates::WriteParameters(float dt) {
    if (!anim) return;
    // The third argument damps the change over time, so the turn value (0.5) follows more slowly
    // than speed and direction (0.1).
    anim->SetFloat("SPD", Speed, 0.1f, dt);
    anim->SetFloat("DIR", Direction, 0.1f, dt);
    anim->SetFloat("Turn", Turn, 0.5f, dt);
    anim->SetBool("Sprint", Sprint);
    anim->SetBool("RHS", RHS);
    anim->SetBool("Aim", Aiming);
    anim->SetBool("Aggressive", Aggressive);
    anim->SetBool("Fire", allowFire && Firing);
    anim->SetBool("Vault", Vaulting);
    anim->SetBool("Climb", Climbing);
    anim->SetBool("GetUp", GetUp);
    anim->SetBool("InCover", InCover);
    anim->SetBool("Melee", Fighting);
    anim->SetBool("Taunt", Taunting);
}

void AnimStates::Describe(platform::Fields& f) {
    f.Field("allowFire", allowFire);
    f.Field("ToggleRun", ToggleRun, {.doc = "run mode at start"});
    f.Field("gravity", gravity, {.min = 0, .doc = "m/s², pull while off the ground"});
}

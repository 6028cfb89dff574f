/*
 * Decides once a frame whether the character is in cover. Update lets CoverInput probe the wall
 * and raise or drop Cover, then tests the reasons to leave, and last passes the result to the
 * animator. Cover is the decision and CoverDhukse is what the animator has been told; comparing
 * the two turns a lasting state into single StartCover and ExitCover triggers. IsAutoCover carries
 * the result of the three-ray test from frame to frame.
 */
#include "game/player/CoverSystemControl.h"

#include <cmath>

#include "game/player/AnimStates.h"
#include "game/player/Health.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace math = platform::math;

void CoverSystemControl::Awake() {
    CastLayer = platform::Physics::GetMask(castLayerNames);
    Handles("DonePSlidin", &CoverSystemControl::DonePSlidin);
    Handles("SlideToCover", &CoverSystemControl::SlideToCover);
    Handles("GetOutOfCover", &CoverSystemControl::GetOutOfCover);
}

void CoverSystemControl::Start() {
    if (!anim) anim = gameObject().GetComponent<platform::Animator>();
    AS_Script = gameObject().GetComponent<AnimStates>();
    health = gameObject().GetComponent<Health>();
    // Update rewrites cvrdtector, so the configured length is saved here for the ray to return to
    // after a sprint.
    cvrddetectordefault = cvrdtector;
}

// Each edge clears the other: a trigger waits until a transition takes it, and an exit left over
// from a roll out of cover must not throw the next cover straight back out (nor a stale start slide
// the commando into a wall that is long gone).
void CoverSystemControl::SlideToCover() {
    if (!anim) return;
    anim->ResetTrigger("ExitCover");
    anim->SetTrigger("StartCover");
}

void CoverSystemControl::GetOutOfCover() {
    if (!anim) return;
    anim->ResetTrigger("StartCover");
    anim->SetTrigger("ExitCover");
}

void CoverSystemControl::CoverSetup(const glm::vec3& direction) {
    // The routine takes self and the direction as parameters because its frame keeps those, while
    // the lambda itself is a temporary. It ends after one step, so a lasting turn needs a call per
    // frame: at a deltaTime of 0.02 a call covers 0.16 of the remaining turn.
    StartRoutine("CoverSetup", [](CoverSystemControl* self, glm::vec3 dir) -> platform::Routine {
        if (self->Cover && !(self->AS_Script && self->AS_Script->Aiming) && glm::length(dir) > 1e-6f) {
            platform::Transform& t = self->transform();
            const glm::quat goal = math::LookRotation(dir, t.up(), t.rotation());
            t.SetRotation(math::Slerp(t.rotation(), goal, self->world().time().deltaTime * 8.0f));
        }
        co_return;
    }(this, direction));
}

float CoverSystemControl::ParkourState() const { return anim ? anim->GetFloat("ParkourState") : 0.0f; }

void CoverSystemControl::Update() {
    if (!health || health->alive)
        CoverInput();
    else
        Cover = false;
    // Written before the exit checks, so a cover that ends below reaches InCover on the next
    // Update.
    if (AS_Script) AS_Script->InCover = Cover;

    const bool sprint = AS_Script && AS_Script->Sprint;
    const float speed = AS_Script ? AS_Script->Speed : 0.0f;
    if (Cover) {
        if (ParkourState() > 0.8f) Cover = false;
        if (sprint && speed < 0) {
            Cover = false;
        } else if (std::abs(speed) > 0.9f) {
            Cover = false;
            IsAutoCover = false;
        }
        FullHeight();
        if (Cover && !CoverDhukse) {
            CoverDhukse = true;
            SlideToCover();
        }
        if (!Cover && CoverDhukse) {
            CoverDhukse = false;
            // During a parkour move, with ParkourState at 0.1 or more, cover ends without the exit
            // trigger.
            if (ParkourState() < 0.1f) GetOutOfCover();
        }
    } else {
        CoverFull = false;
        if (CoverDhukse) {
            CoverDhukse = false;
            if (ParkourState() < 0.1f) GetOutOfCover();
        }
    }

    // CoverInput has already run, so this length serves the next frame. A close call counts as a
    // slide already done, and being out of cover clears that mark.
    cvrdtector = speed > 0 && sprint && !doneSlidin ? cvrdtectorSprint : cvrddetectordefault;
    if (CloseCall) doneSlidin = true;
    if (!Cover) doneSlidin = false;

    if (anim) {
        anim->SetBool("CloseCCall", CloseCall);
        anim->SetBool("CoverFull", CoverFull);
    }
}

bool CoverSystemControl::Ray(const platform::Transform& from, const glm::vec3& direction, float length,
                             uint32_t layers, platform::RaycastHit& hit) const {
    return platform::Physics::Raycast(from.position(), direction, hit, length, layers,
                                      platform::QueryTriggers::Ignore, &gameObject());
}

void CoverSystemControl::CoverInput() {
    // Runs before the ray, so a slide is pinned to the point found in the previous frame.
    MatchSlideTarget();
    if (!CoverDetector) return;
    platform::RaycastHit hit;
    if (Ray(*CoverDetector, transform().forward(), cvrdtector, CastLayer, hit)) {
        coverPoint = hit.point;
        AutoCover();
        if (IsAutoCover && !Cover) {
            Cover = true;
            CloseCall = glm::distance(transform().position(), hit.point) <= cvrdCloseDist;
        }
    } else {
        // A miss leaves no point behind: no slide is pinned to a wall that is no longer ahead.
        coverPoint = glm::vec3(0);
        IsAutoCover = false;
        CloseCall = false;
        Cover = false;
    }
}

void CoverSystemControl::AutoCover() {
    const bool still = AS_Script && !AS_Script->Sprint && AS_Script->Speed <= 0.1f && !AS_Script->Aiming;
    if (!still) {
        IsAutoCover = false;
        return;
    }
    // Once the test has passed, its result holds while the character stays still, and the three
    // rays are not cast again.
    if (IsAutoCover || Cover) return;
    platform::RaycastHit hit;
    IsAutoCover = true;
    // The main ray follows the body's forward, while these follow the detectors' own. A missing
    // detector counts as a miss, and one miss ends the test.
    for (const auto& detector : {CoverDetector, CoverDetectorRight, CoverDetectorLeft}) {
        if (!detector || !Ray(*detector, detector->forward(), cvrdDistanceAuto, CastLayer, hit)) {
            IsAutoCover = false;
            break;
        }
    }
}

void CoverSystemControl::FullHeight() {
    platform::RaycastHit hit;
    // Tested against the default query layers instead of CastLayer. Update calls this after its
    // exit checks, so a cover that has just ended clears the edge flags in the same frame.
    CoverFull = CoverDetectorUp && Ray(*CoverDetectorUp, transform().forward(), cvrdCloseDist,
                                       platform::kDefaultQueryLayers, hit);
    if (!Cover) {
        CoverOutLeft = false;
        CoverOutRight = false;
    }
}

void CoverSystemControl::MatchSlideTarget() {
    if (!anim || anim->IsInTransition(0)) return;
    const platform::AnimStateInfo s = anim->GetCurrentStateInfo(0);
    // A hit at the world origin stands for "no cover point yet".
    if ((s.IsName("SlideRHS") || s.IsName("SlideLHS")) && coverPoint != glm::vec3(0))
        anim->MatchTarget(coverPoint, glm::quat(1, 0, 0, 0), platform::HumanBone::RightFoot,
                          platform::MatchTargetWeightMask{glm::vec3(1), 0.0f}, m_CoverMatchTargetStart,
                          m_CoverMatchTargetStop);
}

void CoverSystemControl::Describe(platform::Fields& f) {
    // The names are the setting; Awake turns them into the mask, so a name changed later does not
    // reach the rays.
    f.Field("CastLayer", castLayerNames, {.doc = "names of the layers that count as cover"});
    f.Field("Cover", Cover);
    f.Field("CloseCall", CloseCall);
    f.Field("cvrdtector", cvrdtector, {.min = 0, .doc = "metres, main cover ray"});
    f.Field("cvrdCloseDist", cvrdCloseDist, {.min = 0, .doc = "metres, close call and full-height ray"});
    f.Field("cvrdDistanceAuto", cvrdDistanceAuto, {.min = 0, .doc = "metres, automatic-cover rays"});
    f.Field("CoverDetector", CoverDetector);
    f.Field("CoverDetectorLeft", CoverDetectorLeft);
    f.Field("CoverDetectorRight", CoverDetectorRight);
    f.Field("CoverDetectorUp", CoverDetectorUp);
}

/*
 * Fades an image in, raises an event midway, then fades it out, so listeners on Switch can change
 * what is shown behind it. Fade sets the delay, activates the objects and starts FadeRoutine,
 * which drives the image through SetAlpha once per frame.
 */
#include "game/core/ScreenFader.h"

#include <spdlog/spdlog.h>

#include "platform/core/GameObject.h"
#include "platform/core/Instance.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Image.h"

namespace Orvane {

namespace {
// Held per world, so listeners must subscribe again in a new one.
struct FaderEvents {
    platform::Event<> switchEvent;
};
}  // namespace

platform::Event<>& ScreenFader::Switch() { return platform::CurrentState<FaderEvents>().switchEvent; }

ScreenFader* ScreenFader::Instance() { return platform::Instance<ScreenFader>::Get(); }

void ScreenFader::Describe(platform::Fields& f) {
    f.Field("fadeImage", fadeImage);
    f.Field("fadeSpeed", fadeSpeed, {.min = 0.001, .doc = "seconds per full fade in or out"});
    f.Field("fadeColor", fadeColor);
    f.Field("fadeDelay", fadeDelay, {.min = 0, .doc = "seconds at full cover"});
}

void ScreenFader::Awake() {
    if (!fadeImage) fadeImage = gameObject().GetComponent<platform::Image>();
    if (fadeImage) fadeImage->raycastTarget = false;
}

void ScreenFader::SetAlpha(float a) {
    alpha_ = a;
    if (fadeImage) fadeImage->colour = glm::vec4(glm::vec3(fadeColor), a);
}

void ScreenFader::Fade(float time) {
    // Replaces the delay set in scene data; a negative time counts as zero.
    fadeDelay = time > 0 ? time : 0;
    if (fadeImage) fadeImage->gameObject().SetActive(true);
    // The routine runs on this object, so the fader's own object must be active to fade.
    if (!gameObject().activeInHierarchy()) gameObject().SetActive(true);
    StartRoutine("Fade", FadeRoutine());
}

void ScreenFader::NowSwitch() { Switch().Raise(); }

platform::Routine ScreenFader::FadeRoutine() {
    // A zero or negative speed would divide by zero: treat it as an instant step.
    auto step = [this] { return fadeSpeed > 0 ? world().time().deltaTime / fadeSpeed : 2.0f; };
    float a = 0;
    SetAlpha(a);
    for (;;) {
        co_await platform::WaitFrame();
        // With fadeSpeed 0.5 and a frame of 0.1 seconds, each step adds 0.2.
        a += step();
        if (a > 1) break;
        SetAlpha(a);
    }
    // The delay is split around the event: 1 second gives 0.5 before NowSwitch and 0.5 after. At
    // zero both waits are skipped.
    float half = fadeDelay * 0.5f;
    if (half > 0) co_await platform::Wait(half);
    NowSwitch();
    if (half > 0) co_await platform::Wait(half);
    a = 1;
    SetAlpha(a);
    for (;;) {
        co_await platform::WaitFrame();
        a -= step();
        if (a < 0) break;
        SetAlpha(a);
    }
}

}  // namespace Orvane

#pragma once
// Covers the screen with a colour, announces the moment of full cover (Switch) so callers can swap
// cameras or views unseen, and uncovers it again. With the default speed a fade takes 1 s to cover,
// `time` seconds at full cover with the switch in its middle, and 1 s to uncover. Callers subscribe
// to Switch right before Fade and unsubscribe in their handler. One per scene, reached through
// Instance(); its image is never a pointer target, so the covered screen never swallows a click.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <glm/glm.hpp>

namespace platform {
class Image;
}

namespace Orvane {

class ScreenFader : public platform::Component {
public:
    static ScreenFader* Instance();

    // Raised once per fade, at full cover; every subscriber present then is called.
    static platform::Event<>& Switch();

    // Starts a fade that holds full cover for `time` seconds (>= 0), replacing a fade that runs.
    void Fade(float time);
    void NowSwitch();

    void Awake() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Image> fadeImage;  // full-screen image; this object's own when unset
    float fadeSpeed = 1;                       // seconds per full fade in or out, > 0
    glm::vec4 fadeColor{0, 0, 0, 1};           // the alpha is driven by the fade
    float fadeDelay = 0;                       // seconds held at full cover

    float alpha() const { return alpha_; }  // last alpha set on the image

private:
    platform::Routine FadeRoutine();
    void SetAlpha(float a);

    float alpha_ = 0;
};

}  // namespace Orvane

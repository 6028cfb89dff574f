/*
 * Takes a notice from slide-in to removal on two chained timers. Show fills in the texts and icon
 * and starts the first; when it fires, the child slides back to startPosition and a second timer,
 * as long as that slide, calls Exit. The slide-in belongs to OnEnable, so calling Show on a notice
 * already active does not replay it.
 */
#include "game/ui/UnlockMessage.h"

#include "game/core/SoundController.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"

namespace Orvane {

void UnlockMessage::Describe(platform::Fields& f) {
    f.Field("startPosition", startPosition);
    f.Field("rectTransform", rectTransform);
    f.Field("title", title);
    f.Field("messageType", messageType);
    f.Field("icon", icon);
}

platform::GameObject* UnlockMessage::Child() {
    // The first child is looked up once and kept. With no child the result is null and callers
    // skip the slide.
    if (!rectTransform && gameObject().transform().childCount() > 0)
        rectTransform = &gameObject().transform().GetChild(0)->gameObject();
    return rectTransform.get();
}

void UnlockMessage::OnEnable() {
    platform::GameObject* child = Child();
    if (!child) return;
    platform::Tween::Cancel(*child);
    platform::Tween::Move(*child, glm::vec3(0), kSlide)
        .SetFrom(glm::vec4(startPosition, 0))
        .SetEase(platform::Ease::InOutBack);
}

void UnlockMessage::Show(const std::string& _title, const std::string& _icon, const std::string& type) {
    gameObject().SetActive(true);
    if (title) title->SetText(_title);
    if (icon) icon->sprite = _icon;
    if (messageType) messageType->SetText(type);
    // Drops the timers of an earlier Show, so a second call gets its full 4 s.
    CancelInvoke();
    Invoke("Hide", kShown, [this] {
        if (platform::GameObject* child = Child())
            platform::Tween::Move(*child, startPosition, kSlide).SetEase(platform::Ease::InOutBack);
        Invoke("Exit", kSlide, [this] { Exit(); });
    });
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::PopUp);
}

void UnlockMessage::Exit() {
    CancelInvoke();
    StopAllRoutines();
    world().Destroy(gameObject());
}

}  // namespace Orvane

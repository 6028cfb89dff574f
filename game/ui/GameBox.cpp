/*
 * Runs the pop-up box: Show keeps a copy of the caller's record, fills the widgets that are set
 * and plays the pop-up sound, and button presses come back through ButtonHook and go out as
 * events. The events sit in the current world's state and not in a box, so a subscriber needs no
 * pointer to the box that was clicked. Start makes the button connections. SetVisible is the one
 * place that changes visible_, which AnyOpen and LateUpdate read.
 */
#include "game/ui/GameBox.h"

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/core/SoundController.h"
#include "game/ui/ButtonHook.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane {

namespace {
void SetShown(const platform::Ref<platform::GameObject>& o, bool show) {
    if (o) o->SetActive(show);
}
void SetText(const platform::Ref<platform::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
}  // namespace

namespace {
struct BoxEvents {
    platform::Event<> positiveClick, negativeClick, exitClick;
};
}  // namespace

platform::Event<>& GameBox::PositiveClick() { return platform::CurrentState<BoxEvents>().positiveClick; }
platform::Event<>& GameBox::NegativeClick() { return platform::CurrentState<BoxEvents>().negativeClick; }
platform::Event<>& GameBox::ExitClick() { return platform::CurrentState<BoxEvents>().exitClick; }

void GameBox::Describe(platform::Fields& f) {
    f.Field("panel", panel);
    f.Field("TopBarTitle", TopBarTitle);
    f.Field("title", title);
    f.Field("detail", detail);
    f.Field("Icon", Icon);
    f.Field("positiveButton", positiveButton);
    f.Field("negativeButton", negativeButton);
    f.Field("exitButton", exitButton);
    f.Field("positiveButtonText", positiveButtonText);
    f.Field("negativeButtonText", negativeButtonText);
}

void GameBox::Start() {
    if (connected_) return;
    connected_ = true;
    ButtonHook::Connect(positiveButton, this, &GameBox::PositiveButtonCallBack);
    ButtonHook::Connect(negativeButton, this, &GameBox::NegativeButtonCallBack);
    ButtonHook::Connect(exitButton, this, &GameBox::ExitButtonCallBack);
}

bool GameBox::AnyOpen() {
    platform::World* w = platform::World::Current();
    if (!w) return false;
    for (GameBox* box : w->Enabled<GameBox>())
        if (box->visible_) return true;
    return false;
}

void GameBox::LateUpdate() {
    // In play the box answers the back key itself (the menu routes its own back to it). Read after
    // the HUD's Update, which leaves the pause screen shut while a box shows.
    if (visible_ && GameSession::Current().running && platform::Input::GetButtonDown("Cancel"))
        ExitButtonCallBack();
}

// With a panel set, the box's own object is left alone. Without one the box switches its own
// object, and the activeSelf test skips a call that would change nothing.
void GameBox::SetVisible(bool on) {
    visible_ = on;
    if (panel)
        panel->SetActive(on);
    else if (gameObject().activeSelf() != on)
        gameObject().SetActive(on);
}

void GameBox::Show(const Parameters& parameters) {
    SetVisible(true);
    shown_ = parameters;
    SetShown(positiveButton, !parameters.Positive.empty());
    SetShown(negativeButton, !parameters.Negative.empty());
    if (Icon) {
        // An icon without a parent has no frame to hide, so the icon's own object is switched
        // instead.
        platform::Transform* frame = Icon->transform().parent();
        if (frame)
            frame->gameObject().SetActive(!parameters.Icon.empty());
        else
            Icon->gameObject().SetActive(!parameters.Icon.empty());
        Icon->sprite = parameters.Icon;
    }
    // A record with an empty TopBar and the Title "Shop" shows "Shop" in both places.
    topBar_ = parameters.TopBar.empty() ? parameters.Title : parameters.TopBar;
    SetText(TopBarTitle, topBar_);
    SetText(title, parameters.Title);
    SetText(positiveButtonText, parameters.Positive);
    SetText(negativeButtonText, parameters.Negative);
    SetText(detail, parameters.Detail);
    ++showCount_;
    spdlog::info("pop-up: {} / {} / {}", topBar_, parameters.Title, parameters.Detail);
    if (SoundController* sound = SoundController::Instance())
        sound->PlaySound(SoundController::SoundType::PopUp);
}

void GameBox::PositiveButtonCallBack() { PositiveClick().Raise(); }

void GameBox::NegativeButtonCallBack() { NegativeClick().Raise(); }

// Handlers run before the hide, so visible() is still true inside them. A positive or negative
// handler that closes the box through this call raises ExitClick too, so exit subscribers also
// hear of that closing.
void GameBox::ExitButtonCallBack() {
    ExitClick().Raise();
    SetVisible(false);
}

}  // namespace Orvane

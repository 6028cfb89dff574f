#include "game/ui/GameBox.h"

#include <spdlog/spdlog.h>

#include "game/core/SoundController.h"
#include "platform/core/World.h"

namespace Orvane {

GameBox::GameBox() {
    static const bool registered = [] {
        platform::World::AtWorldEnd([] {
            PositiveClick.Clear();
            NegativeClick.Clear();
            ExitClick.Clear();
        });
        return true;
    }();
    (void)registered;
}

void GameBox::Show(const Parameters& parameters) {
    shown_ = parameters;
    topBar_ = parameters.TopBar.empty() ? parameters.Title : parameters.TopBar;
    visible_ = true;
    ++showCount_;
    spdlog::info("pop-up: {} / {} / {}", topBar_, parameters.Title, parameters.Detail);
    if (SoundController* sound = SoundController::Instance()) sound->PlaySound(SoundController::SoundType::PopUp);
}

void GameBox::PositiveButtonCallBack() {
    if (PositiveClick.HasSubscribers()) PositiveClick.Raise();
}

void GameBox::NegativeButtonCallBack() {
    if (NegativeClick.HasSubscribers()) NegativeClick.Raise();
}

void GameBox::ExitButtonCallBack() {
    if (ExitClick.HasSubscribers()) ExitClick.Raise();
    visible_ = false;
}

}  // namespace Orvane

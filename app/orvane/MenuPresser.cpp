/*
 * Update() makes at most one attempt per pause: it picks a button id from the controller's screen
 * index, and Press() finds that object and queues a click or a submit in pointer_.own. The UI
 * system reads the queue through pointer_, which merges it with the player's events. The done_
 * flag is raised on reaching the loading screen but also on giving up, so it does not by itself
 * mean that a mission starts.
 */
#include "MenuPresser.h"

#include <spdlog/spdlog.h>

#include "game/ui/MainMenuController.h"
#include "game/ui/MissionSelection.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace {
constexpr float kLook = 0.4f;     // real seconds between presses
constexpr float kPatience = 20;   // real seconds on one screen before the bot gives up
constexpr int kMostPresses = 40;  // a way from the menu to a mission takes a handful
}  // namespace

void MenuPresser::Pointer::Drain(std::vector<platform::UIInputEvent>& out) {
    if (player) player->Drain(out);
    own.Drain(out);
}

void MenuPresser::Setup(std::string campaign, platform::UIInputSource* playerInput) {
    // An empty campaign keeps the default "assault"; anything but "sniper" later takes the assault
    // button.
    if (!campaign.empty()) campaign_ = std::move(campaign);
    pointer_.player = playerInput;
}

void MenuPresser::OnDestroy() {
    // The UI system may hold the address of pointer_, a member of this component, so it is given
    // the player's source before that member goes.
    if (auto* ui = world().GetSystem<platform::UISystem>()) ui->SetInputSource(pointer_.player);
}

bool MenuPresser::Press(const char* id) { return Press(world().FindById(id), id); }

// True means that an event was queued, not that the screen has reacted. A button that is missing,
// inactive, not interactable or covered without having the focus gives false, and Update() then
// backs out.
bool MenuPresser::Press(platform::GameObject* target, const std::string& id) {
    auto* ui = world().GetSystem<platform::UISystem>();
    auto* button = target ? target->GetComponent<platform::Button>() : nullptr;
    if (!ui || !button || !target->activeInHierarchy() || !button->IsInteractable()) return false;
    ui->SetInputSource(&pointer_);
    platform::EventSystem& events = ui->events();
    auto* rect = target->GetComponent<platform::RectTransform>();
    glm::vec2 at{0};
    bool onButton = false;
    if (rect && rect->canvas()) {
        at = rect->canvas()->CanvasToScreen(rect->rect()).center();
        onButton =
            platform::EventSystem::FindHandler<platform::IPointerClickHandler>(events.Raycast(at)) == target;
    }
    if (onButton) {
        pointer_.own.Click(at);
    } else if (events.selected() == target) {
        pointer_.own.Submit();
    } else {
        return false;
    }
    pressed_ += (pressed_.empty() ? "" : " ") + id;
    spdlog::info("menu bot: pressed \"{}\"", id);
    return true;
}

void MenuPresser::Update() {
    if (done_) return;
    Orvane::MainMenuController* menu = Orvane::MainMenuController::Instance();
    if (!menu) return;  // the first scene, or between scenes
    const float dt = world().time().unscaledDeltaTime;
    if (menu->currentIndex != lastScreen_) {
        lastScreen_ = menu->currentIndex;
        patience_ = 0;
        wait_ = kLook;
    }
    patience_ += dt;
    // A new screen resets patience_ but not presses_, so bouncing between two screens ends too:
    // attempt 41 still runs, and the next frame gives up.
    if (patience_ > kPatience || presses_ > kMostPresses) {
        spdlog::error("menu bot: stuck on menu screen {}; giving up", menu->currentIndex);
        done_ = true;
        return;
    }
    if ((wait_ -= dt) > 0) return;
    wait_ = kLook;
    const auto& i = menu->screenIndex;
    const bool sniper = campaign_ == "sniper";
    const int at = menu->currentIndex;
    bool pressed = false;
    // Pop-ups come before the screen index, since the button of the screen beneath cannot be
    // clicked while they cover it.
    if (menu->promotionScreen && menu->promotionScreen->activeInHierarchy())
        pressed = Press("promoClose");
    else if (menu->welcomeMsgObj && menu->welcomeMsgObj->activeInHierarchy())
        pressed = Press("welcomeTake");
    else if (at == i.menu)
        pressed = Press("menuCampaign");
    else if (at == i.modeSelection)
        pressed = Press(sniper ? "modeSniper" : "modeAssault");
    else if (at == i.inventory)
        pressed = Press("invPlay");
    else if (at == i.assualtMission) {
        // The list opens on the newest playable mission; its PLAY starts the mission it shows.
        Orvane::MissionSelection* list = Orvane::MissionSelection::Instance();
        pressed = list && Press(list->playButton.get(), "play");
    } else if (at == i.loading) {
        done_ = true;
        spdlog::info("menu bot: the mission is loading");
        return;
    }
    // Attempts count even when nothing was pressed. A failed press on a known screen also leads to
    // the Cancel below, which sets the input source itself because Press() can return before doing
    // so.
    ++presses_;
    if (!pressed) {
        // Anywhere else (the loot store opened at start, the exit screen): back out, as a player would.
        if (auto* ui = world().GetSystem<platform::UISystem>()) ui->SetInputSource(&pointer_);
        pointer_.own.Cancel();
    }
}

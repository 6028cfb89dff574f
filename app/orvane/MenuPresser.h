#pragma once
// Takes the bot from the main menu to a mission the way a player does (`--autoplay` started in the
// menu): it clicks the campaign button, the campaign, the inventory's next button and the mission
// list's PLAY at their places on the screen, through the same pointer path as the player's mouse (or
// Enter when the button has the focus but a click would land elsewhere). A pop-up over the menu (the
// promotion, the loot store opened at start) is backed out of with Escape first. Once the loading
// screen is up it is done; the headless bot plays the mission that loads.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/UIInputSource.h"

namespace platform {
class GameObject;
}

class MenuPresser : public platform::Component {
public:
    // `campaign` is "assault" or "sniper"; `playerInput` is the window's pointer and keys (null when
    // headless), still routed while the presser clicks.
    void Setup(std::string campaign, platform::UIInputSource* playerInput);
    void Update() override;
    void OnDestroy() override;

    bool Done() const { return done_; }
    // The buttons pressed, in order ("menuCampaign modeAssault invPlay play").
    const std::string& pressed() const { return pressed_; }

private:
    struct Pointer : platform::UIInputSource {
        platform::UIInputSource* player = nullptr;
        platform::ScriptedUIInput own;
        void Drain(std::vector<platform::UIInputEvent>& out) override;
    };
    bool Press(const char* id);
    bool Press(platform::GameObject* target, const std::string& id);

    std::string campaign_ = "assault";
    Pointer pointer_;
    float wait_ = 0;      // real seconds until the next press: a player looks before clicking
    float patience_ = 0;  // real seconds spent on one screen without getting on
    int lastScreen_ = -1;
    int presses_ = 0;
    bool done_ = false;
    std::string pressed_;
};

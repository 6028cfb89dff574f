/*
 * Gives the platform's type registry one entry per UI component: a C++ class paired with the text
 * name that scene and template files use for it. The work is one flat function with no branches
 * and no state of its own; what it produces lives in the registry passed in. Each name is the
 * class's own name with its namespaces dropped, so classes from Orvane, its nested namespaces and
 * the global namespace share one flat set of names.
 */
#include "game/ui/RegisterUiTypes.h"

#include "game/ui/AchievementsUI.h"
#include "game/ui/ActionKeyLabel.h"
#include "game/ui/AutoScrolling.h"
#include "game/ui/CheckDailyBonuns.h"
#include "game/ui/DailyBonusController.h"
#include "game/ui/DailyBonusReward.h"
#include "game/ui/DailyBonusUiController.h"
#include "game/ui/DailySpinCancel.h"
#include "game/ui/DailySpinManager.h"
#include "game/ui/DailySpinUIController.h"
#include "game/ui/FloatingHealthBar.h"
#include "game/ui/GameBox.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/GameSettingsPanel.h"
#include "game/ui/GameStats.h"
#include "game/ui/GoingToDie.h"
#include "game/ui/HouseVideo.h"
#include "game/ui/Indicator.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MissionCompleted.h"
#include "game/ui/MissionDetail.h"
#include "game/ui/MissionFailed.h"
#include "game/ui/MissionSelection.h"
#include "game/ui/NewsFeed.h"
#include "game/ui/NoCashPanel.h"
#include "game/ui/OffScreenIndicator.h"
#include "game/ui/OffScreenIndicatorPoint.h"
#include "game/ui/PaletteColour.h"
#include "game/ui/Paused.h"
#include "game/ui/ProgressUI.h"
#include "game/ui/RandomBg.h"
#include "game/ui/SettingsOpener.h"
#include "game/ui/TweenerUI.h"
#include "game/ui/TypeWritingEffect.h"
#include "game/ui/UIBaseRotation.h"
#include "game/ui/UIElementAnimationController.h"
#include "game/ui/UnlockMessage.h"
#include "game/ui/XPs.h"
#include "game/ui/YardHud.h"
#include "platform/core/TypeRegistry.h"

// The compiler can't check these strings against the data: renaming a class leaves its key
// working, while changing a key cuts off files that still use the old one. A new component needs
// both its include above and a line here before data can name it.
void RegisterUiTypes(platform::TypeRegistry& r) {
    r.Component<Orvane::Achievements::AchievementsUI>("AchievementsUI");
    // No include above bears this name; the type comes in through another header, as do ItemStats
    // and BackOnCancel further down.
    r.Component<Orvane::Achievements::AchievementItem>("AchievementItem");
    r.Component<Orvane::ProgressUI>("ProgressUI");
    r.Component<Orvane::ActionKeyLabel>("ActionKeyLabel");
    r.Component<Orvane::Indicator>("Indicator");
    r.Component<Orvane::OffScreenIndicatorPoint>("OffScreenIndicatorPoint");
    r.Component<Orvane::TweenerUI>("TweenerUI");
    r.Component<Orvane::UIElementAnimationController>("UIElementAnimationController");
    r.Component<Orvane::TypeWritingEffect>("TypeWritingEffect");
    r.Component<Orvane::AutoScrolling>("AutoScrolling");
    r.Component<Orvane::UIBaseRotation>("UIBaseRotation");
    r.Component<Orvane::RandomBg>("RandomBg");
    r.Component<Orvane::MainMenuController>("MainMenuController");
    r.Component<Orvane::UnlockMessage>("UnlockMessage");
    r.Component<Orvane::NoCashPanel>("NoCashPanel");
    r.Component<Orvane::NewsFeed>("NewsFeed");
    r.Component<Orvane::GamePlayUI>("GamePlayUI");
    r.Component<Orvane::GameBox>("GameBox");
    r.Component<Orvane::GameSettingsPanel>("GameSettingsPanel");
    r.Component<Orvane::SettingsOpener>("SettingsOpener");
    r.Component<Orvane::PaletteColour>("PaletteColour");
    r.Component<Orvane::GoingToDie>("GoingToDie");
    r.Component<Orvane::OffScreenIndicator>("OffScreenIndicator");
    // This class and the two HouseVideo ones are named at global scope, not in Orvane; their keys
    // look no different.
    r.Component<MissionDetail>("MissionDetail");
    r.Component<Orvane::MissionSelection>("MissionSelection");
    r.Component<Orvane::XPs>("XPs");
    r.Component<Orvane::Statistics::GameStats>("GameStats");
    r.Component<Orvane::Statistics::ItemStats>("ItemStats");
    r.Component<Orvane::BackOnCancel>("BackOnCancel");
    r.Component<Orvane::YardHud>("YardHud");
    r.Component<Orvane::FloatingHealthBar>("FloatingHealthBar");
    // The end screens themselves get keys; ResultScreen, which holds the steps such screens share,
    // has none here.
    r.Component<Orvane::GamePlay::MissionCompleted>("MissionCompleted");
    r.Component<Orvane::GamePlay::MissionFailed>("MissionFailed");
    r.Component<Orvane::GamePlay::Paused>("Paused");
    r.Component<HouseVideoInstaller>("HouseVideoInstaller");
    r.Component<HouseVideoPreview>("HouseVideoPreview");
    r.Component<Orvane::DailySpinManager>("DailySpinManager");
    r.Component<Orvane::DailyBonusController>("DailyBonusController");
    r.Component<Orvane::DailySpinUIController>("DailySpinUIController");
    r.Component<Orvane::DailySpinCancel>("DailySpinCancel");
    // The key repeats the class's spelling letter for letter, and data files have to write it the
    // same way.
    r.Component<Orvane::CheckDailyBonuns>("CheckDailyBonuns");
    r.Component<Orvane::DailyBonusUiController>("DailyBonusUiController");
    r.Component<Orvane::DailyBonusReward>("DailyBonusReward");
}

/*
 * Counts up and reveals the figures of a mission's end screen, then takes the player to another
 * scene. TakeMission copies the selected mission's record into currentMission, which WriteTimes
 * reads, so it has to run first. CountUp hands its target over through shared members that
 * ShowNumber advances frame by frame, so one count must finish before the next starts. The home
 * and replay buttons go through ClosePanel, then LoadSceneFrom, which can fall back to a loading
 * screen of its own.
 */
#include "game/ui/ResultScreen.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/core/Loading.h"
#include "game/core/SoundController.h"
#include "game/services/AdsManager.h"
#include "game/ui/ButtonHook.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Orvane::GamePlay {

namespace {
constexpr const char* kLoadingPanel = "ui/LoadingPanel";
}

void AnimatedObject::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("Obj", Obj);
    f.Field("timeDelay", timeDelay, {.min = 0, .doc = "seconds after the part before it"});
}

void ResultScreen::Describe(platform::Fields& f) {
    f.Field("homeButton", homeButton);
    f.Field("replayButton", replayButton);
    f.Field("totalEnemies", totalEnemies);
    f.Field("xp", xp);
    f.Field("cash", cash);
    f.Field("bonusCash", bonusCash);
    f.Field("time", time);
    f.Field("completionTime", completionTime);
    f.Field("animatedList", animatedList);
}

std::string ResultScreen::TimeText(double seconds) {
    // A time span rounded to the millisecond; minutes and seconds are its components, so an hour
    // and more is shown by its remainder only.
    double ms = std::isfinite(seconds) && seconds > 0 ? std::round(seconds * 1000.0) : 0.0;
    auto total = static_cast<int64_t>(ms);
    // 3725.5 s is 3725500 ms: 62 whole minutes leave 2 after % 60 and 3725 whole seconds leave 5,
    // giving "02:05". Rounding happens at the millisecond only, so 59.9 s reads 00:59 while
    // 59.9996 s reads 01:00.
    int minutes = static_cast<int>((total / 60000) % 60);
    int secs = static_cast<int>((total / 1000) % 60);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
    return buf;
}

void ResultScreen::SetText(const platform::Ref<platform::Text>& text, std::string& shownText,
                           const std::string& value) {
    shownText = value;
    if (text) text->SetText(value);
}

void ResultScreen::TakeMission() {
    Generic* g = Generic::Instance();
    currentMission = g ? g->gameData.SelectedMission() : MissionRecord{};
}

platform::Routine ResultScreen::CountUp(platform::Ref<platform::Text> text, std::string* shownText,
                                        float target) {
    minNumber = 0;
    maxNumber = target;
    showText = text;
    showString_ = shownText;
    while (!ShowNumber()) co_await platform::WaitFrame();
}

bool ResultScreen::ShowNumber() {
    // At 1000 per second a 0.016 s frame adds 16, so a target of 250 stands at 240 after 15 steps
    // and ends on the 16th, where 250 is written instead of 256.
    minNumber += world().time().deltaTime * rate_;
    std::string* target = showString_;
    std::string scratch;
    // A count may come without a string to mirror into; SetText still needs one to write to.
    if (!target) target = &scratch;
    if (minNumber >= maxNumber) {
        SetText(showText, *target, platform::math::PadNumber(maxNumber, 2));
        return true;
    }
    SetText(showText, *target, platform::math::PadNumber(minNumber, 2));
    return false;
}

void ResultScreen::WriteTimes() {
    SetText(time, timeText_, TimeText(currentMission.Time));
    double played = world().time().time - GameSession::Current().startTime;
    SetText(completionTime, completionTimeText_, TimeText(played));
}

platform::Routine ResultScreen::ObjectAnimation() {
    // The parts are hidden before the first wait, so none shows ahead of its turn. Delays add up:
    // two parts of 0.2 s appear at 0.2 s and 0.4 s.
    for (const AnimatedObject& a : animatedList)
        if (a.Obj) a.Obj->SetActive(false);
    for (size_t i = 0; i < animatedList.size(); ++i) {
        co_await platform::Wait(animatedList[i].timeDelay);
        if (animatedList[i].Obj) animatedList[i].Obj->SetActive(true);
    }
}

void ResultScreen::FocusFirst(const platform::Ref<platform::GameObject>& button) {
    if (!button) return;
    if (auto* b = button->GetComponent<platform::Button>()) b->Select();
}

void ClosePanel(platform::Component& panel) {
    panel.world().time().timeScale = 1;
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::Click);
    panel.gameObject().SetActive(false);
}

// The member hides the free function of the same name, hence the qualifier.
void ResultScreen::ClosePanel() { GamePlay::ClosePanel(*this); }

void ResultScreen::OnHomeButtonClick() {
    ClosePanel();
    if (AdsManager* ads = AdsManager::Instance()) ads->OnHomeButton();
    LoadSceneFrom(*this, "MainMenu");
}

void ResultScreen::OnReplayButtonClick() {
    ClosePanel();
    if (AdsManager* ads = AdsManager::Instance()) ads->OnReplayButton();
    LoadSceneFrom(*this, Loading::kGameplayScene);
}

void LoadSceneFrom(platform::Component& panel, const std::string& name) {
    platform::World& world = panel.world();
    if (AdsManager* ads = AdsManager::Instance())
        if (ads->LoadScene(name)) return;
    // A gameplay scene started without the advert manager still gets the player out of it: through
    // a loading screen of its own, under the scene's UI root.
    platform::DataErrors errors;
    // Parented to the root rather than to the panel, which the button handlers have already hidden
    // by now.
    platform::GameObject* screen =
        platform::SceneLoader::InstantiateTemplate(world, kLoadingPanel, panel.transform().root(), errors);
    // A missing template and one without a Loading component both end in the error branch; only
    // the second leaves an object to destroy.
    Loading* loading = screen ? screen->GetComponent<Loading>() : nullptr;
    if (!loading) {
        spdlog::error("result screen: no loading screen \"{}\"; scene \"{}\" is not loaded", kLoadingPanel,
                      name);
        for (const auto& e : errors) spdlog::error("  {}", e.ToString());
        if (screen) world.Destroy(*screen);
        return;
    }
    // A refused load removes the new screen again, so it does not stay over the scene.
    if (!loading->LoadScene(name)) world.Destroy(*screen);
}

}  // namespace Orvane::GamePlay

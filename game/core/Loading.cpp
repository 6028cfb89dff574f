#include "game/core/Loading.h"

#include <charconv>
#include <cmath>

#include <spdlog/spdlog.h>

#include "game/services/AdsManager.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane {

namespace {
constexpr const char* kMainMenuScene = "MainMenu";
constexpr float kAdvertProgress = 0.5f;  // the loading advert comes once the load is past this
constexpr float kHeldProgress = 0.9f;    // where a held load waits for activation
}  // namespace

void Loading::Describe(platform::Fields& f) {
    f.Field("LoadingPercentage", LoadingPercentage);
    f.Field("LoadingFiller", LoadingFiller);
    f.Field("ShowAds", ShowAds);
}

std::string Loading::PercentText(float progress) {
    double v = std::round(static_cast<double>(progress) * 100.0 * 100.0) / 100.0;  // half away from zero
    if (!std::isfinite(v)) v = 0;
    if (v == 0) v = 0;  // no "-0"
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    std::string s(buf, r.ptr);
    // Two decimals at most, trailing zeros dropped: "90", "45.5", "12.35".
    if (auto dot = s.find('.'); dot != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s + " %";
}

void Loading::Awake() {
    // Drawn by its fill amount; scene data cannot name an image's fill type, so the screen sets it.
    if (LoadingFiller) LoadingFiller->type = platform::Image::Type::Filled;
}

void Loading::Start() {
    platform::SceneManager* sm = platform::SceneManager::Current();
    if (sm && sm->IndexOf(sm->activeScene()) == 0) LoadScene(std::string(kMainMenuScene));
}

bool Loading::LoadScene(const std::string& SceneName) {
    ShowAds = SceneName == kGameplayScene;
    return Begin(SceneName);
}

bool Loading::LoadScene(int SceneIndex) {
    platform::SceneManager* sm = platform::SceneManager::Current();
    std::string name = sm ? sm->NameAt(SceneIndex) : std::string();
    if (name.empty()) {
        spdlog::error("loading screen: no scene at build index {}", SceneIndex);
        return false;
    }
    ShowAds = name == kGameplayScene;
    return Begin(name);
}

bool Loading::Begin(const std::string& name) {
    platform::SceneManager* sm = platform::SceneManager::Current();
    if (!sm) {
        spdlog::error("loading screen: no scene manager to load \"{}\"", name);
        return false;
    }
    auto op = sm->LoadSceneAsync(name);
    if (!op) return false;  // the manager said why
    op->allowSceneActivation = false;
    asynchOperation = std::move(op);
    return true;
}

void Loading::Update() {
    if (!asynchOperation) return;
    platform::SceneLoadOperation& op = *asynchOperation;
    if (op.failed) {
        // The current scene stays; say so on the screen instead of waiting forever.
        if (LoadingPercentage) LoadingPercentage->SetText("Loading failed");
        percentText_ = "Loading failed";
        asynchOperation.reset();
        return;
    }
    float progress = op.progress;
    if (LoadingFiller) LoadingFiller->SetFillAmount(progress);
    if (progress > kAdvertProgress && ShowAds) {
        ++advertsRequested_;
        ShowAds = false;
        // The advert manager hears it by message, so a build without adverts simply ignores it.
        if (auto* ads = world().FindObjectOfType<AdsManager>()) ads->gameObject().SendMessage("OnLoading");
    }
    if (progress >= kHeldProgress) op.allowSceneActivation = true;
    percentText_ = PercentText(progress);
    if (LoadingPercentage) LoadingPercentage->SetText(percentText_);
}

}  // namespace Orvane

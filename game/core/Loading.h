#pragma once
// The loading screen: loads the next scene in the background with activation held back, shows the
// progress on a bar and as "NN.NN %", lets the new scene replace the current one once the load waits
// at 0.9, and asks the advert manager for its loading advert once past half way when the next scene
// is "Gameplay". In the program's first scene it starts loading "MainMenu" by itself. Called by the
// menu's play button and by the advert manager's scene change.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
struct SceneLoadOperation;
}  // namespace platform

namespace Orvane {

class Loading : public platform::Component {
public:
    // The scene whose load brings the loading advert (and that the menus start missions in).
    static constexpr const char* kGameplayScene = "Gameplay";

    // False (logged) when the scene is not in the build list or a load is already running.
    bool LoadScene(const std::string& SceneName);
    // By build index; an index outside the build list is refused.
    bool LoadScene(int SceneIndex);

    // "NN.NN %": the percentage rounded to two decimals, trailing zeros dropped ("90 %").
    static std::string PercentText(float progress);

    void Awake() override;
    void Start() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Text> LoadingPercentage;
    platform::Ref<platform::Image> LoadingFiller;  // drawn filled, 0..1
    bool ShowAds = false;                          // the loading advert is still owed for this load

    const std::shared_ptr<platform::SceneLoadOperation>& operation() const { return asynchOperation; }
    int advertsRequested() const { return advertsRequested_; }
    const std::string& percentText() const { return percentText_; }

private:
    bool Begin(const std::string& name);

    std::shared_ptr<platform::SceneLoadOperation> asynchOperation;
    std::string percentText_;
    int advertsRequested_ = 0;
};

}  // namespace Orvane

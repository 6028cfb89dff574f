#pragma once
// The panel of the planting close-up: the plant control and the progress bar ("46 %"). The control is
// a hold: its on-screen button reports press and release, and "Use" (the keyboard's E, the pad's
// X) is the same hold for players without a touch screen. Both go to the planting controller.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Orvane::Bomb {

class BombPlantingUI : public platform::Component {
public:
    void OnPlantingButtonClick(bool isPlanting);
    // Fill current / total and the percentage with two digits: "00 %", "60 %", "100 %".
    void ShowProgress(float current, float total);
    void ShowUI(bool isTrue);
    static std::string PercentText(float current, float total);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Describe(platform::Fields& f) override;

    float fill() const { return fill_; }
    const std::string& percentageText() const { return percentage_; }

    platform::Ref<platform::GameObject> plantButton;
    platform::Ref<platform::GameObject> progressBar;
    platform::Ref<platform::Image> filler;
    platform::Ref<platform::Text> percentage;

private:
    void ConnectButton();

    float fill_ = 0;
    std::string percentage_;
    bool held_ = false;  // a press went to the controller and its release is owed
};

}  // namespace Orvane::Bomb

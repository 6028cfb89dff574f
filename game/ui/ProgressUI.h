#pragma once
// A bar with a count text: the HUD kill counter, the player's health and stamina bars and the
// bomb-defuse progress. The bar's fill is always min / max; the count text is either a percentage
// ("46") or the two numbers ("03 / 10"). Every widget reference is optional scene data.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Orvane {

class ProgressUI : public platform::Component {
public:
    // Title, fill, and the fill as a whole percentage of at least two digits ("46", "100").
    void Show(float min, float max, const std::string& _title);
    // The same without touching the title.
    void Show(float min, float max);
    // Fill, and both numbers as "03 / 10". The flag only picks this form.
    void Show(float min, float max, bool value);

    // The texts the two forms write (pure): a max of 0 or less reads as an empty bar.
    static float Fill(float min, float max);
    static std::string PercentText(float min, float max);
    static std::string CountText(float min, float max);

    void Awake() override;
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Text> title;  // optional
    platform::Ref<platform::Text> count;
    platform::Ref<platform::Image> filler;  // drawn filled, 0..1

    // What the bar shows (also without widgets).
    float fill() const { return fill_; }
    const std::string& countText() const { return countText_; }
    const std::string& titleText() const { return titleText_; }

private:
    void SetFill(float min, float max);
    void SetCount(std::string text);

    float fill_ = 0;
    std::string countText_;
    std::string titleText_;
};

}  // namespace Orvane

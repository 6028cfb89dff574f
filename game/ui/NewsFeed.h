#pragma once
// The menu's news carousel: every 10 s it cross-fades from one news picture to the next (the fade
// runs on real time, so a frozen game still fades) and shows the matching news text.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Orvane {

class NewsFeed : public platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    std::vector<platform::Ref<platform::Image>> newsImages;
    std::vector<platform::Ref<platform::Text>> newsText;
    int currentIndex = 0;
    int nextIndex = 1;
    bool startfading = false;

    static constexpr float kWait = 5;  // before the fade, and again before the next picture
    static constexpr float kFade = 1;  // seconds of the cross-fade

    // The text shown while picture `current` fades out: the one after it, wrapping.
    static int TextIndex(int current, int textCount);

private:
    void StartFading();
    void Advance();
};

}  // namespace Orvane

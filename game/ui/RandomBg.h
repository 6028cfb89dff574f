#pragma once
// Shows a background picture chosen at random (uniformly, from the world's seeded generator) each
// time the element becomes visible: the loading screen's backdrops.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
}

namespace Orvane {

class RandomBg : public platform::Component {
public:
    void OnEnable() override;
    void Describe(platform::Fields& f) override;

    std::vector<std::string> loadingBG;    // picture names (data/textures)
    platform::Ref<platform::Image> image;  // this object's Image when unset

    const std::string& shown() const { return shown_; }

private:
    std::string shown_;
};

}  // namespace Orvane

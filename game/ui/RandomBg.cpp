/*
 * Picks one name from the list on each enable and assigns it as the image's sprite.
 */
#include "game/ui/RandomBg.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Image.h"

namespace Orvane {

void RandomBg::Describe(platform::Fields& f) {
    f.Field("loadingBG", loadingBG);
    f.Field("image", image);
}

void RandomBg::OnEnable() {
    if (loadingBG.empty()) return;
    if (!image) image = gameObject().GetComponent<platform::Image>();
    int i = world().random().Range(0, static_cast<int>(loadingBG.size()));
    // Stored before the image is checked, so shown() reports the pick either way.
    shown_ = loadingBG[static_cast<size_t>(i)];
    if (image) image->sprite = shown_;
}

}  // namespace Orvane

/*
 * Cycles the pictures in two alternating steps that share one timer name. StartFading raises the
 * flag and picks the text; five seconds later Advance drops the flag, moves the index pair on and
 * arms StartFading again. Update changes the alphas only while the flag is up.
 */
#include "game/ui/NewsFeed.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Orvane {

void NewsFeed::Describe(platform::Fields& f) {
    f.Field("newsImages", newsImages);
    f.Field("newsText", newsText);
    f.Field("currentIndex", currentIndex);
    f.Field("nextIndex", nextIndex);
}

// Adding textCount before the second modulo keeps a negative `current` in range. With three texts,
// picture 2 gives text 0; with no texts the result is -1, which matches no entry.
int NewsFeed::TextIndex(int current, int textCount) {
    if (textCount <= 0) return -1;
    return ((current + 1) % textCount + textCount) % textCount;
}

void NewsFeed::OnEnable() {
    // Fewer than two pictures leave nothing to cross-fade.
    if (newsImages.size() < 2) return;
    CancelInvoke("News");
    Invoke("News", kWait, [this] { StartFading(); });
}

void NewsFeed::OnDisable() {
    // Both steps are queued under "News", so this one call stops the loop whichever step is
    // pending.
    CancelInvoke("News");
    startfading = false;
}

void NewsFeed::StartFading() {
    startfading = true;
    const int shown = TextIndex(currentIndex, static_cast<int>(newsText.size()));
    for (size_t i = 0; i < newsText.size(); ++i)
        if (newsText[i]) newsText[i]->gameObject().SetActive(static_cast<int>(i) == shown);
    Invoke("News", kWait, [this] { Advance(); });
}

void NewsFeed::Advance() {
    startfading = false;
    const int last = static_cast<int>(newsImages.size()) - 1;
    if (currentIndex < last) {
        ++currentIndex;
        nextIndex = currentIndex < last ? currentIndex + 1 : 0;
    } else {
        currentIndex = 0;
        nextIndex = 1;
    }
    Invoke("News", kWait, [this] { StartFading(); });
}

void NewsFeed::Update() {
    if (!startfading) return;
    const float step = world().time().unscaledDeltaTime / kFade;
    // The clamp holds the finished picture at 0 or 1 for the rest of the five seconds.
    auto fade = [step](int index, const std::vector<platform::Ref<platform::Image>>& images, float dir) {
        if (index < 0 || index >= static_cast<int>(images.size()) || !images[static_cast<size_t>(index)])
            return;
        platform::Image& img = *images[static_cast<size_t>(index)];
        img.colour.a = std::clamp(img.colour.a + dir * step, 0.0f, 1.0f);
    };
    fade(currentIndex, newsImages, -1);
    fade(nextIndex, newsImages, +1);
}

}  // namespace Orvane

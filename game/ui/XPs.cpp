/*
 * Keeps experience and level in the preferences, with tempCount and _number as copies in memory,
 * and animates gains. UpdateXps stores the new sum at once and starts Animation, which flies the
 * label, refreshes the count, plays the sparkle and then calls UpdateLevel. Start shows both
 * values and runs the same path with 0, so the bar is set and a level test made even when nothing
 * was gained. It must take tempEnd before that, since the flight is measured from it.
 */
#include "game/ui/XPs.h"

#include <algorithm>

#include "game/common/SaturatingAdd.h"
#include "game/services/AdsManager.h"
#include "platform/core/Math.h"
#include "platform/data/Fields.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Orvane {

namespace {
constexpr const char* kXpKey = "GameXP";
constexpr const char* kLevelKey = "GameLevel";
constexpr int kFreshXp = 5;
constexpr float kSparkleSeconds = 1.0f;

std::string TwoDigits(int v) { return platform::math::PadNumber(static_cast<float>(v), 2); }
}  // namespace

void XPs::Describe(platform::Fields& f) {
    f.Field("count", count);
    f.Field("countUpdate", countUpdate);
    f.Field("countParticle", countParticle);
    f.Field("updateAnimObj", updateAnimObj);
    f.Field("speed", speed, {.min = 0, .doc = "flight time of the \"+ N\", seconds"});
    f.Field("flyFrom", flyFrom, {.doc = "start of the \"+ N\" flight, relative to where it lands"});
    f.Field("noText", noText);
    f.Field("progressFiller", progressFiller);
    f.Field("xpFactor", xpFactor, {.min = 0, .doc = "experience step per level"});
}

int XPs::Amount() {
    // A real total of 0 looks like "not loaded" and is read again on each call. That still gives
    // 0, because AddAmount has written it; the 5 appears only when the key is missing.
    if (tempCount == 0) tempCount = platform::Prefs::GetInt(kXpKey, kFreshXp);
    return tempCount;
}

void XPs::AddAmount(int value) {
    tempCount = SaturatingAdd(Amount(), value);
    platform::Prefs::SetInt(kXpKey, tempCount);
}

int XPs::NO() {
    if (_number == 0) _number = platform::Prefs::GetInt(kLevelKey, 0);
    if (noText) noText->SetText(std::to_string(_number));
    return _number;
}

void XPs::AddNO(int value) {
    _number = SaturatingAdd(NO(), value);
    if (noText) noText->SetText(std::to_string(_number));
    platform::Prefs::SetInt(kLevelKey, _number);
}

int XPs::getXP(int levelNo) const {
    if (levelNo <= 0) return 0;
    // Worked out in long long and capped at 2^30, so a high level cannot overflow int. With
    // xpFactor 124, level 1 needs 224 and level 2 needs 348.
    return static_cast<int>(std::min<long long>(static_cast<long long>(levelNo) * xpFactor + 100, 1LL << 30));
}

int XPs::getCumulativeXp() {
    long long sum = 0;
    // The present level is left out: at level 3 the sum is 0 + 224 + 348 = 572.
    for (int i = 0, level = NO(); i < level; ++i) sum += getXP(i);
    return static_cast<int>(std::min<long long>(sum, 1LL << 30));
}

void XPs::Reset() {
    // Goes through AddAmount so that the 0 reaches the store as well as tempCount.
    AddAmount(-Amount());
    if (count) count->SetText(TwoDigits(Amount()));
}

void XPs::UpdateLevel() {
    const int needed = getXP(NO());
    const int amount = Amount();
    // At level 1, 56 of 224 fills a quarter of the bar. At level 0 the threshold is 0, so an
    // amount of 0 or more goes straight to the level-up and is not divided by it.
    if (amount < needed) {
        if (progressFiller)
            progressFiller->SetFillAmount(static_cast<float>(amount) / static_cast<float>(needed));
    } else {
        Reset();
        if (progressFiller) progressFiller->SetFillAmount(0);
        AddNO(1);
    }
    AdsManager::SetEvent("Level " + std::to_string(NO()));
    AdsManager::SetEvent("XP " + std::to_string(Amount()));
}

void XPs::Start() {
    if (auto* rt = updateAnimObj ? updateAnimObj->GetComponent<platform::RectTransform>() : nullptr)
        tempEnd = glm::vec3(rt->anchoredPosition, 0);
    NO();
    if (count) count->SetText(TwoDigits(Amount()));
    UpdateXps(0);
}

void XPs::SetFlying(const glm::vec3& at) {
    if (!updateAnimObj) return;
    if (auto* rt = updateAnimObj->GetComponent<platform::RectTransform>())
        rt->anchoredPosition = glm::vec2(at);
    else
        updateAnimObj->transform().SetLocalPosition(at);
}

void XPs::UpdateXps(int value) {
    if (countUpdate) countUpdate->SetText("+ " + TwoDigits(value));
    tempStart = tempEnd + flyFrom;
    AddAmount(value);
    StartRoutine("Animation", Animation());
}

platform::Routine XPs::Animation() {
    animating_ = true;
    if (countUpdate) countUpdate->gameObject().SetActive(true);
    if (updateAnimObj) updateAnimObj->SetActive(true);
    SetFlying(tempStart);
    for (float t = 0; t < speed;) {
        co_await platform::WaitFrame();
        t += world().time().deltaTime;
        // The last frame usually overshoots: with speed 0.5 and t at 0.52 the ratio is 1.04, held
        // at 1 so the label does not fly past tempEnd.
        const float k = speed > 0 ? std::min(t / speed, 1.0f) : 1.0f;
        SetFlying(tempStart + (tempEnd - tempStart) * k);
    }
    // With speed 0 the loop above is skipped, and this alone brings the label to its end.
    SetFlying(tempEnd);
    if (countUpdate) countUpdate->gameObject().SetActive(false);
    if (count) count->SetText(TwoDigits(Amount()));
    if (countParticle) countParticle->SetActive(true);
    // The sparkle swells and fades out over its second.
    for (float t = 0; t < kSparkleSeconds;) {
        co_await platform::WaitFrame();
        t += world().time().deltaTime;
        if (countParticle) {
            const float k = std::min(t / kSparkleSeconds, 1.0f);
            // Grows from about 0.6 to 1.4 of full size; halfway, k = 0.5 gives 1.0.
            countParticle->transform().SetLocalScale(glm::vec3(0.6f + 0.8f * k));
        }
    }
    if (countParticle) countParticle->SetActive(false);
    // Left until last so that the new total is seen before a level-up sets it back to 0.
    UpdateLevel();
    animating_ = false;
}

}  // namespace Orvane

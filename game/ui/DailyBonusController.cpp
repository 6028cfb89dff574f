#include "game/ui/DailyBonusController.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include "game/services/GameClock.h"
#include "game/ui/DailySpinUIController.h"
#include "game/ui/ProbabilityController.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Orvane {

namespace {
constexpr float kStepWait = 0.02f;  // seconds between two steps of the turn
float Wrap360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360 : a;
}
}  // namespace

void DailyBonusController::Describe(platform::Fields& f) {
    f.Field("BonusItems", BonusItems, {.doc = "the segments; empty: those of data/dailyspin.json"});
    f.Field("Arrow", Arrow);
    f.Field("SpineSound", SpineSound, {.doc = "played each time the arrow passes a segment"});
    f.Field("ChoiceEndedSound", ChoiceEndedSound, {.doc = "played when the arrow stops"});
    f.Field("speed", speed, {.min = 0, .aboveMin = true, .doc = "degrees per second added to each step"});
    f.Field("minTurns", minTurns, {.min = 1, .doc = "full turns before the stop, at least"});
    f.Field("maxTurns", maxTurns, {.min = 1, .doc = "full turns before the stop, at most"});
    f.Field("face", face, {.doc = "where the segments and their labels are built"});
    f.Field("labelRadius", labelRadius, {.min = 0, .doc = "canvas units from the centre to a label"});
    f.Field("segmentColours", segmentColours);
    f.Field("labelColours", labelColours);
    f.Field("segmentLabels", segmentLabels, {.doc = "by segment; an empty entry shows its name"});
}

void DailyBonusController::Awake() {
    // The world's generator starts from the same seed every run, which would give every player's
    // first spin of a run the same prize: the wheel mixes in the wall clock.
    random_.Seed(world().random().Next() ^
                 static_cast<uint64_t>(GameClock::Now().time_since_epoch().count()));
    if (BonusItems.empty()) BonusItems = DailySpinData::Shared().BonusItems;
    if (Arrow)
        for (platform::Transform* c : Arrow->transform().children())
            if (auto* rt = c->gameObject().GetComponent<platform::RectTransform>())
                parts_.push_back({rt, rt->anchoredPosition});
    BuildFace();
    SetArrow(current_);
}

void DailyBonusController::BuildFace() {
    if (!face || BonusItems.empty()) return;
    // The 2D batch draws no rotated quads: each segment is a radial fill from the top, swept
    // counter-clockwise to the segment's far edge, drawn largest first so that each one shows only
    // between its neighbours' edges. The wheel is a disc picture, so the fills are round.
    std::vector<size_t> order(BonusItems.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return BonusItems[a].Angle < BonusItems[b].Angle; });
    const size_t n = order.size();
    // Edges halfway between neighbouring angles; segment k (in angle order) ends at edge[k].
    std::vector<float> edge(n);
    for (size_t k = 0; k < n; ++k) {
        float a = BonusItems[order[k]].Angle, b = BonusItems[order[(k + 1) % n]].Angle;
        if (k + 1 == n) b += 360;
        edge[k] = Wrap360((a + b) * 0.5f);
    }
    // The fills sweep from 0 (the top): sort the edges and give each wedge [previous edge, edge] to
    // the segment whose angle lies inside it; the base disc takes the wedge that wraps over the top.
    std::vector<std::pair<float, size_t>> wedges;  // (edge, segment index ending there)
    for (size_t k = 0; k < n; ++k) wedges.push_back({edge[k], order[(k + 1) % n]});
    std::sort(wedges.begin(), wedges.end());
    // wedges[j] = (e_j, the segment that starts at e_j); the one before e_0 wraps round the top.
    auto colourOf = [&](size_t segment) {
        size_t rank = static_cast<size_t>(std::find(order.begin(), order.end(), segment) - order.begin());
        return segmentColours.empty() ? glm::vec4(1) : segmentColours[rank % segmentColours.size()];
    };
    auto addFill = [&](float amount, size_t segment) {
        platform::GameObject& o = world().Create("segment", &face->transform());
        auto& rt = o.AddComponent<platform::RectTransform>();
        rt.Stretch();
        auto& img = o.AddComponent<platform::Image>();
        img.sprite = "ui/WheelDisc";
        img.colour = colourOf(segment);
        img.raycastTarget = false;
        img.type = platform::Image::Type::Filled;
        img.fillMethod = platform::Image::FillMethod::Radial360;
        img.fillOrigin = 2;  // the top
        img.fillClockwise = false;
        img.SetFillAmount(amount);
    };
    // The base: the segment that covers the top from the last edge round to the first.
    addFill(1, wedges.back().second);
    for (size_t j = n; j-- > 0;) {
        // [e_{j-1}, e_j] belongs to the segment starting at e_{j-1}; [0, e_0] to the wrapping one.
        const size_t owner = j == 0 ? wedges.back().second : wedges[j - 1].second;
        addFill(wedges[j].first / 360.0f, owner);
    }
    for (size_t i = 0; i < n; ++i) {
        const BonusItem& b = BonusItems[order[i]];
        platform::GameObject& o = world().Create("label", &face->transform());
        auto& rt = o.AddComponent<platform::RectTransform>();
        const float a = glm::radians(b.Angle);
        rt.anchoredPosition = {-labelRadius * std::sin(a), labelRadius * std::cos(a)};
        rt.sizeDelta = {120, 56};
        auto& t = o.AddComponent<platform::Text>();
        const std::string& own = order[i] < segmentLabels.size() ? segmentLabels[order[i]] : std::string();
        t.SetText(own.empty() ? b.name : own);
        t.fontSize = 16;
        t.alignment = platform::TextAnchor::MiddleCenter;
        t.colour = labelColours.empty() ? glm::vec4(1) : labelColours[i % labelColours.size()];
        t.raycastTarget = false;
        t.wrap = true;
    }
}

void DailyBonusController::SetArrow(float degrees) {
    if (!Arrow) return;
    const float a = glm::radians(degrees);
    Arrow->transform().SetLocalRotation(glm::angleAxis(a, glm::vec3(0, 0, 1)));
    const float c = std::cos(a), s = std::sin(a);
    for (const Part& p : parts_)
        if (p.rect) p.rect->anchoredPosition = {p.rest.x * c - p.rest.y * s, p.rest.x * s + p.rest.y * c};
}

bool DailyBonusController::ChoiceRandom(bool isRegular) {
    if (spinning_) return false;
    if (BonusItems.empty()) {
        spdlog::error("spin wheel: it has no segments; it does not spin");
        return false;
    }
    const int drawn = ProbabilityController::ChoiceRandom(BonusItems, random_);
    if (drawn == ProbabilityController::kNoResult) return false;
    BonusGanado = drawn;
    isRegularSpin = isRegular;
    id = BonusItems[static_cast<size_t>(drawn)].ID;
    const float z = Wrap360(current_);
    const int lo = std::max(1, minTurns), hi = std::max(lo, maxTurns);
    const int k = random_.Range(lo, hi + 1);
    const float target = z + (static_cast<float>(k) * 360 - z) + BonusItems[static_cast<size_t>(drawn)].Angle;
    current_ = z;
    target_ = target;
    spinning_ = true;
    StartRoutine("turn", Turn(z, target));
    return true;
}

platform::Routine DailyBonusController::Turn(float from, float to) {
    current_ = from;
    const int n = std::max<int>(1, static_cast<int>(BonusItems.size()));
    const float tickEvery = static_cast<float>(360 / n);
    float nextTick = current_ + tickEvery;
    for (;;) {
        const float step = ((to - current_) + speed) * world().time().deltaTime * 0.5f;
        if (current_ + step <= to) {
            current_ += step;
            if (current_ >= nextTick) {
                if (SoundController* s = SoundController::Instance()) s->PlaySound(SpineSound);
                nextTick = current_ + tickEvery;
            }
            SetArrow(current_);
            co_await platform::Wait(kStepWait);
        } else {
            current_ = to;
            SetArrow(current_);
            EndRandomChoice();
            co_return;
        }
    }
}

void DailyBonusController::FinishNow() {
    if (!spinning_) return;
    StopRoutine("turn");
    current_ = target_;
    SetArrow(current_);
    EndRandomChoice();
}

void DailyBonusController::EndRandomChoice() {
    if (!spinning_) return;  // reported once per spin
    spinning_ = false;
    current_ = Wrap360(current_);
    if (SoundController* s = SoundController::Instance()) s->PlaySound(ChoiceEndedSound);
    DailySpinUIController* screen =
        spinScreen ? spinScreen.get() : world().FindObjectOfType<DailySpinUIController>();
    if (!screen) {
        spdlog::warn("spin wheel: no spin screen to report prize {} to; it is not paid", id);
        return;
    }
    screen->spinComplete(id, isRegularSpin);
}

// Leaving the screen (or the scene) mid-turn must not lose the prize, nor pay it twice.
void DailyBonusController::OnDisable() { FinishNow(); }
void DailyBonusController::OnDestroy() { FinishNow(); }

}  // namespace Orvane

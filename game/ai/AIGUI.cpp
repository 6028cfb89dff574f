#include "game/ai/AIGUI.h"

#include <spdlog/spdlog.h>

#include "game/player/Health.h"
#include "game/ui/FloatingHealthBar.h"
#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"

namespace {
constexpr const char* kTurnOff = "TurnOffGUI";
}

AIGUI::AIGUI() { Handles(kTurnOff, &AIGUI::TurnOffGUI); }

void AIGUI::Start() {
    if (!health) health = gameObject().GetComponent<Health>();
    if (!HeadGUI) HeadGUI = gameObject().GetComponent<Orvane::FloatingHealthBar>();
    if (!HeadGUI) HeadGUI = &gameObject().AddComponent<Orvane::FloatingHealthBar>();
    if (!health) spdlog::warn("AIGUI on '{}' has no Health to show; its bar stays hidden", gameObject().name);
    maxValue_ = health ? health->health : 0.0f;
    Hide();
}

void AIGUI::Update() {
    Health* h = health.get();
    if (h && !h->alive) {
        Hide();
        CancelInvoke(kTurnOff);
        return;
    }
    if (!turnOnGui_) {
        // Every frame: the first of these to come due hides the bar 3 s after the aim left; aiming
        // again before then cancels them all.
        Invoke(kTurnOff, kHideDelay);
        return;
    }
    if (Orvane::FloatingHealthBar* bar = HeadGUI.get(); bar && h) {
        // A maximum of 0 (an enemy that started dead) would divide by zero: show it empty instead.
        const float fill = maxValue_ > 0 ? h->health / maxValue_ : 0.0f;
        bar->Show(fill);
        // Show hides an empty bar; the aimed-at enemy still shows its (empty) frame.
        if (platform::GameObject* frame = bar->frame()) frame->SetActive(true);
    }
    CancelInvoke(kTurnOff);
}

void AIGUI::TurnOffGUI() { Hide(); }

void AIGUI::Hide() {
    if (Orvane::FloatingHealthBar* bar = HeadGUI.get())
        if (platform::GameObject* frame = bar->frame()) frame->SetActive(false);
}

bool AIGUI::shown() const {
    Orvane::FloatingHealthBar* bar = HeadGUI.get();
    platform::GameObject* frame = bar ? bar->frame() : nullptr;
    return frame && frame->activeSelf();
}

void AIGUI::Describe(platform::Fields& f) {
    f.Field("HeadGUI", HeadGUI, {.doc = "the overhead bar; the enemy's FloatingHealthBar (made) when unset"});
    f.Field("TurnONGUI", turnOnGui_, {.doc = "set by the player's aim"});
    f.Field("health", health, {.doc = "the enemy's Health; the one on this object when unset"});
}

/*
 * Static entry point that forwards one label request to the current world's UISystem, dropping it
 * when either is absent.
 */
#include "platform/ui/Labels.h"

#include "platform/core/World.h"
#include "platform/ui/UISystem.h"

namespace platform {

void Labels::Draw(const UIRect& screenRect, std::string text, const LabelStyle& style) {
    World* w = World::Current();
    if (!w) return;
    if (UISystem* ui = w->GetSystem<UISystem>()) ui->AddLabel(screenRect, std::move(text), style);
}

}  // namespace platform

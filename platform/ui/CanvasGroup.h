#pragma once
// Fades and gates a whole branch of widgets: its alpha multiplies into every graphic below it (and
// with the groups above it); `interactable` false makes every selectable below it ignore input;
// `blocksRaycasts` false lets pointers pass through the branch to whatever lies beneath.
#include "platform/core/Component.h"

namespace platform {

class CanvasGroup : public Component {
public:
    float alpha = 1;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;

    void Describe(Fields& f) override;
};

}  // namespace platform

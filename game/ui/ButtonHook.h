#pragma once
// Connects a scene button's click to a member function of the screen that owns it. The listener is
// keyed by (owner, method) and held weakly, so connecting twice never doubles a handler and a
// destroyed screen is never called. A missing object or an object without a Button is skipped.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace Orvane::ButtonHook {

template <class C>
bool Connect(const platform::Ref<platform::GameObject>& object, C* owner, void (C::*method)()) {
    if (!object) return false;
    auto* button = object->GetComponent<platform::Button>();
    if (!button) return false;
    button->onClick.AddListener(owner, method);
    return true;
}

}  // namespace Orvane::ButtonHook

/*
 * Gives game code static access to the current VirtualInput. Each call fetches that object afresh
 * and forwards to it, and no state is kept here. When there is none, queries answer 0 or false and
 * commands do nothing, so callers need no check of their own.
 */
#include "platform/input/Input.h"

#include "platform/input/VirtualInput.h"

namespace platform {

// Not cached, so a change of the current object takes effect with the next call. May be null,
// which is why the other methods test it.
VirtualInput* Input::Current() { return VirtualInput::Current(); }

float Input::GetAxis(std::string_view name) {
    VirtualInput* v = Current();
    // A 0 can therefore also mean that no VirtualInput exists.
    return v ? v->GetAxis(name) : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
    VirtualInput* v = Current();
    return v ? v->GetAxisRaw(name) : 0.0f;
}

bool Input::GetButton(std::string_view name) {
    VirtualInput* v = Current();
    return v && v->GetButton(name);
}

bool Input::GetButtonDown(std::string_view name) {
    VirtualInput* v = Current();
    return v && v->GetButtonDown(name);
}

bool Input::GetButtonUp(std::string_view name) {
    VirtualInput* v = Current();
    return v && v->GetButtonUp(name);
}

bool Input::GetButtonDownSinceStep(std::string_view name) {
    VirtualInput* v = Current();
    return v && v->GetButtonDownSinceStep(name);
}

bool Input::GetButtonUpSinceStep(std::string_view name) {
    VirtualInput* v = Current();
    return v && v->GetButtonUpSinceStep(name);
}

bool Input::GetKey(std::string_view keyName) {
    VirtualInput* v = Current();
    return v && v->GetKey(keyName);
}

bool Input::GetKeyDown(std::string_view keyName) {
    VirtualInput* v = Current();
    return v && v->GetKeyDown(keyName);
}

bool Input::GetKeyUp(std::string_view keyName) {
    VirtualInput* v = Current();
    return v && v->GetKeyUp(keyName);
}

void Input::PressButton(std::string_view name) {
    // Without a current object the press is dropped, not queued for a later one.
    if (VirtualInput* v = Current()) v->PressButton(name);
}

void Input::ReleaseButton(std::string_view name) {
    if (VirtualInput* v = Current()) v->ReleaseButton(name);
}

void Input::SetAxis(std::string_view name, float value) {
    if (VirtualInput* v = Current()) v->SetAxis(name, value);
}

void Input::ClearAxis(std::string_view name) {
    if (VirtualInput* v = Current()) v->ClearAxis(name);
}

void Input::ReleaseLatch(std::string_view name) {
    if (VirtualInput* v = Current()) v->ReleaseLatch(name);
}

void Input::SetToggleOnRelease(bool enabled) {
    if (VirtualInput* v = Current()) v->SetToggleOnRelease(enabled);
}

}  // namespace platform

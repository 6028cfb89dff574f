/*
 * Turns SDL finger events into stick, look and button values for named axes and buttons. Down ties
 * a finger to one control, Move and Up then act on that control through the fingers_ map, and
 * BeginFrame turns the collected state into the frame values that button and axis report. The
 * per-control vectors run parallel to the layout vectors and share their indexes, so SetLayout has
 * to rebuild them together.
 */
#include "platform/input/TouchSource.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

void TouchSource::SetLayout(std::vector<TouchStickDef> sticks, std::vector<TouchLookDef> looks,
                            std::vector<TouchButtonDef> buttons) {
    sticks_ = std::move(sticks);
    looks_ = std::move(looks);
    buttons_ = std::move(buttons);
    for (auto& s : sticks_) {
        // Written as a negated test so that NaN is replaced too; StickValue divides by the radius.
        if (!(s.radius > 0)) s.radius = 0.08f;
        // Staying below 1 keeps the divisor 1 - deadZone in StickValue above zero.
        s.deadZone = std::clamp(s.deadZone, 0.0f, 0.95f);
    }
    // Fingers hold indexes into the old layout. One still on the glass is ignored until it lifts
    // and lands again.
    fingers_.clear();
    stickStates_.assign(sticks_.size(), {});
    buttonHeld_.assign(buttons_.size(), 0);
    buttonTapped_.assign(buttons_.size(), false);
    frameButtons_.assign(buttons_.size(), false);
    lookDx_.assign(looks_.size(), 0);
    lookDy_.assign(looks_.size(), 0);
    frameLookDx_.assign(looks_.size(), 0);
    frameLookDy_.assign(looks_.size(), 0);
    frameStickX_.assign(sticks_.size(), 0);
    frameStickY_.assign(sticks_.size(), 0);
}

void TouchSource::SetAspect(float widthOverHeight) {
    if (widthOverHeight > 0 && std::isfinite(widthOverHeight)) aspect_ = widthOverHeight;
}

void TouchSource::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
            Down(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            return;
        case SDL_FINGERMOTION:
            Move(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y, e.tfinger.dx, e.tfinger.dy);
            return;
        case SDL_FINGERUP:
            Up(e.tfinger.fingerId);
            return;
        default:
            return;
    }
}

void TouchSource::Down(int64_t id, float x, float y) {
    // A second down for a known finger first lets go of its old control, otherwise the button's
    // finger count would go up twice and come down once.
    if (fingers_.count(id)) Up(id);
    // Buttons sit on top of the stick and look areas, so test them first; later ones are drawn above.
    for (size_t i = buttons_.size(); i-- > 0;) {
        if (buttons_[i].area.Contains(x, y)) {
            fingers_[id] = {Kind::Button, i, x, y};
            ++buttonHeld_[i];
            buttonTapped_[i] = true;
            return;
        }
    }
    // A stick takes one finger at a time. Another finger landing in its area falls through to the
    // next free stick or to a look area.
    for (size_t i = 0; i < sticks_.size(); ++i) {
        if (!stickStates_[i].active && sticks_[i].area.Contains(x, y)) {
            fingers_[id] = {Kind::Stick, i, x, y};
            // The landing point becomes both centre and current position, so the stick starts at
            // zero wherever the finger lands.
            stickStates_[i] = {true, id, x, y, x, y};
            return;
        }
    }
    // Look areas take several fingers, whose motion adds up. A finger that hits no control isn't
    // recorded, and its later events do nothing.
    for (size_t i = 0; i < looks_.size(); ++i) {
        if (looks_[i].area.Contains(x, y)) {
            fingers_[id] = {Kind::Look, i, x, y};
            return;
        }
    }
}

void TouchSource::Move(int64_t id, float x, float y, float dx, float dy) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    Finger& f = it->second;
    f.x = x;
    f.y = y;
    // There is no area test here, so a finger that slides off its control keeps driving it. A
    // stick needs just the latest position, while look motion is summed because several events can
    // arrive in one frame.
    if (f.kind == Kind::Stick) {
        stickStates_[f.index].x = x;
        stickStates_[f.index].y = y;
    } else if (f.kind == Kind::Look) {
        lookDx_[f.index] += dx;
        lookDy_[f.index] += dy;
    }
}

void TouchSource::Up(int64_t id) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    // Copied because erasing the entry ends the life of what the iterator points to.
    const Finger f = it->second;
    fingers_.erase(it);
    if (f.kind == Kind::Stick)
        stickStates_[f.index] = {};
    else if (f.kind == Kind::Button)
        buttonHeld_[f.index] = std::max(0, buttonHeld_[f.index] - 1);
}

void TouchSource::ReleaseAll() {
    // With the map empty, later motion from fingers still on the glass finds no entry and is
    // ignored.
    fingers_.clear();
    std::fill(stickStates_.begin(), stickStates_.end(), StickState{});
    std::fill(buttonHeld_.begin(), buttonHeld_.end(), 0);
}

void TouchSource::StickValue(size_t i, float& vx, float& vy) const {
    vx = vy = 0;
    const StickState& s = stickStates_[i];
    if (!s.active) return;
    const TouchStickDef& d = sticks_[i];
    // In screen-height units so the stick's travel is the same in both directions on screen.
    float ox = (s.x - s.cx) * aspect_ / d.radius;
    // Negated because SDL's y grows downwards while the axis is positive upwards.
    float oy = -(s.y - s.cy) / d.radius;
    const float len = std::sqrt(ox * ox + oy * oy);
    // Past the radius the direction is kept and the length is cut to 1.
    if (len > 1) {
        ox /= len;
        oy /= len;
    }
    const float mag = std::min(len, 1.0f);
    if (mag <= d.deadZone) return;
    // Rescales so the value starts from 0 at the edge of the dead zone and still reaches 1 at the
    // radius. With aspect 16:9, radius 0.08 and dead zone 0.1, moving 0.0225 to the right gives ox
    // 0.5, and (0.5 - 0.1) / 0.9 gives about 0.44. The return above also keeps mag from being 0
    // here.
    const float scale = (mag - d.deadZone) / (1 - d.deadZone) / mag;
    vx = ox * scale;
    vy = oy * scale;
}

void TouchSource::BeginFrame() {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        frameButtons_[i] = buttonHeld_[i] > 0 || buttonTapped_[i];
        buttonTapped_[i] = false;
    }
    for (size_t i = 0; i < looks_.size(); ++i) {
        frameLookDx_[i] = lookDx_[i] * looks_[i].sensitivity;
        // A finger moving up by 0.02 adds -0.02, which at sensitivity 50 becomes +1.
        frameLookDy_[i] = -lookDy_[i] * looks_[i].sensitivity;
        lookDx_[i] = lookDy_[i] = 0;
    }
    for (size_t i = 0; i < sticks_.size(); ++i) StickValue(i, frameStickX_[i], frameStickY_[i]);
}

bool TouchSource::button(std::string_view name) const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (frameButtons_[i] && buttons_[i].button == name) return true;
    return false;
}

bool TouchSource::axis(std::string_view name, float& value) const {
    bool fed = false;
    auto take = [&](float v) {
        // The first control to feed the axis replaces whatever the caller left in value; after
        // that the larger magnitude wins.
        if (!fed || std::fabs(v) > std::fabs(value)) value = v;
        fed = true;
    };
    for (size_t i = 0; i < sticks_.size(); ++i) {
        // A held stick feeds its axes even at 0, whereas a look area counts only in frames when
        // its finger moved.
        if (!stickStates_[i].active) continue;
        if (sticks_[i].axisX == name) take(frameStickX_[i]);
        if (sticks_[i].axisY == name) take(frameStickY_[i]);
    }
    for (size_t i = 0; i < looks_.size(); ++i) {
        if (looks_[i].axisX == name && frameLookDx_[i] != 0) take(frameLookDx_[i]);
        if (looks_[i].axisY == name && frameLookDy_[i] != 0) take(frameLookDy_[i]);
    }
    return fed;
}

TouchSource::StickView TouchSource::stick(size_t index) const {
    // An index outside the layout gives an inactive view with zero values.
    if (index >= sticks_.size()) return {};
    const StickState& s = stickStates_[index];
    return {s.active, s.cx, s.cy, frameStickX_[index], frameStickY_[index]};
}

bool TouchSource::buttonHeld(size_t index) const {
    return index < frameButtons_.size() && frameButtons_[index];
}

}  // namespace platform

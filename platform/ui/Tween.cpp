/*
 * Builds tweens out of small functions that read and write a property, and adds them to the
 * world's TweenSystem. Values travel as a glm::vec4, with unused components at zero. The functions
 * that touch a component hold a Ref to it and test it on each call, so a target that is gone is
 * skipped. The returned handle keeps just the system and an id, and its setters look the tween up
 * each time, so they can be chained and do nothing after it ends.
 */
#include "platform/ui/Tween.h"

#include <algorithm>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenSystem.h"

namespace platform {

namespace {
// The definition of a handle's tween while it runs, null once it ended (or for an empty handle).
TweenSystem::TweenDef* Def(TweenSystem* system, uint64_t id) { return system ? system->Find(id) : nullptr; }
}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto s = Def(system_, id_)) s->ease = ease;
    return *this;
}

// Only a ping-pong code touches the loop type; other codes leave an earlier choice in place, and
// the number of legs is not changed here.
TweenHandle& TweenHandle::SetEase(int code) {
    EaseCode c = EaseFromCode(code);
    if (auto s = Def(system_, id_)) {
        s->ease = c.ease;
        if (c.pingPong) s->loopType = LoopType::PingPong;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto s = Def(system_, id_)) s->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (auto s = Def(system_, id_)) {
        // Any negative count means forever and 0 counts as one leg: -5 becomes -1, 0 becomes 1, 3
        // stays 3.
        s->loops = count < 0 ? -1 : std::max(1, count);
        s->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoopType(LoopType type) {
    if (auto s = Def(system_, id_)) s->loopType = type;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
    if (auto s = Def(system_, id_)) s->unscaledTime = unscaled;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto s = Def(system_, id_)) s->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::SetFrom(const glm::vec4& from) {
    if (auto s = Def(system_, id_)) {
        s->from = from;
        // Dropping the reader keeps this start; otherwise Advance would overwrite it with the
        // target's value when the delay ends.
        s->current = nullptr;
    }
    return *this;
}

bool TweenHandle::IsActive() const { return system_ && system_->IsActive(id_); }

void TweenHandle::Cancel() {
    if (system_) system_->Cancel(id_);
}

namespace {
TweenHandle Start(GameObject& o, const glm::vec4& to, float seconds, std::function<glm::vec4()> current,
                  std::function<void(const glm::vec4&)> set) {
    TweenSystem& sys = TweenSystem::Of(o.world());
    TweenSystem::TweenDef s;
    s.object = Ref<GameObject>(&o);
    s.to = to;
    // Read now as a first value and again when the delay ends; this has to come before the move
    // below, which empties `current`.
    s.from = current ? current() : glm::vec4(0);
    s.current = std::move(current);
    s.set = std::move(set);
    s.duration = std::max(0.0f, seconds);
    return TweenHandle(&sys, sys.Add(std::move(s)));
}
glm::vec4 V4(const glm::vec3& v) { return {v, 0}; }
}  // namespace

// No reader is passed, so the start given by SetFrom stands; `owner` ties the tween to an object's
// life and to cancelling by object.
TweenHandle Tween::Value(GameObject& owner, float from, float to, float seconds,
                         std::function<void(float)> fn) {
    auto h =
        Start(owner, {to, 0, 0, 0}, seconds, nullptr, [fn = std::move(fn)](const glm::vec4& v) { fn(v.x); });
    h.SetFrom({from, 0, 0, 0});
    return h;
}

TweenHandle Tween::Value(GameObject& owner, const glm::vec3& from, const glm::vec3& to, float seconds,
                         std::function<void(const glm::vec3&)> fn) {
    auto h = Start(owner, V4(to), seconds, nullptr,
                   [fn = std::move(fn)](const glm::vec4& v) { fn(glm::vec3(v)); });
    h.SetFrom(V4(from));
    return h;
}

TweenHandle Tween::Move(GameObject& o, const glm::vec3& to, float seconds) {
    // With a RectTransform only x and y count; `to.z` is dropped.
    if (RectTransform* rt = o.GetComponent<RectTransform>()) {
        Ref<RectTransform> ref(rt);
        return Start(
            o, V4(to), seconds, [ref] { return ref ? glm::vec4(ref->anchoredPosition, 0, 0) : glm::vec4(0); },
            [ref](const glm::vec4& v) {
                if (ref) ref->anchoredPosition = glm::vec2(v);
            });
    }
    return MoveLocal(o, to, seconds);
}

TweenHandle Tween::MoveLocal(GameObject& o, const glm::vec3& to, float seconds) {
    Ref<Transform> t = o.transformRef();
    return Start(
        o, V4(to), seconds, [t] { return t ? V4(t->localPosition()) : glm::vec4(0); },
        [t](const glm::vec4& v) {
            if (t) t->SetLocalPosition(glm::vec3(v));
        });
}

TweenHandle Tween::Scale(GameObject& o, const glm::vec3& to, float seconds) {
    Ref<Transform> t = o.transformRef();
    return Start(
        o, V4(to), seconds, [t] { return t ? V4(t->localScale()) : glm::vec4(0); },
        [t](const glm::vec4& v) {
            if (t) t->SetLocalScale(glm::vec3(v));
        });
}

// The three angles are interpolated as plain numbers, with no shorter way round: from a reading of
// 350 to 10, a linear tween passes 180 halfway.
TweenHandle Tween::RotateTo(GameObject& o, const glm::vec3& euler, float seconds) {
    Ref<Transform> t = o.transformRef();
    return Start(
        o, V4(euler), seconds, [t] { return t ? V4(t->localEulerAngles()) : glm::vec4(0); },
        [t](const glm::vec4& v) {
            if (t) t->SetLocalEulerAngles(glm::vec3(v));
        });
}

// The tween runs a plain 0 to 1 and the writer adds that share of the degrees to the start: from
// 30 by 90, a value of 0.5 gives 30 + 45 = 75. The start is shared because one function stores it
// and the other uses it. It is not read again between legs, so a restarting loop begins from the
// same angles.
TweenHandle Tween::RotateBy(GameObject& o, const glm::vec3& degrees, float seconds) {
    Ref<Transform> t = o.transformRef();
    // The start is read when the delay ends; the end follows from it, so the end is kept relative.
    auto start = std::make_shared<glm::vec3>(0);
    // A copy, since the writer outlives the caller's reference.
    glm::vec3 d = degrees;
    auto h = Start(
        o, {1, 0, 0, 0}, seconds,
        [t, start] {
            if (t) *start = t->localEulerAngles();
            return glm::vec4(0);
        },
        [t, start, d](const glm::vec4& v) {
            if (t) t->SetLocalEulerAngles(*start + d * v.x);
        });
    return h;
}

TweenHandle Tween::Colour(Graphic& g, const glm::vec4& to, float seconds) {
    Ref<Graphic> ref(&g);
    return Start(
        g.gameObject(), to, seconds, [ref] { return ref ? ref->colour : glm::vec4(0); },
        [ref](const glm::vec4& v) {
            if (ref) ref->colour = v;
        });
}

// A group's alpha is held to 0..1 even when the target or the easing goes beyond; a graphic's is
// written as it comes. With neither component the tween still runs its time and completes, writing
// nothing.
TweenHandle Tween::Alpha(GameObject& o, float to, float seconds) {
    if (CanvasGroup* cg = o.GetComponent<CanvasGroup>()) {
        Ref<CanvasGroup> ref(cg);
        return Start(
            o, {to, 0, 0, 0}, seconds, [ref] { return glm::vec4(ref ? ref->alpha : 0, 0, 0, 0); },
            [ref](const glm::vec4& v) {
                if (ref) ref->alpha = std::clamp(v.x, 0.0f, 1.0f);
            });
    }
    Ref<Graphic> ref(o.GetComponent<Graphic>());
    return Start(
        o, {to, 0, 0, 0}, seconds, [ref] { return glm::vec4(ref ? ref->colour.a : 0, 0, 0, 0); },
        [ref](const glm::vec4& v) {
            if (ref) ref->colour.a = v.x;
        });
}

TweenHandle Tween::FillAmount(Image& image, float to, float seconds) {
    Ref<Image> ref(&image);
    return Start(
        image.gameObject(), {to, 0, 0, 0}, seconds,
        [ref] { return glm::vec4(ref ? ref->fillAmount() : 0, 0, 0, 0); },
        [ref](const glm::vec4& v) {
            if (ref) ref->SetFillAmount(v.x);
        });
}

// Uses GetSystem rather than Of, so that asking does not add a system to a world without one;
// having none just means nothing was cancelled.
int Tween::Cancel(GameObject& o) {
    TweenSystem* s = o.world().GetSystem<TweenSystem>();
    return s ? s->Cancel(o) : 0;
}

// `o` serves only to reach the world; the id alone picks the tween.
bool Tween::Cancel(GameObject& o, uint64_t id) {
    TweenSystem* s = o.world().GetSystem<TweenSystem>();
    return s && s->Cancel(id);
}

bool Tween::IsTweening(GameObject& o) {
    TweenSystem* s = o.world().GetSystem<TweenSystem>();
    return s && s->IsTweening(o);
}

}  // namespace platform

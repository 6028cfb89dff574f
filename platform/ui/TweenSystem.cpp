/*
 * Keeps the tweens in one vector and steps them in the order they were added, from OnAnimate
 * through Advance. A record that ends or is cancelled is first marked dead, which hides it from
 * lookups at once, and is erased at the end of an Advance, so positions hold still while callbacks
 * run. Ids count up from 1 and are not reused, so an old handle does not reach a newer tween.
 */
#include "platform/ui/TweenSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

TweenSystem& TweenSystem::Of(World& world) {
    if (TweenSystem* s = world.GetSystem<TweenSystem>()) return *s;
    return world.AddSystem<TweenSystem>();
}

uint64_t TweenSystem::Add(TweenDef def) {
    Running r;
    r.id = nextId_++;
    r.def = std::move(def);
    tweens_.push_back(std::move(r));
    return tweens_.back().id;
}

TweenSystem::TweenDef* TweenSystem::Find(uint64_t id) {
    for (auto& r : tweens_)
        if (r.id == id && !r.dead) return &r.def;
    return nullptr;
}

bool TweenSystem::IsActive(uint64_t id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Running& r) { return r.id == id && !r.dead; });
}

size_t TweenSystem::activeCount() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const Running& r) { return !r.dead; }));
}

void TweenSystem::Finish(Running& r, bool callComplete) {
    if (r.dead) return;
    r.dead = true;
    if (callComplete) {
        // An even number of ping-pong legs ends where it began: 2 legs finish at `from`, 3 at
        // `to`. An endless one finishes at `to`.
        bool backwards = r.def.loopType == LoopType::PingPong && r.def.loops > 0 && r.def.loops % 2 == 0;
        if (r.def.set && r.def.object) r.def.set(backwards ? r.def.from : r.def.to);
        // Moved out first: the callback may add tweens, which can move this record.
        auto done = std::move(r.def.onComplete);
        if (done) done();
    }
}

bool TweenSystem::Cancel(uint64_t id, bool complete) {
    for (size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i].id == id && !tweens_[i].dead) {
            // Finished on a copy, because the callback may add tweens and so move the vector's
            // records. The original is dead first, so a callback that cancels the same id finds
            // nothing.
            Running copy = tweens_[i];
            tweens_[i].dead = true;
            copy.dead = false;
            Finish(copy, complete);
            return true;
        }
    return false;
}

int TweenSystem::Cancel(const GameObject& object, bool complete) {
    // Ids are gathered first since callbacks can change the vector; tweens they add for the object
    // are not cancelled.
    std::vector<uint64_t> ids;
    for (auto& r : tweens_)
        if (!r.dead && r.def.object.get() == &object) ids.push_back(r.id);
    for (uint64_t id : ids) Cancel(id, complete);
    return int(ids.size());
}

bool TweenSystem::IsTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Running& r) { return !r.dead && r.def.object.get() == &object; });
}

void TweenSystem::OnAnimate(float dt) { Advance(dt, world().time().unscaledDeltaTime); }

void TweenSystem::Advance(float scaledDt, float unscaledDt) {
    // Callbacks may add tweens (growing the vector): walk by index over the ones that exist now.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        if (tweens_[i].dead) continue;
        if (!tweens_[i].def.object) {
            tweens_[i].dead = true;
            continue;
        }
        float dt = tweens_[i].def.unscaledTime ? unscaledDt : scaledDt;
        // Negative and NaN steps both fail the test and count as no time.
        if (!(dt > 0)) dt = 0;
        Running& r = tweens_[i];
        if (!r.started) {
            // With a delay of 0.1 and frames of 0.04, the third frame reaches 0.12, and 0.02 goes
            // into the first leg.
            r.waited += dt;
            if (r.waited < r.def.delay) continue;
            dt = r.waited - r.def.delay;  // the part of this frame after the delay
            r.started = true;
            if (r.def.current) r.def.from = r.def.current();
        }
        r.elapsed += dt;
        // One long frame can end several legs: with 0.3 per leg and 0.7 elapsed, two ends are
        // written and 0.1 is left for the third.
        for (;;) {
            bool backwards = r.def.loopType == LoopType::PingPong && r.legsDone % 2 == 1;
            const glm::vec4& a = backwards ? r.def.to : r.def.from;
            const glm::vec4& b = backwards ? r.def.from : r.def.to;
            if (r.def.duration > 0 && r.elapsed < r.def.duration) {
                float e = Evaluate(r.def.ease, r.elapsed / r.def.duration);
                r.def.set(a + (b - a) * e);
                break;
            }
            r.def.set(b);  // the end of a leg is exact
            ++r.legsDone;
            if (r.def.loops >= 0 && r.legsDone >= r.def.loops) {
                r.dead = true;
                auto done = std::move(r.def.onComplete);
                if (done) done();
                break;
            }
            if (r.def.duration <= 0) break;  // a zero-length loop advances one leg per frame
            r.elapsed -= r.def.duration;
        }
    }
    std::erase_if(tweens_, [](const Running& r) { return r.dead; });
}

}  // namespace platform

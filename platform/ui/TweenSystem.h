#pragma once
// Runs the tweens of a world once per frame (after Update, routines and delayed calls), on scaled
// time unless a tween asks for unscaled time. A tween waits its delay, then eases a value of up to
// four components from its start (by default the target's value when the delay ends) to its end,
// writes it through a setter each frame, and loops (restart or ping-pong, a count or forever). The
// last frame of each leg writes the leg's end value exactly. A tween ends quietly when its object is
// destroyed; the on-complete callback runs once when the last leg ends. Game code uses the Tween
// helpers rather than this class.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/ui/Easing.h"

namespace platform {

class GameObject;
class World;

class TweenSystem : public System {
public:
    struct TweenDef {
        Ref<GameObject> object;  // cancel-by-object key; the tween dies with it
        glm::vec4 from{0}, to{0};
        std::function<glm::vec4()> current;  // when set, `from` is read from it as the delay ends
        std::function<void(const glm::vec4&)> set;
        float duration = 1;  // seconds per leg, >= 0
        float delay = 0;     // seconds
        Ease ease = Ease::Linear;
        int loops = 1;  // legs to play; -1 forever
        LoopType loopType = LoopType::Restart;
        bool unscaledTime = false;
        std::function<void()> onComplete;
    };

    static TweenSystem& Of(World& world);  // adds one to the world when it has none

    uint64_t Add(TweenDef def);
    TweenDef* Find(uint64_t id);  // null once it ended or was cancelled
    bool IsActive(uint64_t id) const;
    // Cancel stops without the on-complete callback (or, with `complete`, writes the end and calls it).
    bool Cancel(uint64_t id, bool complete = false);
    int Cancel(const GameObject& object, bool complete = false);
    bool IsTweening(const GameObject& object) const;
    size_t activeCount() const;

    void OnAnimate(float dt) override;
    // One step: `scaledDt` for ordinary tweens, `unscaledDt` for unscaled ones (seconds).
    void Advance(float scaledDt, float unscaledDt);

private:
    struct Running {
        uint64_t id = 0;
        TweenDef def;
        float elapsed = 0;  // seconds into the current leg
        float waited = 0;   // seconds of delay passed
        int legsDone = 0;
        bool started = false;
        bool dead = false;
    };
    void Finish(Running& r, bool callComplete);
    std::vector<Running> tweens_;
    uint64_t nextId_ = 1;
};

}  // namespace platform

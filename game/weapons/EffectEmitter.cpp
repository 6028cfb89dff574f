/*
 * Plays particle bursts, a sound and a camera shake from Update, not at the moment of enabling.
 * OnEnable only marks a play as pending and, with life set, schedules the object's removal. The
 * next Update plays, and later ones count time towards repeat. Play can also be called directly,
 * which leaves the repeat timer as it was.
 */
#include "game/weapons/EffectEmitter.h"

#include <glm/geometric.hpp>

#include "game/weapons/BlastShake.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

void EffectEmitter::Burst::Describe(platform::Fields& f) {
    f.Field("name", name, {.doc = "particle preset"});
    f.Field("scale", scale, {.min = 0, .doc = "count multiplier"});
    f.Field("offset", offset, {.doc = "metres from the object, its frame"});
    f.Field("direction", direction, {.doc = "the burst's axis, the object's frame"});
}

void EffectEmitter::OnEnable() {
    pending_ = true;
    // removing_ is never cleared, so enabling the object again does not schedule a second removal.
    if (life > 0 && !removing_) {
        removing_ = true;
        world().Destroy(gameObject(), life);
    }
}

void EffectEmitter::Update() {
    if (pending_) {
        pending_ = false;
        // Starts the interval afresh, so after enabling again a full repeat passes between the
        // first play and the second.
        sinceLast_ = 0;
        Play();
        return;
    }
    if (repeat <= 0) return;
    sinceLast_ += world().time().deltaTime;
    if (sinceLast_ >= repeat) {
        // Keeps the overshoot so the average pace holds: with repeat 0.5, reaching 0.52 leaves
        // 0.02 towards the next play.
        sinceLast_ -= repeat;
        Play();
    }
}

void EffectEmitter::Play() {
    ++plays_;
    platform::Transform& t = transform();
    // The offset is a point and goes through the transform; the direction is only turned by the
    // rotation.
    if (auto* render = world().GetSystem<platform::RenderSystem>())
        for (const Burst& b : bursts)
            render->particles().Emit(b.name, t.TransformPoint(b.offset), t.rotation() * b.direction, b.scale);
    if (!sound.empty())
        if (auto* audio = platform::AudioSystem::Current())
            audio->PlayClipAtPoint(audio->GetClip(sound), t.position(), volume);
    if (shake > 0 && shakeRange > 0)
        if (platform::Camera* camera = platform::Camera::Main(world())) {
            const float d = glm::distance(camera->transform().position(), t.position());
            // The shake falls off in a straight line: 0.2 with a range of 25 gives 0.12 at 10 m.
            if (d < shakeRange) BlastShake::Kick(world(), shake * (1 - d / shakeRange));
        }
}

void EffectEmitter::Describe(platform::Fields& f) {
    f.Field("bursts", bursts);
    f.Field("sound", sound, {.doc = "sound name played at the object; \"\" for none"});
    f.Field("volume", volume, {.min = 0, .max = 1});
    f.Field("repeat", repeat, {.min = 0, .doc = "seconds between plays while active; 0: once"});
    f.Field("life", life, {.min = 0, .doc = "seconds until the object is removed; 0: it stays"});
    f.Field("shake", shake, {.min = 0, .doc = "metres the main camera shakes at the centre"});
    f.Field("shakeRange", shakeRange,
            {.min = 0, .aboveMin = true, .doc = "metres at which the shake is gone"});
}

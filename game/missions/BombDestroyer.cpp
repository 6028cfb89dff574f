/*
 * Gives an explosion effect its sound and its end, both from Start.
 */
#include "game/missions/BombDestroyer.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace Orvane::Bomb {

void BombDestroyer::Describe(platform::Fields& f) {
    f.Field("Sounds", Sounds, {.doc = "one is played at the blast"});
    f.Field("LifeTimeObject", LifeTimeObject, {.min = 0, .doc = "seconds before the effect is removed"});
}

void BombDestroyer::Start() {
    // Scheduled before the sound is looked at, so an effect with an empty list is removed too.
    world().Destroy(gameObject(), LifeTimeObject);
    if (Sounds.empty()) return;
    // The upper bound is exclusive: three sounds give an index from 0 to 2. An empty list has no
    // valid index, hence the return above.
    const std::string& name =
        Sounds[static_cast<size_t>(world().random().Range(0, static_cast<int>(Sounds.size())))];
    if (auto* audio = platform::AudioSystem::Current())
        audio->PlayClipAtPoint(audio->GetClip(name), transform().position(), 1.0f);
}

}  // namespace Orvane::Bomb

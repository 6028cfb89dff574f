/*
 * Copies the object's pose and the mark's settings into a Decal and hands it to the RenderSystem,
 * after which the emitter keeps no link to it.
 */
#include "platform/render/DecalEmitter.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/render/RenderSystem.h"

namespace platform {

bool DecalEmitter::Emit() {
    RenderSystem* system = world().GetSystem<RenderSystem>();
    if (!system) return false;
    Decal d;
    d.normal = transform().forward();
    // A positive offset lifts the disc along its normal: 0.02 puts the centre 2 cm out.
    d.position = transform().position() + d.normal * offset;
    d.size = size;
    d.colour = colour;
    d.life = life;
    d.fade = fade;
    system->decals().Add(d);
    // Reports that a RenderSystem was there, not that the mark was kept.
    return true;
}

void DecalEmitter::Describe(Fields& f) {
    f.Field("size", size, {.min = 0.001, .max = 10, .doc = "metres across"});
    f.Field("colour", colour);
    f.Field("life", life, {.min = 0.01, .max = 600, .doc = "seconds the mark stays"});
    f.Field("fade", fade, {.min = 0, .max = 600, .doc = "seconds of fading at the end of its life"});
    f.Field("offset", offset, {.min = -1, .max = 1, .doc = "metres along forward from the object"});
}

}  // namespace platform

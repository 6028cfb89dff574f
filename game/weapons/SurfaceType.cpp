/*
 * Holds a collider's material as a data field and picks the matching effect name from a set the
 * caller supplies.
 */
#include "game/weapons/SurfaceType.h"

#include "platform/data/Fields.h"

void SurfaceType::Describe(platform::Fields& f) { f.Field("TypeOfSurface", TypeOfSurface); }

// Returns a reference to one of the caller's own strings, so those strings must outlive the
// result.
const std::string& SurfaceType::EffectFor(const SurfaceType* surface, const Effects& effects) {
    if (!surface) return effects.unmarked;
    switch (surface->TypeOfSurface) {
        case Surface::metal:
            return effects.metal;
        case Surface::wood:
            return effects.wood;
        case Surface::brick:
            return effects.brick;
        case Surface::water:
            return effects.water;
        case Surface::glass:
            return effects.glass;
        case Surface::dirt:
            return effects.dirt;
    }
    // Reached when the stored number matches no enumerator.
    return effects.unmarked;
}

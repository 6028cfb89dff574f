/*
 * Copies the component's settings into a plain DirectionalLight and lists the same settings, with
 * their limits, for Fields.
 */
#include "platform/render/Light.h"

#include "platform/core/Transform.h"
#include "platform/data/Fields.h"

namespace platform {

DirectionalLight Light::Directional() const {
    DirectionalLight d;
    // Read at call time, so ask again after the object turns.
    d.direction = transform().forward();
    d.colour = colour;
    d.intensity = intensity;
    d.shadowStrength = shadowStrength;
    d.shadows = shadows;
    return d;
}

void Light::Describe(Fields& f) {
    f.Field("colour", colour, {.min = 0, .max = 1, .doc = "sRGB"});
    f.Field("intensity", intensity, {.min = 0});
    f.Field("shadowStrength", shadowStrength, {.min = 0, .max = 1});
    f.Field("shadows", shadows);
}

}  // namespace platform

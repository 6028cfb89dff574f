#pragma once
// Marks level geometry with what it is made of, so a bullet striking it throws the right dust,
// sparks, splinters or splash.
#include <string>

#include "platform/core/Component.h"
#include "platform/data/EnumTable.h"

class SurfaceType : public platform::Component {
public:
    enum class Surface { metal = 0, wood = 1, brick = 2, water = 3, glass = 4, dirt = 5 };

    // The impact effect names a shooter carries, one per surface and one for unmarked geometry.
    struct Effects {
        const std::string& metal;
        const std::string& wood;
        const std::string& brick;
        const std::string& water;
        const std::string& glass;
        const std::string& dirt;
        const std::string& unmarked;
    };
    // The effect for a hit on `surface` (null: geometry with no mark).
    static const std::string& EffectFor(const SurfaceType* surface, const Effects& effects);

    void Describe(platform::Fields& f) override;

    Surface TypeOfSurface = Surface::brick;
};

ORVANE_ENUM_NAMES(SurfaceType::Surface, "Surface",
                  {{"metal", 0}, {"wood", 1}, {"brick", 2}, {"water", 3}, {"glass", 4}, {"dirt", 5}});

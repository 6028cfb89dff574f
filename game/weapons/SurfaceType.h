#pragma once
// Marks level geometry with what it is made of, so a bullet striking it throws the right dust,
// sparks, splinters or splash.
#include "platform/core/Component.h"
#include "platform/data/EnumTable.h"

class SurfaceType : public platform::Component {
public:
    enum class Surface { metal = 0, wood = 1, brick = 2, water = 3, glass = 4, dirt = 5 };

    void Describe(platform::Fields& f) override;

    Surface TypeOfSurface = Surface::brick;
};

ORVANE_ENUM_NAMES(SurfaceType::Surface, "Surface",
                  {{"metal", 0}, {"wood", 1}, {"brick", 2}, {"water", 3}, {"glass", 4}, {"dirt", 5}});

#pragma once
// A coloured rectangle, optionally a sprite (a picture by name), optionally a rounded panel drawn
// procedurally (the interface's dark translucent panels), and optionally "filled": only the part
// given by `fillAmount` is drawn, growing horizontally, vertically or round the centre (radial 360°)
// from `fillOrigin`. HUD bars, cooldown rings and progress bars set `fillAmount` from game code.
#include <string>

#include "platform/data/EnumTable.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;  // picture name (DataPaths::Picture); empty: plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial only
    float cornerRadius = 0;     // canvas units, >= 0; rounded corners for plain-colour panels

    void Describe(Fields& f) override;
    void Build(UIDrawList& out, const Canvas& canvas) override;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a non-finite amount reads as 0 (a bar divided by a zero maximum shows empty).
    void SetFillAmount(float amount);

private:
    void DrawRounded(UIDrawList& out, const UIRect& screen, float radiusPx, const glm::vec4& c) const;
    void DrawRadial(UIDrawList& out, const Canvas& canvas, uint32_t tex, const glm::vec4& c) const;
    uint32_t Texture();

    float fillAmount_ = 1;  // 0..1
    std::string loadedSprite_;
    uint32_t texture_ = 0;
};

}  // namespace platform

ORVANE_ENUM_NAMES(platform::Image::Type, "ImageType", {{"Simple", 0}, {"Filled", 1}});
ORVANE_ENUM_NAMES(platform::Image::FillMethod, "FillMethod",
                  {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});

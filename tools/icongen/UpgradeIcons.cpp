/*
 * Paints six square badges that share one plate. Each painter hands Badge a lambda that draws its
 * symbol, and Badge runs it after the plate and before the corner arrow, so the symbol covers the
 * plate and the arrow covers the symbol. The lambdas capture by reference, which works because
 * Badge calls them before it returns.
 */
#include "tools/icongen/UpgradeIcons.h"

#include <cmath>

#include "tools/icongen/IconKit.h"

namespace icons {

namespace {

using namespace kit;

// The plate every upgrade sits on, with its symbol painted by `symbol` and the rising arrow on top.
template <typename Symbol>
void Badge(IconCanvas& c, Symbol symbol) {
    c.Part(Box(10, 14, 114, 118, 20), Rgb(kPanel, 1.25f), 66);
    // Cutting a box inset by 5 pixels out of the plate's own outline leaves a 5 pixel rim.
    c.Detail(Box(10, 14, 114, 118, 20) - Box(15, 19, 109, 113, 16), Rgb(kAccent));
    symbol();
    c.Fill(Circle(100, 28, 18), Rgb(kSuccess));
    c.Detail(Poly({{100, 16}, {112, 30}, {105, 30}, {105, 40}, {95, 40}, {95, 30}, {88, 30}}), Rgb(kPaper));
}

// Walks round the centre with even corners on the outer radius and odd ones on the inner. `turn`
// is in radians and places the first tip, with 0 pointing right. Nine points make 18 corners, 20
// degrees apart.
Shape Star(V centre, int points, float outer, float inner, float turn) {
    std::vector<V> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn + float(i) / float(points * 2) * 6.2831853f;
        const float r = i % 2 ? inner : outer;
        v.push_back(centre + V(std::cos(a), std::sin(a)) * r);
    }
    return Shape::Polygon(v, 1);
}

void Damage(IconCanvas& c) {
    Badge(c, [&] {
        c.Fill(Star({60, 70}, 9, 40, 20, 0.2f), Rgb(kDanger));
        // Tips lie about 0.7 radians apart, so the extra 0.3 of turn puts these nearly midway
        // between the larger star's tips.
        c.Detail(Star({60, 70}, 9, 25, 12, 0.5f), Rgb(kAccent));
        c.Detail(Circle(60, 70, 8), Rgb(kPaper));
    });
}

void ClipSize(IconCanvas& c) {
    Badge(c, [&] {
        // Side on, as it sits in the gun: the top round lies in the lips, bullet forward.
        c.Fill(Box(36, 34, 62, 46, 1.5f), Rgb(kBrass));
        c.Detail(Box(36, 34, 62, 38, 1.5f), Rgb(kBrass, 1.3f));
        c.Fill(Poly({{62, 34}, {72, 35}, {80, 40}, {72, 45}, {62, 46}}, 1), Rgb(0xc9743a));
        Shape mag = Poly({{34, 44}, {70, 44}, {76, 72}, {90, 102}, {60, 112}, {48, 80}}, 3);
        // The grown copy goes first; the magazine then covers all but a 2.5 pixel outline.
        c.Detail(mag.Grown(2.5f), Rgb(0x121417));
        c.Fill(mag, Rgb(kSteel));
        c.Detail(mag & Poly({{0, 0}, {40, 0}, {53, 80}, {64, 128}, {0, 128}}), Rgb(kSteel, 1.2f));
        // The holes drift forward with the magazine's slant: x is 64, 69.4 and 74.8.
        for (float y : {56.0f, 68.0f, 80.0f}) c.Detail(Circle(64 + (y - 56) * 0.45f, y, 2.6f), Rgb(kBrass));
        c.Fill(Poly({{56, 100}, {92, 92}, {96, 102}, {60, 114}}, 2), Rgb(kPolymer));
    });
}

void FireRate(IconCanvas& c) {
    Badge(c, [&] {
        for (float y : {42.0f, 62.0f, 82.0f}) {
            const float x = 52;
            c.Detail(Box(20, y + 3, 40, y + 6, 1.5f), Rgb(kAccent));
            c.Part(Box(x, y, x + 26, y + 10, 1), Rgb(kBrass), 300);
            c.Part(Poly({{x + 26, y}, {x + 34, y + 1}, {x + 40, y + 5}, {x + 34, y + 9}, {x + 26, y + 10}}),
                   Rgb(0xc9743a), 300);
        }
        // The second streak of each row sits 6 pixels lower and 8 further right than the first at
        // its tail, and stops 6 short of the cartridge.
        for (float y : {48.0f, 68.0f, 88.0f}) c.Detail(Box(28, y + 3, 46, y + 6, 1.5f), Rgb(kAccent, 0.8f));
    });
}

void Range(IconCanvas& c) {
    Badge(c, [&] {
        // Dashes start at 20, 32, 44 and 56; the last ends at 63, just short of the cartridge at
        // 66.
        for (float x = 20; x < 66; x += 12) c.Detail(Box(x, 58, x + 7, 62, 2), Rgb(kAccent));
        c.Part(Box(66, 54, 86, 66, 1), Rgb(kBrass), 300);
        c.Part(Poly({{86, 54}, {96, 55}, {104, 60}, {96, 65}, {86, 66}}), Rgb(0xc9743a), 300);
        c.Fill(Box(20, 84, 104, 88, 1) | Box(20, 76, 24, 96, 1) | Box(100, 76, 104, 96, 1), Rgb(kPaper));
        c.Fill(Poly({{24, 86}, {34, 79}, {34, 93}}) | Poly({{100, 86}, {90, 79}, {90, 93}}), Rgb(kPaper));
    });
}

void Accuracy(IconCanvas& c) {
    Badge(c, [&] {
        c.Fill(Shape::Ring({60, 68}, 30, 6), Rgb(kPaper));
        // The bars cross the outer ring and stop 20 pixels from the centre, 4 clear of the inner
        // ring's outer edge at 16.
        c.Fill(Box(57, 26, 63, 48, 2) | Box(57, 88, 63, 110, 2) | Box(18, 65, 40, 71, 2) |
                   Box(80, 65, 102, 71, 2),
               Rgb(kPaper));
        c.Fill(Shape::Ring({60, 68}, 14, 4), Rgb(kDanger));
        c.Fill(Circle(60, 68, 4), Rgb(kDanger));
    });
}

void Time(IconCanvas& c) {
    Badge(c, [&] {
        c.Fill(Box(54, 26, 66, 34, 2) | Box(58, 32, 62, 40), Rgb(kSteelLight));
        c.Fill(Line(84, 40, 90, 34, 3), Rgb(kSteelLight));
        c.Fill(Circle(60, 72, 34), Rgb(kSteelLight));
        c.Fill(Circle(60, 72, 28), Rgb(kPaper));
        // With y down, {0, -1} keeps the upper half, so the two half planes leave the quarter from
        // twelve to three.
        c.Detail(
            Circle(60, 72, 28) & Shape::HalfPlane({60, 72}, {1, 0}) & Shape::HalfPlane({60, 72}, {0, -1}),
            Rgb(kAccent));
        for (int i = 0; i < 12; ++i) {
            const float a = float(i) / 12 * 6.2831853f;
            const V d(std::cos(a), std::sin(a));
            c.Detail(Shape::Capsule(V(60, 72) + d * 22.0f, V(60, 72) + d * 25.0f, 1.2f), Rgb(kPolymer));
        }
        c.Detail(Line(60, 72, 60, 52, 2.2f) | Line(60, 72, 74, 78, 2.2f), Rgb(kPolymer));
        c.Detail(Circle(60, 72, 3.5f), Rgb(kDanger));
    });
}

}  // namespace

std::vector<IconRecipe> UpgradeIcons::Recipes() {
    return {
        {"icons/up_damage", Damage}, {"icons/up_clipsize", ClipSize}, {"icons/up_firerate", FireRate},
        {"icons/up_range", Range},   {"icons/up_accuracy", Accuracy}, {"icons/up_time", Time},
    };
}

}  // namespace icons

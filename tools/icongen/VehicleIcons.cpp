/*
 * Paints side views of two motorbikes and a car from flat shapes, where later calls cover earlier
 * ones. The bikes paint their wheels first, so forks and frame lie over the hubs, while the car
 * paints them last, over its body. One car painter serves both the plain car and the cab, and the
 * recipes supply the body colour.
 */
#include "tools/icongen/VehicleIcons.h"

#include "tools/icongen/IconCanvas.h"
#include "tools/icongen/IconKit.h"

namespace icons {

namespace {

using namespace kit;

constexpr uint32_t kTyre = 0x1c1c1c;
constexpr uint32_t kGlass = 0x6e8fa8;
constexpr uint32_t kLamp = 0xf4f1dc;

// Hub and cap scale with the radius, so a wheel of 19 gets a hub of 8.55 and a cap of 2.85.
void Wheel(IconCanvas& c, float x, float y, float r) {
    c.Fill(Circle(x, y, r), Rgb(kTyre));
    c.Fill(Circle(x, y, r * 0.45f), Rgb(kSteelLight));
    c.Detail(Circle(x, y, r * 0.15f), Rgb(kSteelDark));
}

void SportBike(IconCanvas& c, uint32_t body) {
    Wheel(c, 28, 92, 19);
    Wheel(c, 100, 92, 19);
    // Both struts start at the wheel centres given above, so a moved wheel needs its strut end
    // moved too.
    c.Fill(Line(28, 92, 58, 80, 4) | Line(100, 92, 90, 52, 3.5f), Rgb(kSteel));
    c.Part(Box(46, 66, 78, 90, 4), Rgb(kSteelDark), 78);
    c.Part(Poly({{40, 58}, {78, 50}, {98, 46}, {104, 64}, {86, 74}, {50, 72}}, 4), Rgb(body), 60);
    c.Fill(Poly({{16, 56}, {46, 54}, {48, 62}, {20, 64}}, 2), Rgb(body, 0.85f));
    c.Fill(Box(30, 50, 58, 56, 2), Rgb(0x262626));
    c.Fill(Poly({{92, 34}, {100, 32}, {104, 46}, {96, 48}}), Rgb(kGlass));
    c.Detail(Box(100, 54, 106, 60, 1), Rgb(kLamp));
    c.Detail(Line(56, 60, 88, 54, 1.5f), Rgb(kPaper));
}

void Cruiser(IconCanvas& c, uint32_t body) {
    Wheel(c, 26, 94, 18);
    Wheel(c, 102, 94, 18);
    c.Fill(Line(102, 94, 86, 44, 3.5f), Rgb(kBright));
    c.Part(Box(46, 70, 80, 96, 5), Rgb(kSteelLight), 82);
    c.Fill(Line(20, 100, 70, 96, 3) | Line(22, 92, 72, 90, 3), Rgb(kBright));
    c.Part(Poly({{56, 56}, {88, 54}, {92, 64}, {60, 68}}, 5), Rgb(body), 60);
    c.Fill(Poly({{24, 66}, {58, 62}, {60, 72}, {30, 74}}, 4), Rgb(0x3a2a20));
    c.Fill(Poly({{8, 72}, {30, 68}, {34, 78}, {10, 80}}, 3), Rgb(body));
    c.Fill(Line(78, 40, 96, 42, 2.5f), Rgb(kBright));
    c.Detail(Circle(98, 56, 5), Rgb(kLamp));
    c.Detail(Line(62, 58, 86, 57, 1.2f), Rgb(kAccent));
}

void Car(IconCanvas& c, uint32_t body, bool cab) {
    c.Part(Poly({{24, 52}, {40, 34}, {86, 34}, {102, 52}}, 4), Rgb(body, 0.9f), 44);
    c.Fill(
        Poly({{32, 52}, {44, 38}, {60, 38}, {60, 52}}, 2) | Poly({{66, 38}, {82, 38}, {94, 52}, {66, 52}}, 2),
        Rgb(kGlass));
    // Starts 2 pixels above the cabin's base at 52, which hides the seam between them.
    c.Part(Box(6, 50, 122, 86, 8), Rgb(body), 64);
    c.Fill(Box(4, 78, 124, 86, 3), Rgb(kPolymer));
    c.Detail(Box(112, 56, 122, 62, 2), Rgb(kLamp));
    c.Detail(Box(6, 56, 12, 62, 2), Rgb(kDanger));
    if (cab) {
        c.Fill(Box(50, 24, 76, 34, 3), Rgb(kPaper));
        // Nine checks, from 14 to 110, each 6 wide with a gap of 6.
        for (float x = 14; x < 116; x += 12) c.Detail(Box(x, 66, x + 6, 71), Rgb(kPolymer));
    } else {
        c.Detail(Line(64, 56, 64, 76, 1), Rgb(body, 0.7f));
    }
    // Painted after the body and sill, so the tyres cut into both without a wheel arch being
    // drawn.
    Wheel(c, 32, 86, 14);
    Wheel(c, 96, 86, 14);
}

}  // namespace

std::vector<IconRecipe> VehicleIcons::Recipes() {
    return {
        {"icons/vehicle_bikered", [](IconCanvas& c) { SportBike(c, 0xb3262e); }},
        {"icons/vehicle_bikeblack", [](IconCanvas& c) { Cruiser(c, 0x262626); }},
        {"icons/vehicle_car", [](IconCanvas& c) { Car(c, 0x2f4f7a, false); }},
        {"icons/vehicle_taxi", [](IconCanvas& c) { Car(c, kHazard, true); }},
    };
}

}  // namespace icons

/*
 * Draws the item, cash and sound-toggle icons, each in a function that stacks shapes on a canvas
 * from back to front. Recipes pairs these functions with picture names, and nothing is painted
 * until a caller runs one on a canvas. Coordinates are laid out for a 128 pixel square with y
 * growing downwards, but only proportions count, since the canvas refits the result. Where Part
 * gets a split of 200 or 300, the line lies below the shape and the part stays one flat colour.
 */
#include "tools/icongen/ItemIcons.h"

#include <cmath>

#include "tools/icongen/IconKit.h"

namespace icons {

namespace {

using namespace kit;

void HealthPack(IconCanvas& c) {
    // The half plane keeps what lies above y = 32, the top edge of the case, so the ring becomes a
    // carrying handle.
    c.Fill(Shape::Ring({64, 30}, 13, 6) & Shape::HalfPlane({0, 32}, {0, -1}), Rgb(kSteelDark, 1.3f));
    c.Part(Box(14, 32, 114, 108, 12), Rgb(kPaper), 82);
    c.Detail(Box(14, 44, 114, 48), Rgb(kPaper, 0.8f));
    c.Fill(Box(54, 52, 74, 100, 3) | Box(40, 66, 88, 86, 3), Rgb(kDanger));
    // The side arms' highlights stop at x = 54 and start again at 74, so no light line crosses the
    // upright of the cross.
    c.Detail(Box(54, 52, 74, 58, 3) | Box(40, 66, 54, 71, 2) | Box(74, 66, 88, 71, 2), Rgb(kDanger, 1.2f));
}

void EnergyDrink(IconCanvas& c) {
    c.Part(Poly({{42, 22}, {86, 22}, {92, 30}, {92, 104}, {86, 112}, {42, 112}, {36, 104}, {36, 30}}, 3),
           Rgb(0x2f6fb0), 200);
    // The left strip lit, the right in shade: the can's round side in two flat facets.
    c.Detail(Poly({{42, 22}, {56, 22}, {56, 112}, {42, 112}, {36, 104}, {36, 30}}, 3) & Box(36, 30, 56, 104),
             Rgb(0x2f6fb0, 1.2f));
    // Spans y = 30 to 104, the straight stretch of the can's side between its cut corners.
    c.Detail(Box(76, 30, 92, 104), Rgb(0x2f6fb0, 0.8f));
    // The lid and base come after the body and its strips because they overlap the ends of both.
    c.Part(Box(40, 14, 88, 24, 3), Rgb(kBright), 19);
    c.Part(Box(38, 104, 90, 114, 3), Rgb(kBright, 0.9f), 109);
    c.Fill(Poly({{70, 38}, {50, 68}, {62, 68}, {56, 94}, {80, 58}, {67, 58}, {76, 38}}), Rgb(kHazard));
    c.Detail(Box(56, 15, 72, 19, 2), Rgb(kSteelLight));
}

void Burger(IconCanvas& c) {
    const glm::vec4 bun = Rgb(0xd79b52);
    c.Part(Box(16, 84, 112, 104, 8), bun, 96);
    c.Part(Box(14, 70, 114, 86, 7), Rgb(0x6b3f26), 80);
    Shape lettuce = Box(12, 62, 116, 72, 4);
    // Nine circles, at x = 16 to 112, are merged into the leaf so that its frilled lower edge is a
    // single shape, hanging to y = 77 over the patty.
    for (float x = 16; x <= 112; x += 12) lettuce = lettuce | Circle(x, 72, 5);
    c.Fill(lettuce, Rgb(kSuccess));
    c.Fill(Poly({{20, 62}, {108, 62}, {96, 76}, {84, 66}, {60, 78}, {40, 66}}), Rgb(kHazard));
    // The circle's top is at y = 20 and the box cuts it off at 64, where it is about 103 wide; the
    // rounded slab, 104 wide, squares off the base of the dome.
    c.Part((Circle(64, 72, 52) & Box(10, 16, 118, 64)) | Box(12, 50, 116, 64, 6), bun, 48);
    // Naming std::pair on the first entry gives the braced list its element type; the other
    // entries convert to it.
    for (auto [x, y] : {std::pair{44.0f, 36.0f},
                        {60.0f, 30.0f},
                        {78.0f, 34.0f},
                        {52.0f, 46.0f},
                        {70.0f, 44.0f},
                        {88.0f, 46.0f},
                        {36.0f, 50.0f}})
        c.Detail(Shape::Capsule({x - 2.5f, y}, {x + 2.5f, y - 1}, 1.6f), Rgb(kPaper));
}

void RiotShield(IconCanvas& c) {
    Shape outline = Poly({{16, 14}, {112, 14}, {112, 60}, {100, 90}, {64, 118}, {28, 90}, {16, 60}}, 8);
    c.Fill(outline, Rgb(kSteelLight));
    // Shrinking the outline by 7 leaves a frame of the light steel showing all round.
    Shape inner = outline.Grown(-7);
    c.Fill(inner, Rgb(0x4d6378));
    c.Detail(inner & Box(0, 0, 64, 128), Rgb(0x4d6378, 1.25f));
    c.Fill(Box(38, 28, 90, 42, 4), Rgb(kSky, 0.95f));
    c.Detail(Box(40, 30, 60, 34, 2), Rgb(kSky, 1.4f));
    for (float y : {58.0f, 76.0f})
        c.Detail(Circle(28, y, 2.5f) | Circle(100, y, 2.5f), Rgb(kSteelLight, 1.2f));
}

void Key(IconCanvas& c) {
    // Set before any shape is added, as the turn is applied on adding. Negative is anticlockwise,
    // so the toothed right end swings up.
    c.SetView(-40);
    c.Part(Shape::Ring({30, 64}, 17, 10) | Box(44, 58, 120, 70, 2), Rgb(kBrass), 64);
    // The teeth start at y = 68, inside the shaft that ends at 70, so they join it without a gap.
    c.Part(Box(94, 68, 102, 84, 1.5f) | Box(108, 68, 116, 80, 1.5f) | Box(84, 68, 90, 78, 1.5f), Rgb(kBrass),
           200);
    c.Detail(Box(48, 62, 112, 64.5f, 1), Rgb(kBrass, 0.7f));
    c.Detail(Shape::Ring({30, 64}, 17, 3) & Shape::HalfPlane({0, 60}, {0, -1}), Rgb(kBrass, 1.35f));
}

void Grenade(IconCanvas& c) {
    const glm::vec4 body = Rgb(kOlive);
    Shape egg = Shape::Polygon(
        [] {
            // Sixteen points on an ellipse about (60, 76), 32 wide and 36 high from the centre.
            // With y downwards, i = 4 gives the lowest point, (60, 112).
            std::vector<V> v;
            for (int i = 0; i < 16; ++i) {
                const float a = float(i) / 16 * 6.2831853f;
                v.push_back({60 + 32 * std::cos(a), 76 + 36 * std::sin(a)});
            }
            return v;
        }(),
        0);
    c.Fill(egg, body);
    c.Detail(egg & Poly({{20, 40}, {60, 40}, {60, 116}, {20, 116}}), Rgb(kOlive, 1.2f));
    c.Detail(egg & Box(80, 40, 100, 116), Rgb(kOlive, 0.8f));
    // Details are not clipped by the canvas, so each groove is cut to the egg here; otherwise its
    // ends would stick out past the body.
    for (float y : {62.0f, 78.0f, 94.0f}) c.Detail(egg & Box(20, y, 100, y + 2.5f), Rgb(kOlive, 0.6f));
    for (float x : {47.0f, 60.0f, 73.0f}) c.Detail(egg & Box(x, 40, x + 2.5f, 116), Rgb(kOlive, 0.6f));
    c.Part(Box(48, 30, 72, 44, 2), Rgb(kSteelLight), 37);
    // The lever is filled after the neck so that it lies over it and bends down along the body.
    c.Fill(Poly({{66, 28}, {82, 26}, {92, 34}, {98, 58}, {94, 74}, {88, 60}, {82, 38}, {66, 36}}, 1.5f),
           Rgb(kSteel, 1.1f));
    c.Fill(Shape::Ring({38, 30}, 11, 4), Rgb(kBright));
    c.Fill(Line(46, 34, 52, 36, 2), Rgb(kBright));
}

void Bomb(IconCanvas& c) {
    const glm::vec4 stick = Rgb(0xb3262e);
    // Sticks 28 wide at a step of 30 leave gaps of 2, narrower than the outline, so dark lines
    // part them instead of clear slits.
    for (float x : {20.0f, 50.0f, 80.0f}) {
        c.Part(Box(x, 22, x + 28, 110, 6), stick, 200);
        c.Detail(Box(x, 22, x + 8, 110, 4) & Box(x, 26, x + 8, 106), Rgb(0xb3262e, 1.3f));
        c.Detail(Box(x + 20, 26, x + 28, 106), Rgb(0xb3262e, 0.8f));
    }
    for (float y : {34.0f, 92.0f}) c.Fill(Box(16, y, 112, y + 10, 2), Rgb(kPolymer, 1.2f));
    c.Part(Box(30, 52, 98, 82, 5), Rgb(kPolymer, 1.3f), 200);
    c.Fill(Box(36, 58, 92, 76, 2), Rgb(0x1a0f0f));
    // Four digits of the countdown, each a small block of lit segments.
    for (float x : {40.0f, 52.0f, 68.0f, 80.0f}) {
        // Top, bottom and middle bars with the right upright make each digit a 3. The digits'
        // spacing leaves x = 60 to 68 free for the colon.
        c.Detail(
            Box(x, 61, x + 8, 63) | Box(x, 71, x + 8, 73) | Box(x + 6, 61, x + 8, 73) | Box(x, 66, x + 8, 68),
            Rgb(kDanger, 1.4f));
    }
    c.Detail(Circle(64, 64, 1.5f) | Circle(64, 70, 1.5f), Rgb(kDanger, 1.4f));
    c.Fill(Line(40, 22, 34, 10, 2), Rgb(kDanger));
    c.Fill(Line(88, 22, 96, 10, 2), Rgb(0x3c6fa8));
}

void DefuseKit(IconCanvas& c) {
    c.SetView(-30);
    c.Fill(Line(18, 36, 50, 36, 3) | Line(78, 36, 112, 36, 3), Rgb(kDanger));
    c.Part(Poly({{58, 60}, {40, 116}, {30, 112}, {52, 56}}, 3), Rgb(kHazard), 300);
    c.Part(Poly({{70, 60}, {88, 116}, {98, 112}, {76, 56}}, 3), Rgb(kHazard), 300);
    c.Detail(Poly({{52, 76}, {40, 112}, {34, 110}, {48, 74}}, 2), Rgb(kHazard, 1.2f));
    // The blades go over the inner ends of the handles, and the pivot then covers the place where
    // they all meet.
    c.Part(Poly({{56, 60}, {60, 16}, {64, 10}, {68, 16}, {72, 60}}, 2), Rgb(kSteelLight), 200);
    c.Detail(Box(63.2f, 14, 64.8f, 56), Rgb(kPolymer));
    c.Fill(Circle(64, 58, 8), Rgb(kSteel));
    c.Detail(Circle(64, 58, 3), Rgb(kSteelDark));
}

void Cash(IconCanvas& c) {
    const glm::vec3 note = glm::vec3(Rgb(0x5f9b4f));
    // The rearmost note comes first and is darkest: an offset of 16 gives 0.76 of the colour, 8
    // gives 0.88.
    for (float o : {16.0f, 8.0f})
        c.Fill(Box(10 + o, 36 - o, 102 + o, 92 - o, 4), glm::vec4(note * (1.0f - o * 0.015f), 1));
    Shape face = Box(10, 36, 102, 92, 4);
    c.Fill(face, Rgb(0x5f9b4f, 1.1f));
    // Taking away a box inset by 3 leaves only a thin printed border.
    c.Detail(Shape::Box({16, 42}, {96, 86}, 3) - Shape::Box({19, 45}, {93, 83}, 2), Rgb(0x3f7a3a));
    c.Detail(Circle(66, 64, 14), Rgb(0x3f7a3a));
    // The dollar mark: two half rings crossing over and a bar through them.
    Shape dollar = (Shape::Ring({56, 59}, 5, 3) & Shape::HalfPlane({56, 0}, {-1, 0})) |
                   (Shape::Ring({56, 69}, 5, 3) & Shape::HalfPlane({56, 0}, {1, 0})) |
                   Box(55, 54, 61, 56.5f) | Box(51, 71.5f, 57, 74) | Box(54.8f, 50, 57.2f, 78);
    // The mark is built about x = 56 and moved by 10 to the centre of the disc at (66, 64).
    c.Detail(dollar.Moved({10, 0}), Rgb(kPaper));
    // The paper band round the bundle, in shade where it passes behind the front note.
    c.Fill(Box(24, 17, 36, 95, 1), Rgb(kPaper));
    c.Detail(Box(24, 17, 36, 95, 1) & Box(0, 0, 128, 36), Rgb(kPaper, 0.85f));
}

// The sound toggle of the settings: a speaker, with waves when on and a red cross when off.
void Speaker(IconCanvas& c) {
    c.Part(Poly({{18, 48}, {40, 48}, {70, 22}, {70, 106}, {40, 80}, {18, 80}}, 4), Rgb(kPaper), 64);
    c.Detail(Box(18, 48, 40, 80, 4), Rgb(kPaper, 0.82f));
}

void SoundOn(IconCanvas& c) {
    Speaker(c);
    // Both rings share the centre (70, 64). The wedge opens about 44 degrees above and below the
    // horizontal and trims them to arcs facing away from the speaker.
    for (float r : {18.0f, 34.0f})
        c.Fill(Shape::Ring({70, 64}, r, 7) & Shape::HalfPlane({78, 0}, {1, 0}) &
                   Poly({{70, 64}, {128, 8}, {128, 120}}),
               Rgb(kSuccess));
}

void SoundOff(IconCanvas& c) {
    Speaker(c);
    // The strokes cross at (97, 64), level with the middle of the speaker.
    c.Fill(Line(82, 46, 112, 82, 6) | Line(112, 46, 82, 82, 6), Rgb(kDanger));
}

}  // namespace

std::vector<IconRecipe> ItemIcons::Recipes() {
    // A painter has to be listed here to reach IconBook::All; the name is also the picture's path,
    // which is why the sound icons start with ui/ instead of icons/.
    return {
        {"icons/health", HealthPack}, {"icons/drinks", EnergyDrink},  {"icons/foods", Burger},
        {"icons/shield", RiotShield}, {"icons/lockkey", Key},         {"icons/grenade", Grenade},
        {"icons/bomb", Bomb},         {"icons/defusekit", DefuseKit}, {"icons/cash", Cash},
        {"ui/sound_on", SoundOn},     {"ui/sound_off", SoundOff},
    };
}

}  // namespace icons

/*
 * Paints the weapons side on, muzzle or point to the right, each from a stack of simple shapes.
 * The painters call SetView before they paint anything, then work roughly from back to front:
 * magazines, grips, guards and triggers come early, so that the receiver or body painted over them
 * hides their upper ends. Neighbouring parts often overlap by a pixel or more to leave no gap, so
 * a part that is moved or resized must still reach the ones it joins. Guard, Grooves and Trigger
 * hold the details that several weapons share.
 */
#include "tools/icongen/WeaponIcons.h"

#include "tools/icongen/IconKit.h"

namespace icons {

namespace {

using namespace kit;

// A loop under the receiver: the outer rounded box less its opening.
Shape Guard(float x0, float y0, float x1, float y1, float bar = 3) {
    // The opening starts 1 pixel above the outer box, so the cut runs out through the top and
    // leaves a loop that the receiver closes. Guard(54, 58, 82, 78) is 28 by 20 with a corner
    // radius of 9, and its opening runs from 57 to 79 across and down to 75. Keep the width above
    // twice `bar`; the narrowest guard here is 12 wide and keeps an opening of 6.
    return Box(x0, y0, x1, y1, (y1 - y0) * 0.45f) -
           Box(x0 + bar, y0 - 1, x1 - bar, y1 - bar, (y1 - y0) * 0.3f);
}

// Short dark strokes across a part: grooves, vents, grip ridges.
void Grooves(IconCanvas& c, float x0, float x1, float step, float y0, float y1, uint32_t colour,
             float shade) {
    // `x1` is the last place a stroke may start, not where the row ends: 22 to 42 by 5 gives five
    // strokes, the last reaching 43.6, while 80 to 98 by 4 stops at 96. `step` must be above zero
    // or the loop does not end. Call this after painting the part it marks, or that part covers
    // the strokes.
    for (float x = x0; x <= x1; x += step) c.Detail(Box(x, y0, x + 1.6f, y1, 0.8f), Rgb(colour, shade));
}

void Trigger(IconCanvas& c, float x, float y) { c.Fill(Line(x, y, x - 2, y + 8, 1.6f), Rgb(kSteelDark)); }

void Pistol(IconCanvas& c) {
    c.SetView(-6);
    c.Part(Poly({{22, 90}, {30, 56}, {58, 56}, {52, 98}, {24, 102}}, 4), Rgb(kPolymer, 1.25f), 200);
    c.Detail(Poly({{30, 92}, {35, 64}, {52, 64}, {47, 92}}, 3), Rgb(kPolymer, 1.05f));
    c.Fill(Box(20, 96, 54, 104, 2), Rgb(kSteelDark));
    c.Fill(Guard(54, 58, 82, 78), Rgb(kPolymer, 1.25f));
    Trigger(c, 64, 62);
    // The frame runs down to 63, over the guard's open top at 58 and the trigger's upper end.
    c.Part(Box(30, 52, 104, 63, 2), Rgb(kPolymer, 1.25f), 58);
    c.Part(Poly({{16, 34}, {102, 34}, {108, 39}, {108, 54}, {16, 54}}, 1.5f), Rgb(kSteel), 45);
    c.Fill(Box(20, 29, 28, 35, 1), Rgb(kSteelDark));
    c.Fill(Box(98, 30, 103, 35, 1), Rgb(kSteelDark));
    // The strokes run from 38 to 50, which leaves 4 pixels of the slide plain above and below
    // them.
    Grooves(c, 22, 42, 5, 38, 50, kSteel, 0.62f);
    c.Detail(Box(58, 37, 76, 44, 1.5f), Rgb(kSteelDark, 0.8f));
    c.Detail(Box(16, 33, 108, 35.5f), Rgb(kSteel, 1.4f));
}

void Revolver(IconCanvas& c) {
    c.SetView(-6);
    c.Part(Poly({{26, 58}, {46, 64}, {42, 96}, {32, 110}, {16, 108}, {13, 98}, {22, 72}}, 4), Rgb(kWood), 86);
    c.Detail(Circle(30, 84, 2.2f), Rgb(kBright));
    c.Fill(Guard(40, 58, 66, 80), Rgb(kSteelLight));
    Trigger(c, 50, 62);
    // Goes before the frame, which covers its lower front corner and leaves the spur showing
    // behind.
    c.Fill(Poly({{14, 30}, {22, 28}, {32, 40}, {28, 46}}, 1.5f), Rgb(kSteelDark));
    c.Part(Poly({{26, 34}, {64, 34}, {64, 60}, {48, 70}, {26, 64}}, 2), Rgb(kSteelLight), 50);
    c.Part(Box(58, 37, 118, 50, 2), Rgb(kBright, 0.95f), 44);
    c.Fill(Box(58, 33, 118, 38, 1), Rgb(kSteelLight, 1.1f));
    c.Fill(Poly({{110, 34}, {117, 34}, {117, 27}}), Rgb(kSteelDark));
    c.Part(Box(62, 50, 98, 57, 3), Rgb(kSteelLight), 54);
    // Painted after the frame and barrel so that it lies over both. The three flutes that follow
    // stay 3 pixels inside its ends.
    c.Part(Box(32, 36, 64, 62, 5), Rgb(kBright, 0.9f), 50);
    for (float y : {41.0f, 48.0f, 55.0f}) c.Detail(Box(35, y, 61, y + 2.5f, 1.2f), Rgb(kSteel));
    c.Detail(Box(116, 38, 118, 50), Rgb(kSteelDark));
}

void CompactSmg(IconCanvas& c) {
    c.SetView(-18);
    c.Part(Poly({{32, 42}, {10, 44}, {6, 68}, {14, 70}, {32, 60}}, 3), Rgb(kPolymer, 1.2f), 56);
    c.Fill(Poly({{62, 58}, {73, 58}, {77, 72}, {84, 90}, {75, 94}, {67, 76}}, 2), Rgb(kSteelDark));
    c.Part(Poly({{40, 58}, {53, 58}, {49, 84}, {36, 82}}, 3), Rgb(kPolymer, 1.2f), 300);
    c.Fill(Guard(47, 60, 63, 72), Rgb(kPolymer, 1.2f));
    Trigger(c, 55, 61);
    c.Part(Box(36, 55, 64, 64, 2), Rgb(kPolymer, 1.2f), 60);
    c.Part(Box(30, 40, 98, 58, 4), Rgb(kSteel), 49);
    c.Part(Box(60, 34, 106, 41, 2), Rgb(kSteel, 1.1f), 38);
    // Overlaps the receiver's lower edge by 4 pixels and must come before the grooves at the end,
    // which are cut into it.
    c.Part(Poly({{76, 54}, {106, 54}, {108, 58}, {106, 66}, {80, 66}}, 4), Rgb(kPolymer, 1.2f), 60);
    c.Fill(Box(104, 46, 120, 52, 1), Rgb(kSteelDark));
    // A band 3 thick on a radius of 5 leaves a hole 7 pixels across, centred on the front end of
    // the upper tube.
    c.Fill(Shape::Ring({106, 37}, 5, 3), Rgb(kSteelDark));
    c.Fill(Box(34, 34, 42, 41, 2), Rgb(kSteelDark));
    Grooves(c, 82, 100, 6, 57, 63, kPolymer, 0.7f);
}

void PumpShotgun(IconCanvas& c) {
    c.SetView(-24);
    c.Part(Poly({{0, 52}, {30, 49}, {42, 51}, {42, 60}, {30, 64}, {2, 78}}, 3), Rgb(kWood), 60);
    c.Fill(Guard(44, 58, 62, 72), Rgb(kSteelDark));
    Trigger(c, 52, 60);
    c.Part(Box(40, 45, 68, 62, 3), Rgb(kSteelDark, 1.2f), 54);
    c.Part(Box(66, 45, 128, 51, 1.5f), Rgb(kSteel), 48);
    c.Part(Box(66, 52, 116, 57, 2), Rgb(kSteelDark, 1.15f), 55);
    // The pump comes after both tubes. It hides the lower one completely along its length but only
    // the bottom pixel of the barrel, so it appears to slide on the lower tube.
    c.Part(Box(76, 50, 102, 61, 4), Rgb(kWood), 56);
    Grooves(c, 80, 98, 4, 52, 59, kWood, 0.7f);
    c.Fill(Circle(125, 44, 2), Rgb(kBright));
}

void AutoShotgun(IconCanvas& c) {
    c.SetView(-24);
    c.Part(Poly({{0, 50}, {20, 48}, {42, 50}, {42, 58}, {22, 60}, {2, 72}}, 3), Rgb(kPolymer, 1.2f), 56);
    // Caps the back of the stock, so it has to follow it.
    c.Fill(Box(0, 48, 5, 73, 2), Rgb(kSteelDark));
    c.Part(Poly({{38, 56}, {50, 56}, {46, 80}, {34, 78}}, 3), Rgb(kPolymer, 1.2f), 300);
    c.Fill(Guard(46, 58, 62, 70), Rgb(kPolymer, 1.2f));
    Trigger(c, 53, 59);
    c.Part(Box(40, 44, 70, 61, 3), Rgb(kPolymer, 1.35f), 53);
    c.Fill(Box(46, 39, 54, 45, 1), Rgb(kSteelDark));
    c.Part(Box(68, 45, 128, 50, 1.5f), Rgb(kSteel), 47);
    c.Part(Box(68, 51, 118, 56, 2), Rgb(kSteelDark, 1.15f), 54);
    // The fore-end begins at 48, so the top 3 pixels of the barrel stay visible above it while the
    // lower tube disappears inside.
    c.Part(Box(70, 48, 96, 59, 4), Rgb(kPolymer, 1.2f), 54);
    c.Fill(Box(118, 40, 122, 45, 1), Rgb(kSteelDark));
}

void RaiderRifle(IconCanvas& c) {
    c.SetView(-26);
    c.Part(Poly({{36, 52}, {36, 64}, {8, 78}, {1, 78}, {1, 56}}, 2.5f), Rgb(kWood), 62);
    // The lower corners lie well forward of the upper ones, which gives the magazine its curve.
    // Its top at 62 tucks 1 pixel under the receiver painted later.
    c.Fill(Poly({{60, 62}, {71, 62}, {74, 72}, {82, 86}, {73, 94}, {64, 78}}, 2), Rgb(kSteelDark, 1.1f));
    c.Part(Poly({{42, 60}, {52, 60}, {47, 84}, {37, 82}}, 3), Rgb(kWoodDark), 300);
    c.Fill(Guard(48, 60, 62, 71), Rgb(kSteelDark));
    Trigger(c, 55, 61);
    c.Part(Box(34, 48, 80, 63, 2), Rgb(kSteel), 56);
    c.Fill(Poly({{34, 48}, {40, 44}, {80, 44}, {80, 48}}), Rgb(kSteel, 1.15f));
    c.Part(Box(80, 49, 104, 61, 4), Rgb(kWood), 55);
    c.Fill(Box(80, 44, 104, 49, 2), Rgb(kSteelDark, 1.2f));
    c.Part(Box(104, 51, 124, 56, 1), Rgb(kSteel), 54);
    c.Fill(Poly({{112, 51}, {116, 42}, {119, 42}, {119, 51}}), Rgb(kSteelDark));
    // Starts 3 pixels before the barrel ends at 124, so the two join without a gap.
    c.Fill(Box(121, 49, 128, 58, 1), Rgb(kSteelDark));
}

void StormSmg(IconCanvas& c) {
    c.SetView(-18);
    c.Part(Poly({{6, 40}, {36, 42}, {36, 50}, {16, 50}, {12, 64}, {4, 64}}, 2), Rgb(kPolymer, 1.2f), 47);
    c.Fill(Box(58, 64, 71, 104, 2), Rgb(kSteelDark));
    c.Part(Poly({{40, 58}, {53, 58}, {47, 88}, {34, 86}}, 3), Rgb(kPolymer, 1.2f), 300);
    Trigger(c, 53, 60);
    // One polygon forms the receiver and the deep housing below it. It reaches 72 and so covers
    // the top 8 pixels of the magazine, which starts at 64.
    c.Part(Poly({{34, 40}, {92, 40}, {98, 46}, {98, 56}, {82, 72}, {54, 72}, {40, 60}}, 3),
           Rgb(kPolymer, 1.4f), 54);
    // The same colour as the body at a lower shade, 1.0 against 1.4, makes this read as a recessed
    // panel.
    c.Detail(Poly({{58, 56}, {80, 56}, {74, 66}, {58, 66}}, 2), Rgb(kPolymer, 1.0f));
    c.Fill(Box(36, 35, 96, 41, 1), Rgb(kSteelDark));
    // The strokes stop at 39 while the rail goes on to 41, so the rail keeps an unbroken base
    // under its teeth.
    Grooves(c, 40, 92, 6, 35, 39, kSteelDark, 0.65f);
    c.Part(Box(96, 45, 114, 54, 2), Rgb(kSteel), 50);
    c.Fill(Box(112, 43, 120, 56, 1.5f), Rgb(kSteelDark));
}

void Carbine(IconCanvas& c) {
    c.SetView(-26);
    // The stock later covers this tube up to 26 and the receiver covers it from 32, so only the 6
    // pixels between them show.
    c.Fill(Box(12, 47, 36, 53), Rgb(kSteelDark));
    c.Part(Poly({{2, 42}, {26, 44}, {26, 58}, {10, 66}, {2, 66}}, 2), Rgb(kPolymer, 1.2f), 54);
    c.Fill(Poly({{56, 60}, {68, 60}, {70, 76}, {75, 92}, {63, 94}, {58, 78}}, 2), Rgb(kSteelDark, 1.1f));
    c.Part(Poly({{42, 58}, {52, 58}, {48, 82}, {38, 80}}, 3), Rgb(kPolymer, 1.2f), 300);
    c.Fill(Guard(48, 58, 60, 70), Rgb(kPolymer, 1.2f));
    Trigger(c, 54, 59);
    c.Part(Poly({{34, 56}, {72, 56}, {72, 62}, {42, 62}}, 1), Rgb(kSteel), 59);
    // Laps 1 pixel over the lower receiver, whose top edge is at 56.
    c.Part(Box(32, 42, 72, 57, 2), Rgb(kSteel, 1.1f), 50);
    c.Fill(Box(34, 37, 70, 42, 1), Rgb(kSteelDark));
    Grooves(c, 37, 67, 5, 37, 40, kSteelDark, 0.65f);
    c.Fill(Box(36, 31, 44, 38, 1.5f), Rgb(kSteelDark));
    c.Part(Box(70, 43, 102, 59, 5), Rgb(kPolymer, 1.25f), 51);
    Grooves(c, 76, 96, 5, 46, 56, kPolymer, 0.8f);
    // Narrows from 10 pixels at the base to 3 at the tip, with the base set 1 pixel into the
    // handguard.
    c.Fill(Poly({{92, 44}, {102, 44}, {99, 31}, {96, 31}}), Rgb(kSteelDark));
    c.Part(Box(100, 48, 118, 53, 1), Rgb(kSteel), 51);
    c.Fill(Box(116, 46, 125, 55, 1.5f), Rgb(kSteelDark));
}

void BullpupRifle(IconCanvas& c) {
    c.SetView(-22);
    // The magazine sits behind the grip and trigger here, the reverse of the other rifles. The
    // body painted afterwards covers the upper ends of all three.
    c.Fill(Box(32, 64, 45, 90, 2), Rgb(kSteelDark, 1.1f));
    c.Part(Poly({{56, 64}, {69, 64}, {65, 90}, {53, 88}}, 3), Rgb(kPolymer, 1.2f), 300);
    Trigger(c, 52, 66);
    c.Part(Poly({{8, 46}, {90, 46}, {96, 54}, {90, 66}, {14, 68}, {6, 62}}, 3), Rgb(kOlive), 56);
    c.Fill(Box(3, 45, 11, 69, 2), Rgb(kPolymer, 1.2f));
    // The opening is subtracted rather than painted dark, so whatever lies behind the icon shows
    // through it. It ends at 44, above the body's top edge at 46, which keeps the handle closed
    // underneath.
    c.Part(Poly({{28, 47}, {34, 30}, {82, 30}, {92, 46}}, 3) - Box(38, 35, 80, 44, 2), Rgb(kPolymer, 1.3f),
           40);
    c.Part(Box(94, 52, 118, 57, 1), Rgb(kSteel), 54);
    c.Fill(Box(114, 50, 124, 59, 1.5f), Rgb(kSteelDark));
    Grooves(c, 66, 84, 5, 58, 64, kOlive, 0.7f);
}

void BattleRifle(IconCanvas& c) {
    c.SetView(-26);
    c.Part(Poly({{0, 49}, {34, 50}, {34, 60}, {4, 76}, {0, 76}}, 3), Rgb(kPolymer, 1.2f), 60);
    c.Fill(Poly({{56, 58}, {69, 58}, {71, 88}, {58, 88}}, 2), Rgb(kSteelDark, 1.1f));
    c.Part(Poly({{40, 58}, {50, 58}, {46, 82}, {36, 80}}, 3), Rgb(kPolymer, 1.2f), 300);
    c.Fill(Guard(46, 58, 58, 69), Rgb(kSteelDark));
    Trigger(c, 52, 59);
    c.Part(Box(30, 44, 74, 60, 2), Rgb(kSteel), 52);
    // The posts are centred on the ends of the bar, at 46 and 62, and reach 1 pixel into the
    // receiver. Joining all three makes them one shape with no inner edges.
    c.Fill(Line(46, 38, 62, 38, 2.5f) | Box(44, 38, 48, 45) | Box(60, 38, 64, 45), Rgb(kSteelDark));
    c.Part(Box(72, 46, 106, 60, 4), Rgb(kPolymer, 1.25f), 53);
    Grooves(c, 78, 100, 5, 49, 57, kPolymer, 0.8f);
    c.Part(Box(104, 50, 120, 54, 1), Rgb(kSteel), 52);
    c.Fill(Poly({{108, 50}, {110, 40}, {113, 40}, {113, 50}}), Rgb(kSteelDark));
    c.Fill(Box(118, 48, 127, 56, 1.5f), Rgb(kSteelDark));
}

// Bolt-action sniper rifle with a scope; `furniture` colours the stock, `heavyStock` adds a
// thumbhole stock and a muzzle brake.
void SniperRifle(IconCanvas& c, uint32_t furniture, bool heavyStock) {
    c.SetView(-24);
    // The subtraction binds tighter than the choice, so the hole is cut from the heavy stock only
    // and the light one stays solid.
    Shape stock = heavyStock ? Poly({{0, 50},
                                     {16, 48},
                                     {36, 54},
                                     {60, 56},
                                     {110, 54},
                                     {112, 61},
                                     {60, 68},
                                     {48, 76},
                                     {40, 74},
                                     {30, 66},
                                     {2, 82}},
                                    3) -
                                   Box(22, 57, 34, 64, 3)
                             : Poly({{0, 52},
                                     {12, 50},
                                     {40, 55},
                                     {60, 58},
                                     {106, 57},
                                     {106, 61},
                                     {60, 66},
                                     {46, 68},
                                     {38, 64},
                                     {2, 78}},
                                    3);
    c.Fill(Guard(44, 62, 58, 73), Rgb(kSteelDark));
    Trigger(c, 51, 63);
    // Follows the guard and trigger, so their upper ends vanish into the stock.
    c.Part(stock, Rgb(furniture), 60);
    c.Part(Box(58, 52, 128, 56, 1), Rgb(kSteel), 54);
    if (heavyStock) c.Fill(Box(118, 49, 128, 59, 1.5f), Rgb(kSteelDark));
    c.Part(Box(38, 49, 68, 57, 2), Rgb(kSteelDark, 1.2f), 53);
    c.Fill(Line(56, 56, 54, 66, 1.8f) | Circle(54, 67, 3.2f), Rgb(kSteelDark));
    c.Fill(Box(46, 43, 51, 50) | Box(74, 43, 79, 50), Rgb(kSteelDark));
    // Half the scope tube's height about y 42, so the heavy rifle's tube runs from 37 to 47 and
    // the light one's from 38 to 46. The bell, eyepiece and lens below are all worked out from it
    // and follow when it changes.
    const float r = heavyStock ? 5 : 4;
    c.Part(Box(36, 42 - r, 88, 42 + r, 2), Rgb(kPolymer, 1.3f), 42);
    // Flares from the tube's half height r to r + 4, so a heavy scope opens from 10 to 18 pixels.
    c.Part(Poly({{80, 42 - r}, {98, 38 - r}, {98, 46 + r}, {80, 42 + r}}, 1), Rgb(kPolymer, 1.3f), 42);
    c.Part(Poly({{26, 38 - r * 0.5f}, {38, 42 - r}, {38, 42 + r}, {26, 46 + r * 0.5f}}, 1),
           Rgb(kPolymer, 1.3f), 42);
    // Stands 2 pixels proud of the bell above and below, and shows as a thin bright line at its
    // front.
    c.Detail(Box(97, 36 - r, 98.5f, 48 + r), Rgb(kSky));
}

void HeavySniper(IconCanvas& c) {
    c.SetView(-22);
    // Both legs start from one point at (94, 60), and the receiver painted later covers that
    // joint.
    c.Fill(Line(94, 60, 86, 86, 2) | Line(94, 60, 104, 86, 2), Rgb(kSteelDark));
    c.Part(Poly({{2, 42}, {24, 44}, {24, 62}, {12, 72}, {2, 72}}, 2), Rgb(kPolymer, 1.2f), 56);
    c.Fill(Box(50, 58, 66, 80, 2), Rgb(kSteelDark, 1.1f));
    c.Part(Poly({{30, 58}, {41, 58}, {37, 82}, {27, 80}}, 3), Rgb(kPolymer, 1.2f), 300);
    c.Fill(Guard(36, 58, 48, 69), Rgb(kSteelDark));
    Trigger(c, 42, 59);
    c.Part(Box(22, 43, 98, 61, 2), Rgb(kSteel), 52);
    c.Fill(Box(26, 39, 94, 44, 1), Rgb(kSteelDark));
    c.Part(Box(96, 48, 116, 55, 1), Rgb(kSteel), 51);
    c.Part(Box(112, 43, 128, 60, 2), Rgb(kSteelDark, 1.2f), 51);
    // Two slots, at 116 and 121, both inside the brake that spans 112 to 128.
    for (float x : {116.0f, 121.0f}) c.Detail(Box(x, 45, x + 2, 58, 1), Rgb(kPolymer));
    // The mounts bridge the space between rail and scope, running 1 pixel into each. If the scope
    // is raised, they must grow with it.
    c.Fill(Box(40, 33, 45, 40) | Box(66, 33, 71, 40), Rgb(kSteelDark));
    c.Part(Box(30, 24, 80, 34, 3), Rgb(kPolymer, 1.3f), 29);
    c.Part(Poly({{74, 24}, {92, 20}, {92, 38}, {74, 34}}, 1), Rgb(kPolymer, 1.3f), 29);
    c.Detail(Box(91, 20, 92.5f, 38), Rgb(kSky));
    c.Fill(Line(58, 48, 54, 56, 1.8f) | Circle(54, 57, 3), Rgb(kSteelDark));
}

void SquadMg(IconCanvas& c) {
    c.SetView(-16);
    c.Fill(Line(104, 56, 96, 82, 2) | Line(104, 56, 114, 82, 2), Rgb(kSteelDark));
    c.Part(Poly({{0, 44}, {36, 46}, {36, 58}, {6, 72}, {0, 72}}, 3), Rgb(kPolymer, 1.2f), 56);
    c.Part(Poly({{38, 58}, {48, 58}, {44, 82}, {34, 80}}, 3), Rgb(kPolymer, 1.2f), 300);
    c.Fill(Guard(44, 58, 56, 69), Rgb(kSteelDark));
    Trigger(c, 50, 59);
    c.Part(Box(54, 58, 82, 86, 3), Rgb(kOlive), 72);
    // A lighter strip at the top of the ammunition box. It starts at 60, exactly where the
    // receiver stops, so the receiver does not hide it.
    c.Detail(Box(56, 60, 80, 64, 1.5f), Rgb(kOlive, 1.25f));
    c.Part(Box(34, 42, 82, 60, 2), Rgb(kSteel), 51);
    c.Fill(Box(38, 37, 76, 43, 1.5f), Rgb(kSteelDark, 1.1f));
    c.Fill(Line(54, 30, 68, 30, 2.5f) | Box(52, 30, 56, 38) | Box(66, 30, 70, 38), Rgb(kSteelDark));
    c.Part(Box(80, 48, 126, 53, 1), Rgb(kSteel), 50);
    c.Part(Box(80, 43, 106, 52, 2), Rgb(kSteelDark, 1.3f), 47);
    // Four holes, at 84, 89, 94 and 99; the loop stops before 104 and so stays inside the shroud,
    // which ends at 106.
    for (float x = 84; x < 104; x += 5) c.Detail(Circle(x, 47, 1.4f), Rgb(kPolymer));
    c.Fill(Box(120, 46, 127, 55, 1.5f), Rgb(kSteelDark));
    // Four cartridges, 3 wide and 2 apart, painted last so that they lie on the receiver just
    // above its lower edge.
    for (float x = 60; x < 80; x += 5) c.Fill(Box(x, 53, x + 3, 59, 1), Rgb(kBrass));
}

void RocketLauncher(IconCanvas& c) {
    c.SetView(-22);
    c.Part(Poly({{42, 62}, {52, 62}, {48, 84}, {38, 82}}, 3), Rgb(kWoodDark), 300);
    c.Part(Poly({{66, 62}, {76, 62}, {72, 82}, {62, 80}}, 3), Rgb(kWoodDark), 300);
    c.Part(Poly({{2, 50}, {22, 55}, {22, 65}, {2, 70}}, 2), Rgb(kSteelDark, 1.2f), 60);
    // The tube, its rear flare, the wooden sleeve, the collar and the warhead are all symmetric
    // about y 60, so a change of height has to be made to all of them.
    c.Part(Box(18, 55, 98, 65, 2), Rgb(kSteel), 60);
    c.Part(Box(36, 52, 76, 68, 4), Rgb(kWood), 60);
    Grooves(c, 42, 70, 6, 54, 66, kWood, 0.75f);
    c.Fill(Box(52, 43, 64, 52, 1.5f), Rgb(kSteelDark));
    c.Part(Box(94, 53, 106, 67, 1), Rgb(kGreen), 60);
    // Starts 2 pixels inside the collar and widens to 26 before tapering to the tip at 127.
    c.Part(Poly({{104, 47}, {116, 47}, {127, 60}, {116, 73}, {104, 73}}, 3), Rgb(kGreen, 1.05f), 60);
    c.Fill(Circle(125, 60, 2.5f), Rgb(kSteelDark));
}

void Knife(IconCanvas& c) {
    c.SetView(-38);
    c.Part(Poly({{56, 51}, {98, 51}, {108, 55}, {124, 61}, {116, 66}, {104, 69}, {56, 69}}, 1.5f),
           Rgb(kBright), 61);
    c.Detail(Box(62, 54, 94, 56.5f, 1), Rgb(kSteelLight));
    // Covers the blade's root by 1 pixel and stands 6 pixels beyond it above and below. The handle
    // then overlaps its back edge by 1.
    c.Fill(Box(49, 45, 57, 75, 2), Rgb(kSteelDark));
    c.Part(Poly({{12, 53}, {50, 54}, {50, 66}, {12, 67}}, 5), Rgb(kPolymer, 1.25f), 60);
    for (float x : {20.0f, 28.0f, 36.0f, 44.0f}) c.Detail(Box(x, 54, x + 2, 66, 1), Rgb(kPolymer, 0.8f));
    // Comes last to close the handle's rear end, which it overlaps by 2 pixels.
    c.Part(Box(4, 52, 14, 68, 3), Rgb(kSteel), 60);
}

}  // namespace

// Pairs each icon name with its painter and paints nothing itself. A painter takes only the
// canvas, so the two sniper rifles go through lambdas that fix the stock colour and the heavy
// flag; both share one function, and a change there alters both icons.
std::vector<IconRecipe> WeaponIcons::Recipes() {
    return {
        {"icons/pistol", Pistol},
        {"icons/revolver", Revolver},
        {"icons/mp5", CompactSmg},
        {"icons/remington870", PumpShotgun},
        {"icons/ak47", RaiderRifle},
        {"icons/krissvector", StormSmg},
        {"icons/m4", Carbine},
        {"icons/benellim4", AutoShotgun},
        {"icons/famas", BullpupRifle},
        {"icons/ar", BattleRifle},
        {"icons/awp48", [](IconCanvas& c) { SniperRifle(c, kOlive, false); }},
        {"icons/m249", SquadMg},
        {"icons/awp", [](IconCanvas& c) { SniperRifle(c, kGreen, true); }},
        {"icons/m107", HeavySniper},
        {"icons/rpg", RocketLauncher},
        {"icons/knife", Knife},
    };
}

}  // namespace icons

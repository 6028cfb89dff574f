/*
 * Builds a fixed yard once and shows it again each frame with timed effects. The helpers join
 * primitives into meshes, the constructor uploads them through Add, which stores a draw item with
 * its place in the world, and Submit hands over the stored items followed by particles and a
 * tracer. Submit should get the renderer the yard was built with, since the items hold what its
 * CreateMesh returned. The time passed in should not run backwards, or the effects pause until it
 * catches up with their next due times. Lengths are in metres, y is up and the ground lies at 0.
 */
#include "tools/renderdemo/YardScene.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace renderdemo {

namespace {

// Turns the piece about its own origin first and moves it afterwards; the other order would swing
// it around the yard's centre.
glm::mat4 At(glm::vec3 p, float yawDegrees = 0) {
    return glm::rotate(glm::translate(glm::mat4(1), p), glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

Material Flat(glm::vec4 colour) {
    Material m;
    m.baseColour = colour;
    return m;
}

// Scales the colour and keeps alpha, so a factor below 1 darkens without making anything
// see-through.
glm::vec4 Shade(glm::vec4 c, float f) { return glm::vec4(glm::vec3(c) * f, c.a); }

// A wooden crate: a bevelled block with darker frame boards across each side.
MeshData Crate(float s) {
    MeshData m = MeshBuilder::Box(glm::vec3(s), s * 0.04f, palette::Wood);
    const glm::vec4 dark = Shade(palette::Wood, 0.72f);
    // Board thickness and overhang grow with the crate: a side of 1.2 gives t = 0.144 and d =
    // 0.06, so a horizontal board stands 0.03 out at each end.
    const float t = s * 0.12f, d = s * 0.05f;
    for (float side : {-1.0f, 1.0f}) {
        for (float y : {-0.5f, 0.5f}) {
            m.Append(MeshBuilder::Box({s + d, t, t}, 0, dark),
                     glm::translate(glm::mat4(1), {0, y * (s - t), side * (s - t) * 0.5f}));
            m.Append(MeshBuilder::Box({t, t, s + d}, 0, dark),
                     glm::translate(glm::mat4(1), {side * (s - t) * 0.5f, y * (s - t), 0}));
        }
        // Upright posts, pulled in by half their thickness so that their outer faces line up with
        // the block's sides.
        m.Append(MeshBuilder::Box({t, s, t}, 0, dark),
                 glm::translate(glm::mat4(1), {side * (s - t) * 0.5f, 0, (s - t) * 0.5f}));
        m.Append(MeshBuilder::Box({t, s, t}, 0, dark),
                 glm::translate(glm::mat4(1), {side * (s - t) * 0.5f, 0, -(s - t) * 0.5f}));
    }
    return m;
}

// A shipping container with ribbed sides and door bars.
MeshData Container(glm::vec4 colour) {
    const glm::vec3 size(6.0f, 2.6f, 2.45f);
    MeshData m = MeshBuilder::Box(size, 0.06f, colour);
    const glm::vec4 rib = Shade(colour, 0.82f);
    // The ribs run from x = -2.65 to 2.68 within the 6 m length. Each is sunk 0.01 into the wall
    // and stands 0.05 out, which leaves no slit behind it.
    for (int i = 0; i < 14; ++i) {
        float x = -size.x * 0.5f + 0.35f + float(i) * 0.41f;
        for (float side : {-1.0f, 1.0f})
            m.Append(MeshBuilder::Box({0.16f, size.y - 0.3f, 0.06f}, 0, rib),
                     glm::translate(glm::mat4(1), {x, 0, side * (size.z * 0.5f + 0.02f)}));
    }
    // The bars sit on the +x end alone, so a container's yaw decides where its doors face: 90
    // degrees turns them to -z.
    for (float z : {-0.45f, 0.45f})
        m.Append(MeshBuilder::Box({0.06f, size.y - 0.2f, 0.07f}, 0, Shade(palette::Metal, 0.7f)),
                 glm::translate(glm::mat4(1), {size.x * 0.5f + 0.03f, 0, z}));
    return m;
}

// The hoops have the same 10 sides as the body but a radius 0.015 larger, so they show as raised
// bands.
MeshData Barrel(glm::vec4 colour) {
    MeshData m = MeshBuilder::Cylinder(0.32f, 0.9f, 10, colour);
    for (float y : {-0.3f, 0.3f})
        m.Append(MeshBuilder::Cylinder(0.335f, 0.05f, 10, Shade(colour, 0.75f)),
                 glm::translate(glm::mat4(1), {0, y, 0}));
    return m;
}

// A low-poly figure: legs, torso with vest, a slightly large head, arms and a dark rifle.
MeshData Figure(glm::vec4 cloth, glm::vec4 skin, glm::vec4 vest, glm::vec4 accent) {
    MeshData m;
    // Pitch tilts a part about its own centre before it is moved, so p stays the part's centre.
    // Heights count up from the feet, so a figure is placed by ground height, unlike the crates
    // and barrels.
    auto put = [&](const MeshData& part, glm::vec3 p, float pitch = 0) {
        m.Append(part, glm::rotate(glm::translate(glm::mat4(1), p), glm::radians(pitch), glm::vec3(1, 0, 0)));
    };
    put(MeshBuilder::Capsule(0.11f, 0.85f, 6, 2, cloth), {-0.12f, 0.45f, 0});
    put(MeshBuilder::Capsule(0.11f, 0.85f, 6, 2, cloth), {0.12f, 0.45f, 0});
    put(MeshBuilder::Box({0.46f, 0.6f, 0.28f}, 0.05f, cloth), {0, 1.15f, 0});
    // Larger than the torso by 0.04 in width and depth, so the vest covers the cloth by 0.02 on
    // each side.
    put(MeshBuilder::Box({0.5f, 0.42f, 0.32f}, 0.05f, vest), {0, 1.2f, 0});
    put(MeshBuilder::Box({0.5f, 0.06f, 0.33f}, 0, accent), {0, 1.0f, 0});
    put(MeshBuilder::Sphere(0.17f, 8, 6, skin), {0, 1.62f, 0});
    put(MeshBuilder::Capsule(0.07f, 0.6f, 6, 2, cloth), {-0.3f, 1.2f, 0.12f}, 60);
    put(MeshBuilder::Capsule(0.07f, 0.6f, 6, 2, cloth), {0.3f, 1.2f, 0.12f}, 60);
    put(MeshBuilder::Sphere(0.07f, 6, 4, skin), {-0.3f, 1.05f, 0.38f});
    // The rifle reaches from z = 0.1 to 0.9, past the hands at 0.38, which makes +z the way a
    // figure faces at yaw 0.
    put(MeshBuilder::Box({0.07f, 0.12f, 0.8f}, 0.01f, glm::vec4(0.12f, 0.12f, 0.13f, 1)),
        {0.05f, 1.1f, 0.5f});
    return m;
}

}  // namespace

// Appends without looking for duplicates, so it belongs in the constructor; called per frame, it
// would upload and list the piece again each time.
void YardScene::Add(Renderer& renderer, const MeshData& mesh, const Material& material,
                    const glm::mat4& world) {
    items_.push_back(DrawItem{renderer.CreateMesh(mesh), material, world, 0});
}

YardScene::YardScene(Renderer& renderer) : particles_(7) {
    const Material plain = Flat(glm::vec4(1));
    // Ground: asphalt with a pavement apron and kerbs along the warehouse.
    Add(renderer, MeshBuilder::Plane(400, 400, 1, palette::Asphalt), plain, glm::mat4(1));
    // Boxes are placed by their centre, so y is half the height for a piece resting on the ground:
    // 0.15 high, 0.075 up.
    Add(renderer, MeshBuilder::Box({30, 0.15f, 4}, 0.04f, palette::Pavement), plain, At({6, 0.075f, 7.5f}));
    Add(renderer, MeshBuilder::Box({40, 0.12f, 3}, 0.03f, palette::Pavement), plain, At({4, 0.06f, -12}));
    for (int i = 0; i < 8; ++i)
        Add(renderer, MeshBuilder::Box({3.6f, 0.04f, 0.25f}, 0, palette::Hazard), plain,
            At({-8.0f + float(i) * 4.5f, 0.02f, -2.0f}));

    // The warehouse: green walls on a concrete plinth, a metal roof edge, doors and framed windows.
    Add(renderer, MeshBuilder::Box({30, 0.6f, 12}, 0.05f, palette::Concrete), plain, At({6, 0.3f, 15.5f}));
    // Stands on the plinth's top at 0.6 and rises to 7.6. The front wall lies at z = 10, and the
    // doors and windows below are set against that plane.
    Add(renderer, MeshBuilder::Box({30, 7, 11}, 0.08f, palette::WarehouseGreen), plain, At({6, 4.1f, 15.5f}));
    Add(renderer, MeshBuilder::Box({30.6f, 0.45f, 11.6f}, 0.08f, palette::Metal), plain,
        At({6, 7.75f, 15.5f}));
    // A shallow pitched roof: two slopes meeting along the ridge.
    Add(renderer, MeshBuilder::Ramp({30.2f, 1.2f, 5.7f}, Shade(palette::Metal, 0.85f)), plain,
        At({6, 8.575f, 12.65f}));
    // Half a turn makes the second slope face the first. Each is 5.7 deep, so they meet at z =
    // 15.5, and both rest on the roof edge's top at 7.975.
    Add(renderer, MeshBuilder::Ramp({30.2f, 1.2f, 5.7f}, Shade(palette::Metal, 0.85f)), plain,
        At({6, 8.575f, 18.35f}, 180));
    for (float x : {-3.0f, 9.0f}) {
        Add(renderer, MeshBuilder::Box({4.2f, 4.2f, 0.2f}, 0.04f, Shade(palette::Metal, 0.95f)), plain,
            At({x, 2.7f, 9.95f}));
        // Slats from 0.9 to 4.5 up the door, their fronts at z = 9.81, clear of the door's face at
        // 9.85.
        for (int r = 0; r < 9; ++r)
            Add(renderer, MeshBuilder::Box({4.0f, 0.05f, 0.06f}, 0, Shade(palette::Metal, 0.7f)), plain,
                At({x, 0.9f + float(r) * 0.45f, 9.84f}));
        Add(renderer, MeshBuilder::Box({4.8f, 0.3f, 0.35f}, 0.03f, palette::Hazard), plain,
            At({x, 5.0f, 9.9f}));
    }
    for (float x : {-7.0f, 3.0f, 15.0f, 19.0f}) {
        Add(renderer, MeshBuilder::Box({2.2f, 1.4f, 0.2f}, 0.03f, palette::Concrete), plain,
            At({x, 5.6f, 9.95f}));
        // The glass reverses the usual split: a white mesh with the tint in the material. Its
        // front is at z = 9.78, ahead of the frame's 9.85; set further back it would vanish inside
        // the solid frame.
        Material glass = Flat(glm::vec4(0.2f, 0.26f, 0.3f, 1));
        glass.emissive = glm::vec3(0.03f, 0.04f, 0.05f);
        Add(renderer, MeshBuilder::Box({1.8f, 1.05f, 0.1f}, 0, glm::vec4(1)), glass, At({x, 5.6f, 9.83f}));
    }
    // A loading ramp and a flight of steps up to the plinth.
    Add(renderer, MeshBuilder::Ramp({4, 0.6f, 3}, palette::Concrete), plain, At({3, 0.3f, 8.5f}, 180));
    // Three steps share the 0.6 rise, 0.2 each, up to the plinth's top.
    Add(renderer, MeshBuilder::Stairs({2, 0.6f, 1.2f}, 3, palette::Concrete), plain, At({15, 0.3f, 9.4f}));

    // A brick wall with concrete caps, broken by a gap.
    for (int i = 0; i < 4; ++i) {
        // Leaving out the third section opens the wall from z = 3.4 to 8.6.
        if (i == 2) continue;
        glm::vec3 p(-16.0f, 1.2f, -4.0f + float(i) * 5.0f);
        Add(renderer, MeshBuilder::Box({0.45f, 2.4f, 4.8f}, 0.03f, palette::Brick), plain, At(p));
        Add(renderer, MeshBuilder::Box({0.6f, 0.18f, 5.0f}, 0.04f, palette::Concrete), plain,
            At(p + glm::vec3(0, 1.29f, 0)));
    }

    // Containers.
    Add(renderer, Container(palette::Rust), plain, At({-8, 1.3f, 14}, 90));
    Add(renderer, Container(palette::Metal), plain, At({-11, 1.3f, 13}, 85));
    // Rests on the two above: 1.3 + 2.6 = 3.9.
    Add(renderer, Container(Hex(0x3f5f7a)), plain, At({-9.5f, 3.9f, 13.5f}, 88));
    Add(renderer, Container(palette::WarehouseGreen), plain, At({22, 1.3f, 3}, 12));

    // Crates, stacked and scattered as cover.
    const MeshData crate = Crate(1.2f);
    // The fourth number is the yaw in degrees. The third crate's height of 1.8 is one crate, 1.2,
    // above the 0.6 of those on the ground.
    for (glm::vec4 c :
         {glm::vec4(-2, 0.6f, 1, 10), glm::vec4(-0.7f, 0.6f, 1.3f, -6), glm::vec4(-1.4f, 1.8f, 1.1f, 20),
          glm::vec4(7, 0.6f, -4, 35), glm::vec4(12, 0.6f, 2, 0), glm::vec4(13.3f, 0.6f, 2.2f, 8),
          glm::vec4(4.5f, 0.6f, 4.2f, -15)})
        Add(renderer, crate, plain, At(glm::vec3(c), c.w));

    // Barrels and bollards.
    const MeshData barrel = Barrel(palette::Rust);
    for (glm::vec3 p : {glm::vec3(-5, 0.45f, 6), glm::vec3(-4.3f, 0.45f, 6.6f), glm::vec3(-5.2f, 0.45f, 7.1f),
                        glm::vec3(18, 0.45f, -1)})
        Add(renderer, barrel, plain, At(p));
    const MeshData blue = Barrel(Hex(0x3f5f7a));
    Add(renderer, blue, plain, At({-4.6f, 0.45f, 7.5f}));
    const MeshData bollard = MeshBuilder::Cylinder(0.14f, 1.0f, 8, palette::Hazard);
    for (int i = 0; i < 5; ++i) Add(renderer, bollard, plain, At({-2.0f + float(i) * 2.5f, 0.5f, 5.0f}));

    // A lamp post with a glowing head.
    Add(renderer, MeshBuilder::Cylinder(0.09f, 6, 8, palette::Metal), plain, At({-6, 3, -1}));
    // The arm spans x = -6.1 to -4.9, from the post to just beyond the lamp head hung under it.
    Add(renderer, MeshBuilder::Box({1.2f, 0.1f, 0.12f}, 0, palette::Metal), plain, At({-5.5f, 5.95f, -1}));
    Material lamp = Flat(glm::vec4(1, 0.95f, 0.8f, 1));
    lamp.emissive = glm::vec3(1.0f, 0.85f, 0.55f);
    lamp.castShadows = false;
    Add(renderer, MeshBuilder::Box({0.5f, 0.12f, 0.3f}, 0.02f, glm::vec4(1)), lamp, At({-5.1f, 5.85f, -1}));

    // People: the commando in cover behind the crates, two gangsters near the containers.
    Add(renderer, Figure(Hex(0x55603f), Hex(0xc2a878), Hex(0x2f3328), Hex(0x2f3328)), plain,
        At({-1.2f, 0, -0.6f}, 15));
    Add(renderer, Figure(Hex(0x262626), Hex(0xb08a6e), Hex(0x1c1c1c), Hex(0xb3262e)), plain,
        At({-6, 0, 10}, 200));
    // Raised by 0.6, the height of the plinth's top; yaw 170 turns him to look out into the yard.
    Add(renderer, Figure(Hex(0x262626), Hex(0x9a7458), Hex(0x1c1c1c), Hex(0xb3262e)), plain,
        At({1.5f, 0.6f, 9.5f}, 170));
}

void YardScene::Submit(Renderer& renderer, float time, float dt) {
    for (const DrawItem& d : items_) renderer.Submit(d);
    // The due times start at 0, so each effect fires on the first frame. The next is counted from
    // the frame that fired: at 30 frames a second, smoke follows on frame 11 (0.367), the first
    // past 0.35. A long gap between calls gives one burst, not several to catch up.
    if (time >= nextSmoke_) {
        particles_.Emit("Smoke", {-4.8f, 1.0f, 6.7f}, {0.2f, 1, 0}, 0.4f);
        nextSmoke_ = time + 0.35f;
    }
    if (time >= nextSparks_) {
        particles_.Emit("Sparks", {-9.0f, 1.6f, 12.7f}, {0.3f, 0.5f, -1});
        particles_.Emit("Dust", {-1.4f, 0.1f, 1.8f}, {0, 1, -0.4f});
        nextSparks_ = time + 0.6f;
    }
    if (time >= nextFlash_) {
        // Placed by hand near the end of the commando's rifle. If that figure moves, this point
        // and the tracer's start have to move with it.
        particles_.Emit("MuzzleFlash", {-1.15f, 1.1f, 0.35f}, {0.25f, 0.02f, 1});
        nextFlash_ = time + 0.25f;
    }
    // Runs after the emits, so new particles also advance by dt before they are handed over.
    particles_.Update(dt);
    renderer.SubmitParticles(particles_);
    LinePath tracer;
    // Submitted again on each call with fixed ends, so the tracer stays as a steady line and does
    // not fly.
    tracer.points = {{-1.1f, 1.1f, 1.0f}, {-4.6f, 1.4f, 9.2f}};
    tracer.width = 0.03f;
    tracer.colour = glm::vec4(1.0f, 0.85f, 0.35f, 0.9f);
    tracer.additive = true;
    renderer.SubmitLine(tracer);
}

}  // namespace renderdemo

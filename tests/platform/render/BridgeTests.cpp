/*
 * Builds small worlds of game objects and checks what reaches the renderer from them. Most tests
 * add mesh, camera, light, line or particle components, change them through the world, then call
 * RenderSystem::Collect and compare the returned RenderScene. That scene is a value taken at the
 * moment of the call, so a test collects again after a change. Camera picking, screen projection,
 * particle emission and shared meshes are checked on the components themselves. The particles live
 * in the render system, not in the object that emitted them.
 */
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"

using namespace platform;

namespace {

struct Render_Bridge : ::testing::Test {
    World world;
    // Members initialise in declaration order, so world must stay above this reference, which is
    // bound to the system the world returns.
    RenderSystem& render = world.AddSystem<RenderSystem>(nullptr, 5);
    std::shared_ptr<const MeshData> cube = std::make_shared<MeshData>(MeshBuilder::Box({1, 1, 1}));

    // Callers pass a parent that still stands at the origin, so the position reads the same in
    // local and world space. The returned reference has to stay good while further objects are
    // created, since the tests keep several at once.
    GameObject& Crate(const char* name, glm::vec3 at, Transform* parent = nullptr) {
        GameObject& o = world.Create(name, parent);
        o.transform().SetPosition(at);
        o.AddComponent<MeshRenderer>(cube, Material{});
        return o;
    }
};

}  // namespace

TEST_F(Render_Bridge, MeshesFollowTheirTransformAndHideWhenInactive) {
    GameObject& a = Crate("a", {1, 0, 0});
    GameObject& parent = world.Create("stack");
    GameObject& b = Crate("b", {0, 2, 0}, &parent.transform());
    GameObject& c = Crate("c", {0, 0, 5});
    c.layer = 4;

    // Draws come out in hierarchy order here: a is 0, b under its parent is 1, c is 2. The index
    // checks below rely on that.
    RenderScene s = render.Collect();
    ASSERT_EQ(s.draws.size(), 3u);
    // Column 3 of a glm matrix holds the translation.
    EXPECT_EQ(glm::vec3(s.draws[0].world[3]), glm::vec3(1, 0, 0));
    EXPECT_EQ(s.draws[2].layer, 4u);

    // Only the parent moves, yet b must follow: its offset (0, 2, 0) plus (10, 0, 0) gives (10, 2,
    // 0).
    parent.transform().SetPosition({10, 0, 0});
    a.transform().SetPosition({-3, 0, 0});
    s = render.Collect();
    ASSERT_EQ(s.draws.size(), 3u);
    EXPECT_EQ(glm::vec3(s.draws[0].world[3]), glm::vec3(-3, 0, 0));
    EXPECT_EQ(glm::vec3(s.draws[1].world[3]), glm::vec3(10, 2, 0));

    struct Case {
        std::function<void()> change;
        size_t visible;
    };
    // The cases build on each other, so their order matters. Hiding the parent removes b (2 left),
    // showing it restores 3, disabling a's renderer leaves 2, deactivating a as well changes
    // nothing, and destroying c leaves only b.
    for (const Case& k : {Case{[&] { parent.SetActive(false); }, 2},  // a child of an inactive parent
                          Case{[&] { parent.SetActive(true); }, 3},
                          Case{[&] { a.GetComponent<MeshRenderer>()->SetEnabled(false); }, 2},
                          Case{[&] { a.SetActive(false); }, 2}, Case{[&] { world.Destroy(c); }, 1}}) {
        k.change();
        EXPECT_EQ(render.Collect().draws.size(), k.visible);
    }
    EXPECT_EQ(render.Collect().draws[0].renderer->gameObject().name, b.name);
}

TEST_F(Render_Bridge, CamerasGoByDepthAndTheFirstLightIsTheSun) {
    // The weapon camera is created first but has the greater depth, so finding it at index 1 below
    // shows that depth decides the order and not creation.
    GameObject& weapon = world.Create("weaponCam");
    Camera& w = weapon.AddComponent<Camera>();
    w.depth = 5;
    w.clear = CameraClear::DepthOnly;
    GameObject& main = world.Create("mainCam");
    Camera& m = main.AddComponent<Camera>();
    m.fieldOfView = 40;
    main.transform().SetPosition({0, 3, -8});
    GameObject& sun = world.Create("sun");
    // The left-handed look-at turns the object's +Z axis onto the given direction, and the light's
    // direction is expected to be that axis.
    sun.transform().SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(1, -1, 0)), glm::vec3(0, 1, 0)));
    sun.AddComponent<Light>().intensity = 2;
    world.Create("moon").AddComponent<Light>().intensity = 0.1f;

    RenderScene s = render.Collect();
    ASSERT_EQ(s.cameras.size(), 2u);
    EXPECT_EQ(s.cameras[0].fieldOfView, 40);
    EXPECT_EQ(s.cameras[0].position, glm::vec3(0, 3, -8));
    EXPECT_EQ(s.cameras[1].clear, CameraClear::DepthOnly);
    EXPECT_LT(s.cameras[0].priority, s.cameras[1].priority);
    ASSERT_TRUE(s.hasLight);
    EXPECT_EQ(s.light.intensity, 2);
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(glm::dot(s.light.direction, glm::normalize(glm::vec3(1, -1, 0))), 1.0f, 1e-4f);
    // Nothing is tagged yet, so the lower depth wins. Once the weapon camera has the tag, it wins
    // in spite of its depth of 5.
    EXPECT_EQ(Camera::Main(world), &m);
    weapon.tag = "MainCamera";
    EXPECT_EQ(Camera::Main(world), &w);

    // A later camera that clears the whole window hides the ones before it: they are not drawn.
    GameObject& player = world.Create("playerCam");
    // Depth 2 falls between the main camera's default and the weapon's 5. This camera therefore
    // covers the main one but not the weapon camera, which clears depth only.
    player.AddComponent<Camera>().depth = 2;
    RenderScene hidden = render.Collect();
    ASSERT_EQ(hidden.cameras.size(), 2u) << "the main camera is covered; the weapon camera draws on top";
    // Depth 2 becomes priority 2000, which also proves that the first camera left is the player's.
    EXPECT_EQ(hidden.cameras[0].priority, 2000);
    EXPECT_EQ(hidden.cameras[1].clear, CameraClear::DepthOnly);
}

TEST_F(Render_Bridge, EqualDepthCamerasAndTheSunGoByHierarchyNotByWhenTheyWereSwitchedOn) {
    GameObject& level = world.Create("levelCam");
    Camera& l = level.AddComponent<Camera>();
    l.fieldOfView = 50;
    world.Create("playerCam").AddComponent<Camera>().fieldOfView = 60;
    GameObject& sun = world.Create("sun");
    sun.AddComponent<Light>().intensity = 2;
    world.Create("moon").AddComponent<Light>().intensity = 0.1f;
    // Switched off and on again, the level's camera and the sun are the last ones enabled.
    l.SetEnabled(false);
    l.SetEnabled(true);
    sun.SetActive(false);
    sun.SetActive(true);
    RenderScene s = render.Collect();
    ASSERT_EQ(s.cameras.size(), 1u) << "the later full-window camera covers the level's";
    // Were ties broken by the time of enabling, the level camera would be last, cover the player's
    // and leave 50 here. In the same way the light would be the moon with 0.1.
    EXPECT_EQ(s.cameras[0].fieldOfView, 60);
    EXPECT_EQ(s.light.intensity, 2);
}

TEST_F(Render_Bridge, CameraRaysAndScreenPointsAgree) {
    GameObject& o = world.Create("cam");
    Camera& cam = o.AddComponent<Camera>();
    o.transform().SetPosition({2, 1, -5});
    o.transform().SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)));
    const glm::ivec2 screen(1280, 720);
    // Half of 1280 by 720 is (640, 360), so this ray must run along the camera's forward axis.
    Ray centre = cam.ScreenPointToRay({640, 360}, screen);
    EXPECT_NEAR(glm::dot(centre.direction, o.transform().forward()), 1.0f, 1e-4f);
    // Any point along a pixel's ray must project back to that pixel. The distance of 12 is
    // arbitrary, and pixels near the edges show up errors in aspect or field of view that the
    // centre would hide.
    for (glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(1279, 10), glm::vec2(300, 700)}) {
        Ray r = cam.ScreenPointToRay(pixel, screen);
        glm::vec3 p = cam.WorldToScreenPoint(r.origin + r.direction * 12.0f, screen);
        EXPECT_NEAR(p.x, pixel.x, 0.05f);
        EXPECT_NEAR(p.y, pixel.y, 0.05f);
        EXPECT_GT(p.z, 0);
    }
    // Above the view centre reads as a smaller y (screen y runs down).
    glm::vec3 up = cam.WorldToScreenPoint(
        o.transform().position() + o.transform().forward() * 10.0f + glm::vec3(0, 2, 0), screen);
    EXPECT_LT(up.y, 360);
    // A point behind the camera gets a negative z, so the sign of z tells whether the x and y can
    // be used.
    EXPECT_LT(cam.WorldToScreenPoint(o.transform().position() - o.transform().forward(), screen).z, 0);
}

TEST_F(Render_Bridge, LinesFollowLocalSpaceAndParticlesEmitFromObjects) {
    GameObject& gun = world.Create("gun");
    gun.transform().SetPosition({0, 1, 0});
    LineRenderer& laser = gun.AddComponent<LineRenderer>();
    laser.useWorldSpace = false;
    laser.positions = {{0, 0, 0}, {0, 0, 10}};
    RenderScene s = render.Collect();
    ASSERT_EQ(s.lines.size(), 1u);
    // With useWorldSpace off the points are relative to the gun, so (0, 0, 10) shifts by the gun's
    // (0, 1, 0).
    EXPECT_EQ(s.lines[0].points[1], glm::vec3(0, 1, 10));

    ParticleSystem& ps = gun.AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps.Emit("MuzzleFlash"));
    EXPECT_FALSE(ps.Emit("NoSuchEffect"));
    ASSERT_FALSE(render.particles().particles().empty());
    // No frame has run since the emission, so each particle still sits exactly at the gun's
    // position.
    for (const Particle& p : render.particles().particles()) EXPECT_EQ(p.position, glm::vec3(0, 1, 0));
    // The particles outlive their emitter, and move only while game time runs.
    world.Destroy(gun);
    world.Frame(0.02f);
    EXPECT_FALSE(render.particles().particles().empty());
    world.time().timeScale = 0;
    // This has to be a copy: a reference would follow the field and compare it with itself.
    std::vector<Particle> before = render.particles().particles();
    world.Frame(0.02f);
    ASSERT_EQ(render.particles().particles().size(), before.size());
    EXPECT_EQ(render.particles().particles()[0].position, before[0].position);

    World bare;
    GameObject& lonely = bare.Create("lonely");
    // "Sparks" is a known effect, so the false comes from the world having no render system.
    EXPECT_FALSE(lonely.AddComponent<ParticleSystem>().Emit("Sparks"));  // headless without a system
}

TEST_F(Render_Bridge, DescribedShapesShareOneMesh) {
    // Shape and size are set after the component is added, so the mesh has to come from their
    // later values and not from those at creation.
    auto make = [&](MeshShape shape, glm::vec3 size) {
        MeshRenderer& r = world.Create("piece").AddComponent<MeshRenderer>();
        r.shape = shape;
        r.size = size;
        return &r;
    };
    MeshRenderer* a = make(MeshShape::Box, {2, 1, 1});
    MeshRenderer* b = make(MeshShape::Box, {2, 1, 1});
    MeshRenderer* c = make(MeshShape::Box, {3, 1, 1});
    MeshRenderer* none = make(MeshShape::None, {1, 1, 1});
    ASSERT_TRUE(a->mesh());
    // Equal shape and size must give the very same mesh, while a different size must not.
    EXPECT_EQ(a->mesh(), b->mesh());
    EXPECT_NE(a->mesh(), c->mesh());
    EXPECT_FLOAT_EQ(c->mesh()->bounds().size().x, 3);
    EXPECT_FALSE(none->mesh());
    // Four pieces exist, but the one with shape None has no mesh and yields no draw.
    EXPECT_EQ(render.Collect().draws.size(), 3u);
    for (MeshShape shape : {MeshShape::Ramp, MeshShape::Cylinder, MeshShape::Sphere, MeshShape::Capsule,
                            MeshShape::Plane, MeshShape::Stairs}) {
        MeshRenderer* r = make(shape, {1, 2, 1});
        ASSERT_TRUE(r->mesh()) << int(shape);
        EXPECT_TRUE(r->mesh()->Validate().empty());
    }
}

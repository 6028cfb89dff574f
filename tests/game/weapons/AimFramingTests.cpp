// How the commando holds its weapons and what the player sees of it, with its own templates and
// camera rig: aimed (zoomed) with an open sight the commando stands whole in the lower-left of the
// screen on a small part of it, clear of the screen centre where the shot goes; with a scope none of
// the body shows; at the hip the gun sits on its hip placement with the hands on it, and a dying
// commando lets go of it before the body goes limp.
#include <algorithm>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "game/player/AnimStates.h"
#include "game/player/CamReposition.h"
#include "game/player/CameraRig.h"
#include "game/player/Health.h"
#include "game/player/HumanoidBody.h"
#include "game/player/InputControl.h"
#include "game/player/RagdollManager.h"
#include "game/weapons/IKControl.h"
#include "game/weapons/WeaponControl.h"
#include "game/weapons/WeaponDetail.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/CommandoWorld.h"

using Type = Orvane::Enum::InventoryType;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const glm::ivec2 kScreen(1280, 720);

struct Yard {
    Yard() {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
        platform::GameObject& floor = world.Create("floor");
        floor.layer = platform::Physics::NameToLayer("Ground");
        floor.transform().SetPosition(glm::vec3(0, -0.5f, 0));
        floor.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(200, 1, 200));
        world.BeginLoadBatch();
        player = platform::SceneLoader::InstantiateTemplate(world, "Player", nullptr, errors);
        rig = platform::SceneLoader::InstantiateTemplate(world, "CameraRig", nullptr, errors);
        world.EndLoadBatch();
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        if (!player || !rig) return;
        rig->GetComponent<CamReposition>()->flyIn = false;
        input = player->GetComponent<InputControl>();
        states = player->GetComponent<AnimStates>();
        control = player->GetComponent<WeaponControl>();
        camera = rig->GetComponent<CameraRig>()->mainCamera();
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) world.Frame(kFrame);
    }

    platform::World world;
    platform::GameObject* player = nullptr;
    platform::GameObject* rig = nullptr;
    InputControl* input = nullptr;
    AnimStates* states = nullptr;
    WeaponControl* control = nullptr;
    platform::Camera* camera = nullptr;
};

// The screen rectangle (pixels, origin top left) the commando's drawn parts and gun cover, and how
// many parts are drawn.
struct Footprint {
    glm::vec2 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
    int drawn = 0;
    float AreaShare() const {
        if (drawn == 0) return 0;
        const glm::vec2 lo = glm::max(min, glm::vec2(0)), hi = glm::min(max, glm::vec2(kScreen));
        return std::max(0.0f, hi.x - lo.x) * std::max(0.0f, hi.y - lo.y) / float(kScreen.x * kScreen.y);
    }
};

// Every vertex of what the commando draws (body parts and gun) in the camera's picture.
Footprint FootprintOf(const Yard& y) {
    Footprint f;
    for (platform::MeshRenderer* r : y.player->GetComponentsInChildren<platform::MeshRenderer>(true)) {
        if (!r->isActiveAndEnabled() || !r->mesh()) continue;
        ++f.drawn;
        const platform::Transform& t = r->gameObject().transform();
        for (const platform::Vertex& v : r->mesh()->vertices) {
            const glm::vec3 p = y.camera->WorldToScreenPoint(t.TransformPoint(v.position), kScreen);
            if (p.z <= 0) continue;  // behind the eye: not in the picture
            f.min = glm::min(f.min, glm::vec2(p));
            f.max = glm::max(f.max, glm::vec2(p));
        }
    }
    return f;
}

}  // namespace

TEST(AimFraming, WithAnOpenSightTheCommandoStandsInTheLowerLeftClearOfTheCentre) {
    for (Type kind :
         {Type::Revolver, Type::Pistol, Type::MP5, Type::AK47, Type::M249, Type::BenelliM4, Type::RPG}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Yard y;
        ASSERT_TRUE(y.control && y.camera);
        y.Seconds(0.5f);
        y.control->SwitchWeapon(static_cast<int>(kind));
        y.Seconds(0.5f);
        y.input->Zoom();
        y.Seconds(2);
        ASSERT_TRUE(y.states->Zooming);
        const auto* body = y.player->GetComponent<HumanoidBody>();
        ASSERT_NE(body, nullptr);
        const auto* head = body->Part(platform::HumanBone::Head)->GetComponent<platform::MeshRenderer>();
        EXPECT_TRUE(head->enabled()) << "the head is part of the picture";
        const Footprint f = FootprintOf(y);
        ASSERT_GT(f.drawn, 10);
        // The body's outline, gun included, ends left of the screen's middle fifth, so the centre and
        // what it points at stay clear; its top is below the screen's upper third.
        EXPECT_LT(f.max.x, kScreen.x * 0.4f) << "right edge at " << f.max.x;
        EXPECT_GT(f.min.y, kScreen.y / 3.0f) << "top at " << f.min.y;
        // Its bounding rectangle (more than what it covers) is under a sixth of the screen.
        EXPECT_LT(f.AreaShare(), 1.0f / 6.0f);
    }
}

TEST(AimFraming, ThroughAScopeNoPartOfTheCommandoShows) {
    for (Type kind : {Type::AWP48, Type::AWP, Type::M107}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Yard y;
        ASSERT_TRUE(y.control && y.camera);
        y.Seconds(0.5f);
        y.control->SwitchWeapon(static_cast<int>(kind));
        ASSERT_TRUE(y.control->CurrentWeapon->HasUIScope);
        y.Seconds(0.5f);
        y.input->Zoom();
        y.Seconds(2);
        ASSERT_TRUE(y.states->Zooming);
        EXPECT_EQ(FootprintOf(y).drawn, 0);
        y.input->Zoom();
        y.Seconds(2);
        EXPECT_GT(FootprintOf(y).drawn, 10) << "back at the hip the commando shows again";
    }
}

TEST(HipHold, AtTheHipTheGunSitsOnItsPlacementWithTheHandsOnItAndTheDeadLetGo) {
    for (Type kind : {Type::Pistol, Type::AK47}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Yard y;
        ASSERT_TRUE(y.control);
        y.Seconds(0.5f);
        y.control->SwitchWeapon(static_cast<int>(kind));
        y.Seconds(1);
        WeaponDetail& gun = *y.control->CurrentWeapon;
        WeaponInfo& info = *gun.weaponInfo();
        ASSERT_TRUE(gun.PlaceHipTransform && info.RightHand_R);
        EXPECT_LT(glm::distance(gun.transform().position(), gun.PlaceHipTransform->position()), 1e-4f);
        auto* ik = y.player->GetComponent<IKControl>();
        ASSERT_NE(ik, nullptr);
        EXPECT_TRUE(ik->ikActive);
        auto* anim = y.player->GetComponent<platform::Animator>();
        auto hand = [&] {
            return glm::vec3(
                anim->BoneWorldMatrices()[platform::BoneIndex(platform::HumanBone::RightHand)][3]);
        };
        EXPECT_LT(glm::distance(hand(), info.RightHand_R->position()), 0.05f)
            << "the grip hand is on the gun";

        // Death between frames: the next animation step runs without the hands pinned, and the body
        // goes limp from that pose.
        y.player->GetComponent<Health>()->Takedamage(1e6f);
        y.world.Frame(kFrame);
        auto* ragdoll = y.player->GetComponent<RagdollManager>();
        ASSERT_NE(ragdoll, nullptr);
        EXPECT_TRUE(ragdoll->isRagdoll());
        EXPECT_FALSE(ik->ikActive);
        EXPECT_GT(glm::distance(hand(), info.RightHand_R->position()), 0.05f)
            << "the last animated pose let go of the grip";
    }
}

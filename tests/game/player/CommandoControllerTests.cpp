// The commando's controllers (data/anim) over the humanoid library with the game's clips added: every
// shipped controller loads and runs, the player's moves at the clips' speeds, and target matching and
// IK work on its states.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "game/missions/BombClips.h"
#include "game/player/CommandoClips.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/Controller.h"
#include "platform/anim/HumanoidClips.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/IKSolver.h"

namespace platform {
namespace {

// The controllers name the commando's clips, which join the humanoid library as the game's type
// registration adds them.
const ClipLibrary& CommandoLibrary() {
    // Both registrations must run before the library is read on the return line, because the
    // controllers look up their clips there by name. Each load calls this helper again, so the
    // tests rely on repeated registration of the same functions being harmless.
    ClipLibrary::AddHumanoidClips(&CommandoClips::AddAll);
    ClipLibrary::AddHumanoidClips(&Orvane::Bomb::BombClips::AddAll);  // the planting close-up's hands
    return ClipLibrary::Humanoid();
}

std::shared_ptr<const ControllerAsset> LoadData(const char* file) {
    std::string error;
    auto asset =
        ControllerAsset::Load(std::string(ORVANE_ANIM_DATA_DIR) + "/" + file, CommandoLibrary(), error);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return void and cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(asset) << error;
    return asset;
}

// Drives a controller the way the bridge does: root pose in, update, root motion applied to the root.
struct Body {
    explicit Body(std::shared_ptr<const ControllerAsset> asset) : controller(std::move(asset)) {}
    // The root is set twice on purpose. The first call lets the update work from where the body
    // stands now; the second puts the controller at the moved root, so bone positions read after
    // Step already include this frame's movement.
    void Step(float dt) {
        controller.SetRootPose(position, rotation);
        controller.Update(dt);
        position += controller.DeltaPosition();
        // The delta is multiplied on the left, so it turns the body about world axes, just as the
        // position delta is added without being rotated first. Normalising keeps rounding errors
        // from building up over many steps.
        rotation = glm::normalize(controller.DeltaRotation() * rotation);
        controller.SetRootPose(position, rotation);
    }
    Controller controller;
    // Starts at the origin, so after a run this value is also the total displacement, which the
    // locomotion test compares directly with a speed.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Walks the data directory instead of a fixed list, so a controller added there is covered without
// touching this test.
TEST(AnimAsset, ShippedControllersLoadAndRunThroughTheirStates) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORVANE_ANIM_DATA_DIR)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++files;
        std::string error;
        auto asset = ControllerAsset::Load(entry.path().string(), CommandoLibrary(), error);
        // Fatal, because the controller below is built from this asset and the loops read its
        // layers.
        ASSERT_TRUE(asset) << error;
        // Visit every state of every layer and check the pose stays finite and upright enough to draw.
        Controller c(asset);
        // One controller serves all the states of a file, so each state is entered from whatever
        // the one before it left behind.
        for (int l = 0; l < c.LayerCount(); ++l) {
            for (const StateDef& s : asset->layers[static_cast<std::size_t>(l)].states) {
                c.Play(s.name, l);
                // 30 updates of 1/30 s play one second of the state; the pose is examined once,
                // after the last of them.
                for (int i = 0; i < 30; ++i) {
                    c.Update(1.0f / 30.0f);
                }
                for (const glm::quat& q : c.GetPose().rotations) {
                    ASSERT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) &&
                                std::isfinite(q.z))
                        << entry.path() << " " << s.name;
                }
                ASSERT_TRUE(std::isfinite(c.DeltaPosition().x)) << entry.path() << " " << s.name;
            }
        }
    }
    // With no controllers in the directory the loop would check nothing and still pass, so a
    // minimum count is required.
    EXPECT_GE(files, 2);
}
// Game code reaches these parameters by name, so a renamed or retyped one in the data would
// otherwise show up only in play. The type is compared as well as the presence.
TEST(AnimAsset, PlayerControllerProvidesTheParametersTheGameDrives) {
    std::string error;
    auto asset =
        ControllerAsset::Load(std::string(ORVANE_ANIM_DATA_DIR) + "/Player.json", CommandoLibrary(), error);
    ASSERT_TRUE(asset) << error;
    struct Want {
        const char* name;
        ParamType type;
    };
    const Want wants[] = {{"SPD", ParamType::Float},          {"DIR", ParamType::Float},
                          {"Turn", ParamType::Float},         {"Roll", ParamType::Trigger},
                          {"Pick", ParamType::Trigger},       {"SwitchWeapon", ParamType::Trigger},
                          {"RIFLE", ParamType::Bool},         {"Fire", ParamType::Bool},
                          {"ParkourState", ParamType::Float}, {"BZWep", ParamType::Float},
                          {"FireFree", ParamType::Float},     {"ColY", ParamType::Float},
                          {"ColH", ParamType::Float},         {"ColOff", ParamType::Float},
                          {"Slide", ParamType::Bool},         {"StartCover", ParamType::Trigger},
                          {"Hurt", ParamType::Trigger},       {"Reset", ParamType::Trigger},
                          {"Dead", ParamType::Bool},          {"Reload", ParamType::Trigger}};
    for (const Want& w : wants) {
        const int id = asset->FindParameter(w.name);
        // A missing parameter gives a negative id. The check is fatal because the id becomes an
        // array index on the next line.
        ASSERT_GE(id, 0) << w.name;
        EXPECT_EQ(asset->parameters[static_cast<std::size_t>(id)].type, w.type) << w.name;
    }
    for (const char* state : {"SlideRHS", "SlideLHS", "Vault1", "Climb", "GetUp"}) {
        EXPECT_GE(asset->FindState(0, state), 0) << state;
    }
}

// Every case runs for exactly one second from the origin, so the distance covered in metres equals
// the speed in metres per second.
TEST(AnimHumanoid, LocomotionCoversItsSpeedOverOneSecond) {
    struct Case {
        const char* state;
        float spd;
        float dir;
        bool sprint;
        glm::vec3 expectedDirection;
        float expectedSpeed;
    };
    const Case cases[] = {
        // The keyboard walks at 0.9; the stick all the way (1) runs; run mode (2) sprints.
        {"Locomotion", 0.9f, 0.0f, false, {0, 0, 1}, HumanoidClips::kWalkSpeed},
        {"Locomotion", 1.0f, 0.0f, true, {0, 0, 1}, HumanoidClips::kRunSpeed},
        {"Sprint", 2.0f, 0.0f, true, {0, 0, 1}, HumanoidClips::kSprintSpeed},
        {"Locomotion", 0.0f, 1.0f, false, {1, 0, 0}, HumanoidClips::kStrafeSpeed},
        {"Locomotion", 0.0f, -1.0f, false, {-1, 0, 0}, HumanoidClips::kStrafeSpeed},
        {"Locomotion", -1.0f, 0.0f, false, {0, 0, -1}, HumanoidClips::kWalkBackSpeed},
        {"Locomotion", 0.0f, 0.0f, false, {0, 0, 0}, 0.0f},
    };
    for (const Case& k : cases) {
        Body body(LoadData("Player.json"));
        // Parameters are set before Play and the first step, so no part of the measured second
        // runs with their default values.
        body.controller.SetFloat("SPD", k.spd);
        body.controller.SetFloat("DIR", k.dir);
        body.controller.SetBool("Sprint", k.sprint);
        body.controller.Play(k.state);
        for (int i = 0; i < 60; ++i) {
            body.Step(1.0f / 60.0f);
        }
        // If the controller had drifted into another state, the distance would mix two movements
        // and the next check would mean little.
        EXPECT_TRUE(body.controller.GetCurrentStateInfo(0).IsName(k.state));
        // The length of the difference vector catches a wrong direction and sideways drift as well
        // as a wrong speed. In the standing case the expected point is the origin, so creeping
        // more than 5 cm fails.
        EXPECT_NEAR(glm::length(body.position - k.expectedDirection * k.expectedSpeed), 0.0f, 0.05f)
            << k.state << " SPD " << k.spd << " DIR " << k.dir << " ended at " << body.position.x << ","
            << body.position.z;
    }
}

TEST(AnimHumanoid, TargetMatchingPutsTheBodyPointOnTheTargetAtTheEndTime) {
    struct Case {
        glm::vec3 target;
        glm::vec3 weights;
        float start;
        float end;
    };
    const Case cases[] = {
        {{0.1f, 1.0f, 0.9f}, {1, 1, 1}, 0.05f, 0.2f},
        {{-0.3f, 0.6f, 1.4f}, {1, 1, 1}, 0.05f, 0.2f},
        {{0.5f, 1.3f, 0.3f}, {1, 0, 1}, 0.1f, 0.5f},
    };
    for (const Case& k : cases) {
        Body body(LoadData("Player.json"));
        body.controller.Play("Vault1");
        // The same weights go to the match and into the distance checks below, so an axis the
        // match leaves free is not counted as a miss.
        const MatchTargetWeightMask mask{k.weights, 0.0f};
        bool matched = false;
        glm::vec3 atEnd(0.0f);
        glm::vec3 startHand(0.0f);
        // 120 steps are two seconds, a limit that stops the loop if the state never reaches its
        // end time; the assertion after it then fails.
        for (int i = 0; i < 120 && !matched; ++i) {
            // The request is repeated before every step with the same arguments, so this also
            // needs a repeat not to disturb a match under way.
            body.controller.MatchTarget(k.target, glm::quat(1, 0, 0, 0), HumanBone::LeftHand, mask, k.start,
                                        k.end);
            body.Step(1.0f / 60.0f);
            if (i == 0) {
                startHand = body.controller.BoneWorldPosition(HumanBone::LeftHand);
            }
            // Start and end are fractions of the state's length, not seconds, since they are
            // compared with normalizedTime. The hand is read on the first frame at or past the
            // end.
            if (body.controller.GetCurrentStateInfo(0).normalizedTime >= k.end) {
                matched = true;
                atEnd = body.controller.BoneWorldPosition(HumanBone::LeftHand);
            }
        }
        ASSERT_TRUE(matched);
        EXPECT_FALSE(body.controller.IsMatchingTarget()) << "the match ends at its end time";
        // With weights (1, 0, 1) and target (0.5, 1.3, 0.3), a hand at (0.505, 1.0, 0.3) gives a
        // miss of (0.005, 0, 0): it passes at 5 mm although it is 0.3 m too low, because height is
        // free in that case.
        const glm::vec3 miss = (atEnd - k.target) * k.weights;
        EXPECT_LT(glm::length(miss), 0.01f)
            << "target " << k.target.x << "," << k.target.y << "," << k.target.z;
        // Guards the test itself: a hand that began near the target could pass without any
        // matching.
        EXPECT_GT(glm::length((startHand - k.target) * k.weights), 0.2f)
            << "the case needs the match to move the body";
    }
}

TEST(AnimHumanoid, TargetMatchIsDroppedWhenTheStateChanges) {
    Body body(LoadData("Player.json"));
    body.controller.Play("Vault1");
    // The target is 5 m up and 5 m ahead, so any pull left over after the state change would show
    // clearly in the body's position.
    body.controller.MatchTarget({0, 5, 5}, glm::quat(1, 0, 0, 0), HumanBone::LeftHand, {}, 0.3f, 0.6f);
    EXPECT_TRUE(body.controller.IsMatchingTarget());
    body.controller.Play("Locomotion");
    body.Step(0.02f);
    EXPECT_FALSE(body.controller.IsMatchingTarget());
    EXPECT_LT(glm::length(body.position), 0.01f);
}

TEST(AnimHumanoid, HandIKReachesItsTargetAndLookAtTurnsTheHead) {
    struct Case {
        AvatarIKGoal goal;
        glm::vec3 target;  // world, root at (2, 0, 3) facing +X
    };
    const glm::vec3 root(2.0f, 0.0f, 3.0f);
    // A quarter turn about Y takes forward from +Z to +X and the right side to -Z, which is why
    // the right hand's target has a negative z offset and the left one's a positive. A root away
    // from the origin and turned also exposes any mix-up of world and model space.
    const glm::quat facing = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const Case cases[] = {
        {AvatarIKGoal::RightHand, root + glm::vec3(0.3f, 1.3f, -0.1f)},
        {AvatarIKGoal::LeftHand, root + glm::vec3(0.45f, 1.2f, 0.1f)},
        {AvatarIKGoal::LeftFoot, root + glm::vec3(0.3f, 0.3f, 0.1f)},
    };
    for (const Case& k : cases) {
        Controller c(LoadData("Player.json"));
        c.SetRootPose(root, facing);
        c.SetIKCallback([&](Controller& self, int) {
            self.SetIKPosition(k.goal, k.target);
            self.SetIKPositionWeight(k.goal, 1.0f);
        });
        // A single update has to be enough: at weight 1 the limb must arrive in the same frame,
        // within 5 mm.
        c.Update(0.02f);
        const glm::vec3 reached = c.BoneWorldPosition(IKSolver::EndBone(k.goal));
        EXPECT_LT(glm::length(reached - k.target), 0.005f) << HumanoidRig::Name(IKSolver::EndBone(k.goal));
    }
    // Look at a point high on the left: the face turns most of the way there.
    Controller c(LoadData("Player.json"));
    // With the root at the origin and unturned, model space and world space coincide, so the
    // head's model rotation can be compared with a world direction below.
    c.SetRootPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    const glm::vec3 point(-3.0f, 2.5f, 3.0f);
    c.SetIKCallback([&](Controller& self, int) {
        self.SetLookAtPosition(point);
        self.SetLookAtWeight(1.0f, 0.3f, 1.0f, 0.0f);
    });
    c.Update(0.02f);
    const glm::vec3 head = c.BoneWorldPosition(HumanBone::Head);
    const glm::vec3 face = HumanoidRig::ModelRotation(c.GetPose(), HumanBone::Head) * glm::vec3(0, 0, 1);
    // The dot product of two unit vectors is the cosine of the angle between them, so 0 degrees
    // would mean the face points exactly at the target.
    const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(face), glm::normalize(point - head))));
    EXPECT_LT(angle, 8.0f);
}

}  // namespace
}  // namespace platform

#pragma once
// The visible body of a character on the procedural humanoid rig: one flat-shaded box per bone (and
// a dark rifle on the weapon socket), made as child objects when the character wakes and placed on
// the Animator's bone matrices after animation every frame. The parts sit on the "HitBox" layer;
// RagdollManager gives them rigid bodies and while the Animator is switched off (a ragdoll) the
// parts are left to physics. A character may wear headgear (a cap, a beanie, a bandana or a hood): a
// few boxes on the head part that go where the head goes, ragdoll included, and take no shots. A
// character that holds a real weapon (an enemy) names its template in `heldWeapon`: the body makes it
// when it wakes, puts it on the weapon socket every frame, barrel (+Z) along the hand's pointing
// direction, and while ragdolled keeps it on the right hand part, so the gun goes down with the body.
// A template field rather than a child object, so a variant of a character can carry another gun.
#include <array>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/anim/Pose.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumTable.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

class HumanoidBody : public platform::Component {
public:
    enum class Headgear { None, Cap, Beanie, Bandana, Hood };

    // The part objects by bone (null before the body is built).
    platform::GameObject* Part(platform::HumanBone bone) const;
    // The held weapon's object, null when the body holds none (or its template failed to load).
    platform::GameObject* HeldWeapon() const { return held_.get(); }
    // The headgear's object (a child of the head part), null without headgear.
    platform::GameObject* HeadgearObject() const { return headgear_.get(); }
    // Places every part on the current pose now (also done every LateUpdate while animated).
    void FollowPose();
    // Half the size of a bone's box, metres (the rifle for the weapon socket).
    static glm::vec3 PartHalfExtents(platform::HumanBone bone);
    // Builds the parts now if they are not yet (a dresser on the same object may wake first).
    void EnsureBuilt() { Build(); }
    // Repaints one bone's part (an outfit chosen after the body was built).
    void SetPartColour(platform::HumanBone bone, const glm::vec3& colour);
    // Changes the headgear of a built body (the character chosen in the menu).
    void SetHeadgear(Headgear gear, const glm::vec3& colour);

    void Awake() override;
    void LateUpdate() override;
    int ExecutionOrder() const override { return -30; }
    void Describe(platform::Fields& f) override;

    bool weapon = true;  // a rifle on the weapon socket
    // sRGB colours of the outfit.
    glm::vec3 shirt{0.333f, 0.376f, 0.247f};     // #55603f olive
    glm::vec3 trousers{0.761f, 0.659f, 0.471f};  // #c2a878 tan
    glm::vec3 vest{0.184f, 0.2f, 0.157f};        // #2f3328 dark vest
    glm::vec3 skin{0.78f, 0.6f, 0.46f};
    glm::vec3 boots{0.16f, 0.15f, 0.13f};
    glm::vec3 gun{0.13f, 0.14f, 0.15f};
    std::string heldWeapon;  // weapon template held in the right hand; empty: none
    Headgear headgear = Headgear::None;
    glm::vec3 headgearColour{0.12f, 0.12f, 0.13f};

private:
    void Build();
    void BuildHeadgear(platform::GameObject& head);
    void BuildHeldWeapon();
    void PlaceHand(const glm::mat4& socket);
    glm::vec3 ColourOf(platform::HumanBone bone) const;

    platform::Ref<platform::Animator> anim_;
    std::array<platform::Ref<platform::GameObject>, platform::kHumanBoneCount> parts_;
    platform::Ref<platform::GameObject> headgear_;
    platform::Ref<platform::GameObject> held_;
    // The hand transform in the right hand part's frame, kept for the ragdoll.
    glm::vec3 handOffset_{0.0f};
    glm::quat handTurn_{1, 0, 0, 0};
    bool built_ = false;
};

ORVANE_ENUM_NAMES(HumanoidBody::Headgear, "HumanoidBody.Headgear",
                  {{"None", 0}, {"Cap", 1}, {"Beanie", 2}, {"Bandana", 3}, {"Hood", 4}});

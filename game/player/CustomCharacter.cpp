/*
 * Dresses a humanoid body in boxes hung on its bones. Build makes the parts for the different
 * looks once, and later changes switch parts on and off or repaint them instead of making new
 * ones. Two sources meet here: the player's stored choices, read through Prefs by CheckPlayerPref,
 * and the character's own detail, put on by ApplyCharacter. The Check methods that take an index
 * test it, keep and store it, then call the version without arguments, which redraws from the
 * Selected fields. Skin and cloth colours are shared between the two sources, because the cut of a
 * top or bottom decides which limbs are bare.
 */
#include "game/player/CustomCharacter.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/player/CharacterAsset.h"
#include "game/player/HumanoidBody.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Prefs.h"

using platform::GameObject;
using platform::HumanBone;
using platform::Ref;

namespace {

constexpr glm::vec3 kHair{0.12f, 0.09f, 0.07f};
constexpr glm::vec3 kEyes{0.07f, 0.07f, 0.08f};
constexpr glm::vec3 kLeather{0.24f, 0.16f, 0.1f};
constexpr glm::vec3 kBlack{0.08f, 0.08f, 0.09f};

// sRGB swatches in the colour order of the outfit materials.
constexpr std::array<glm::vec3, CustomCharacter::kColours> kSwatches = {{
    {0.12f, 0.12f, 0.13f},  // Black
    {0.2f, 0.32f, 0.55f},   // Blue
    {0.4f, 0.28f, 0.18f},   // Brown
    {0.27f, 0.38f, 0.22f},  // Green
    {0.85f, 0.45f, 0.15f},  // Orange
    {0.86f, 0.5f, 0.62f},   // Pink
    {0.42f, 0.27f, 0.55f},  // Purple
    {0.66f, 0.16f, 0.14f},  // Red
    {0.88f, 0.87f, 0.84f},  // White
    {0.9f, 0.76f, 0.2f},    // Yellow
}};

// A stored index read back: outside 0..count-1 it is the default (an old or damaged profile).
int InRange(int stored, int count, int def) { return stored >= 0 && stored < count ? stored : def; }

// Centre and size are in the parent's space, so the box moves with the bone it hangs on. It takes
// the parent's tag and layer, so code that tests those treats it like the body part. The bevel is
// a fifth of the thinnest side: the cape, 0.36 by 0.5 by 0.02, gets 0.004.
GameObject& Box(platform::World& world, platform::Transform& parent, const char* name, glm::vec3 centre,
                glm::vec3 size, glm::vec3 colour, glm::vec3 turn = glm::vec3(0)) {
    GameObject& o = world.Create(name, &parent);
    o.tag = parent.gameObject().tag;
    o.layer = parent.gameObject().layer;
    o.transform().SetLocalPosition(centre);
    if (turn != glm::vec3(0)) o.transform().SetLocalRotation(platform::math::Euler(turn));
    auto& r = o.AddComponent<platform::MeshRenderer>();
    r.shape = platform::MeshShape::Box;
    r.size = size;
    r.bevel = std::min({size.x, size.y, size.z}) * 0.2f;
    r.material.baseColour = glm::vec4(colour, 1.0f);
    r.material.flatShading = true;
    return o;
}

// An empty group under a part, for the boxes of one choice.
GameObject& Group(platform::World& world, platform::Transform& parent, const std::string& name) {
    GameObject& g = world.Create(name, &parent);
    g.tag = parent.gameObject().tag;
    g.layer = parent.gameObject().layer;
    return g;
}

// Recolours the direct children that have a renderer, and no deeper ones. The whole group gets one
// colour, so a detail such as the jacket's zip loses any colour of its own. An empty reference is
// accepted, since the groups do not exist if Build stopped early.
void Paint(GameObject* group, const glm::vec3& colour) {
    if (!group) return;
    for (platform::Transform* child : group->transform().children())
        if (auto* r = child->gameObject().GetComponent<platform::MeshRenderer>())
            r->material.baseColour = glm::vec4(colour, 1.0f);
}

}  // namespace

// An index outside the table gives the first swatch, black, instead of failing.
glm::vec3 CustomCharacter::ColourOf(int colourIndex) {
    return kSwatches[static_cast<size_t>(InRange(colourIndex, kColours, 0))];
}

// Names count from one while indices count from zero, so top 2 gives a name that starts with "T3".
// An empty result means that one of the indices is out of range; CheckTopMaterial takes it as the
// sign to change nothing.
std::string CustomCharacter::TopMaterialName(int top, int colour) {
    if (top < 0 || top >= kTops || colour < 0 || colour >= kColours) return "";
    return "T" + std::to_string(top + 1) + kColourNames[static_cast<size_t>(colour)];
}

std::string CustomCharacter::BottomMaterialName(int bottom, int colour) {
    if (bottom < 0 || bottom >= kBottoms || colour < 0 || colour >= kColours) return "";
    return "B" + std::to_string(bottom + 1) + kColourNames[static_cast<size_t>(colour)];
}

// The range is tested on reading, so a stored value equal to kFaces comes back as kDefaultFace
// while the profile itself stays as it was. The setter writes what it is given; CheckFace(int)
// tests the index before calling it. The top and bottom indices and their colours follow the same
// pattern.
int CustomCharacter::FaceIndex() const {
    return InRange(platform::Prefs::GetInt(_FaceIndex, kDefaultFace), kFaces, kDefaultFace);
}
void CustomCharacter::SetFaceIndex(int v) const { platform::Prefs::SetInt(_FaceIndex, v); }
int CustomCharacter::TopIndex() const {
    return InRange(platform::Prefs::GetInt(_TopIndex, kDefaultTop), kTops, kDefaultTop);
}
void CustomCharacter::SetTopIndex(int v) const { platform::Prefs::SetInt(_TopIndex, v); }
int CustomCharacter::BottomIndex() const {
    return InRange(platform::Prefs::GetInt(_BottomIndex, kDefaultBottom), kBottoms, kDefaultBottom);
}
void CustomCharacter::SetBottomIndex(int v) const { platform::Prefs::SetInt(_BottomIndex, v); }
int CustomCharacter::AttachmentIndex() const {
    return InRange(platform::Prefs::GetInt(_AttachmentIndex, kDefaultAttachment), kAttachments,
                   kDefaultAttachment);
}
void CustomCharacter::SetAttachmentIndex(int v) const { platform::Prefs::SetInt(_AttachmentIndex, v); }
int CustomCharacter::TopColorIndex() const {
    return InRange(platform::Prefs::GetInt(_TopColorIndex, 0), kColours, 0);
}
void CustomCharacter::SetTopColorIndex(int v) const { platform::Prefs::SetInt(_TopColorIndex, v); }
int CustomCharacter::BottomColorIndex() const {
    return InRange(platform::Prefs::GetInt(_BottomColorIndex, 0), kColours, 0);
}
void CustomCharacter::SetBottomColorIndex(int v) const { platform::Prefs::SetInt(_BottomColorIndex, v); }
int CustomCharacter::AttachmentColorIndex() const {
    return platform::Prefs::GetInt(_AttachmentColorIndex, 0);
}
void CustomCharacter::SetAttachmentColorIndex(int v) const {
    platform::Prefs::SetInt(_AttachmentColorIndex, v);
}

void CustomCharacter::Awake() {
    body_ = gameObject().GetComponent<HumanoidBody>();
    if (!body_) {
        spdlog::error("{}: CustomCharacter needs a HumanoidBody on the same object", gameObject().name);
        return;
    }
    // Build looks up the body's bone parts to hang the boxes on, so the body has to exist first.
    body_->EnsureBuilt();
    // Saved before ApplyCharacter overwrites SunGlassOn. Without this copy, glasses that belong to
    // one character would stay on when the next one is put on.
    sceneSunGlass_ = SunGlassOn;
    Orvane::PlayerType type = playerType;
    if (followPlayerType)
        if (Generic* g = Generic::Instance()) type = g->gameData.playerType;
    // The order matters: ApplyCharacter switches and paints parts that Build has made, and the
    // stored look comes last, so its cut and colours are drawn with the character's skin already
    // set. With Check on, that last step is left to other code.
    Build();
    ApplyCharacter(type);
    if (!Check) CheckPlayerPref();
}

void CustomCharacter::Build() {
    if (built_) return;
    // Set before the bones are looked up, so a later call does nothing even if this one returns
    // early. A second run would also append the bandana and sunglasses boxes to their lists again.
    built_ = true;
    HumanoidBody& b = *body_;
    platform::World& w = world();
    auto part = [&](HumanBone bone) -> platform::Transform* {
        GameObject* o = b.Part(bone);
        return o ? &o->transform() : nullptr;
    };
    platform::Transform* head = part(HumanBone::Head);
    platform::Transform* chest = part(HumanBone::Chest);
    platform::Transform* hips = part(HumanBone::Hips);
    platform::Transform* neck = part(HumanBone::Neck);
    // These four bones carry most of the parts, so without one of them nothing is built and the
    // references stay empty. The hand and leg bones are optional: a missing one costs just the
    // parts that hang on it.
    if (!head || !chest || !hips || !neck) return;

    // Faces: eyes on every one; then a hair cut and facial hair in a colour of its own, big enough
    // to tell the faces apart on the turntable and over the commando's shoulder. Hair stays inside
    // the headgear's boxes, so a cap or a hood covers it instead of being pierced by it.
    constexpr glm::vec3 kGinger{0.62f, 0.3f, 0.12f};
    constexpr glm::vec3 kBlond{0.82f, 0.66f, 0.34f};
    constexpr glm::vec3 kGrey{0.62f, 0.62f, 0.6f};
    // The table below fills these fields by position, so a new flag must go in at the same place
    // in the struct and in each row. A flag left off the end of a row is false.
    struct FaceLook {
        glm::vec3 hair;
        bool cap, back, mohawk, moustache, beard, goatee, stubble, brows, sideburns, scar, patch;
    };
    // clang-format off
    static constexpr FaceLook kFacesLook[kFaces] = {
        //  hair    cap    back   mohawk moust. beard  goatee stubb. brows  sideb. scar   patch
        {kHair,   true,  false, false, false, false, false, false, false, false, false, false},
        {kHair,   false, false, false, true,  false, false, false, true,  false, false, false},
        {kHair,   true,  false, false, true,  true,  false, false, false, false, false, false},
        {kBlond,  false, false, true,  false, false, false, true,  false, false, false, false},
        {kHair,   true,  true,  false, true,  false, true,  false, false, false, false, false},
        {kGrey,   true,  false, false, false, false, false, false, false, false, true,  true},
        {kGinger, true,  true,  false, true,  true,  false, false, true,  false, false, false},
        {kHair,   true,  true,  false, false, false, false, false, false, true,  false, false},
        {kGrey,   false, false, false, true,  true,  false, false, true,  false, false, false},
    };
    // clang-format on
    for (int i = 0; i < kFaces; ++i) {
        GameObject& f = Group(w, *head, "Face" + std::to_string(i + 1));
        platform::Transform& t = f.transform();
        const FaceLook& look = kFacesLook[i];
        const glm::vec3 hair = look.hair;
        for (float x : {-0.045f, 0.045f}) Box(w, t, "Eye", {x, 0.02f, 0.135f}, {0.035f, 0.02f, 0.01f}, kEyes);
        if (look.cap) Box(w, t, "Hair", {0, 0.128f, -0.01f}, {0.258f, 0.04f, 0.278f}, hair);
        if (look.back) Box(w, t, "HairBack", {0, 0.03f, -0.128f}, {0.25f, 0.2f, 0.035f}, hair);
        if (look.mohawk) Box(w, t, "Mohawk", {0, 0.15f, -0.01f}, {0.06f, 0.07f, 0.27f}, hair);
        if (look.moustache) Box(w, t, "Moustache", {0, -0.05f, 0.138f}, {0.12f, 0.03f, 0.02f}, hair);
        if (look.beard) Box(w, t, "Beard", {0, -0.1f, 0.1f}, {0.255f, 0.09f, 0.1f}, hair);
        if (look.goatee) Box(w, t, "Goatee", {0, -0.115f, 0.13f}, {0.06f, 0.06f, 0.03f}, hair);
        if (look.stubble)
            Box(w, t, "Stubble", {0, -0.1f, 0.115f}, {0.2f, 0.05f, 0.05f}, glm::vec3(0.3f, 0.25f, 0.2f));
        if (look.brows)
            for (float x : {-0.045f, 0.045f})
                Box(w, t, "Brow", {x, 0.055f, 0.138f}, {0.06f, 0.025f, 0.014f}, hair);
        if (look.sideburns)
            for (float x : {-0.126f, 0.126f})
                Box(w, t, "Sideburn", {x, -0.02f, 0.03f}, {0.014f, 0.12f, 0.09f}, hair);
        if (look.scar)
            Box(w, t, "Scar", {-0.06f, 0.0f, 0.137f}, {0.014f, 0.11f, 0.008f}, {0.6f, 0.22f, 0.2f});
        if (look.patch) {
            // The patch lies over the eye at x 0.045 and must stand in front of it: its face is at
            // 0.138 + 0.006 = 0.144, the eye's at 0.135 + 0.005 = 0.140. Moving the eyes forward
            // means moving the patch too.
            Box(w, t, "EyePatch", {0.045f, 0.02f, 0.138f}, {0.055f, 0.05f, 0.012f}, kBlack);
            Box(w, t, "PatchStrap", {0, 0.05f, 0.0f}, {0.256f, 0.014f, 0.274f}, kBlack, {0, 0, -12});
        }
        if (!look.moustache && !look.beard)
            Box(w, t, "Nose", {0, -0.015f, 0.14f}, {0.03f, 0.04f, 0.02f}, skin_ * 0.9f);
        // Faces start hidden; ShowOne later turns on the selected one.
        f.SetActive(false);
        Face[static_cast<size_t>(i)] = &f;
    }

    // Tops: the shirt colour goes on the body's own torso and sleeves; each top adds its cut.
    static constexpr const char* kTopNames[kTops] = {"Tee",    "Jacket",  "FieldShirt",
                                                     "Hoodie", "Carrier", "Tank"};
    for (int i = 0; i < kTops; ++i) {
        GameObject& g = Group(w, *chest, std::string("Top") + std::to_string(i + 1));
        platform::Transform& t = g.transform();
        // A starting colour. PaintTop replaces it on the boxes of all the tops once a colour is
        // chosen.
        const glm::vec3 c = kSwatches[0];
        switch (i) {
            case 0:
                Box(w, t, kTopNames[i], {0, 0.115f, 0}, {0.2f, 0.025f, 0.2f}, c);
                break;
            case 1:
                Box(w, t, kTopNames[i], {0, 0.13f, -0.02f}, {0.3f, 0.06f, 0.19f}, c);
                Box(w, t, "Zip", {0, -0.02f, 0.123f}, {0.02f, 0.2f, 0.01f}, c);
                break;
            case 2:
                for (float x : {-0.1f, 0.1f})
                    Box(w, t, kTopNames[i], {x, 0.06f, 0.123f}, {0.08f, 0.07f, 0.015f}, c);
                break;
            case 3:
                Box(w, t, kTopNames[i], {0, 0.15f, -0.1f}, {0.27f, 0.1f, 0.08f}, c);
                Box(w, t, "Pouch", {0, -0.08f, 0.123f}, {0.2f, 0.07f, 0.015f}, c);
                break;
            case 4:
                for (float x : {-0.1f, 0.1f})
                    Box(w, t, kTopNames[i], {x, 0.12f, 0}, {0.06f, 0.03f, 0.24f}, c);
                break;
            // Index 5, the tank, lands here. If kTops grows, a new top needs its own case and its
            // own entry in kTopNames, because a missing entry would be a null name. CheckTop also
            // tests for tops 0 and 5 by number, so reordering them changes which sleeves are bare.
            default:
                for (float x : {-0.11f, 0.11f})
                    Box(w, t, kTopNames[i], {x, 0.1f, 0}, {0.05f, 0.06f, 0.235f}, c);
                break;
        }
        g.SetActive(false);
        Top[static_cast<size_t>(i)] = &g;
    }
    // The character's vest over the middle of the torso: what tells the characters apart at a glance.
    vest_ = &Box(w, *chest, "CharacterVest", {0, -0.03f, 0}, {0.4f, 0.19f, 0.235f}, glm::vec3(0.2f));

    // Bottoms: the trouser colour on hips and legs; each cut adds its belt and details.
    for (int i = 0; i < kBottoms; ++i) {
        GameObject& g = Group(w, *hips, std::string("Bottom") + std::to_string(i + 1));
        platform::Transform& t = g.transform();
        // The belt and details keep the colours given here, since PaintBottom recolours the body's
        // parts and not these groups. Bottom 2 gets the belt alone; what sets it apart is the bare
        // shins that CheckBottom paints.
        const glm::vec3 belt = i == 1 ? kLeather : kBlack;
        Box(w, t, "Belt", {0, 0.07f, 0}, {0.335f, 0.035f, 0.21f}, belt);
        if (i == 1) Box(w, t, "Buckle", {0, 0.07f, 0.108f}, {0.05f, 0.03f, 0.01f}, {0.7f, 0.62f, 0.3f});
        if (i == 0)
            for (float x : {-0.17f, 0.17f})
                Box(w, t, "Pocket", {x, -0.09f, 0}, {0.025f, 0.1f, 0.1f}, glm::vec3(0.2f));
        if (i == 3)
            for (float x : {-0.09f, 0.09f})
                Box(w, t, "KneePad", {x, -0.38f, 0.075f}, {0.12f, 0.07f, 0.03f}, kBlack);
        if (i == 4)
            for (float x : {-0.165f, 0.165f})
                Box(w, t, "Stripe", {x, -0.15f, 0}, {0.012f, 0.3f, 0.03f}, glm::vec3(0.9f));
        if (i == 5)
            for (float x : {-0.1f, 0.0f, 0.1f})
                Box(w, t, "Pouch", {x, 0.04f, 0.115f}, {0.06f, 0.06f, 0.035f}, kLeather);
        g.SetActive(false);
        Bottom[static_cast<size_t>(i)] = &g;
    }

    // Attachments (their colours are their own).
    Cape = &Box(w, *chest, "Cape", {0, -0.12f, -0.125f}, {0.36f, 0.5f, 0.02f}, {0.45f, 0.1f, 0.1f});
    // Hung on the thigh so that it swings with the leg. On a body without that bone, attachment 2
    // shows nothing.
    if (platform::Transform* leg = part(HumanBone::RightUpperLeg))
        Holster = &Box(w, *leg, "Holster", {0.085f, 0.02f, 0.0f}, {0.03f, 0.15f, 0.1f}, kLeather);
    Scurf = &Box(w, *neck, "Scurf", {0, -0.005f, 0.005f}, {0.16f, 0.075f, 0.16f}, {0.55f, 0.5f, 0.36f});
    AmmoBand =
        &Box(w, *chest, "AmmoBand", {0, 0, 0.118f}, {0.06f, 0.44f, 0.02f}, {0.55f, 0.42f, 0.2f}, {0, 0, 38});
    // The attachments, bandana and sunglasses are not hidden as they are made, unlike the faces,
    // tops, bottoms and accessories. CheckAttachments must run after Build to switch off the ones
    // not worn; ApplyCharacter does that.
    Bag = &Box(w, *chest, "Bag", {0, -0.03f, -0.165f}, {0.28f, 0.3f, 0.1f}, {0.3f, 0.32f, 0.22f});
    if (platform::Transform* hand = part(HumanBone::LeftHand)) {
        Gloves = &Box(w, *hand, "Gloves", {0, 0, 0}, {0.078f, 0.128f, 0.108f}, kBlack);
        // The right glove follows the right hand, so it lives there; it is switched with the left.
        if (platform::Transform* right = part(HumanBone::RightHand))
            rightGlove_ = &Box(w, *right, "Gloves", {0, 0, 0}, {0.078f, 0.128f, 0.108f}, kBlack);
    }
    Bandana.push_back(
        &Box(w, *head, "Bandana", {0, 0.12f, 0}, {0.258f, 0.06f, 0.282f}, {0.62f, 0.14f, 0.12f}));
    Bandana.push_back(
        &Box(w, *head, "BandanaKnot", {0, 0.1f, -0.15f}, {0.06f, 0.06f, 0.04f}, {0.62f, 0.14f, 0.12f}));
    SunGlass.push_back(&Box(w, *head, "SunGlass", {0, 0.022f, 0.142f}, {0.21f, 0.04f, 0.012f}, kBlack));
    SunGlass.push_back(&Box(w, *head, "SunGlassArms", {0, 0.03f, 0.02f}, {0.255f, 0.012f, 0.22f}, kBlack));

    // The accessories the character can wear, by item kind (off until worn).
    using IT = Orvane::Enum::InventoryType;
    // Skips the part when its bone is missing, so AccessoryPart later returns null for that kind.
    // The kind is kept as an int next to the part, and that pair is what the lookup searches.
    auto add = [&](IT type, platform::Transform* parent, const char* name, glm::vec3 c, glm::vec3 s,
                   glm::vec3 col) {
        if (!parent) return;
        GameObject& o = Box(w, *parent, name, c, s, col);
        o.SetActive(false);
        accessories_.emplace_back(static_cast<int>(type), &o);
    };
    // Placed to lie on the vest: the plate's back is at 0.133 - 0.015 = 0.118 and the vest's front
    // at 0.235 / 2 = 0.1175. A thicker vest would swallow the plate unless it moves forward as
    // well.
    add(IT::Shield, chest, "ArmourPlate", {0, 0.0f, 0.133f}, {0.28f, 0.2f, 0.03f}, {0.22f, 0.23f, 0.24f});
    add(IT::Knife, part(HumanBone::LeftUpperLeg), "Knife", {-0.082f, -0.06f, 0.03f}, {0.02f, 0.17f, 0.045f},
        kBlack);
    add(IT::Grenade, hips, "Grenades", {0.09f, 0.03f, 0.12f}, {0.11f, 0.06f, 0.05f}, {0.25f, 0.33f, 0.18f});
    add(IT::DefuseKit, hips, "DefuseKit", {0.175f, -0.01f, 0.0f}, {0.06f, 0.11f, 0.12f},
        {0.75f, 0.6f, 0.12f});
    add(IT::Health, hips, "MedicalPouch", {0.175f, -0.01f, 0.0f}, {0.06f, 0.1f, 0.11f},
        {0.85f, 0.85f, 0.83f});
}

// Switches the whole set in one pass, so the part shown before needs no separate step to hide it.
// An index outside the set, such as -1, hides all the parts and leaves current empty. Empty
// references are skipped.
void CustomCharacter::ShowOne(std::span<Ref<GameObject>> parts, int index, Ref<GameObject>& current) {
    for (size_t i = 0; i < parts.size(); ++i)
        if (GameObject* o = parts[i].get()) o->SetActive(static_cast<int>(i) == index);
    current = index >= 0 && index < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(index)]
                                                                   : Ref<GameObject>();
}

// Reads all the choices before drawing, because the steps below depend on more than one of them:
// the top's material name needs both cut and colour. The Selected fields are set directly here, so
// loading a profile does not write it back.
void CustomCharacter::CheckPlayerPref() {
    SelectedFace = FaceIndex();
    SelectedTop = TopIndex();
    SelectedBottom = BottomIndex();
    SelectedAttachment = AttachmentIndex();
    SelectedTopColor = TopColorIndex();
    SelectedBottomColor = BottomColorIndex();
    SelectedAttachmentColor = AttachmentColorIndex();
    CheckFace();
    CheckTop();
    CheckTopMaterial();
    CheckBottom();
    CheckBottomMaterial();
    CheckAttachments();
}

void CustomCharacter::CheckFace() { ShowOne(Face, SelectedFace, currentFace); }
// An index out of range is dropped without touching the selection or the profile. A valid one is
// stored at once, so there is no separate save step.
void CustomCharacter::CheckFace(int index) {
    if (index < 0 || index >= kFaces) return;
    SelectedFace = index;
    SetFaceIndex(index);
    CheckFace();
}

void CustomCharacter::CheckTop() {
    ShowOne(Top, SelectedTop, currentTop);
    // The sleeves are part of the cut: a tee bares the forearms, a tank the whole arm.
    if (!body_) return;
    // Until a material has been chosen, topColour_ holds no choice, so the sleeves use the same
    // first swatch that the tops are built with.
    const glm::vec3 cloth = currentTopMat.empty() ? kSwatches[0] : topColour_;
    const glm::vec3 upper = SelectedTop == 5 ? skin_ : cloth;
    const glm::vec3 lower = SelectedTop == 0 || SelectedTop == 5 ? skin_ : cloth;
    body_->SetPartColour(HumanBone::LeftUpperArm, upper);
    body_->SetPartColour(HumanBone::RightUpperArm, upper);
    body_->SetPartColour(HumanBone::LeftLowerArm, lower);
    body_->SetPartColour(HumanBone::RightLowerArm, lower);
}
void CustomCharacter::CheckTop(int index) {
    if (index < 0 || index >= kTops) return;
    SelectedTop = index;
    SetTopIndex(index);
    CheckTop();
}

void CustomCharacter::CheckTopMaterial() {
    // A colour out of range keeps the material chosen before.
    const std::string name = TopMaterialName(SelectedTop, SelectedTopColor);
    if (name.empty()) return;
    // Must be set before PaintTop, which ends in CheckTop: with the name still empty, the sleeves
    // would be painted in the first swatch instead of the chosen colour.
    currentTopMat = name;
    // A name that is not empty proves that the colour lies within the table, so the swatch can be
    // indexed directly.
    PaintTop(kSwatches[static_cast<size_t>(SelectedTopColor)]);
}
void CustomCharacter::CheckTopMaterial(int colour) {
    if (colour < 0 || colour >= kColours) return;
    SelectedTopColor = colour;
    SetTopColorIndex(colour);
    CheckTopMaterial();
}

void CustomCharacter::CheckBottom() {
    ShowOne(Bottom, SelectedBottom, currentBottom);
    if (!body_) return;
    // Shorts bare the shins.
    const glm::vec3 cloth = currentBottomMat.empty() ? kSwatches[0] : bottomColour_;
    // Top and bottom redraws share skin_, so after a change of character both have to run again to
    // renew the bare limbs.
    const glm::vec3 shin = SelectedBottom == 2 ? skin_ : cloth;
    body_->SetPartColour(HumanBone::LeftLowerLeg, shin);
    body_->SetPartColour(HumanBone::RightLowerLeg, shin);
}
void CustomCharacter::CheckBottom(int index) {
    if (index < 0 || index >= kBottoms) return;
    SelectedBottom = index;
    SetBottomIndex(index);
    CheckBottom();
}

void CustomCharacter::CheckBottomMaterial() {
    const std::string name = BottomMaterialName(SelectedBottom, SelectedBottomColor);
    if (name.empty()) return;
    // Set before PaintBottom for the same reason as with the top: CheckBottom reads it to choose
    // the colour of the shins.
    currentBottomMat = name;
    PaintBottom(kSwatches[static_cast<size_t>(SelectedBottomColor)]);
}
void CustomCharacter::CheckBottomMaterial(int colour) {
    if (colour < 0 || colour >= kColours) return;
    SelectedBottomColor = colour;
    SetBottomColorIndex(colour);
    CheckBottomMaterial();
}

void CustomCharacter::PaintTop(const glm::vec3& colour) {
    // Kept even without a body, and stored before CheckTop reads it for the sleeves.
    topColour_ = colour;
    if (!body_) return;
    for (HumanBone bone : {HumanBone::Chest, HumanBone::Spine}) body_->SetPartColour(bone, colour);
    // Hidden tops are painted too, so CheckTop(int) can change the cut later without painting
    // again. The added boxes are a little darker than the shirt to stand out from it: white's red
    // of 0.88 becomes 0.748.
    for (auto& t : Top) Paint(t.get(), colour * 0.85f);
    CheckTop();
}

void CustomCharacter::PaintBottom(const glm::vec3& colour) {
    bottomColour_ = colour;
    if (!body_) return;
    // The lower legs are left out because their colour depends on the cut; CheckBottom paints them
    // as cloth or skin.
    for (HumanBone bone : {HumanBone::Hips, HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg})
        body_->SetPartColour(bone, colour);
    CheckBottom();
}

void CustomCharacter::CheckAttachments() {
    // 0 means no attachment, so none of the comparisons below match. The flags work beside the
    // choice: GlovesOn shows the gloves with any attachment, while the bandana and sunglasses
    // depend on their flags alone.
    const int a = SelectedAttachment;
    auto show = [](const Ref<GameObject>& o, bool on) {
        if (GameObject* g = o.get()) g->SetActive(on);
    };
    show(Cape, a == 1);
    show(Holster, a == 2);
    show(Scurf, a == 3);
    show(AmmoBand, a == 4);
    show(Bag, a == 5);
    show(Gloves, a == 6 || GlovesOn);
    show(rightGlove_, a == 6 || GlovesOn);
    for (auto& o : Bandana) show(o, BandanaOn);
    for (auto& o : SunGlass) show(o, SunGlassOn);
    // The order must match the numbers used in the show calls above. Entry 0 is null and the test
    // for a > 0 keeps it from being dereferenced. Gloves worn through GlovesOn alone do not become
    // CurrentAttachment.
    const std::array<const Ref<GameObject>*, kAttachments> byIndex = {nullptr,   &Cape, &Holster, &Scurf,
                                                                      &AmmoBand, &Bag,  &Gloves};
    CurrentAttachment = a > 0 && a < kAttachments ? *byIndex[static_cast<size_t>(a)] : Ref<GameObject>();
}
void CustomCharacter::CheckAttachments(int index) {
    if (index < 0 || index >= kAttachments) return;
    SelectedAttachment = index;
    SetAttachmentIndex(index);
    CheckAttachments();
}

void CustomCharacter::ApplyCharacter(Orvane::PlayerType type) {
    Orvane::Inventory::CharacterDetail& d = Orvane::Inventory::CharacterAsset::For(type);
    // Taken from the detail that was found, not from the type asked for; ActiveSelected uses it to
    // look the detail up again, so it must be set before that call.
    dressedAs = d.playerType;
    // Set before CheckTop and CheckBottom run below, since they paint bare arms and shins with it.
    skin_ = d.skin;
    // Either source can put the glasses on, so a character without them still wears the pair set
    // in the scene. The CheckAttachments call at the end makes the change visible.
    SunGlassOn = sceneSunGlass_ || d.sunGlasses;
    if (!body_) return;
    for (HumanBone bone : {HumanBone::Head, HumanBone::Neck, HumanBone::LeftHand, HumanBone::RightHand})
        body_->SetPartColour(bone, d.skin);
    for (HumanBone bone : {HumanBone::LeftFoot, HumanBone::RightFoot}) body_->SetPartColour(bone, d.boots);
    const auto& tints = Orvane::Inventory::CharacterAsset::OutfitTints();
    // A tint is an index into the outfit tints; a value outside that table, such as -1, selects
    // the character's own vest colour.
    const glm::vec3 vest =
        d.tint >= 0 && d.tint < static_cast<int>(tints.size()) ? tints[static_cast<size_t>(d.tint)] : d.vest;
    SetVestColour(vest);
    body_->SetHeadgear(d.headgear, d.headgearColour);
    ActiveSelected();
    CheckTop();
    CheckBottom();
    CheckAttachments();
}

void CustomCharacter::ActiveSelected() {
    const Orvane::Inventory::CharacterDetail& d = Orvane::Inventory::CharacterAsset::For(dressedAs);
    // Everything goes off first, so a kind taken out of selectedInventory disappears. Then the
    // selected kinds are shown; one without a part here, or whose bone was missing, is passed
    // over. Calling this again after a change to the selection is enough to redraw it.
    for (auto& [kind, o] : accessories_)
        if (GameObject* g = o.get()) g->SetActive(false);
    for (Orvane::Enum::InventoryType t : d.selectedInventory)
        if (GameObject* g = AccessoryPart(static_cast<int>(t))) g->SetActive(true);
}

void CustomCharacter::SetVestColour(const glm::vec3& colour) {
    if (GameObject* v = vest_.get())
        if (auto* r = v->GetComponent<platform::MeshRenderer>())
            r->material.baseColour = glm::vec4(colour, 1.0f);
}

// Reads the colour back from the renderer, so it reports what is drawn. Without a vest it returns
// black, which a caller cannot tell from a vest painted black.
glm::vec3 CustomCharacter::VestColour() const {
    if (GameObject* v = vest_.get())
        if (auto* r = v->GetComponent<platform::MeshRenderer>()) return glm::vec3(r->material.baseColour);
    return glm::vec3(0);
}

// Returns the part whether it is shown or hidden, so finding one does not mean that it is worn.
// The first match wins: adding a second part of the same kind would leave it out of reach.
GameObject* CustomCharacter::AccessoryPart(int inventoryType) const {
    for (const auto& [kind, o] : accessories_)
        if (kind == inventoryType) return o.get();
    return nullptr;
}

void CustomCharacter::Describe(platform::Fields& f) {
    f.Field("Check", Check, {.doc = "true: the stored look is not loaded when the model is made"});
    f.Field("followPlayerType", followPlayerType, {.doc = "dress as the character the game data names"});
    f.Field("playerType", playerType, {.doc = "the character worn when followPlayerType is off"});
    f.Field("GlovesOn", GlovesOn);
    f.Field("BandanaOn", BandanaOn);
    // The scene's value counts when Awake copies it. From then on ApplyCharacter works the flag
    // out again from that copy and the character, so a value set later lasts until the next change
    // of character.
    f.Field("SunGlassOn", SunGlassOn);
}

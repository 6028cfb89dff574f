#pragma once
// A customisable commando: the look the player dressed in the menu (one of nine faces, six tops and
// six bottoms in ten colours, one attachment) and the base look of the chosen character (skin, vest,
// headgear, the worn accessories), built as boxes on the procedural humanoid's parts. The choices
// live in seven profile keys and every customisable model reads them when it is made, so the menu's
// turntable model and the gameplay commando look the same. A stored index outside its range reads
// as its default: an old or damaged profile must never leave the commando without a face or top.
#include <array>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/common/PlayerType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}
class HumanoidBody;

class CustomCharacter : public platform::Component {
public:
    static constexpr int kFaces = 9;
    static constexpr int kTops = 6;
    static constexpr int kBottoms = 6;
    static constexpr int kAttachments = 7;  // 0 none, then cape, holster, scarf, ammunition band, bag, gloves
    static constexpr int kColours = 10;
    static constexpr int kDefaultFace = 4;
    static constexpr int kDefaultTop = 2;
    static constexpr int kDefaultBottom = 0;
    static constexpr int kDefaultAttachment = 3;
    // The colour order of the tops' and bottoms' materials.
    static constexpr std::array<const char*, kColours> kColourNames = {
        "Black", "Blue", "Brown", "Green", "Orange", "Pink", "Purple", "Red", "White", "Yellow"};
    static glm::vec3 ColourOf(int colourIndex);
    // "T4Red" for top index 3 in colour 7; "" for an index out of range.
    static std::string TopMaterialName(int top, int colour);
    static std::string BottomMaterialName(int bottom, int colour);

    // The stored choices (or their defaults); writing stores.
    int FaceIndex() const;
    void SetFaceIndex(int v) const;
    int TopIndex() const;
    void SetTopIndex(int v) const;
    int BottomIndex() const;
    void SetBottomIndex(int v) const;
    int AttachmentIndex() const;
    void SetAttachmentIndex(int v) const;
    int TopColorIndex() const;
    void SetTopColorIndex(int v) const;
    int BottomColorIndex() const;
    void SetBottomColorIndex(int v) const;
    int AttachmentColorIndex() const;
    void SetAttachmentColorIndex(int v) const;

    // Reads the seven keys and applies them all.
    void CheckPlayerPref();
    // Without an index: apply the current choice. With one: choose, store and apply that choice only.
    void CheckFace();
    void CheckFace(int index);
    void CheckTop();
    void CheckTop(int index);
    void CheckBottom();
    void CheckBottom(int index);
    void CheckTopMaterial();
    void CheckTopMaterial(int colour);
    void CheckBottomMaterial();
    void CheckBottomMaterial(int colour);
    void CheckAttachments();
    void CheckAttachments(int index);

    // Dresses the body as the given character (skin, vest, boots, headgear, flags, skin switch).
    void ApplyCharacter(Orvane::PlayerType type);
    // Switches on the accessories the dressed character wears, in the order they were put on, and
    // every other accessory off.
    void ActiveSelected();
    // The accessory parts by the item kind they show (null when the character has none of that kind).
    platform::GameObject* AccessoryPart(int inventoryType) const;
    HumanoidBody* body() const { return body_.get(); }
    // The character's vest, the outfit tint the skin switch changes.
    void SetVestColour(const glm::vec3& colour);
    glm::vec3 VestColour() const;
    // The colours the top and bottom materials painted.
    glm::vec3 topColour() const { return topColour_; }
    glm::vec3 bottomColour() const { return bottomColour_; }

    void Awake() override;
    void Describe(platform::Fields& f) override;

    bool Check = false;            // true: do not load the stored choices when made
    bool followPlayerType = true;  // dress as the character the game data names
    Orvane::PlayerType playerType = Orvane::PlayerType::Simple;  // used when followPlayerType is off
    bool GlovesOn = false;
    bool BandanaOn = false;
    bool SunGlassOn = false;

    int SelectedFace = kDefaultFace;
    int SelectedTop = kDefaultTop;
    int SelectedBottom = kDefaultBottom;
    int SelectedAttachment = kDefaultAttachment;
    int SelectedTopColor = 0;
    int SelectedBottomColor = 0;
    int SelectedAttachmentColor = 0;

    const std::string _FaceIndex = "FaceIndex";
    const std::string _TopIndex = "TopIndex";
    const std::string _BottomIndex = "BottomIndex";
    const std::string _AttachmentIndex = "AttachmentIndex";
    const std::string _TopColorIndex = "TopColorIndex";
    const std::string _BottomColorIndex = "BottomColorIndex";
    const std::string _AttachmentColorIndex = "AttachmentColorIndex";

    // The parts, made when the model wakes.
    std::array<platform::Ref<platform::GameObject>, kFaces> Face;
    std::array<platform::Ref<platform::GameObject>, kTops> Top;
    std::array<platform::Ref<platform::GameObject>, kBottoms> Bottom;
    platform::Ref<platform::GameObject> Cape, Holster, Scurf, AmmoBand, Bag, Gloves;
    std::vector<platform::Ref<platform::GameObject>> Bandana, SunGlass;
    platform::Ref<platform::GameObject> currentFace, currentTop, currentBottom, CurrentAttachment;
    std::string currentTopMat, currentBottomMat;  // material names, "T3Black"
    Orvane::PlayerType dressedAs = Orvane::PlayerType::Simple;

private:
    void Build();
    void ShowOne(std::span<platform::Ref<platform::GameObject>> parts, int index,
                 platform::Ref<platform::GameObject>& current);
    void PaintTop(const glm::vec3& colour);
    void PaintBottom(const glm::vec3& colour);
    platform::Ref<HumanoidBody> body_;
    platform::Ref<platform::GameObject> rightGlove_, vest_;
    glm::vec3 topColour_{0.12f, 0.12f, 0.13f};
    glm::vec3 bottomColour_{0.12f, 0.12f, 0.13f};
    std::vector<std::pair<int, platform::Ref<platform::GameObject>>> accessories_;
    glm::vec3 skin_{0.78f, 0.6f, 0.46f};
    // The scene's own sunglasses flag: a character's sunglasses come and go with the character.
    bool sceneSunGlass_ = false;
    bool built_ = false;
};

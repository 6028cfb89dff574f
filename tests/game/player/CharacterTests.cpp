// The commando's character and look: the stored customisation read back (out-of-range indices as
// their defaults), a chosen character and look on the gameplay commando, buying a character, and
// the seven keys across a restart.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/core/Generic.h"
#include "game/player/CharacterAsset.h"
#include "game/player/CustomCharacter.h"
#include "game/player/HumanoidBody.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "tests/support/CommandoWorld.h"
#include "tests/support/GameplayStart.h"
#include "tests/support/TempDir.h"

namespace {

using Orvane::PlayerType;
using Orvane::Inventory::CharacterAsset;
using platform::HumanBone;

// A missing part or renderer gives -1 in each channel, which no real colour has, so a comparison
// fails instead of crashing on a null pointer.
glm::vec3 ColourOfPart(const HumanoidBody& body, HumanBone bone) {
    const platform::GameObject* o = body.Part(bone);
    const auto* r = o ? o->GetComponent<platform::MeshRenderer>() : nullptr;
    return r ? glm::vec3(r->material.baseColour) : glm::vec3(-1);
}

// A customisable model in a world with the profile holding `stored`.
struct Model {
    // The world owns the object that `look` points into, so the pointer is good only while this
    // Model lives.
    platform::World world;
    CustomCharacter* look = nullptr;
    explicit Model(const std::map<std::string, int>& stored, PlayerType type = PlayerType::Simple) {
        RegisterGameTypes(platform::TypeRegistry::Get());
        // Character data is reached through static calls and outlives a single world, so it is
        // reset for each model to keep one test's choices out of the next.
        CharacterAsset::ResetRun();
        Generic& g = testsupport::OpenGameplayStart(world, stored);
        // The character type and the stored profile must be in place before the frame at the end
        // of this constructor, because the component dresses the model from them.
        g.gameData.playerType = type;
        platform::GameObject& o = world.Create("model");
        o.AddComponent<platform::Animator>();
        o.AddComponent<HumanoidBody>().weapon = false;
        look = &o.AddComponent<CustomCharacter>();
        world.Frame(1.0f / 60);
    }
};

TEST(CustomCharacter, StoredIndicesOutOfRangeReadAsTheirDefaults) {
    struct Case {
        const char* key;
        int stored;
        int expected;
    };
    // The cases sit on both sides of each limit: face 8 is kept and 9 reads as 4, top 5 is kept
    // and 6 reads as 2, bottom colour 9 is kept and top colour 10 reads as 0. Clamping to the
    // nearest index would fail here, since face 9 would then read as 8.
    for (const Case& c :
         {Case{"FaceIndex", 9, 4}, Case{"FaceIndex", -1, 4}, Case{"FaceIndex", 8, 8}, Case{"TopIndex", 6, 2},
          Case{"TopIndex", -3, 2}, Case{"TopIndex", 5, 5}, Case{"BottomIndex", 6, 0},
          Case{"BottomIndex", 1000, 0}, Case{"BottomIndex", 3, 3}, Case{"AttachmentIndex", 7, 3},
          Case{"AttachmentIndex", 0, 0}, Case{"TopColorIndex", 10, 0}, Case{"BottomColorIndex", -1, 0},
          Case{"BottomColorIndex", 9, 9}}) {
        Model m({{c.key, c.stored}});
        CustomCharacter& l = *m.look;
        // Pairs each key with its getter so that one loop serves all six. A case with a key that
        // is not listed makes at() throw.
        const std::map<std::string, int> read = {
            {"FaceIndex", l.FaceIndex()},         {"TopIndex", l.TopIndex()},
            {"BottomIndex", l.BottomIndex()},     {"AttachmentIndex", l.AttachmentIndex()},
            {"TopColorIndex", l.TopColorIndex()}, {"BottomColorIndex", l.BottomColorIndex()}};
        EXPECT_EQ(read.at(c.key), c.expected) << c.key << " stored " << c.stored;
        // And the model wears a part for it: never none.
        EXPECT_TRUE(l.currentFace && l.currentTop && l.currentBottom) << c.key << " stored " << c.stored;
    }
}

TEST(CustomCharacter, AFreshProfileShowsFaceFiveTopThreeInBlackBottomOneInBlackAndTheScarf) {
    Model m({});
    CustomCharacter& l = *m.look;
    ASSERT_TRUE(l.currentFace && l.currentTop && l.currentBottom);
    // Stored indices count from 0 and part names from 1: the defaults 4, 2 and 0 show as Face5,
    // Top3 and Bottom1.
    EXPECT_EQ(l.currentFace->name, "Face5");
    EXPECT_EQ(l.currentTop->name, "Top3");
    EXPECT_EQ(l.currentBottom->name, "Bottom1");
    EXPECT_EQ(l.currentTopMat, "T3Black");
    EXPECT_EQ(l.currentBottomMat, "B1Black");
    EXPECT_TRUE(l.Scurf->activeSelf());
    // The list holds addresses of the members, hence the double dereference. It names the
    // accessories other than the scarf.
    for (auto* o : {&l.Cape, &l.Holster, &l.AmmoBand, &l.Bag, &l.Gloves})
        EXPECT_FALSE((*o)->activeSelf()) << (*o)->name;
    int shownFaces = 0;
    for (auto& f : l.Face) shownFaces += f->activeSelf() ? 1 : 0;
    // Exactly one, so that a face left on beneath the chosen one is caught as well.
    EXPECT_EQ(shownFaces, 1);
}

TEST(CustomCharacter, ChoosingStoresAndAppliesOnlyThatChoice) {
    Model m({});
    CustomCharacter& l = *m.look;
    l.CheckTop(3);
    EXPECT_EQ(l.currentTop->name, "Top4");
    EXPECT_EQ(l.currentTopMat, "T3Black") << "a new top keeps its material until a colour is chosen";
    l.CheckTopMaterial(7);
    // The material name joins the number of the top now worn with the colour: index 3 gives T4 and
    // colour 7 gives Red. The chest of the body must take the same colour.
    EXPECT_EQ(l.currentTopMat, "T4Red");
    EXPECT_EQ(ColourOfPart(*l.body(), HumanBone::Chest), CustomCharacter::ColourOf(7));
    l.CheckTopMaterial(10);  // out of range: the colour chosen before stays
    EXPECT_EQ(l.currentTopMat, "T4Red");
    EXPECT_EQ(platform::Prefs::GetInt("TopColorIndex"), 7);
    l.CheckAttachments(0);
    for (auto* o : {&l.Cape, &l.Holster, &l.Scurf, &l.AmmoBand, &l.Bag, &l.Gloves})
        EXPECT_FALSE((*o)->activeSelf()) << (*o)->name;
    for (auto& o : l.SunGlass) EXPECT_FALSE(o->activeSelf());
    // The fallback of -1 tells a stored 0, meaning no accessory, from a key that was never
    // written.
    EXPECT_EQ(platform::Prefs::GetInt("AttachmentIndex", -1), 0);
}

// The gameplay scene as the menu opens it: the commando is the chosen character, dressed in the
// stored look and wearing the accessories put on in the showroom.
TEST(CharacterSelection, TheChosenCharacterAndLookAppearOnTheGameplayCommando) {
    platform::World world;
    platform::DataErrors errors;
    testsupport::SetUpCommandoWorld(world, errors);
    CharacterAsset::ResetRun();
    // The profile, the selected character and its inventory are all set before the scene is
    // instantiated, as the commando is built from them.
    Generic& state = testsupport::OpenGameplayStart(world, {{"FaceIndex", 1},
                                                            {"TopIndex", 3},
                                                            {"TopColorIndex", 7},
                                                            {"BottomIndex", 2},
                                                            {"BottomColorIndex", 1},
                                                            {"AttachmentIndex", 1}});
    state.gameData.detail.selectedMission.No = 2;
    state.gameData.playerType = PlayerType::Commando;
    auto& sarge = CharacterAsset::For(PlayerType::Commando);
    // For returns a reference to the shared entry, so this change is what the commando sees when
    // it is dressed.
    sarge.selectedInventory = {Orvane::Enum::InventoryType::Shield, Orvane::Enum::InventoryType::Knife};
    platform::SceneDocument doc;
    ASSERT_TRUE(platform::SceneLoader::ParseScene("Gameplay", doc, errors));
    ASSERT_FALSE(platform::SceneLoader::Instantiate(world, doc, errors).empty());
    // Objects first exist, then are told that the scene has loaded, then run one frame; the look
    // is read only after that.
    world.NotifySceneLoaded();
    world.Frame(1.0f / 60);
    // Each loading error becomes a failure of its own with its text, without stopping the test.
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();

    platform::GameObject* player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* look = player->GetComponentInChildren<CustomCharacter>();
    ASSERT_NE(look, nullptr) << "the gameplay commando is customisable";
    EXPECT_EQ(look->dressedAs, PlayerType::Commando);
    // The stored indices again lie one below the names: face 1, top 3 and bottom 2 give Face2,
    // Top4 and Bottom3. Colour 1 on that bottom gives B3Blue.
    EXPECT_EQ(look->currentFace->name, "Face2");
    EXPECT_EQ(look->currentTop->name, "Top4");
    EXPECT_EQ(look->currentTopMat, "T4Red");
    EXPECT_EQ(look->currentBottom->name, "Bottom3");
    EXPECT_EQ(look->currentBottomMat, "B3Blue");
    // Checked through the hierarchy, so a cape that is switched on under a hidden parent does not
    // count as worn.
    EXPECT_TRUE(look->Cape->activeInHierarchy());
    EXPECT_FALSE(look->Scurf->activeSelf());
    const HumanoidBody& body = *look->body();
    EXPECT_EQ(ColourOfPart(body, HumanBone::Chest), CustomCharacter::ColourOf(7));
    EXPECT_EQ(ColourOfPart(body, HumanBone::LeftUpperLeg), CustomCharacter::ColourOf(1));
    EXPECT_EQ(ColourOfPart(body, HumanBone::LeftLowerLeg), sarge.skin) << "shorts bare the shins";
    EXPECT_EQ(ColourOfPart(body, HumanBone::Head), sarge.skin);
    ASSERT_NE(body.HeadgearObject(), nullptr);
    EXPECT_EQ(body.headgear, sarge.headgear);
    // The parts exist for all four kinds, and only the two selected above are switched on.
    for (auto [kind, worn] : {std::pair{Orvane::Enum::InventoryType::Shield, true},
                              {Orvane::Enum::InventoryType::Knife, true},
                              {Orvane::Enum::InventoryType::Grenade, false},
                              {Orvane::Enum::InventoryType::Health, false}}) {
        platform::GameObject* part = look->AccessoryPart(static_cast<int>(kind));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->activeSelf(), worn) << part->name;
    }
}

TEST(CharacterSelection, DifferentCharactersLookDifferentOnTheSameStoredLook) {
    std::map<PlayerType, std::pair<glm::vec3, glm::vec3>> seen;  // skin and vest
    for (const auto& d : CharacterAsset::All()) {
        // Each character gets its own world and an empty profile, so the type is the only thing
        // that differs between them.
        Model m({}, d.playerType);
        EXPECT_EQ(m.look->dressedAs, d.playerType) << d.name;
        const std::pair<glm::vec3, glm::vec3> looks{ColourOfPart(*m.look->body(), HumanBone::Head),
                                                    m.look->VestColour()};
        // Every new look is compared with all earlier ones. Two characters may share a skin or a
        // vest colour, but not both.
        for (const auto& [other, l] : seen) EXPECT_NE(l, looks) << d.name << " looks like another";
        seen[d.playerType] = looks;
    }
    // Guards against a short or empty list, with which the loop would prove little. The map is
    // keyed by type, so repeated types count once.
    EXPECT_GE(seen.size(), 4u);
}

TEST(CharacterSelection, BuyingACharacterChargesOnceAndShortCashChangesNothing) {
    Model m({});
    Generic& g = *Generic::Instance();
    // SetCash adds its argument to the balance, so passing the difference brings it to 2000
    // whatever the profile started with.
    g.SetCash(2000 - g.Cash());
    const auto& viper = CharacterAsset::For(PlayerType::Gangster);
    const auto& sarge = CharacterAsset::For(PlayerType::Commando);
    // These prices carry the rest of the test: 2000 - 1500 leaves 500, which must be too little
    // for the second character.
    ASSERT_EQ(viper.price, 1500);
    ASSERT_GT(sarge.price, 500);
    EXPECT_FALSE(CharacterAsset::Owned(viper));
    EXPECT_TRUE(CharacterAsset::Owned(CharacterAsset::For(PlayerType::Simple))) << "the first one is free";

    EXPECT_EQ(CharacterAsset::Buy(viper), CharacterAsset::BuyResult::Bought);
    EXPECT_EQ(g.Cash(), 500);
    EXPECT_EQ(CharacterAsset::Buy(viper), CharacterAsset::BuyResult::AlreadyOwned);
    EXPECT_EQ(g.Cash(), 500) << "charged once";
    EXPECT_TRUE(CharacterAsset::Owned(viper));

    EXPECT_EQ(CharacterAsset::Buy(sarge), CharacterAsset::BuyResult::ShortOfCash);
    EXPECT_EQ(g.Cash(), 500);
    EXPECT_FALSE(CharacterAsset::Owned(sarge));
    // A refused purchase must not write the key at all, not even with a value that means "not
    // owned".
    EXPECT_FALSE(platform::Prefs::HasKey(CharacterAsset::OwnedKey(sarge)));
}

TEST(CustomCharacter, TheSevenKeysSurviveARestart) {
    testsupport::TempDir dir("orvane-character");
    const auto db = dir / "profile.db";
    const std::map<std::string, int> chosen = {
        {"FaceIndex", 7},     {"TopIndex", 4},         {"BottomIndex", 5},         {"AttachmentIndex", 6},
        {"TopColorIndex", 3}, {"BottomColorIndex", 8}, {"AttachmentColorIndex", 2}};
    {
        auto opened = platform::Store::Open(db);
        ASSERT_TRUE(opened.store) << opened.error;
        platform::World world;
        world.MakeCurrent();
        // Ownership of the store passes to the world, so both end with this block. That closes the
        // database before it is opened again below, which stands in for the restart.
        world.AddSystem<platform::StoreSystem>(std::move(opened.store));
        CustomCharacter& look = world.Create("model").AddComponent<CustomCharacter>();
        look.SetFaceIndex(7);
        look.SetTopIndex(4);
        look.SetBottomIndex(5);
        look.SetAttachmentIndex(6);
        look.SetTopColorIndex(3);
        look.SetBottomColorIndex(8);
        look.SetAttachmentColorIndex(2);
        world.Frame(1.0f / 60);
    }
    auto reopened = platform::Store::Open(db);
    ASSERT_TRUE(reopened.store) << reopened.error;
    // Reads the raw keys from the file and not through the component, so a renamed key is noticed.
    // None of the chosen values is -1, so a key that was lost cannot match.
    for (const auto& [key, value] : chosen) EXPECT_EQ(reopened.store->GetInt(key, -1), value) << key;
}

}  // namespace

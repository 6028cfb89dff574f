// The consent, age, IP-permission and rating pop-ups: put on the current UI root, answers stored in
// the profile, each question of a fresh profile asked once for good.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/GameTypes.h"
#include "game/services/AdsManager.h"
#include "game/services/DialogBox.h"
#include "game/services/LinkOpener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// Drives the question pop-ups through the advert manager and checks which answers end up in the
// profile. PopUpWorld gives the manager a canvas object as its UI root; ShowPopUp and
// AskOnceAtStart put a DialogBox under it, Open finds it there, a click answers it and Key reads
// what was stored. Tests run frames between these steps, to let a box go away and the next
// question come up. The restart tests open one store file in two worlds, one after the other.
constexpr float kFrame = 1.0f / 60.0f;

struct PopUpWorld {
    platform::World world;
    AdsManager* ads = nullptr;
    platform::GameObject* canvas = nullptr;

    explicit PopUpWorld(std::unique_ptr<platform::Store> store = platform::Store::OpenInMemory()) {
        world.MakeCurrent();
        RegisterGameTypes(platform::TypeRegistry::Get());
        world.AddSystem<platform::StoreSystem>(std::move(store));
        AdsManager::SetPlayerPresent(world, true);
        ads = &world.Create("ads").AddComponent<AdsManager>();
        canvas = &world.Create("Menu Canvas");
        ads->SetCanvas(&canvas->transform());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Looks at the canvas's direct children only and skips a box that is already being destroyed,
    // so a pop-up just answered doesn't count as open. Call it again after each answer; an older
    // pointer may be dead.
    DialogBox* Open() const {
        for (int i = 0; i < canvas->transform().childCount(); ++i)
            if (auto* box = canvas->transform().GetChild(i)->gameObject().GetComponent<DialogBox>();
                box && !box->IsDestroying())
                return box;
        return nullptr;
    }
    // The default text can't be mistaken for an answer, so a key that was never stored shows as
    // such rather than as an empty string.
    static std::string Key(const char* key) { return platform::Prefs::GetString(key, "<none>"); }
};

std::filesystem::path Scratch(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("services-consent-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The pop-up's name and the button pressed decide which keys are written. Yes on AgePopUp stores
// the consent as False, while No stores nothing; both answers on Consent mark it as received. Each
// case has its own in-memory profile, so a key from one case can't satisfy the next.
TEST(PopUps, TheButtonsStoreTheAnswersByThePopUpsName) {
    struct Case {
        const char* name;
        bool positive;
        const char* key;
        const char* stored;  // "<none>": nothing stored
        const char* key2;
        const char* stored2;
    };
    const Case cases[] = {
        {"AgePopUp", true, "UserConsent", "False", "ConsentReceived", "true"},
        {"AgePopUp", false, "UserConsent", "<none>", "ConsentReceived", "<none>"},
        {"Consent", true, "UserConsent", "True", "ConsentReceived", "true"},
        {"Consent", false, "UserConsent", "False", "ConsentReceived", "true"},
        {"IPPermission", true, "IPPermission", "true", "PermissionGranted", "true"},
        {"IPPermission", false, "IPPermission", "false", "PermissionGranted", "true"},
        {"RateUsPopUp", false, "RateUsClicked", "<none>", "UserConsent", "<none>"},
        {"Other", true, "UserConsent", "<none>", "IPPermission", "<none>"},
    };
    for (const Case& c : cases) {
        PopUpWorld w;
        DialogBox* box = w.ads->ShowPopUp(c.name, "Heading", "Yes", "No", "Text", "");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->gameObject().name, c.name);
        EXPECT_EQ(&box->gameObject().transform().parent()->gameObject(), w.canvas);
        w.Frames(1);
        c.positive ? box->positiveButton()->OnSubmit() : box->negativeButton()->OnSubmit();
        w.Frames(1);
        EXPECT_EQ(PopUpWorld::Key(c.key), c.stored) << c.name << " " << c.positive;
        EXPECT_EQ(PopUpWorld::Key(c.key2), c.stored2) << c.name << " " << c.positive;
        EXPECT_EQ(w.Open(), nullptr) << "the pop-up removes itself";
    }
}

// An empty No text gives a one-button form. An empty instruction gives the bare form, which has no
// No button even though pop-up C passes a text for it.
TEST(PopUps, TheFormFollowsTheTextsGiven) {
    PopUpWorld w;
    DialogBox* two = w.ads->ShowPopUp("A", "Heading", "Yes", "No", "Are you under 16?", "");
    EXPECT_TRUE(two->negativeShown());
    EXPECT_EQ(two->instructionText()->text(), "Are you under 16?");
    DialogBox* one = w.ads->ShowPopUp("B", "Heading", "OK", "", "Read this", "");
    EXPECT_FALSE(one->negativeShown());
    EXPECT_EQ(one->instructionText()->text(), "Read this");
    DialogBox* bare = w.ads->ShowPopUp("C", "Heading", "OK", "No", "", "");
    EXPECT_FALSE(bare->negativeShown());
    EXPECT_EQ(bare->instructionText()->text(), "");
}

TEST(PopUps, RatingAcceptedOnceOpensTheStorePageAndIsNeverAskedAgain) {
    PopUpWorld w;
    // The list of opened links is static, so it is cleared first; a link opened by an earlier test
    // would break the exact comparison below.
    Orvane::LinkOpener::ClearOpened();
    DialogBox* box = w.ads->ShowRateUsPopUp();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->headingText()->text(), "Will you Rate Us?");
    box->PositiveClick();
    w.Frames(1);
    EXPECT_EQ(Orvane::LinkOpener::Opened(), std::vector<std::string>{w.ads->rateUsLink});
    EXPECT_EQ(PopUpWorld::Key("RateUsClicked"), "true");
    EXPECT_EQ(w.ads->ShowRateUsPopUp(), nullptr);
}

TEST(PopUps, NothingIsShownWhileThereIsNoUiRoot) {
    PopUpWorld w;
    w.world.Destroy(*w.canvas);
    // The frame completes the destruction, so the manager faces a root that is really gone, not
    // one only marked.
    w.Frames(1);
    EXPECT_EQ(w.ads->ShowAgePopUp(), nullptr);
    EXPECT_FALSE(DialogBox::AnyOpen());
}

// The first press wins: No would have stored false. At 60 frames a second, 200 frames are about
// 3.3 s, so the 2 s limit passes after the box has been answered and must not remove it again. The
// unanswered Notice is still up at 1 s and gone by 140 frames, about 2.3 s.
TEST(PopUps, PressingBothWaysAndAutoDestroyRemoveItOnce) {
    PopUpWorld w;
    DialogBox* box = w.ads->ShowPopUp("IPPermission", "H", "Yes", "No", "T", "");
    box->autoDestroy = true;
    box->PositiveClick();
    box->NegativeClick();  // a second press in the same frame is not a second answer
    w.Frames(200);
    EXPECT_EQ(PopUpWorld::Key("IPPermission"), "true");
    EXPECT_FALSE(DialogBox::AnyOpen());
    DialogBox* timed = w.ads->ShowPopUp("Notice", "H", "OK", "", "T", "");
    timed->autoDestroy = true;
    w.Frames(60);
    EXPECT_TRUE(DialogBox::AnyOpen());
    w.Frames(80);  // past 2 s
    EXPECT_FALSE(DialogBox::AnyOpen());
}

// The age question comes first, and the IP question follows once it is answered. No on the age
// question leaves the consent keys empty, so kConsentAskedKey is what records that the question
// was put.
TEST(Consent, AFreshProfileIsAskedOnceAndTheAnswersSurviveARestart) {
    const auto dir = Scratch("restart");
    {
        PopUpWorld w(platform::Store::Open(dir / "store.db").store);
        w.ads->AskOnceAtStart();
        w.Frames(1);
        DialogBox* age = w.Open();
        ASSERT_NE(age, nullptr);
        EXPECT_EQ(age->popUpName(), "AgePopUp");
        EXPECT_EQ(age->headingText()->text(), "Age Verification");
        age->NegativeClick();  // not under 16: nothing is stored for the consent itself
        w.Frames(2);
        DialogBox* ip = w.Open();
        ASSERT_NE(ip, nullptr);
        EXPECT_EQ(ip->popUpName(), "IPPermission");
        ip->NegativeClick();
        w.Frames(2);
        EXPECT_EQ(w.Open(), nullptr);
        // The menu coming back in the same run asks nothing.
        w.ads->AskOnceAtStart();
        EXPECT_EQ(w.Open(), nullptr);
    }
    {
        PopUpWorld w(platform::Store::Open(dir / "store.db").store);
        w.ads->AskOnceAtStart();
        w.Frames(1);
        EXPECT_EQ(w.Open(), nullptr);
        EXPECT_EQ(PopUpWorld::Key("IPPermission"), "false");
        EXPECT_EQ(PopUpWorld::Key("PermissionGranted"), "true");
        EXPECT_EQ(PopUpWorld::Key(AdsManager::kConsentAskedKey), "true");
    }
}

// A question counts as asked when it is answered, not when it is shown; otherwise closing the game
// early would lose it for good.
TEST(Consent, AQuestionLeftUnansweredIsAskedAgainNextRun) {
    const auto dir = Scratch("unanswered");
    {
        PopUpWorld w(platform::Store::Open(dir / "store.db").store);
        w.ads->AskOnceAtStart();
        w.Frames(1);
        ASSERT_NE(w.Open(), nullptr);
    }  // the game is closed with the question up
    PopUpWorld w(platform::Store::Open(dir / "store.db").store);
    w.ads->AskOnceAtStart();
    w.Frames(1);
    ASSERT_NE(w.Open(), nullptr);
    EXPECT_EQ(w.Open()->popUpName(), "AgePopUp");
}

TEST(Consent, NothingIsAskedWhenNobodyPlays) {
    PopUpWorld w;
    AdsManager::SetPlayerPresent(w.world, false);
    w.ads->AskOnceAtStart();
    w.Frames(1);
    EXPECT_EQ(w.Open(), nullptr);
}

}  // namespace

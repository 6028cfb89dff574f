// The instant offer and the gameplay inventory's selected-item panel: a rewarded video pays the
// offered item once, only when it completes and only in gameplay; a pausing offer gives time scale 1
// back on every way it closes; declining it turns the selected panel to cash, which buys a missing
// item once and, short of cash, charges nothing and asks the no-cash panel; the panel equips what is
// owned. The offer and the panel are the game's own templates, driven through their buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/inventory/Details.h"
#include "game/inventory/InstantPurchase.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/InventorySelected.h"
#include "game/inventory/InventorySystem.h"
#include "game/services/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/CommandoWorld.h"

namespace {

using Orvane::Inventory::Details;
using Orvane::Inventory::InstantPurchase;
using Orvane::Inventory::InventoryDetail;
using Orvane::Inventory::InventorySelected;
using Orvane::Inventory::InventorySystem;
using Group = Orvane::Enum::InventoryGroup;
using Type = Orvane::Enum::InventoryType;
using Outcome = ScriptedAdvertProvider::Outcome;

// Delays are counted in these steps: a half-second delay is 30 frames, so ten frames fall short of
// it and sixty pass it.
constexpr float kFrame = 1.0f / 60.0f;

// Builds one catalogue entry. The picked flag is derived here once, from ownership or a positive
// amount, and does not follow later changes, so a test that raises the amount by hand has to set
// the flag as well.
Details Record(std::string name, Type type, Group group, float amount, float pick, bool owned, bool reuse,
               int price) {
    Details d;
    d.name = std::move(name);
    d.type = type;
    d.uiGroup = group;
    d.amountTitle = group == Group::Weapon ? "Guns" : "Packs";
    d.amount = amount;
    d.pickAmount = pick;
    d.purchased = owned;
    d.picked = owned || amount > 0;
    d.isReuse = reuse;
    d.priceInCash = price;
    d.weaponShortDetails = "what it is";
    d.ivSprite = "icons/pistol";
    return d;
}

// The pistol is the only item owned at the start and every amount is zero, so a count seen later
// was either paid out or set by the test. The grenade's pick amount of 2 tells a payout of the
// record's own amount from a fixed payout of one. There is no record for the knife, which one test
// relies on.
std::vector<Details> Catalogue() {
    return {Record("Service Pistol", Type::Pistol, Group::Weapon, 0, 1, true, true, 0),
            Record("Compact SMG", Type::MP5, Group::Weapon, 0, 1, false, true, 900),
            Record("Carbine", Type::M4, Group::Weapon, 0, 1, false, true, 1250),
            Record("Health Pack", Type::Health, Group::Survival, 0, 1, false, false, 150),
            Record("Grenade", Type::Grenade, Group::Explosives, 0, 2, false, false, 200)};
}

// A gameplay scene's inventory and offer (the game's templates), with an advert manager whose videos
// end as scripted. `gameplay` false leaves the inventory out, as outside the gameplay scene.
struct Offer {
    // The world is set up first because the components are created in it, and the inventory exists
    // before the offer is instantiated. Template errors are reported as test failures but do not
    // stop construction, so the offer can still be null when a test begins. The closing frame lets
    // the new objects run once before the test acts.
    explicit Offer(bool gameplay = true, Outcome outcome = Outcome::Complete) {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
        AdsManager::ClearRecords();
        catalogue = std::make_shared<InventoryDetail>();
        catalogue->ivList = Catalogue();
        ads = &world.Create("Ads").AddComponent<AdsManager>();
        // The raw pointer is taken before ownership moves to the advert manager, and tests use it
        // to hold, finish and count videos.
        auto p = std::make_unique<ScriptedAdvertProvider>(outcome);
        provider = p.get();
        ads->SetProvider(std::move(p));
        if (gameplay) {
            system = &world.Create("Inventory").AddComponent<InventorySystem>();
            // The callbacks capture the fixture and read its members at each call, so a test can
            // change its cash halfway through and the next purchase sees the new sum. The fixture
            // must therefore stay at one address while the system is alive.
            InventorySystem::Link& l = system->link;
            l.catalogue = [this] { return catalogue.get(); };
            l.cash = [this] { return cash; };
            l.addCash = [this](int n) { cash += n; };
            InventorySystem::ItemUse().Add(system, "uses", [this](Type t, float a) {
                uses.push_back({t, a});
            });
        }
        platform::GameObject* o =
            platform::SceneLoader::InstantiateTemplate(world, "ui/InstantOffer", nullptr, errors);
        offer = o ? o->GetComponent<InstantPurchase>() : nullptr;
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        world.Frame(kFrame);
    }

    // Gives the catalogue's own record rather than a copy, so tests both prepare and check the
    // state that the game code changes. The result is dereferenced unchecked: ask only for types
    // listed in the catalogue.
    Details& Rec(Type t) { return *catalogue->getCurrentDetail(t); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Invokes the button's handler directly after checking that the object is active, then runs a
    // frame so the effects are in place on return. A failed assertion leaves only this helper, and
    // the calling test carries on.
    void Click(const char* id) {
        platform::GameObject* o = world.FindById(id);
        ASSERT_NE(o, nullptr) << id;
        ASSERT_TRUE(o->activeInHierarchy()) << id << " is not on screen";
        o->GetComponent<platform::Button>()->onClick.Invoke();
        world.Frame(kFrame);
    }
    // The release gets a frame of its own, so two calls in a row count as two separate presses.
    void Press(const char* button) {
        platform::Input::PressButton(button);
        world.Frame(kFrame);
        platform::Input::ReleaseButton(button);
        world.Frame(kFrame);
    }
    // A missing object gives a marker text, so the comparison fails with a readable message
    // instead of a null access.
    std::string TextOf(const char* id) {
        platform::GameObject* o = world.FindById(id);
        return o ? o->GetComponent<platform::Text>()->text() : std::string("<missing>");
    }
    // A missing object and an inactive one both read as false.
    bool Shown(const char* id) {
        platform::GameObject* o = world.FindById(id);
        return o && o->activeInHierarchy();
    }
    InventorySelected* Panel() { return system ? system->SelectedInventory() : nullptr; }

    platform::World world;
    std::shared_ptr<InventoryDetail> catalogue;
    AdsManager* ads = nullptr;
    ScriptedAdvertProvider* provider = nullptr;
    InventorySystem* system = nullptr;
    InstantPurchase* offer = nullptr;
    std::vector<std::pair<Type, float>> uses;
    // Less than any non-zero price in the catalogue, the cheapest being 150, so no cash purchase
    // can succeed until a test raises it.
    int cash = 100;
};

TEST(InstantOffer, OpensWithTheRecordAndOnlyACompletedVideoPaysItsPickAmount) {
    struct Case {
        Outcome outcome;
        bool pays;
    };
    for (Case c : {Case{Outcome::Complete, true}, Case{Outcome::Skip, false}, Case{Outcome::Fail, false}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        Offer t(true, c.outcome);
        ASSERT_NE(t.offer, nullptr);
        InstantPurchase::Show(t.Rec(Type::Grenade));
        t.Frames(1);
        ASSERT_TRUE(t.offer->isOpen());
        EXPECT_TRUE(t.Shown("instantOfferView"));
        EXPECT_EQ(t.TextOf("instantOfferTitle"), "Collect Grenade");
        EXPECT_EQ(t.TextOf("instantOfferName"), "Grenade");
        EXPECT_EQ(t.TextOf("instantOfferAmount"), "x2");
        EXPECT_EQ(t.TextOf("instantOfferWatchText"), "Watch Video");

        t.Click("instantOfferWatch");
        EXPECT_EQ(t.provider->shows(), 1);
        // The grenade starts at 0 and its pick amount is 2, so a completed video leaves 2, while a
        // skipped or failed one leaves 0.
        EXPECT_FLOAT_EQ(t.Rec(Type::Grenade).amount, c.pays ? 2.0f : 0.0f);
        EXPECT_EQ(t.Rec(Type::Grenade).picked, c.pays);
        EXPECT_EQ(t.offer->isOpen(), !c.pays) << "an unpaid video leaves the offer open";
        // Holds for all three outcomes: a skipped or failed video must also end the wait, or the
        // open offer would stay stuck on it.
        EXPECT_FALSE(t.offer->waitingForVideo());
    }
}

TEST(InstantOffer, RepeatedTapsWhileTheVideoShowsPayOnce) {
    Offer t;
    // The video now stays on screen until Finish is called, which leaves a gap for further taps.
    t.provider->SetHoldOpen(true);
    InstantPurchase::Show(t.Rec(Type::Health));
    t.Frames(1);
    t.Click("instantOfferWatch");
    // Called directly, without a frame between, to imitate taps that arrive while the first
    // request is still pending.
    t.offer->PostiveButtonClick();
    t.offer->PostiveButtonClick();
    EXPECT_EQ(t.provider->shows(), 1);
    t.provider->Finish();
    t.Frames(2);
    EXPECT_FLOAT_EQ(t.Rec(Type::Health).amount, 1);
    EXPECT_FALSE(t.offer->isOpen());
    // The closed offer's button asks for nothing more, and a later video of the same kind pays nothing.
    t.offer->PostiveButtonClick();
    EXPECT_EQ(t.provider->shows(), 1);
    // This video is requested from the manager and not through the offer, so its completion has
    // the right kind but no offer waiting for it. The amount must stay at 1.
    t.ads->ShowRewardedVideo(RewardType::InventoryItem, 100);
    t.provider->Finish();
    t.Frames(2);
    EXPECT_FLOAT_EQ(t.Rec(Type::Health).amount, 1);
}

TEST(InstantOffer, NoLoadedVideoSaysSoAndAsksForNothing) {
    Offer t(true, Outcome::NotLoaded);
    InstantPurchase::Show(t.Rec(Type::Health));
    t.Frames(1);
    t.Click("instantOfferWatch");
    EXPECT_EQ(t.provider->shows(), 0);
    EXPECT_EQ(t.TextOf("instantOfferWatchText"), InstantPurchase::kNoVideoButton);
    EXPECT_EQ(t.TextOf("instantOfferDetail"), InstantPurchase::kNoVideo);
    EXPECT_TRUE(t.offer->isOpen());
    // Nothing was requested, so there is no result to wait for, and the offer can still be
    // declined or tried again.
    EXPECT_FALSE(t.offer->waitingForVideo());
}

TEST(InstantOffer, ACompletedVideoOfAnotherKindClosesNothingAndGivesNothing) {
    Offer t;
    t.provider->SetHoldOpen(true);
    InstantPurchase::Show(t.Rec(Type::Health));
    t.Frames(1);
    t.Click("instantOfferWatch");
    // The offer is waiting at this point, since its own video is held open. Only the reward kind
    // differs, which shows that a completed result alone is not enough to pay.
    AdsManager::OnRewardedVideoCallBack().Raise(RewardVideoResults::Completed, RewardType::Cash, 100);
    EXPECT_FLOAT_EQ(t.Rec(Type::Health).amount, 0);
    EXPECT_TRUE(t.offer->isOpen());
}

TEST(InstantOffer, OutsideGameplayNothingOpensAndNothingIsPaid) {
    Offer t(false);
    ASSERT_NE(t.offer, nullptr);
    InstantPurchase::Show(t.Rec(Type::Health));
    t.Frames(2);
    EXPECT_FALSE(t.offer->isOpen());
    EXPECT_FALSE(t.Shown("instantOfferView"));
    // The button is not on screen here, so the handler is called directly; Click would fail its
    // visibility check.
    t.offer->PostiveButtonClick();
    EXPECT_EQ(t.provider->shows(), 0);
    // Raised by hand with the matching kind and a completed result, so the only thing left to
    // prevent a payout is that no offer is open outside gameplay.
    AdsManager::OnRewardedVideoCallBack().Raise(RewardVideoResults::Completed, RewardType::InventoryItem,
                                                100);
    EXPECT_FLOAT_EQ(t.Rec(Type::Health).amount, 0);
    EXPECT_FALSE(t.Rec(Type::Health).picked);
}

TEST(InstantOffer, APausingOfferFreezesTheGameAndEveryCloseGivesScaleOneBack) {
    enum class Close { PaidVideo, No, Escape };
    for (Close how : {Close::PaidVideo, Close::No, Close::Escape}) {
        SCOPED_TRACE(static_cast<int>(how));
        Offer t;
        // The arguments are the type, a delay of zero and the request to pause.
        t.offer->Show(Type::Health, 0, true);
        t.Frames(2);
        ASSERT_TRUE(t.offer->isOpen());
        EXPECT_EQ(t.world.time().timeScale, 0.0f);
        switch (how) {
            case Close::PaidVideo:
                t.Click("instantOfferWatch");
                break;
            case Close::No:
                t.Click("instantOfferNo");
                break;
            case Close::Escape:
                t.Press("Cancel");
                break;
        }
        // These frames run while the scale may still be zero, so closing must not depend on scaled
        // time.
        t.Frames(2);
        EXPECT_FALSE(t.offer->isOpen());
        EXPECT_FALSE(t.Shown("instantOfferView"));
        EXPECT_EQ(t.world.time().timeScale, 1.0f);
        EXPECT_FLOAT_EQ(t.Rec(Type::Health).amount, how == Close::PaidVideo ? 1.0f : 0.0f);
        EXPECT_FALSE(t.offer->IsGamePaused);
    }
}

TEST(InstantOffer, ANewOfferDuringTheDelayOfAnotherOffersOnlyTheNewOne) {
    Offer t;
    t.offer->Show(Type::Health, 0.5f);
    t.Frames(10);
    EXPECT_FALSE(t.offer->isOpen());
    t.offer->Show(Type::Grenade, 0);
    // One second takes the clock past the half second of the first request too. Had that request
    // survived, the health pack would have replaced the grenade by now.
    t.Frames(60);
    ASSERT_TRUE(t.offer->isOpen());
    EXPECT_EQ(t.TextOf("instantOfferName"), "Grenade");
    // A type without a record offers nothing and leaves the shown offer as it is.
    t.offer->Show(Type::Knife, 0);
    t.Frames(2);
    EXPECT_EQ(t.TextOf("instantOfferName"), "Grenade");
}

TEST(SelectedItem, EquipsAnOwnedItemWithItsWholeCount) {
    Offer t;
    InventorySelected* panel = t.Panel();
    ASSERT_NE(panel, nullptr);
    t.system->ShowPlayerInventory();
    // Compares addresses: the panel shows the catalogue's record itself, so changes made to the
    // record reach it.
    ASSERT_EQ(panel->shown(), &t.Rec(Type::Pistol)) << "the pistol is shown from the start";
    EXPECT_TRUE(t.Shown("selectedMark"));
    t.Rec(Type::Health).amount = 3;
    t.Rec(Type::Health).picked = true;
    t.system->SelectedItem(&t.Rec(Type::Health));
    EXPECT_EQ(t.TextOf("selectedTitle"), "Health Pack");
    EXPECT_EQ(t.TextOf("selectedAmount"), "03");
    EXPECT_FALSE(t.Shown("selectedMark"));
    EXPECT_FALSE(t.Shown("selectedBuy"));
    t.Click("selectedEquip");
    ASSERT_EQ(t.uses.size(), 1u);
    // One call carries the full count of 3, not three calls of one each.
    EXPECT_EQ(t.uses[0], (std::pair{Type::Health, 3.0f}));
    EXPECT_TRUE(t.Shown("selectedMark"));
    EXPECT_FALSE(t.Shown("selectedEquip"));
}

TEST(SelectedItem, DecliningTheOfferSellsForCashOnceAndShortCashChangesNothing) {
    Offer t;
    t.system->ShowPlayerInventory();
    t.system->SelectedItem(&t.Rec(Type::MP5));
    EXPECT_TRUE(t.Shown("selectedBuy"));
    EXPECT_FALSE(t.Shown("selectedEquip"));
    t.Click("selectedBuy");
    t.Frames(1);
    ASSERT_TRUE(t.offer->isOpen());
    t.Click("instantOfferNo");
    // Declining closes the offer without payment, and the panel then puts its cash button where
    // the buy button led.
    EXPECT_FALSE(t.offer->isOpen());
    ASSERT_TRUE(t.Shown("selectedCash"));
    EXPECT_EQ(t.TextOf("selectedCashText"), "Cash :900");
    EXPECT_EQ(t.world.time().timeScale, 0.0f) << "the panel keeps the game paused";

    // 100 against 900: nothing is charged or given, the button says so, the no-cash panel is asked.
    t.Click("selectedCash");
    EXPECT_EQ(t.cash, 100);
    EXPECT_FALSE(t.Rec(Type::MP5).purchased);
    EXPECT_EQ(t.TextOf("selectedCashText"), InventorySelected::kNotEnough);
    EXPECT_TRUE(t.Shown("inventoryNoCash"));
    t.Click("inventoryNoCashBack");
    EXPECT_FALSE(t.Shown("inventoryNoCash"));

    t.cash = 2000;
    // The same button works again after the refusal: 2000 less the price of 900 leaves 1100.
    t.Click("selectedCash");
    EXPECT_EQ(t.cash, 1100);
    EXPECT_TRUE(t.Rec(Type::MP5).purchased);
    EXPECT_FLOAT_EQ(t.Rec(Type::MP5).amount, 1);
    EXPECT_FALSE(t.Shown("selectedCash"));
    EXPECT_TRUE(t.Shown("selectedEquip"));
    // A second press (the button kept from code, or a late click) charges nothing more.
    t.Panel()->BuyWithCash();
    // Asks for the cash button to be shown again, which must have no effect now that the item is
    // owned.
    t.Panel()->BuyCashButton(true);
    EXPECT_EQ(t.cash, 1100);
    EXPECT_FALSE(t.Panel()->cashButtonShown());
}

TEST(SelectedItem, BackPressOverThePanelClosesOnlyTheOffer) {
    Offer t;
    t.system->ShowPlayerInventory();
    t.system->SelectedItem(&t.Rec(Type::M4));
    t.Click("selectedBuy");
    t.Frames(1);
    ASSERT_TRUE(t.offer->isOpen());
    // The offer lies over the inventory and takes this press alone. The panel then shows its cash
    // button, just as after the No button.
    t.Press("Cancel");
    EXPECT_FALSE(t.offer->isOpen());
    EXPECT_TRUE(t.system->IsShown()) << "the inventory panel stays";
    EXPECT_TRUE(t.Shown("selectedCash"));
    // With the offer gone, the next press reaches the inventory, and closing that is what sets
    // time running again.
    t.Press("Cancel");
    EXPECT_FALSE(t.system->IsShown());
    EXPECT_EQ(t.world.time().timeScale, 1.0f);
}

}  // namespace

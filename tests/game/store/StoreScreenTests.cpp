// The weapon store as the menu scene builds it: opened the way `--screen store` opens it, driven by
// pointer clicks through the UI on its own cells, tabs and buttons, with the game's catalogue.
#include <gtest/gtest.h>

#include <string>

#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/store/InventoryStore.h"
#include "game/store/ItemGroupHandler.h"
#include "game/store/StoreItem.h"
#include "game/ui/MainMenuController.h"
#include "platform/core/World.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInputSource.h"
#include "platform/ui/UISystem.h"
#include "tests/support/StoreScreen.h"

using namespace Orvane;
using Orvane::Store::InventoryStore;
using Orvane::Store::ItemGroupHandler;
using Orvane::Store::StoreItem;

namespace {

// The menu scene at 1280x720 with scripted pointer input, started on the store screen, with the menu
// at hand and cells found by their record's name.
struct StoreScene : testsupport::StoreScreen {
    // Filled in after the base class is built, so the base's world is complete when it is
    // searched. It is null if the scene has no menu.
    MainMenuController* menu = world.FindObjectOfType<MainMenuController>();

    // Skips empty cells and cells without a record, and returns null when no name matches, so
    // callers assert on the result before using it.
    StoreItem* Cell(ItemGroupHandler& tab, const std::string& name) {
        for (const auto& c : tab.items())
            if (c && c->myDetail() && c->myDetail()->name == name) return c.get();
        return nullptr;
    }
};

TEST(StoreScreen, OpensFromTheMenuOnItsFirstTabWithTheCatalogueInIt) {
    StoreScene s;
    // The checks below read through these three pointers, so a missing one ends the test here.
    ASSERT_TRUE(s.menu && s.store && s.generic);
    EXPECT_EQ(s.menu->currentIndex, s.menu->screenIndex.store);
    EXPECT_TRUE(s.store->gameObject().activeInHierarchy());
    EXPECT_EQ(s.store->selectedWeaponPanel, 0);
    ASSERT_EQ(s.store->itemGroupHandlers.size(), 3u);
    ItemGroupHandler& weapons = s.Tab(0);
    EXPECT_TRUE(weapons.gameObject().activeInHierarchy());
    EXPECT_FALSE(s.Tab(1).gameObject().activeInHierarchy());
    EXPECT_FALSE(s.Tab(2).gameObject().activeInHierarchy());
    ASSERT_TRUE(weapons.built());
    EXPECT_GE(weapons.items().size(), 4u);
    ASSERT_TRUE(weapons.currentDetail());
    // The panel's title must name the chosen record, which shows that the first choice also filled
    // the panel and was not merely stored.
    EXPECT_EQ(weapons.nameText->text(), weapons.currentDetail()->name);
}

TEST(StoreScreen, BuyingAWeaponWithItsOwnButtonChargesOnce) {
    StoreScene s;
    ASSERT_TRUE(s.store);
    ItemGroupHandler& weapons = s.Tab(0);
    StoreItem* revolver = s.Cell(weapons, "Revolver");
    ASSERT_TRUE(revolver);
    // A reference to the live record, not a copy, so the purchase shows in it without looking it
    // up again.
    Inventory::Details& d = *revolver->myDetail();
    ASSERT_FALSE(d.purchased) << "a new profile does not own it";
    ASSERT_GT(d.priceInCash, 0);
    // Leaves exactly 300 after one purchase, so a charge of any other size shows in the balance.
    s.SetCash(d.priceInCash + 300);
    s.Click(revolver->gameObject());
    ASSERT_EQ(weapons.currentDetail(), &d) << "the click chose the cell";
    EXPECT_TRUE(weapons.buyViaCash->activeInHierarchy());
    EXPECT_FALSE(weapons.selectedText->activeInHierarchy());
    // Taken before the click because the purchase adds to whatever the profile starts with.
    const int amount = d.amount;
    s.Click(*weapons.buyViaCash);
    EXPECT_EQ(s.generic->Cash(), 300);
    EXPECT_TRUE(d.purchased);
    EXPECT_EQ(d.amount, amount + d.pickAmount);
    EXPECT_FALSE(weapons.buyViaCash->activeInHierarchy());
    EXPECT_TRUE(weapons.selectedText->activeInHierarchy());
    EXPECT_EQ(s.store->totalCash->text(), "300");
    // Where the button was, a second click buys nothing more.
    s.Click(*weapons.selectedText);
    EXPECT_EQ(s.generic->Cash(), 300);
    EXPECT_EQ(d.amount, amount + d.pickAmount);
}

TEST(StoreScreen, ARefillOnTheSurvivalTabChargesOncePerClickAndShortCashChargesNothing) {
    StoreScene s;
    ASSERT_TRUE(s.store);
    ItemGroupHandler& survival = s.Tab(1);
    {
        platform::GameObject* tabButton = s.world.FindById("storeTabSurvival");
        ASSERT_TRUE(tabButton);
        s.Click(*tabButton);
    }
    ASSERT_EQ(s.store->selectedWeaponPanel, 1);
    // The open tab is the marked one.
    for (const char* id : {"storeTabWeapons", "storeTabSurvival", "storeTabExplosives"}) {
        // The expected colour follows from the button's index: the button with index 1 must have
        // its open colour and the others their closed one, so two marked tabs would fail as well
        // as none.
        auto* tab = s.world.FindById(id)->GetComponent<Store::StoreTabButton>();
        auto* image = s.world.FindById(id)->GetComponent<platform::Image>();
        ASSERT_TRUE(tab && image) << id;
        EXPECT_EQ(image->colour, tab->index == 1 ? tab->openColour : tab->closedColour) << id;
    }
    ASSERT_TRUE(survival.gameObject().activeInHierarchy());
    StoreItem* pack = s.Cell(survival, "Health Pack");
    ASSERT_TRUE(pack);
    Inventory::Details& d = *pack->myDetail();
    s.Click(pack->gameObject());
    ASSERT_EQ(survival.currentDetail(), &d);
    ASSERT_TRUE(survival.addItemButton->activeInHierarchy());
    EXPECT_FALSE(survival.buyViaCash->activeInHierarchy());
    // Two and a half prices, with the half rounded down: at a price of 100 this is 250, so two
    // refills leave 50 and the third press is short.
    s.SetCash(d.priceInCash * 2 + d.priceInCash / 2);
    const int amount = d.amount, cash = s.generic->Cash();
    s.Click(*survival.addItemButton);
    s.Click(*survival.addItemButton);
    EXPECT_EQ(s.generic->Cash(), cash - 2 * d.priceInCash);
    EXPECT_EQ(d.amount, amount + 2 * d.pickAmount);
    ASSERT_TRUE(s.store->noCashPanel);
    // Checked before the third press, so the panel seen afterwards must come from that press and
    // not from the two paid ones.
    EXPECT_FALSE(s.store->noCashPanel->activeSelf());
    s.Click(*survival.addItemButton);  // less than the price left
    EXPECT_EQ(s.generic->Cash(), cash - 2 * d.priceInCash);
    EXPECT_EQ(d.amount, amount + 2 * d.pickAmount);
    EXPECT_TRUE(s.store->noCashPanel->activeInHierarchy()) << "the player is told why nothing happened";
    // Its back button closes it and the store is there again, on the same tab.
    s.Click(*s.world.FindById("storeNoCashBack"));
    EXPECT_FALSE(s.store->noCashPanel->activeSelf());
    EXPECT_EQ(s.store->selectedWeaponPanel, 1);
}

TEST(StoreScreen, ArrowKeysDownTheListKeepTheFocusedCellInView) {
    StoreScene s;
    ASSERT_TRUE(s.store);
    ItemGroupHandler& weapons = s.Tab(0);
    // The loop below reads cells 1 to 7, so at least eight are needed.
    ASSERT_GE(weapons.items().size(), 8u) << "a list longer than its view";
    // The starting focus is set directly; from there on it moves through navigation input alone.
    s.ui->events().SetSelected(&weapons.items().front()->gameObject());
    auto* view = s.world.FindById("stWeaponsListCard")->GetComponent<platform::RectTransform>();
    for (size_t i = 1; i < 8; ++i) {
        s.input.Navigate(0, -1);
        s.Frames(3);
        // Lays out again before the rectangles are read, so that the comparison uses the cell's
        // place after the list has scrolled.
        s.ui->LayoutAll();
        platform::GameObject* focus = s.ui->events().selected();
        ASSERT_EQ(focus, &weapons.items()[i]->gameObject()) << "down reaches the next cell";
        const platform::UIRect& c = focus->GetComponent<platform::RectTransform>()->rect();
        // Both edges are checked with half a unit of tolerance for rounding, so a cell that is
        // partly cut off at the top or the bottom fails.
        EXPECT_LE(c.yMax(), view->rect().yMax() + 0.5f) << i;
        EXPECT_GE(c.y, view->rect().y - 0.5f) << i;
    }
}

}  // namespace

// The main menu's controller, its notices and small panels, built in code on a small world: screen
// switching and backing out, the campaign counts, the one-time loot store and promotion, the cash
// flights and the video rewards, the music flag, the start screen of --screen and the safe links.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FrontWorld.h"
#include "game/core/Generic.h"
#include "game/core/SoundController.h"
#include "game/services/AdsManager.h"
#include "game/services/AdvertProvider.h"
#include "game/services/LinkOpener.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/NewsFeed.h"
#include "game/ui/NoCashPanel.h"
#include "game/ui/UnlockMessage.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"

using namespace Orvane;
using fronttest::FrontWorld;

namespace {

// Shown() and the tab checks index the screen list without a range check, so each index the tests
// take from ScreenIndex must stay below this count.
constexpr int kScreens = 17;

// The pointers here are borrowed: the world owns the objects. After a test destroys menuObject,
// both menu pointers are stale until Menu() is called again, which builds a fresh menu and sets
// them anew.
struct MenuWorld : FrontWorld {
    Generic* generic = nullptr;
    SoundController* sound = nullptr;
    MainMenuController* menu = nullptr;
    platform::GameObject* menuObject = nullptr;
    ScriptedAdvertProvider* videos = nullptr;  // owned by the advert manager, when there is one

    // Without adverts `videos` stays null, so a test that scripts a video outcome needs the
    // default.
    explicit MenuWorld(bool withAds = true) {
        generic = &world.Create("state").AddComponent<Generic>();
        // Agrees with the total that the mode selection test expects behind the slash, as in "07 /
        // 20".
        generic->gameData.detail.totalMissions = 20;
        sound = &world.Create("sound").AddComponent<SoundController>();
        if (withAds) {
            auto& ads = world.Create("ads").AddComponent<AdsManager>();
            auto provider = std::make_unique<ScriptedAdvertProvider>();
            // The raw pointer has to be taken before the move, because the unique_ptr is empty
            // afterwards. It lets a test script the next video while the manager owns the
            // provider.
            videos = provider.get();
            ads.SetProvider(std::move(provider));
        }
        // The opened links and the promotion count are static and outlive a world. Each world
        // clears them, or a link followed in one test would be counted in the next and the
        // promotion would already be used up.
        LinkOpener::ClearOpened();
        MainMenuController::promotionTime = 0;
    }
    // A menu with every screen root, the counter, the floating amount, the notice and the two counts;
    // `build` may add to it before it wakes.
    MainMenuController& Menu(const std::function<void(MainMenuController&)>& build = {}) {
        platform::GameObject& m = Object("menu");
        // The object stays inactive while its component is added and its fields are filled, so the
        // controller wakes with its screens and texts in place.
        m.SetActive(false);
        // Set before `build` runs, because the callbacks hang their extra objects under
        // w.menuObject.
        menuObject = &m;
        menu = &m.AddComponent<MainMenuController>();
        for (int i = 0; i < kScreens; ++i) {
            MainMenuController::Screen s;
            s.name = "screen" + std::to_string(i);
            s._Object = &Object(s.name, &m);
            s.buttonImage = &ImageObject("tab" + std::to_string(i), &m);
            // The exit screen alone is built without a top bar. The index comes from the component
            // itself, so this line follows if the screens are renumbered.
            s.hasTopBar = i != menu->screenIndex.exit;
            menu->screens.push_back(s);
        }
        menu->topBar = &Object("topBar", &m);
        menu->totalDollarsText = &TextObject("cash", &m);
        menu->currencyParent = &Object("counter", &m);
        menu->currencyToAdObj = &Object("flying", &m);
        // The text is a child of the flying object, so hiding that object at the end of a flight
        // hides the amount as well.
        menu->currencyToAdText = &TextObject("flyingText", menu->currencyToAdObj.get());
        menu->MessageText = &TextObject("notice", &m);
        menu->assaultMissionCount = &TextObject("assaultCount", &m);
        menu->sniperMissionCount = &TextObject("sniperCount", &m);
        menu->promotionScreen = &Object("promotion", &m);
        menu->promotionLink = "https://orvane.example/new-game";
        // Runs after the standard fields are set, so a test can replace one of them as well as add
        // to them. The default is an empty function, which would throw if it were called, hence
        // the check.
        if (build) build(*menu);
        m.SetActive(true);
        // One frame passes before a test looks at the menu, so that work done on its first update
        // has happened too.
        Frames(1);
        return *menu;
    }
    // Reads the root's own active flag, which says nothing about whether its parents are active.
    bool Shown(int index) { return menu->screens[static_cast<size_t>(index)]._Object->activeSelf(); }
};

TEST(MainMenu, OpeningTheCurrentScreenChangesNothingAndPlaysNothing) {
    MenuWorld w;
    auto& menu = w.Menu();
    menu.OpenScreen(menu.screenIndex.stats);
    // The baselines are taken after the first opening, so its click and its tab colour are already
    // part of them and a later difference can come from the second call alone.
    const int sounds = w.sound->soundRequests();
    const int previous = menu.previousIndex;
    // Tab 9 belongs to statistics and tab 3 to settings, as the colour checks after the switch
    // need. These literals do not follow ScreenIndex if the screens are renumbered.
    const glm::vec4 tab = menu.screens[9].buttonImage->colour;
    menu.OpenScreen(menu.screenIndex.stats);
    EXPECT_EQ(w.sound->soundRequests(), sounds) << "no click";
    EXPECT_EQ(menu.previousIndex, previous);
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.stats);
    EXPECT_TRUE(w.Shown(menu.screenIndex.stats));
    EXPECT_EQ(menu.screens[9].buttonImage->colour, tab);
    // A real switch: one screen shows, its tab is marked, the old one is reset, and it clicks.
    menu.OpenScreen(menu.screenIndex.settings);
    EXPECT_EQ(w.sound->soundRequests(), sounds + 1);
    EXPECT_EQ(menu.previousIndex, menu.screenIndex.stats);
    // Compares each screen with "is this settings", so it catches an old screen left open as well
    // as a new one that fails to show.
    for (int i = 0; i < kScreens; ++i) EXPECT_EQ(w.Shown(i), i == menu.screenIndex.settings) << i;
    EXPECT_EQ(menu.screens[3].buttonImage->colour, menu.selectedColor);
    EXPECT_EQ(menu.screens[9].buttonImage->colour, menu.normalColor);
}

TEST(MainMenu, ModeSelectionShowsBothCampaignsUnlockedCounts) {
    struct Case {
        int assault, sniper;
        const char *assaultText, *sniperText;
    };
    // Counts are padded to two digits, so 7 reads "07" while 20 stays as it is. The last case has
    // both campaigns fully unlocked, where the count equals the total.
    for (Case c : {Case{7, 3, "07 / 20", "03 / 10"}, Case{1, 1, "01 / 20", "01 / 10"},
                   Case{20, 10, "20 / 20", "10 / 10"}}) {
        MenuWorld w;
        // The stored counts come first, then SetUnlockedMission() brings the game data up to date,
        // and the menu is built last. A menu built earlier could start from the old counts.
        platform::Prefs::SetInt("UnlockedMission", c.assault);
        platform::Prefs::SetInt("SniperMission", c.sniper);
        w.generic->gameData.SetUnlockedMission();
        auto& menu = w.Menu();
        menu.OnModeSelectionClick();
        EXPECT_EQ(menu.currentIndex, menu.screenIndex.modeSelection);
        EXPECT_EQ(menu.assaultMissionCount->text(), c.assaultText);
        EXPECT_EQ(menu.sniperMissionCount->text(), c.sniperText);
        // One click does three things that are checked in turn: it switches the campaign, opens
        // the inventory and logs the advert event.
        menu.OnSniperMissionClick();
        EXPECT_EQ(w.generic->gameData.gameType, Enum::GameType::Sniper);
        EXPECT_EQ(menu.currentIndex, menu.screenIndex.inventory);
        EXPECT_TRUE(AdsManager::HasEvent("MainMenu_Sniper"));
    }
}

TEST(MainMenu, LootStoreOpensOnceOnTheFirstStartAfterMissionTwoUnlocks) {
    MenuWorld w;
    {
        auto& menu = w.Menu();
        EXPECT_EQ(menu.currentIndex, menu.screenIndex.menu) << "one mission unlocked: no loot store";
        // The old menu must be gone before Menu() builds another, so a frame follows the Destroy()
        // call to let the removal finish.
        w.world.Destroy(*w.menuObject);
        w.Frames(1);
    }
    platform::Prefs::SetInt("UnlockedMission", 2);
    w.generic->gameData.SetUnlockedMission();
    // The first start with two missions unlocked opens the loot store and leaves LootBox_2 at 1.
    // Starts 2 and 3 find that flag and stay on the main menu, although the count is still 2.
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("menu start " + std::to_string(start));
        auto& menu = w.Menu();
        EXPECT_EQ(menu.currentIndex, start == 1 ? menu.screenIndex.lootStore : menu.screenIndex.menu);
        EXPECT_EQ(platform::Prefs::GetInt("LootBox_2", 0), 1);
        w.world.Destroy(*w.menuObject);
        w.Frames(1);
    }
}

TEST(MainMenu, PromotionStaysHiddenOnceItsLinkWasFollowedAlsoInLaterRuns) {
    MenuWorld w;
    auto& menu = w.Menu();
    EXPECT_TRUE(menu.promotionScreen->activeSelf()) << "the first menu start of a run offers it";
    menu.OnPromotionButtonClick();
    EXPECT_FALSE(menu.promotionScreen->activeSelf());
    // An assertion rather than an expectation, because the next line reads element 0 and must not
    // run on an empty list.
    ASSERT_EQ(LinkOpener::Opened().size(), 1u);
    EXPECT_EQ(LinkOpener::Opened()[0], "https://orvane.example/new-game");
    // This stored flag is what carries the refusal into later runs. The static promotionTime
    // cannot do so, since it starts from zero with each run.
    EXPECT_EQ(platform::Prefs::GetInt("GamePromotion", 0), 1);
    // Each pass plays a new run of the game: the menu is rebuilt and the static count is zeroed
    // while Prefs are kept. Hence the stored flag alone can be what hides the promotion.
    for (int run = 0; run < 2; ++run) {
        w.world.Destroy(*w.menuObject);
        w.Frames(1);
        MainMenuController::promotionTime = 0;  // a new run of the game
        EXPECT_FALSE(w.Menu().promotionScreen->activeSelf());
    }
    // Not followed: still offered once per run only.
    platform::Prefs::SetInt("GamePromotion", 0);
    // Unlike in the loop, promotionTime is not zeroed here. The loop's last start already used up
    // this run's offer, even though the stored flag kept the panel hidden, so clearing the flag
    // does not bring it back.
    w.world.Destroy(*w.menuObject);
    w.Frames(1);
    EXPECT_FALSE(w.Menu().promotionScreen->activeSelf()) << "the second start of this run";
}

TEST(MainMenu, CashVideoPaysWhenTheFloatingAmountArrivesAndAStaleVideoPaysNothing) {
    MenuWorld w;
    auto& menu = w.Menu();
    const int cash = w.generic->Cash();
    menu.watchVideoOnClick();
    w.Frames(1);  // the manager delivers the result on the game thread
    EXPECT_TRUE(menu.currencyToAdObj->activeSelf()) << "the amount flies at once";
    EXPECT_EQ(menu.currencyToAdText->text(), "+100");
    EXPECT_EQ(w.generic->Cash(), cash) << "not before it reaches the counter";
    EXPECT_EQ(menu.pendingCash(), 100);
    // The two waits bracket the arrival: nothing is paid after 0.4 s, and the whole amount is
    // there after 0.4 + 0.2 = 0.6 s.
    w.Run(0.4f);
    EXPECT_EQ(w.generic->Cash(), cash);
    w.Run(0.2f);
    EXPECT_EQ(w.generic->Cash(), cash + 100);
    EXPECT_EQ(menu.totalDollarsText->text(), std::to_string(cash + 100));
    EXPECT_FALSE(menu.currencyToAdObj->activeSelf());
    // Another screen's video: the menu's subscription ended with its own video.
    AdsManager::Instance()->ShowRewardedVideo(RewardType::Cash, 100);
    // A second is longer than a flight, so a subscription left over from the first video would
    // have added another 100 by now.
    w.Run(1);
    EXPECT_EQ(w.generic->Cash(), cash + 100);
    // No video loaded: the notice, for 4 s, and no cash.
    w.videos->SetNext(ScriptedAdvertProvider::Outcome::NotLoaded);
    menu.watchVideoOnClick();
    EXPECT_TRUE(menu.MessageText->gameObject().activeSelf());
    EXPECT_EQ(menu.MessageText->text(), "Check Your Internet Connection...");
    // Just past the four seconds of the notice. A much longer wait would not show that it closes
    // on time.
    w.Run(4.1f);
    EXPECT_FALSE(menu.MessageText->gameObject().activeSelf());
    EXPECT_EQ(w.generic->Cash(), cash + 100);
}

TEST(MainMenu, WithoutAnAdvertManagerTheCashVideoSaysSo) {
    MenuWorld w(false);
    auto& menu = w.Menu();
    // No frame runs between the click and the check, so the notice has to be set within the click
    // itself.
    menu.watchVideoOnClick();
    EXPECT_EQ(menu.MessageText->text(), "Check Your Internet Connection...");
}

TEST(MainMenu, SeveralFlightsCreditEachAmountOnceAlsoWhenTheMenuGoesFirst) {
    MenuWorld w;
    auto& menu = w.Menu();
    const int cash = w.generic->Cash();
    menu.addCurrency(40);                     // 1.5 s wait, then the flight
    menu.showAddCurrencyParticles({}, 7, 0);  // flies at once
    menu.showAddCurrencyParticles({}, 3, 0.2f);
    // At 0.75 s the 7 and the 3 have both landed, which makes 10, although the 3 set off 0.2 s
    // later. The 40 is still waiting out its 1.5 s and counts as pending.
    w.Run(0.75f);
    EXPECT_EQ(w.generic->Cash(), cash + 10);
    EXPECT_EQ(menu.pendingCash(), 40);
    // Now 0.75 + 1.4 = 2.15 s have passed, enough for the 1.5 s wait and the flight of the 40, so
    // the total gain is 10 + 40 = 50.
    w.Run(1.4f);
    EXPECT_EQ(w.generic->Cash(), cash + 50);
    EXPECT_EQ(menu.pendingCash(), 0);
    // Leaving the menu with amounts in flight still pays them, once.
    menu.addCurrency(25);
    menu.takeStartCashOnClick();  // 250, no wait
    // Too short for either amount to arrive: the 25 is still in its wait and the 250 is in the air
    // when the menu is destroyed.
    w.Run(0.1f);
    w.world.Destroy(*w.menuObject);
    // Runs on well past the time at which both amounts would have landed, so paying them at the
    // destruction and again on arrival would show. The expected gain is 50 + 25 + 250 = 325.
    w.Run(3);
    EXPECT_EQ(w.generic->Cash(), cash + 50 + 25 + 250);
}

TEST(MainMenu, WelcomeCashIsOfferedOnceARunWhenTheDailyBonusCloses) {
    MenuWorld w;
    // Menu() leaves the welcome panel out, so it is added here. The lambda captures `w` by
    // reference and therefore sees the menuObject that Menu() has just set.
    auto& menu = w.Menu([&](MainMenuController& m) { m.welcomeMsgObj = &w.Object("welcome", w.menuObject); });
    const int cash = w.generic->Cash();
    menu.OnDailyBonusButtonClick();
    EXPECT_FALSE(menu.welcomeMsgObj->activeSelf());
    // Closing the daily bonus is what brings up the offer. Opening it does not, as the check
    // before this shows.
    menu.OnBackToMainMenu();
    ASSERT_TRUE(menu.welcomeMsgObj->activeSelf());
    menu.takeStartCashOnClick();
    EXPECT_FALSE(menu.welcomeMsgObj->activeSelf());
    w.Run(0.6f);
    EXPECT_EQ(w.generic->Cash(), cash + 250);
    // Repeats the same open and close after the cash was taken, so that the missing offer is due
    // to the earlier one and not to a different path through the screens.
    menu.OnDailyBonusButtonClick();
    menu.OnBackToMainMenu();
    EXPECT_FALSE(menu.welcomeMsgObj->activeSelf()) << "once per run";
}

TEST(MainMenu, GrenadeVideoAddsToTheStoredCountAndSaysSo) {
    MenuWorld w;
    auto& menu = w.Menu();
    // Written after the menu woke, so a count remembered from the menu's start would give the
    // wrong sum. The reward of 2 has to be added to the stored 1, which makes 3.
    platform::Prefs::SetInt("Grenades", 1);
    menu.WatchVideoForGrenades();
    w.Frames(1);
    EXPECT_EQ(platform::Prefs::GetInt("Grenades", 0), 3);
    EXPECT_EQ(menu.MessageText->text(), "2 Grenades are added to your inventory");
    // A skipped video pays nothing.
    w.videos->SetNext(ScriptedAdvertProvider::Outcome::Skip);
    menu.WatchVideoForGrenades();
    // The result is delivered on a frame. Without this one the count would still be 3 simply
    // because nothing had arrived yet.
    w.Frames(1);
    EXPECT_EQ(platform::Prefs::GetInt("Grenades", 0), 3);
}

TEST(MainMenu, BackOnStatisticsReturnsToTheMenuAndOnTheMenuOpensTheExitScreen) {
    MenuWorld w;
    platform::Prefs::SetInt("GamePromotion", 1);  // nothing over the screens for Escape to close first
    auto& menu = w.Menu();
    menu.OnStatsButtonClick();
    ASSERT_EQ(menu.currentIndex, menu.screenIndex.stats);
    // The same button handler acts by the current screen: on statistics it goes back to the menu,
    // and on the menu it opens the exit screen.
    menu.OnExitButtonClicked();
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.menu);
    menu.OnExitButtonClicked();
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.exit);
    // The top bar flag is read after a short wait on the way to the exit screen, whereas on the
    // way back it must be true right after OnCancel(), with no time passing.
    w.Run(0.3f);
    EXPECT_FALSE(menu.isTopBar) << "the exit screen has no top bar";
    menu.OnCancel();  // Escape on the exit screen: back to the menu
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.menu);
    EXPECT_TRUE(menu.isTopBar);
}

TEST(MainMenu, PlayStepsThroughInventoryAndMissionListToLoading) {
    MenuWorld w;
    auto& menu = w.Menu();
    menu.OnPlayButtonClick();
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.inventory);
    // The campaign decides which list follows the inventory. With Sniper set, the next press of
    // play leads to the sniper list.
    w.generic->gameData.gameType = Enum::GameType::Sniper;
    menu.OnPlayButtonClick();
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.sniperMission);
    menu.OnPlayButtonClick();
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.inventory) << "play on the sniper list opens the inventory";
}

TEST(MainMenu, MusicToggleFlipsTheFlagAndTheAudioPausesWhileItIsOff) {
    MenuWorld w;
    // The null backend needs no sound device and the folder is not meant to exist. The system is
    // added before the menu, which can then settle the pause state when it starts.
    auto& audio = w.world.AddSystem<platform::AudioSystem>(platform::AudioBackendKind::Null, "/nonexistent");
    w.generic->gameData.detail.SoundOnIcon = "ui/sound_on";
    w.generic->gameData.detail.SoundOffIcon = "ui/sound_off";
    auto& menu = w.Menu([&](MainMenuController& m) { m.soundsImg = &w.ImageObject("icon", w.menuObject); });
    EXPECT_FALSE(audio.paused()) << "a fresh game plays its music";
    // The icon shows what a press will do, not the present state: while music plays it is the
    // "off" sprite, and after the press it is the "on" sprite.
    EXPECT_EQ(menu.soundsImg->sprite, "ui/sound_off") << "the icon offers to turn it off";
    menu.soundsBtnOnClick();
    EXPECT_FALSE(w.generic->gameData.IsMusicOn());
    EXPECT_TRUE(audio.paused());
    EXPECT_EQ(menu.soundsImg->sprite, "ui/sound_on");
    menu.soundsBtnOnClick();
    EXPECT_FALSE(audio.paused());
}

TEST(MainMenu, QualityDropdownSetsTheRenderersLevelAndTheSliderTheSensitivity) {
    MenuWorld w;
    auto& render = w.world.AddSystem<platform::RenderSystem>(nullptr, 1);
    // Both settings are stored before the menu wakes, because the test expects the menu to carry
    // them into the dropdown and the renderer by itself.
    w.generic->gameData.SetGraphicsSettingsLevel(Enum::GraphicsSettings::High);
    w.generic->gameData.SetSensitivityValue(2.5f);
    auto& menu = w.Menu([&](MainMenuController& m) {
        auto& dd = w.Object("quality", w.menuObject).AddComponent<platform::Dropdown>();
        // The order of the options has to match the GraphicsSettings values, since the dropdown's
        // index is used as the level: High is 2 and Low is 0.
        dd.options = {"Low", "Medium", "High"};
        m.graphicsSettingsDropDown = &dd;
        auto& slider = w.Object("sensitivity", w.menuObject).AddComponent<platform::Slider>();
        // The range has to reach past the stored 2.5, or the slider could not show that value.
        slider.maxValue = 3;
        m.sensitivitySlider = &slider;
    });
    EXPECT_EQ(menu.graphicsSettingsDropDown->value(), 2) << "the dropdown shows the game data's level";
    EXPECT_EQ(render.quality().level, 2);
    // The second argument asks for the change to be announced. It is what carries the pick on to
    // the renderer and the game data, as with a player's own choice.
    menu.graphicsSettingsDropDown->Set(0, true);  // the player picks Low
    EXPECT_EQ(render.quality().level, 0);
    EXPECT_FALSE(render.quality().shadows());
    EXPECT_EQ(w.generic->gameData.GetGraphicsSettingsLevel(), Enum::GraphicsSettings::Low);
    // The slider is read after the settings screen has been opened, so its value may be filled in
    // as late as that.
    menu.OnSettingsButtonClick();
    EXPECT_EQ(menu.currentIndex, menu.screenIndex.settings);
    EXPECT_FLOAT_EQ(menu.sensitivitySlider->value(), 2.5f);
    menu.sensitivitySlider->Set(1.25f, true);
    EXPECT_FLOAT_EQ(w.generic->gameData.SensitivityValue(), 1.25f);
}

TEST(MainMenu, StartScreenOpensTheNamedScreenAndRefusesUnknownNames) {
    std::string why;
    EXPECT_FALSE(MainMenuController::SetStartScreen("shop", why));
    EXPECT_NE(why.find("\"shop\""), std::string::npos) << why;
    for (const auto& s : MainMenuController::ScreenNames())
        EXPECT_NE(why.find(s.name), std::string::npos) << "the message lists " << s.name;
    struct Case {
        const char* name;
        int index;
    };
    // A default ScreenIndex gives the expected numbers without a menu, which does not exist yet
    // when the cases are listed.
    MainMenuController::ScreenIndex defaults;
    for (Case c : {Case{"stats", defaults.stats}, Case{"snipermission", defaults.sniperMission},
                   Case{"settings", defaults.settings}, Case{"modeselection", defaults.modeSelection}}) {
        SCOPED_TRACE(c.name);
        // The request is static, so it is made before the menu is built and taken up when the menu
        // starts. Each pass sets its own, because the request does not belong to the world.
        ASSERT_TRUE(MainMenuController::SetStartScreen(c.name, why));
        MenuWorld w;
        auto& menu = w.Menu();
        EXPECT_EQ(menu.currentIndex, c.index);
        EXPECT_TRUE(w.Shown(c.index));
        EXPECT_FALSE(menu.promotionScreen->activeSelf()) << "the screen asked for is what shows";
    }
    ASSERT_TRUE(MainMenuController::SetStartScreen("", why));
}

TEST(LinkOpener, OpensOnlyPlainWebAddresses) {
    struct Case {
        std::string url;
        bool safe;
    };
    // Among the refused links are other schemes, a space, a line break, a missing host and a
    // leading dash. The last one is well formed but has 23 + 2100 = 2123 characters, so length
    // alone must rule it out.
    for (const Case& c :
         {Case{"https://orvane.example/store", true}, Case{"http://orvane.example", true},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"https://orvane.example/a b", false}, Case{"https://x.example/\n--flag", false},
          Case{"https://", false}, Case{"https:///path", false}, Case{"", false},
          Case{"-https://orvane.example", false},
          Case{"https://orvane.example/" + std::string(2100, 'a'), false}}) {
        // Cut to 40 characters so that the overlong link does not flood a failure message.
        SCOPED_TRACE(c.url.substr(0, 40));
        EXPECT_EQ(LinkOpener::IsSafe(c.url), c.safe);
        LinkOpener::ClearOpened();
        std::string launched;
        // Stands in for the real launcher, so no browser opens. Returning true reports success,
        // which leaves the check of the address as the one reason for Open() to return false.
        LinkOpener::SetLauncher([&](const std::string& u) {
            launched = u;
            return true;
        });
        EXPECT_EQ(LinkOpener::Open(c.url), c.safe);
        EXPECT_EQ(launched, c.safe ? c.url : "");
        // The launcher holds a reference to `launched`, which dies at the end of this pass, so it
        // has to be removed first.
        LinkOpener::SetLauncher(nullptr);
    }
}

TEST(NoCashPanel, OffersAVideoAndPaysThroughTheMenuThenCloses) {
    MenuWorld w;
    auto& menu = w.Menu();
    platform::GameObject& store = w.Object("store");
    platform::GameObject& p = w.Object("noCash");
    // The panel must know its text and the screen it covers before it becomes active, because
    // becoming active is what hides the store and fills in the text.
    p.SetActive(false);
    auto& panel = p.AddComponent<NoCashPanel>();
    panel.details = &w.TextObject("details", &p);
    panel.currentScreen = &store;
    p.SetActive(true);
    EXPECT_FALSE(store.activeSelf()) << "it covers the store screen";
    EXPECT_EQ(panel.details->text(), "Watch video to get 100 cash");
    // A video for another reward kind: the panel stays open and lets go of the event.
    w.videos->SetHoldOpen(true);
    // While the video is held open it gives no result of its own, so the panel stays subscribed
    // and the test can raise an event of another kind by hand.
    panel.WatchVideoPress();
    EXPECT_TRUE(panel.subscribed());
    AdsManager::OnRewardedVideoCallBack().Raise(RewardVideoResults::Completed, RewardType::Grenades, 2);
    EXPECT_FALSE(panel.subscribed());
    EXPECT_TRUE(p.activeSelf());
    // Ends the held video and lets its result go by before the cash is read. The panel has already
    // unsubscribed, so it must not react to it.
    w.videos->Finish();
    w.Frames(1);
    w.videos->SetHoldOpen(false);
    const int cash = w.generic->Cash();
    panel.WatchVideoPress();
    w.Frames(1);
    EXPECT_EQ(menu.pendingCash(), 100) << "the menu's floating amount carries it";
    // Long enough for the amount to land and for the panel to close and give the store screen
    // back.
    w.Run(1.1f);
    EXPECT_EQ(w.generic->Cash(), cash + 100);
    EXPECT_FALSE(p.activeSelf());
    EXPECT_TRUE(store.activeSelf());
    // No video loaded: the panel says so and nothing else changes.
    p.SetActive(true);
    w.videos->SetNext(ScriptedAdvertProvider::Outcome::NotLoaded);
    panel.WatchVideoPress();
    EXPECT_EQ(panel.details->text(),
              "Rewarded Video is not available for the moment, check your internet connection");
    EXPECT_TRUE(p.activeSelf());
    // A subscription kept after a failed try would make the panel answer to a video started
    // elsewhere.
    EXPECT_FALSE(panel.subscribed());
}

TEST(NewsFeed, CyclesTextsAndCrossFadesPicturesEveryTenSeconds) {
    FrontWorld w;
    platform::GameObject& f = w.Object("news");
    f.SetActive(false);
    auto& feed = f.AddComponent<NewsFeed>();
    for (int i = 0; i < 3; ++i) {
        auto& img = w.ImageObject("pic" + std::to_string(i), &f);
        // The first picture starts opaque and the others clear, which is the state the feed
        // expects to find at the start of a cycle.
        img.colour.a = i == 0 ? 1.0f : 0.0f;
        feed.newsImages.push_back(&img);
        feed.newsText.push_back(&w.TextObject("text" + std::to_string(i), &f));
    }
    f.SetActive(true);
    // The text shown in each cycle is one ahead of the picture being faded out: picture 0 goes
    // with text 1, and picture 2 wraps round to text 0.
    const int texts[] = {1, 2, 0, 1};
    const int from[] = {0, 1, 2, 0};
    for (int cycle = 0; cycle < 4; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // A pass takes 5.05 + 1.1 + 3.9 = 10.05 s. The extra 0.05 s puts each check just behind
        // its event, and the drift against the ten-second cycle is still only 0.15 s when the
        // fourth pass begins.
        w.Run(5.05f);
        ASSERT_TRUE(feed.startfading);
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(feed.newsText[static_cast<size_t>(t)]->gameObject().activeSelf(), t == texts[cycle]);
        w.Run(1.1f);
        // The picture fading in is the next one round: from 2 it is (2 + 1) % 3 = 0.
        const int to = (from[cycle] + 1) % 3;
        EXPECT_FLOAT_EQ(feed.newsImages[static_cast<size_t>(from[cycle])]->colour.a, 0);
        EXPECT_FLOAT_EQ(feed.newsImages[static_cast<size_t>(to)]->colour.a, 1);
        w.Run(3.9f);
        EXPECT_FALSE(feed.startfading);
        EXPECT_EQ(feed.currentIndex, to);
    }
    EXPECT_EQ(NewsFeed::TextIndex(2, 2), 1) << "fewer texts than pictures wrap on the texts";
    // With no texts the index is -1, so a caller has to test for it before using it on the list.
    EXPECT_EQ(NewsFeed::TextIndex(0, 0), -1);
}

TEST(UnlockMessage, TwoNoticesEachSlideInAndOutOnTheirOwnClock) {
    FrontWorld w;
    // The return type is spelled out because a lambda would otherwise return the component by
    // value, as a copy detached from the object.
    auto make = [&](const char* name) -> UnlockMessage& {
        platform::GameObject& n = w.Object(name);
        n.SetActive(false);
        auto& msg = n.AddComponent<UnlockMessage>();
        w.Object(std::string(name) + "Slide", &n);
        msg.title = &w.TextObject(std::string(name) + "Title", &n);
        return msg;
    };
    UnlockMessage& first = make("first");
    first.Show("Achievement Unlocked", "", "Kills");
    // A Ref turns false once its object is destroyed. A plain reference would dangle there and
    // could not be checked.
    platform::Ref<platform::GameObject> a = &first.gameObject();
    w.Run(2);
    UnlockMessage& second = make("second");
    second.Show("Achievement Unlocked", "", "Bombs");
    platform::Ref<platform::GameObject> b = &second.gameObject();
    EXPECT_EQ(first.title->text(), "Achievement Unlocked");
    w.Run(2.4f);  // 4.4 s after the first
    EXPECT_TRUE(a) << "still sliding out";
    w.Run(0.2f);
    EXPECT_FALSE(a) << "gone 4.5 s after it was shown";
    EXPECT_TRUE(b);
    // The second notice came 2 s after the first. It has now been up for 2.4 + 0.2 + 1.8 = 4.4 s,
    // and the next step takes it to 4.6 s, past its own 4.5 s.
    w.Run(1.8f);
    EXPECT_TRUE(b) << "the second keeps its own clock";
    w.Run(0.2f);
    EXPECT_FALSE(b);
}

}  // namespace

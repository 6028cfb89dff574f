// The menu's vehicle screen in the headless game on a profile of its own, played through its cards
// and its watch-video button with pointer clicks and a scripted advert service: unlocking by videos
// (per run of the game, stored at once), which videos count, the showroom drives, and the gameplay
// inventory's cards of the unlocked vehicles.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "game/core/Generic.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/InventorySystem.h"
#include "game/inventory/Vehicle.h"
#include "game/inventory/vItem.h"
#include "game/player/CharacterAsset.h"
#include "game/services/AdsManager.h"
#include "game/store/VehicleSelection.h"
#include "game/ui/MainMenuController.h"
#include "platform/app/App.h"
#include "platform/app/EngineSystems.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInputSource.h"
#include "platform/ui/UISystem.h"
#include "tests/support/TempDir.h"

using Orvane::MainMenuController;
using Orvane::Inventory::CharacterAsset;
using Orvane::Inventory::Vehicle;
using Orvane::Inventory::VehicleSelection;
using Orvane::Inventory::vItem;
using Outcome = ScriptedAdvertProvider::Outcome;

namespace {

// The app's config and every hand-run frame use this same step, so a number of frames converts
// exactly to game time: 60 frames are one second.
constexpr float kFrame = 1.0f / 60.0f;

// One run of the headless game on `profile`, with the menu scene loaded and a scripted advert service.
struct MenuRun {
    std::unique_ptr<platform::App> app;
    platform::ScriptedUIInput input;
    platform::UISystem* ui = nullptr;
    MainMenuController* menu = nullptr;
    Generic* generic = nullptr;
    // Non-owning: the advert manager owns the provider once LoadMenu has handed it over.
    ScriptedAdvertProvider* videos = nullptr;

    // Each MenuRun stands for a fresh start of the game within one test process. Types are
    // registered and the per-run state is reset before the app is built. LoadMenu does not call
    // ResetRun, so reloading the menu stays inside the same run, while a second MenuRun on the
    // same profile starts the video counts again and sees only what was stored.
    explicit MenuRun(const std::filesystem::path& profile) {
        spdlog::set_level(spdlog::level::warn);
        platform::RegisterEngineTypes(platform::TypeRegistry::Get());
        RegisterGameTypes(platform::TypeRegistry::Get());
        CharacterAsset::ResetRun();
        platform::AppConfig config;
        config.headless = true;
        config.profile = profile.string();
        config.frameTime = kFrame;
        app = std::make_unique<platform::App>(config);
        EXPECT_TRUE(app->Init());
        // Written after Init and before the first load, so the menu scene finds both values when
        // it starts.
        platform::Prefs::SetInt("GamePromotion", 1);  // nothing over the screens
        platform::Prefs::SetInt("LootBox_2", 1);
        LoadMenu();
    }
    // Shutdown runs before any member is destroyed. The UI system holds a pointer to `input`,
    // which is declared after `app` and so is destroyed before it; the app must be shut down while
    // `input` still exists.
    ~MenuRun() { app->Shutdown(); }
    // Also used in mid-run to come back to the menu. The pointers to the UI system, the menu and
    // Generic are fetched again on each call, and the scripted input and screen size are set
    // before the two frames that let the scene settle. Card pointers taken before a reload should
    // be chosen anew.
    void LoadMenu() {
        platform::DataErrors errors;
        EXPECT_TRUE(app->scenes().LoadScene("MainMenu", &errors));
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        ui = app->world().GetSystem<platform::UISystem>();
        ui->SetInputSource(&input);
        ui->SetScreenSize({1280, 720});
        Frames(2);
        menu = MainMenuController::Instance();
        generic = Generic::Instance();
        // Only the first load installs the provider. Later loads keep it, so its scripted outcomes
        // and its shows() count carry on across a return to the menu within one run.
        if (AdsManager* ads = AdsManager::Instance(); ads && !videos) {
            auto p = std::make_unique<ScriptedAdvertProvider>(Outcome::Complete);
            // Taken before the move, which leaves `p` empty.
            videos = p.get();
            ads->SetProvider(std::move(p));
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->world().Frame(kFrame);
    }
    // Rounds to the nearest frame: 1.9 s gives 114 frames and 0.2 s gives 12. Without the added
    // half, a quotient that floating point puts just under a whole number would lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    platform::GameObject& Find(const char* id) {
        platform::GameObject* o = app->world().FindById(id);
        if (!o) ADD_FAILURE() << "no object " << id;
        return *o;
    }
    // Clicks the centre of the object's rectangle, converted from canvas to screen coordinates,
    // then runs three frames so the click is delivered and handled. ASSERT_TRUE leaves only this
    // function, so after a failed click the calling test still goes on.
    void ClickObject(platform::GameObject& o) {
        ASSERT_TRUE(o.activeInHierarchy()) << o.name << " is not on screen";
        auto* rt = o.GetComponent<platform::RectTransform>();
        input.Click(rt->canvas()->CanvasToScreen(rt->rect()).center());
        Frames(3);
    }
    void Click(const char* id) { ClickObject(Find(id)); }
    std::string TextOf(const char* id) { return Find(id).GetComponent<platform::Text>()->text(); }
    VehicleSelection* Screen() { return VehicleSelection::Instance(); }
    // Opens the vehicle screen from its tab and chooses the card of the vehicle named `name`.
    vItem* Choose(const std::string& name) {
        Click("tabVehicle");
        Frames(10);  // past the top bar's slide
        EXPECT_EQ(menu->currentIndex, menu->screenIndex.vehicle);
        if (!Screen()) return nullptr;
        // Cards are matched by the record's name, not by position. The title check shows that the
        // click really changed the choice, since a click that missed would leave the title of
        // another vehicle.
        for (auto& card : Screen()->vItemsList)
            if (card && card->detail() && card->detail()->name == name) {
                ClickObject(card->gameObject());
                EXPECT_EQ(TextOf("vehTitle"), name);
                return card.get();
            }
        ADD_FAILURE() << "no card of " << name;
        return nullptr;
    }
    bool WatchShown() { return Find("vehWatch").activeInHierarchy(); }
};

// The catalogue's record of the vehicle named `name` in this run.
Vehicle::Detail* Record(MenuRun& run, const std::string& name) {
    if (!run.generic || !run.generic->ivDetail) return nullptr;
    for (Vehicle::Detail& v : run.generic->ivDetail->vehicles)
        if (v.name == name) return &v;
    return nullptr;
}

// Three runs share one profile. The first watches two of three videos, the second shows that those
// two are forgotten and then unlocks with three of its own, and the third finds the unlock in the
// store.
TEST(VehicleScreen, AVehicleUnlocksAfterItsVideosInOneRunAndTheCountRestartsInTheNext) {
    testsupport::TempDir profile{"orvane-vehicle"};
    const std::string name = "Night Cruiser";
    {
        MenuRun run(profile.path());
        ASSERT_TRUE(run.videos);
        Vehicle::Detail* record = Record(run, name);
        ASSERT_TRUE(record);
        ASSERT_EQ(record->maxWatchVido, 3);
        vItem* card = run.Choose(name);
        ASSERT_TRUE(card);
        EXPECT_EQ(run.TextOf("vehWatchCount"), "3 more");
        EXPECT_TRUE(card->locked->activeSelf());
        EXPECT_FALSE(card->unlocked->activeSelf());
        run.Click("vehWatch");
        run.Click("vehWatch");
        EXPECT_EQ(run.TextOf("vehWatchCount"), "1 more");
        EXPECT_FALSE(record->Purchased());
        // Leaving for a mission and coming back is the same run: the count is kept.
        run.LoadMenu();
        run.Choose(name);
        EXPECT_EQ(run.TextOf("vehWatchCount"), "1 more");
        EXPECT_TRUE(run.WatchShown());
    }
    {
        // Two videos, a restart and one more video do not unlock it.
        MenuRun run(profile.path());
        run.Choose(name);
        EXPECT_EQ(run.TextOf("vehWatchCount"), "3 more");
        run.Click("vehWatch");
        EXPECT_EQ(run.TextOf("vehWatchCount"), "2 more");
        ASSERT_TRUE(Record(run, name));
        EXPECT_FALSE(Record(run, name)->Purchased());
        run.Click("vehWatch");
        run.Click("vehWatch");
        EXPECT_TRUE(Record(run, name)->Purchased());
        EXPECT_FALSE(run.WatchShown()) << "an unlocked vehicle asks for no more videos";
        EXPECT_TRUE(run.Find("vehUnlocked").activeInHierarchy());
        ASSERT_TRUE(run.ui->events().selected());
        EXPECT_TRUE(run.ui->events().selected()->GetComponent<vItem>()) << "the chosen card takes the focus";
        run.Screen()->OnWatchVideoButtonClick();  // the hidden button's handler asks for nothing more
        // The three clicks of this run only. The provider is new with each MenuRun, so the two
        // videos of the first run are not in this number.
        EXPECT_EQ(run.videos->shows(), 3);
        // The vehicle's name is itself the stored key: 1 when unlocked, and the default 0 when
        // nothing has been stored.
        EXPECT_EQ(platform::Prefs::GetInt(name, 0), 1);
    }
    {
        // Unlocked is stored and permanent; the other vehicles are still locked.
        MenuRun run(profile.path());
        vItem* card = run.Choose(name);
        ASSERT_TRUE(card);
        EXPECT_FALSE(run.WatchShown());
        EXPECT_TRUE(card->unlocked->activeSelf());
        EXPECT_FALSE(card->locked->activeSelf());
        EXPECT_EQ(platform::Prefs::GetInt(name, 0), 1);
        run.Choose("Street Sedan");
        EXPECT_TRUE(run.WatchShown());
        EXPECT_EQ(run.TextOf("vehWatchCount"), "4 more");
        // A video counted before anything read the count counts from the full number.
        Vehicle::Detail* taxi = Record(run, "City Cab");
        ASSERT_TRUE(taxi);
        // -1 means that the count has not been read in this run; this vehicle's card was never
        // chosen here. The first counted video has to start from maxWatchVido, not from -1: with
        // five videos needed, four remain.
        ASSERT_EQ(taxi->watchCount, -1);
        taxi->watchVideo(1);
        EXPECT_EQ(taxi->watchVideo(), taxi->maxWatchVido - 1);
        EXPECT_FALSE(taxi->Purchased());
    }
}

// Red Racer needs two videos, so a single one counted wrongly would show as "1 more" and two would
// unlock it. Each outcome gets its own profile and run, which keeps one case from changing the
// count of the next.
TEST(VehicleScreen, OnlyACompletedVideoOfItsOwnRequestCounts) {
    struct Case {
        const char* what;
        Outcome outcome;
    };
    for (const Case c : {Case{"skipped", Outcome::Skip}, Case{"failed", Outcome::Fail},
                         Case{"not loaded", Outcome::NotLoaded}}) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir profile{"orvane-vehicle"};
        MenuRun run(profile.path());
        ASSERT_TRUE(run.videos);
        run.Choose("Red Racer");
        ASSERT_EQ(run.TextOf("vehWatchCount"), "2 more");
        run.videos->SetNext(c.outcome);
        run.Click("vehWatch");
        EXPECT_EQ(run.TextOf("vehWatchCount"), "2 more");
        // A later completed video of the same kind, asked for by another screen, pays nothing here.
        run.videos->SetNext(Outcome::Complete);
        AdsManager::Instance()->ShowRewardedVideo(RewardType::InventoryItem, 1);
        run.Frames(2);
        EXPECT_EQ(run.TextOf("vehWatchCount"), "2 more");
        // Nor does the menu's cash video.
        run.menu->watchVideoOnClick();
        run.Frames(2);
        EXPECT_EQ(run.TextOf("vehWatchCount"), "2 more");
        EXPECT_FALSE(Record(run, "Red Racer")->Purchased());
        // The next completed video of its own counts.
        run.Click("vehWatch");
        // Of the four requests in this case only the last one has counted.
        EXPECT_EQ(run.TextOf("vehWatchCount"), "1 more");
    }
}

TEST(VehicleScreen, RepeatedTapsWhileAVideoShowsCountOnce) {
    testsupport::TempDir profile{"orvane-vehicle"};
    MenuRun run(profile.path());
    ASSERT_TRUE(run.videos);
    run.Choose("Red Racer");
    // Keeps the video open until Finish. Otherwise its result could arrive during the three frames
    // that each click runs, and the later taps would be fresh requests.
    run.videos->SetHoldOpen(true);
    run.Click("vehWatch");
    ASSERT_TRUE(run.videos->open());
    run.Click("vehWatch");
    run.Click("vehWatch");
    EXPECT_EQ(run.videos->shows(), 1) << "one video for the taps while it shows";
    run.videos->Finish();
    run.Frames(2);
    // Two needed, one counted. If each of the three taps had counted, the vehicle would now be
    // unlocked.
    EXPECT_EQ(run.TextOf("vehWatchCount"), "1 more");
    EXPECT_FALSE(Record(run, "Red Racer")->Purchased());
}

TEST(VehicleScreen, TheUnlockLandsInTheStoreInTheCommitOfItsFrame) {
    testsupport::TempDir profile{"orvane-vehicle"};
    MenuRun run(profile.path());
    ASSERT_TRUE(run.videos);
    run.Choose("Red Racer");
    run.Click("vehWatch");
    // The first video has finished and one remains. Holding the second open lets the test choose
    // the exact frame in which the unlock happens.
    run.videos->SetHoldOpen(true);
    run.Click("vehWatch");
    ASSERT_TRUE(run.videos->open());
    const std::filesystem::path file = platform::Prefs::Get().path();
    // An empty path would mean there is no file for a second connection to look at.
    ASSERT_FALSE(file.empty());
    // Reads through a separate connection to the same file, so it sees only committed values;
    // asking Prefs would not tell a pending write from a stored one. A failed open gives -1, which
    // matches neither expected value.
    auto committed = [&](const std::string& key) {
        platform::StoreOpenResult other = platform::Store::Open(file);
        EXPECT_TRUE(other.store) << other.error;
        return other.store ? other.store->GetInt(key, 0) : -1;
    };
    EXPECT_EQ(committed("Red Racer"), 0);
    run.videos->Finish();
    run.Frames(1);  // the video's result is heard in this frame; its end commits
    EXPECT_TRUE(Record(run, "Red Racer")->Purchased());
    EXPECT_EQ(committed("Red Racer"), 1) << "stored with the frame that unlocked it";
    EXPECT_EQ(committed("Night Cruiser"), 0);
}

// The timing rests on 30 units at 15 units a second, which is 2 s or 120 frames.
TEST(VehicleScreen, TheChosenVehicleDrivesInAtFifteenUnitsASecondWhileTheShownOneDrivesOut) {
    testsupport::TempDir profile{"orvane-vehicle"};
    MenuRun run(profile.path());
    run.Choose("Red Racer");
    // Longer than the 2 s drive, so the first vehicle stands at its target before anything is
    // measured.
    run.Seconds(2.5f);
    VehicleSelection* screen = run.Screen();
    ASSERT_TRUE(screen && screen->vehicles.size() >= 2);
    Vehicle* a = screen->vehicles[0].get();
    Vehicle* b = screen->vehicles[1].get();
    ASSERT_TRUE(a && b && a->target && a->end && b->start && b->target);
    ASSERT_EQ(a->detail().name, "Red Racer");
    EXPECT_TRUE(a->IsReached());
    EXPECT_LT(glm::distance(a->transform().position(), a->target->position()), 1e-3f);
    ASSERT_NEAR(glm::distance(b->start->position(), b->target->position()), 30.0f, 1e-3f);
    // Clears the effect left by the first vehicle's arrival, so finding it active later can only
    // be due to the second one.
    screen->HideParticle();

    run.Choose("Night Cruiser");
    EXPECT_TRUE(a->IsDriving()) << "the shown vehicle drives out";
    EXPECT_TRUE(b->IsDriving());
    // The drive began during the card's click, so up to 3 frames have already run. With these 114
    // that is at most 117 of 120, leaving at least 3 frames of 0.25 units each, 0.75 in all, which
    // is above the 0.5 checked below.
    run.Seconds(1.9f);
    EXPECT_FALSE(b->IsReached()) << "30 units take 2 s";
    EXPECT_GT(glm::distance(b->transform().position(), b->target->position()), 0.5f);
    // Even if the drive began at the very end of the click, 114 + 12 = 126 frames are past the 120
    // it needs.
    run.Seconds(0.2f);
    EXPECT_TRUE(b->IsReached());
    EXPECT_LT(glm::distance(b->transform().position(), b->target->position()), 1e-3f);
    EXPECT_LT(glm::distance(a->transform().position(), a->end->position()), 1e-3f);
    EXPECT_TRUE(a->gameObject().activeSelf()) << "the vehicle that drove out stays where it stopped";
    ASSERT_TRUE(screen->startParticle);
    EXPECT_TRUE(screen->startParticle->activeSelf()) << "the arrival effect plays";
    EXPECT_LT(glm::distance(screen->startParticle->transform().position(), b->target->position()), 1e-3f);
    run.Seconds(2.1f);
    EXPECT_FALSE(screen->startParticle->activeSelf()) << "and goes after 2 s";

    // Choosing the vehicle already shown starts no drive.
    run.Choose("Night Cruiser");
    EXPECT_FALSE(b->IsDriving());

    // A drive that starts where it ends is over in one frame, at the point, with no division by zero.
    b->start = b->target;
    // Called directly because choosing the vehicle already shown would start no drive.
    b->Show();
    run.Frames(1);
    EXPECT_TRUE(b->IsReached());
    const glm::vec3 at = b->transform().position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_LT(glm::distance(at, b->target->position()), 1e-3f);
}

TEST(VehicleScreen, AVehicleWithoutVideosNeverShowsTheWatchButton) {
    testsupport::TempDir profile{"orvane-vehicle"};
    MenuRun run(profile.path());
    Vehicle::Detail* taxi = Record(run, "City Cab");
    ASSERT_TRUE(taxi);
    // Changed before the card is chosen, so the screen meets the record already without videos.
    taxi->hasWatchVdieo = false;
    run.Choose("City Cab");
    EXPECT_FALSE(run.WatchShown());
    // The hidden button cannot be clicked through ClickObject, so its handler is called directly
    // to check that it refuses by itself.
    run.Screen()->OnWatchVideoButtonClick();
    EXPECT_EQ(run.videos->shows(), 0);
    run.Choose("Street Sedan");
    // The button returns for a vehicle that has videos: hiding it belongs to the chosen record,
    // not to the whole screen.
    EXPECT_TRUE(run.WatchShown());
}

TEST(VehicleScreen, TheGameplayInventoryListsTheUnlockedVehiclesAndTakingOneMovesItsCardLast) {
    testsupport::TempDir profile{"orvane-vehicle"};
    MenuRun run(profile.path());
    run.Choose("Red Racer");
    run.Click("vehWatch");
    run.Click("vehWatch");
    run.Choose("City Cab");
    // Click requires the button to be on screen, so reaching the fifth click also shows that four
    // videos did not unlock it.
    for (int i = 0; i < 5; ++i) run.Click("vehWatch");
    // Four vehicles are listed while two are unlocked, so the two cards expected below are a
    // selection and not the whole list.
    ASSERT_EQ(run.generic->gameData.vehicleList.size(), 4u);

    platform::DataErrors errors;
    // Loaded without LoadMenu, so `menu` and `ui` are not refreshed; the helpers that rely on the
    // menu are not for use after this.
    ASSERT_TRUE(run.app->scenes().LoadScene("Gameplay", &errors));
    for (const auto& e : errors) ADD_FAILURE() << e.ToString();
    run.Frames(3);
    auto* inventory = Orvane::Inventory::InventorySystem::Instance();
    ASSERT_TRUE(inventory);
    ASSERT_TRUE(inventory->vCanvasTransform);
    ASSERT_EQ(inventory->vItemList.size(), 2u);
    vItem* first = inventory->vItemList[0].get();
    vItem* second = inventory->vItemList[1].get();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->detail()->name, "Red Racer");
    EXPECT_EQ(second->detail()->name, "City Cab");
    EXPECT_TRUE(first->detail()->Purchased() && second->detail()->Purchased());
    // The first card is taken because the second is already last, where a move to the end would
    // not show.
    first->Show();  // the card's button
    const auto& row = inventory->vCanvasTransform->children();
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row.back(), &first->transform()) << "the taken vehicle's card goes to the end of the row";
}

TEST(VehicleRecords, TheCheckerRefusesAnUnlockKeyThatAnotherRecordStoresUnder) {
    struct Case {
        const char* vehicles;
        const char* problem;  // a word of the expected message; "" for a sound file
    };
    // A weapon's stored key is its name followed by its amountTitle, here "Pistol OneGuns". One
    // case below gives a vehicle exactly that name to make the two keys collide.
    const std::string weapon =
        R"({"name": "Pistol One", "type": "Pistol", "priceInCash": 0, "uiGroup": "Weapon", "amountTitle": "Guns"})";
    for (
        const Case c : {
            // The accepted file comes first; it shows that the errors in the later cases come from
            // the clash each one adds and not from the common weapon record.
            Case{R"([{"name": "Red Racer", "type": "BikeRed"}, {"name": "City Cab", "type": "Taxi"}])", ""},
            Case{R"([{"name": "Red Racer", "type": "BikeRed"}, {"name": "Red Racer", "type": "Taxi"}])",
                 "also the stored key"},
            Case{R"([{"name": "GameCash", "type": "BikeRed"}])", "already stores"},
            Case{R"([{"name": "Pistol OneGuns", "type": "BikeRed"}])", "also the stored key"},
            Case{R"([{"name": "A", "type": "Car"}, {"name": "B", "type": "Car"}])", "second vehicle"},
            Case{
                R"([{"name": "A", "type": "Car", "specs": [{"title": "Speed", "maxValue": 10, "minValue": 20}]}])",
                "above its maxValue"},
        }) {
        SCOPED_TRACE(c.vehicles);
        testsupport::TempDir dir{"orvane-vehicle-records"};
        const std::filesystem::path file = dir / "catalogue.json";
        {
            // The inner block closes the stream, so the whole text is in the file before it is
            // loaded.
            std::ofstream out(file);
            out << R"({"ivList": [)" << weapon << R"(], "vehicles": )" << c.vehicles << "}";
        }
        platform::DataErrors errors;
        auto catalogue = Orvane::Inventory::InventoryDetail::LoadFile(file.string(), errors);
        // Even the refused catalogues must load: the clashes are reported by CheckContent as
        // entries in `errors`, not by a failed load.
        ASSERT_TRUE(catalogue);
        catalogue->CheckContent("catalogue.json", errors);
        std::string all;
        for (const auto& e : errors) all += e.ToString() + "\n";
        // The sound file is checked apart from the others: it must leave no error from either
        // loading or checking, which a search for one word could not show.
        if (*c.problem == 0)
            EXPECT_TRUE(errors.empty()) << all;
        else
            EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    }
}

}  // namespace

// The game's named static events and process-wide values are kept per world: what one world (one
// test, one run of the scene) subscribed or recorded is gone in the next, and never needs a reset.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/core/ScreenFader.h"
#include "game/core/SoundController.h"
#include "game/gameplay/GameController.h"
#include "game/player/CamReposition.h"
#include "game/player/InputControl.h"
#include "game/services/AdsManager.h"
#include "game/ui/GameBox.h"
#include "game/ui/GamePlayUI.h"
#include "platform/core/World.h"
#include "platform/store/StoreSystem.h"

namespace {

// Subscribes a counting handler to one named event, and raises it.
struct NamedEvent {
    // Shown by SCOPED_TRACE, so a failure in the loop says which event it belongs to.
    const char* name;
    // The handler counts into the caller's int by reference, so that int has to outlive the world
    // the handler is subscribed in.
    std::function<void(int&)> subscribe;
    std::function<void()> raise;
};

// Hides the event's argument types behind two plain functions, so events of different signatures
// fit in one list. It keeps the accessor function and not the event itself: the accessor is called
// anew each time and so reaches the event of the world that is current then.
template <class... Args>
NamedEvent Named(const char* name, platform::Event<Args...>& (*event)(), Args... args) {
    return {name, [event](int& calls) { event().Add(nullptr, "count", [&calls](Args...) { ++calls; }); },
            [event, args...] { event().Raise(args...); }};
}

std::vector<NamedEvent> GameEvents() {
    using Orvane::GamePlayUI;
    // The values after each accessor are what `raise` passes on. Their types must match the
    // event's exactly, as both deduce the same Args, hence std::string("Title") and not a bare
    // literal.
    return {
        Named("GameController.WaveIndex", &Orvane::GameController::WaveIndex, 2),
        Named("GamePlayUI.TimerEvent", &GamePlayUI::TimerEvent, GamePlayUI::TimerState::Completed),
        Named("GamePlayUI.onClick", &GamePlayUI::onClick),
        Named("GameBox.PositiveClick", &Orvane::GameBox::PositiveClick),
        Named("GameBox.NegativeClick", &Orvane::GameBox::NegativeClick),
        Named("GameBox.ExitClick", &Orvane::GameBox::ExitClick),
        Named("ScreenFader.Switch", &Orvane::ScreenFader::Switch),
        Named("InputControl.InstantPurchaseRequested", &InputControl::InstantPurchaseRequested,
              Orvane::Enum::InventoryType::Health, false, true),
        Named("CamReposition.StartMessage", &CamReposition::StartMessage, std::string("Title"),
              std::string("Text")),
    };
}

}  // namespace

TEST(WorldStatics, AnEventSubscribedInOneWorldIsEmptyInTheNext) {
    for (const NamedEvent& e : GameEvents()) {
        SCOPED_TRACE(e.name);
        // Declared outside the first world's block, because the count has to be read after that
        // world has ended.
        int calls = 0;
        {
            platform::World first;
            e.subscribe(calls);
            e.raise();
            EXPECT_EQ(calls, 1) << "the subscriber of this world hears it";
        }
        platform::World second;
        // Had the handler lived on, this second raise would bring the count to 2.
        e.raise();
        EXPECT_EQ(calls, 1) << "the subscriber of the ended world is gone with it";
    }
}

TEST(WorldStatics, ClaimsRecordsAndSettingsStartFreshInEachWorld) {
    {
        platform::World first;
        // Each world gets its own empty store, so a value that turned up in the second one could
        // only have leaked through the process.
        first.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
        first.Create("state").AddComponent<Generic>();
        EXPECT_TRUE(Generic::IsCreated());
        AdsManager::CustomEvent("Start_Assulat");
        AdsManager::CheckBanner();
        Orvane::SoundController::SetSensitivity(3);
        EXPECT_EQ(Orvane::SoundController::getSensitivity(), 3);
        Orvane::GameSession::Current().gameEnd = true;
    }
    platform::World second;
    second.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
    EXPECT_FALSE(Generic::IsCreated());
    EXPECT_TRUE(AdsManager::Events().empty());
    EXPECT_EQ(AdsManager::BannerRequests(), 0);
    // The 3 set in the first world is gone and the default of 0.5 is back.
    EXPECT_EQ(Orvane::SoundController::getSensitivity(), 0.5f);
    EXPECT_FALSE(Orvane::GameSession::Current().gameEnd);
    platform::Ref<platform::GameObject> state(&second.Create("state"));
    state->AddComponent<Generic>();
    // The frame gives the new Generic time to act on a role it believes taken. The check after it
    // relies on the Ref reading false once its object is gone.
    second.Frame(0.02f);
    EXPECT_TRUE(state) << "the first Generic of a new world claims the role again";
}

// A won mission's reward is never lost: the game (in a child process, headless, on its own profile)
// wins mission 1 and is then killed the moment the success screen is up, or quits during the
// close-down wait before the screen opens. The profile's store then holds the reward and the unlock.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "app/orvane/GameOptions.h"
#include "app/orvane/MissionOutcome.h"
#include "game/GameTypes.h"
#include "game/common/MissionBook.h"
#include "game/core/GameSession.h"
#include "platform/app/App.h"
#include "platform/app/EngineSystems.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneManager.h"
#include "platform/store/ProfileDir.h"
#include "platform/store/Store.h"
#include "tests/support/TempDir.h"

namespace {

enum class Ending { KilledOnTheScreen, QuitBeforeTheScreen };

constexpr int kStartCash = 1000;
constexpr int kStartXp = 50;
constexpr int kWinFrame = 30;

// The child: plays assault mission 1 until its win is asked for, then ends as told. Never returns.
[[noreturn]] void Play(const std::filesystem::path& profile, Ending ending) {
    spdlog::set_level(spdlog::level::warn);
    platform::AppConfig config;
    config.headless = true;
    config.profile = profile.string();
    config.frames = 2000;
    config.frameTime = 1.0f / 60.0f;
    GameOptions game;
    game.campaign = "assault";
    game.mission = 1;
    game.untilEnd = true;
    platform::RegisterEngineTypes(platform::TypeRegistry::Get());
    RegisterGameTypes(platform::TypeRegistry::Get());
    {
        platform::App app(config);  // closed at the end of this block, as the game's main closes it
        if (!app.Init() || !game.StartMission(app) || !app.scenes().LoadScene("Gameplay")) _exit(3);
        int frame = 0;
        app.Run([&] {
            ++frame;
            if (frame == kWinFrame) Orvane::GameSession::Current().missionCompleted.Raise();
            // The close-down wait before the screen is a second: quit in the middle of it.
            if (ending == Ending::QuitBeforeTheScreen) return frame == kWinFrame + 20;
            // --until-end's test: over once the reward is paid, and the frame's end has committed it.
            if (CurrentMissionOutcome() == MissionOutcome::Completed) std::raise(SIGKILL);
            return false;
        });
        if (ending == Ending::KilledOnTheScreen) _exit(4);  // the screen never came
        app.Shutdown();
    }
    _exit(0);
}

int RunChild(const std::filesystem::path& profile, Ending ending) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) Play(profile, ending);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

TEST(MissionReward, IsInTheStoreAfterAKillOnTheSuccessScreenAndAfterQuittingBeforeIt) {
    for (Ending ending : {Ending::KilledOnTheScreen, Ending::QuitBeforeTheScreen}) {
        bool killed = ending == Ending::KilledOnTheScreen;
        SCOPED_TRACE(killed ? "killed on the success screen" : "quit before the success screen");
        testsupport::TempDir profile("orvane-reward");
        {
            auto opened = platform::Store::Open(platform::ProfileStorePath(profile.path()));
            ASSERT_TRUE(opened.store);
            opened.store->SetInt("GameCash", kStartCash);
            opened.store->SetInt("GameXP", kStartXp);
            ASSERT_TRUE(opened.store->CommitFrame());
        }
        int status = RunChild(profile.path(), ending);
        if (killed) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        auto opened = platform::Store::Open(platform::ProfileStorePath(profile.path()));
        ASSERT_TRUE(opened.store);
        // Mission 1's record pays its cash and a bonus of (cash + XP) / 1, and its XP.
        const Orvane::MissionRecord m =
            Orvane::MissionBook::Shared().Find(Orvane::Enum::GameType::Assualt, 1);
        EXPECT_EQ(opened.store->GetInt("GameCash"), kStartCash + m.Cash + (m.Cash + m.Xp));
        EXPECT_EQ(opened.store->GetInt("GameXP"), kStartXp + m.Xp);
        EXPECT_EQ(opened.store->GetInt("UnlockedMission", 1), 2);
    }
}

}  // namespace

// Whole-game frame costs, headless, on one thread:
//  - the mission run: assault mission 5 (25 gangsters in three waves) started as
//    `orvane --headless --campaign assault --mission 5 --until-end` starts it, with whichever headless
//    bot GameOptions::StartMission puts in, played to its end;
//  - the crowd: the city with 50, then 200 gangsters alive, alerted on an invincible commando and
//    chasing and shooting him, timed over a few hundred frames after a warm-up, with the share of
//    each phase and system of the frame (World::SetFrameTiming).
// Figures only. `bench_missions mission`, `bench_missions crowd 50` run one part; no argument runs all.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/orvane/GameOptions.h"
#include "app/orvane/MissionOutcome.h"
#include "game/GameTypes.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/core/GameSession.h"
#include "game/gameplay/GameController.h"
#include "game/player/Health.h"
#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/nav/NavSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A fresh profile folder per run, as a first start of the game has, removed afterwards.
struct TempProfile {
    std::filesystem::path path;
    TempProfile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempProfile() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

struct FrameStats {
    double median = 0, p95 = 0, max = 0, mean = 0;
};

FrameStats Stats(std::vector<double> ms) {
    FrameStats s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.median = ms[ms.size() / 2];
    s.p95 = ms[std::min(ms.size() - 1,
                        static_cast<size_t>(std::ceil(0.95 * static_cast<double>(ms.size()))) - 1)];
    s.max = ms.back();
    for (double v : ms) s.mean += v;
    s.mean /= static_cast<double>(ms.size());
    return s;
}

void PrintShares(const platform::World& world, double totalSeconds) {
    std::vector<platform::World::PhaseTime> times = world.FrameTimes();
    std::sort(times.begin(), times.end(), [](const auto& a, const auto& b) { return a.seconds > b.seconds; });
    std::printf("  share of the frame (phases of the components, then systems):\n");
    for (const auto& t : times) {
        if (t.seconds <= 0) continue;
        std::printf("    %-16s %5.1f %%\n", t.name.c_str(), 100.0 * t.seconds / totalSeconds);
    }
}

int RunMission() {
    TempProfile profile;
    const std::string profileArg = profile.path.string();
    // The game's own command line, so the run starts exactly as the game's does; --frames bounds a
    // mission that never ends (one hour of game time).
    const char* args[] = {
        "orvane",   "--headless", "--campaign", "assault",          "--mission",   "5",    "--until-end",
        "--frames", "108000",     "--profile",  profileArg.c_str(), "--log-level", "error"};
    int argc = static_cast<int>(std::size(args));
    std::vector<char*> argv;
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    platform::AppConfig config;
    GameOptions game;
    const platform::ProgramOptions program{[&game](CLI::App& cli) { game.Register(cli); },
                                           GameOptions::ExitCodes()};
    if (platform::ParseCommandLine(argc, argv.data(), config, program) >= 0) return 1;
    platform::SetupLogging(config.logLevel);
    if (std::string why; game.CheckMission(why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    platform::App app(config);
    if (!app.Init() || !game.StartMission(app) || !app.scenes().LoadScene("Gameplay")) return 1;

    std::vector<double> frameMs;
    frameMs.reserve(4096);
    // The timer adds a clock reading per phase and system, about a microsecond a frame.
    app.world().SetFrameTiming(true);
    const auto start = Clock::now();
    auto last = start;
    app.Run([&] {
        const auto now = Clock::now();
        frameMs.push_back(1000.0 * Seconds(now - last));
        last = now;
        return game.untilEnd && CurrentMissionOutcome() != MissionOutcome::Running;
    });
    const double wall = Seconds(Clock::now() - start);
    const double gameSeconds = app.world().time().time;
    const MissionOutcome outcome = CurrentMissionOutcome();
    const FrameStats s = Stats(frameMs);
    std::printf("mission: assault 5, headless at %.0f frames a second of game time, %s\n",
                1.0 / config.frameTime,
                outcome == MissionOutcome::Completed ? "completed"
                : outcome == MissionOutcome::Failed  ? "failed"
                                                     : "still running");
    std::printf("  frames %zu, game %.1f s, wall %.3f s, %.0f game seconds per wall second\n", frameMs.size(),
                gameSeconds, wall, wall > 0 ? gameSeconds / wall : 0.0);
    std::printf("  frame cost ms: median %.3f, p95 %.3f, max %.3f, mean %.3f\n", s.median, s.p95, s.max,
                s.mean);
    PrintShares(app.world(), wall);
    app.Shutdown();
    return 0;
}

constexpr const char* kGangsters[] = {"enemies/GangsterRifle", "enemies/GangsterPistol",
                                      "enemies/GangsterShotgun"};

int RunCrowd(int count) {
    TempProfile profile;
    platform::AppConfig config;
    config.headless = true;
    config.profile = profile.path.string();
    config.logLevel = "error";
    platform::SetupLogging(config.logLevel);
    platform::App app(config);
    if (!app.Init() || !app.scenes().LoadScene("Gameplay")) return 1;
    platform::World& world = app.world();
    const float dt = config.frameTime;
    for (int i = 0; i < 10; ++i) world.Frame(dt);

    auto* controller = Orvane::GameController::Instance();
    platform::GameObject* commando = controller ? controller->mainPlayer.get() : nullptr;
    auto* nav = world.GetSystem<platform::NavSystem>();
    if (!commando || !nav || !nav->ready()) {
        std::fprintf(stderr, "crowd: the city has no commando or no navigation mesh\n");
        return 1;
    }
    controller->StartGame();
    if (auto* health = commando->GetComponent<Health>()) health->Invincible = true;

    // The gangsters on the mesh in rings around the commando, 6 to 30 m out, the three kinds in turn.
    const glm::vec3 centre = commando->transform().position();
    platform::DataErrors errors;
    std::vector<TDKAI_Brain*> brains;
    world.BeginLoadBatch();
    for (int i = 0, tries = 0; static_cast<int>(brains.size()) < count && tries < count * 20; ++tries, ++i) {
        const float angle = static_cast<float>(i) * 2.39996f;  // the golden angle spreads them evenly
        const float radius = 6.0f + 24.0f * std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
        const glm::vec3 want = centre + radius * glm::vec3(std::cos(angle), 0, std::sin(angle));
        auto onMesh = nav->SamplePosition(want, 2.0f);
        if (!onMesh) continue;
        platform::GameObject* g = platform::SceneLoader::InstantiateTemplate(
            world, kGangsters[brains.size() % std::size(kGangsters)], nullptr, errors);
        if (!g) break;
        g->transform().SetPosition(onMesh->position);
        if (auto* brain = g->GetComponent<TDKAI_Brain>()) {
            brain->Target = commando->transformRef();
            brains.push_back(brain);
        }
    }
    world.EndLoadBatch();
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    Orvane::GameSession::Current().alertEnemy = true;
    controller->IsAlertEnemy = true;

    auto alive = [&] {
        int n = 0;
        for (TDKAI_Brain* b : world.FindObjectsOfType<TDKAI_Brain>()) n += b->IsDead() ? 0 : 1;
        return n;
    };
    for (int i = 0; i < 90; ++i) world.Frame(dt);  // warm-up: they notice him and close in
    constexpr int kFrames = 300;
    std::vector<double> frameMs;
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        const auto t0 = Clock::now();
        world.Frame(dt);
        frameMs.push_back(1000.0 * Seconds(Clock::now() - t0));
    }
    const double wall = Seconds(Clock::now() - start);
    const FrameStats s = Stats(frameMs);
    std::printf(
        "crowd: %zu gangsters spawned in the city (%zu objects), %d alive at the end, commando health %.0f\n",
        brains.size(), world.objectCount(), alive(),
        commando->GetComponent<Health>() ? commando->GetComponent<Health>()->health : 0.0f);
    std::printf("  %d frames in %.3f s: median %.3f ms, p95 %.3f ms, max %.3f ms, mean %.3f ms\n", kFrames,
                wall, s.median, s.p95, s.max, s.mean);
    // The timed frames again, with the timer on: its shares (the timer's own cost is in the totals).
    world.SetFrameTiming(true);
    const auto shareStart = Clock::now();
    for (int i = 0; i < kFrames; ++i) world.Frame(dt);
    const double shareWall = Seconds(Clock::now() - shareStart);
    PrintShares(world, shareWall);
    app.Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    RegisterGameTypes(platform::TypeRegistry::Get());
    const std::string part = argc > 1 ? argv[1] : "";
    if (part == "mission") return RunMission();
    if (part == "crowd") return RunCrowd(argc > 2 ? std::atoi(argv[2]) : 50);
    int code = RunMission();
    for (int n : {50, 200}) code |= RunCrowd(n);
    return code;
}

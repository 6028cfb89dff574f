// A mission played twice headless with one seed is the same run, frame for frame: the real game
// (data, engine systems, the bot) started as `orvane --headless --campaign ... --mission ...` starts
// it, each run in a process of its own as a replay would be, with a fresh profile. Every 30 frames
// each run fingerprints the whole world (tests/support/WorldHash.h); the first frame and object
// where the two differ is reported.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/orvane/GameOptions.h"
#include "app/orvane/MissionOutcome.h"
#include "game/GameTypes.h"
#include "platform/app/App.h"
#include "platform/app/EngineSystems.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldHash.h"

namespace {

constexpr int kSampleEvery = 30;  // frames between fingerprints

struct MissionRun {
    const char* campaign;
    int mission;
    uint64_t seed;
    int64_t frameLimit;              // the run stops here if the mission has not ended
    float frameTime = 1.0f / 30.0f;  // seconds, as --frame-time
};

struct Sample {
    int64_t frame = 0;
    testsupport::WorldHash world;
};

struct RunRecord {
    std::vector<Sample> samples;
    std::string outcome;  // "completed", "failed", "running"
    int64_t frames = 0;
    std::string failure;  // why the run could not be played
};

// Lines on the pipe: "S frame hash", then "O hash path" per object and "C hash type" per component;
// at the end "E outcome frames".
void Write(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(4);
        done += static_cast<size_t>(n);
    }
}

void Report(int fd, int64_t frame, const testsupport::WorldHash& w) {
    std::string out = "S " + std::to_string(frame) + " " + std::to_string(w.hash) + "\n";
    for (const auto& o : w.objects) {
        out += "O " + std::to_string(o.hash) + " " + o.path + "\n";
        for (const auto& c : o.components) out += "C " + std::to_string(c.hash) + " " + c.type + "\n";
    }
    Write(fd, out);
}

// The child: plays the mission and reports; never returns to the test.
[[noreturn]] void Play(const MissionRun& run, int fd) {
    spdlog::set_level(spdlog::level::warn);
    testsupport::TempDir profile("orvane-determinism");
    platform::AppConfig config;
    config.headless = true;
    config.profile = profile.path().string();
    config.seed = run.seed;
    config.frames = run.frameLimit;
    config.frameTime = run.frameTime;
    GameOptions game;
    game.campaign = run.campaign;
    game.mission = run.mission;
    game.untilEnd = true;
    platform::RegisterEngineTypes(platform::TypeRegistry::Get());
    RegisterGameTypes(platform::TypeRegistry::Get());
    {
        platform::App app(config);
        if (!app.Init() || !game.StartMission(app) || !app.scenes().LoadScene("Gameplay")) _exit(3);
        int64_t frame = 0;
        app.Run([&] {
            ++frame;
            const bool ended = CurrentMissionOutcome() != MissionOutcome::Running;
            if (frame % kSampleEvery == 0 || ended) Report(fd, frame, testsupport::HashWorld(app.world()));
            return ended;
        });
        const MissionOutcome outcome = CurrentMissionOutcome();
        Write(fd, std::string("E ") +
                      (outcome == MissionOutcome::Completed ? "completed"
                       : outcome == MissionOutcome::Failed  ? "failed"
                                                            : "running") +
                      " " + std::to_string(frame) + "\n");
        app.Shutdown();
    }
    close(fd);
    _exit(0);
}

RunRecord PlayInChild(const MissionRun& run) {
    RunRecord record;
    int fds[2];
    if (pipe(fds) != 0) return {.failure = "no pipe"};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return {.failure = "no fork"};
    if (child == 0) {
        close(fds[0]);
        Play(run, fds[1]);
    }
    close(fds[1]);
    std::string text;
    char buf[1 << 16];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        record.failure = "the run ended with status " + std::to_string(status);

    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 2) continue;
        std::istringstream fields(line.substr(2));
        switch (line[0]) {
            case 'S': {
                Sample s;
                fields >> s.frame >> s.world.hash;
                record.samples.push_back(std::move(s));
                break;
            }
            case 'O': {
                testsupport::ObjectHash o;
                fields >> o.hash;
                fields.get();
                std::getline(fields, o.path);
                if (!record.samples.empty()) record.samples.back().world.objects.push_back(std::move(o));
                break;
            }
            case 'C': {
                testsupport::ComponentHash c;
                fields >> c.hash;
                fields.get();
                std::getline(fields, c.type);
                if (!record.samples.empty() && !record.samples.back().world.objects.empty())
                    record.samples.back().world.objects.back().components.push_back(std::move(c));
                break;
            }
            case 'E':
                fields >> record.outcome >> record.frames;
                break;
        }
    }
    return record;
}

// Empty when the runs are the same; otherwise the first frame, object and component that differ.
std::string FirstDifference(const RunRecord& a, const RunRecord& b) {
    const size_t n = std::min(a.samples.size(), b.samples.size());
    for (size_t i = 0; i < n; ++i) {
        const Sample& x = a.samples[i];
        const Sample& y = b.samples[i];
        const std::string at = "frame " + std::to_string(x.frame) + ": ";
        if (x.frame != y.frame) return at + "the other run sampled frame " + std::to_string(y.frame);
        if (x.world.hash == y.world.hash) continue;
        const auto& xs = x.world.objects;
        const auto& ys = y.world.objects;
        for (size_t k = 0; k < std::min(xs.size(), ys.size()); ++k) {
            if (xs[k].path != ys[k].path)
                return at + "object " + std::to_string(k) + " is " + xs[k].path + " in one run and " +
                       ys[k].path + " in the other";
            if (xs[k].hash == ys[k].hash) continue;
            const auto& xc = xs[k].components;
            const auto& yc = ys[k].components;
            for (size_t c = 0; c < std::min(xc.size(), yc.size()); ++c)
                if (xc[c].type != yc[c].type || xc[c].hash != yc[c].hash)
                    return at + "object " + xs[k].path + ", component " + xc[c].type + " differs";
            if (xc.size() != yc.size())
                return at + "object " + xs[k].path + " has a different component list";
            return at + "object " + xs[k].path + " differs (its name, tag, flags or transform)";
        }
        if (xs.size() != ys.size())
            return at + std::to_string(xs.size()) + " objects in one run, " + std::to_string(ys.size()) +
                   " in the other";
        return at + "the objects match; the game clock or the random numbers differ";
    }
    if (a.samples.size() != b.samples.size() || a.frames != b.frames || a.outcome != b.outcome)
        return "one run ended after " + std::to_string(a.frames) + " frames (" + a.outcome +
               "), the other after " + std::to_string(b.frames) + " frames (" + b.outcome + ")";
    return {};
}

}  // namespace

TEST(Determinism, AMissionPlayedTwiceWithOneSeedIsTheSameWorldEveryThirtyFrames) {
    // Missions the bot wins with these seeds (the sniper missions' snipers have no body to shoot yet).
    for (const MissionRun run : {MissionRun{"assault", 1, 7, 3000}, MissionRun{"assault", 2, 3, 3000}}) {
        SCOPED_TRACE(std::string(run.campaign) + " mission " + std::to_string(run.mission) + ", seed " +
                     std::to_string(run.seed));
        const RunRecord first = PlayInChild(run);
        const RunRecord second = PlayInChild(run);
        ASSERT_EQ(first.failure, "");
        ASSERT_EQ(second.failure, "");
        // The runs must be worth comparing: a mission that was played through, in a full scene.
        EXPECT_EQ(first.outcome, "completed");
        ASSERT_GE(first.samples.size(), 5u);
        EXPECT_GT(first.samples.front().world.objects.size(), 100u);
        EXPECT_NE(first.samples.front().world.hash, first.samples.back().world.hash)
            << "the world never changed";
        EXPECT_EQ(FirstDifference(first, second), "");
    }
}

// The fingerprint sees a difference when there is one, and names where it is: another seed shows in
// the random numbers (mission 1 draws none of them), another frame time in the first object that moved
// differently.
TEST(Determinism, ADifferentRunIsReportedWithTheFirstFrameAndObjectThatDiffer) {
    const RunRecord base = PlayInChild({"assault", 1, 7, 90});
    const RunRecord seed = PlayInChild({"assault", 1, 8, 90});
    const RunRecord slower = PlayInChild({"assault", 1, 7, 90, 1.0f / 25.0f});
    for (const RunRecord* r : {&base, &seed, &slower}) ASSERT_EQ(r->failure, "");
    EXPECT_EQ(FirstDifference(base, seed),
              "frame 30: the objects match; the game clock or the random numbers differ");
    const std::string moved = FirstDifference(base, slower);
    EXPECT_EQ(moved.rfind("frame 30: object /", 0), 0u) << moved;
}

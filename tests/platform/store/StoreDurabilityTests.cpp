#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/store/Store.h"
#include "tests/platform/store/TestSupport.h"
#include "tests/support/ReportingChild.h"

using platform::Store;
using namespace storetest;

namespace {

// The child: frame N sets a = N, b = N, c = "N", commits, and only then reports N on the pipe.
[[noreturn]] void RunFrames(const fs::path& db, int out) {
    auto r = Store::Open(db);
    if (!r) _exit(2);
    for (int64_t n = 1; n <= 1000000; ++n) {
        r.store->SetInt("a", static_cast<int>(n));
        r.store->SetInt("b", static_cast<int>(n));
        r.store->SetString("c", std::to_string(n));
        if (!r.store->CommitFrame()) _exit(3);
        if (write(out, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
    }
    _exit(0);
}

// The kill moments come from this seed: ORVANE_DURABILITY_SEED replays a failed run, otherwise a
// fresh one is drawn. Empty when the variable holds something that is not a number.
std::optional<unsigned> DurabilitySeed() {
    const char* given = std::getenv("ORVANE_DURABILITY_SEED");
    if (!given || !*given) return std::random_device{}();
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(given, &end, 10);
    if (errno != 0 || *end != '\0' || *given == '-' || value > std::numeric_limits<unsigned>::max())
        return std::nullopt;
    return static_cast<unsigned>(value);
}

}  // namespace

// Kills a process that is committing frames as fast as it can, at a random moment, and checks what
// a restart finds: every frame whose commit returned, no frame half-applied, a sound file.
TEST(StoreDurability, AKilledProcessLosesAtMostTheFrameInProgressAndNeverHalfOfOne) {
    const std::optional<unsigned> chosen = DurabilitySeed();
    ASSERT_TRUE(chosen) << "ORVANE_DURABILITY_SEED must be a whole number from 0 to "
                        << std::numeric_limits<unsigned>::max() << ", not \""
                        << std::getenv("ORVANE_DURABILITY_SEED") << '"';
    const unsigned seed = *chosen;
    // Printed whether the test passes or not: a failure seen in a log can be replayed from it.
    std::printf("durability seed %u (replay with ORVANE_DURABILITY_SEED=%u)\n", seed, seed);
    std::fflush(stdout);
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("seed " + std::to_string(seed) +
                 " (replay with ORVANE_DURABILITY_SEED=" + std::to_string(seed) + ")");
    std::mt19937 rng(seed);
    // Frames to wait for before the kill; 0 kills while the store may still be creating its file.
    // The large counts run the child through write-ahead log checkpoints.
    const int waitFrames[] = {0, 1, 3, 40, 400, 1500, 3000, std::uniform_int_distribution<int>(1, 4000)(rng)};
    for (int wait : waitFrames) {
        SCOPED_TRACE("kill after frame " + std::to_string(wait));
        TempDir dir;
        const fs::path db = dir / "profile.db";
        testsupport::ReportingChild child;
        ASSERT_NO_FATAL_FAILURE(child.Start([&](int reportFd) { RunFrames(db, reportFd); }));
        int64_t reported = 0, n = 0;
        while (reported < wait && child.Read(&n, sizeof n)) reported = n;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 800)(rng)));
        const int status = child.Kill();
        // Frames reported between our last read and the kill count too.
        while (child.Read(&n, sizeof n)) reported = n;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

        if (fs::exists(db)) {
            RawDb raw(db);
            EXPECT_EQ(raw.One("PRAGMA integrity_check"), "ok");
        }
        auto r = Store::Open(db);
        ASSERT_TRUE(r) << r.error;
        EXPECT_TRUE(r.movedAside.empty()) << "the killed store's file was judged unusable";
        const int a = r.store->GetInt("a", 0);
        EXPECT_EQ(r.store->GetInt("b", 0), a);
        EXPECT_EQ(r.store->GetString("c", "0"), std::to_string(a));
        // The frame after the last report may have committed before the kill hit its report.
        EXPECT_GE(a, reported);
        EXPECT_LE(a, reported + 1);
    }
}

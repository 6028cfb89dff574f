// 100 animated humanoids: controller update, pose and bone matrices per frame, with the parameters
// moving the way the game drives them (locomotion blend, aiming and firing on the upper layer).
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/player/CommandoClips.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/Controller.h"
#include "platform/anim/HumanoidRig.h"

namespace {

using namespace platform;

// Returns the parsed controller, or prints the reason and aborts, since without it there is
// nothing to measure.
std::shared_ptr<const ControllerAsset> Load(const char* file) {
    // The shipped controllers name the commando's clips too, which the game adds to the library.
    ClipLibrary::AddHumanoidClips(&CommandoClips::AddAll);
    std::string error;
    auto asset =
        ControllerAsset::Load(std::string(ORVANE_ANIM_DATA_DIR) + "/" + file, ClipLibrary::Humanoid(), error);
    if (!asset) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    return asset;
}

void Crowd(benchmark::State& state, const char* file, bool withMatrices) {
    const int count = static_cast<int>(state.range(0));
    auto asset = Load(file);
    // The humanoids share one loaded asset, and each has a Controller of its own. This setup is
    // outside the timed loop.
    std::vector<std::unique_ptr<Controller>> crowd;
    for (int i = 0; i < count; ++i) {
        crowd.push_back(std::make_unique<Controller>(asset));
    }
    // The two files use different parameter names; having "SPD" marks the player's, and a negative
    // index means it is absent.
    const bool player = asset->FindParameter("SPD") >= 0;
    BoneMatrices world;
    const glm::mat4 root(1.0f);
    int frame = 0;
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < count; ++i) {
            Controller& c = *crowd[static_cast<std::size_t>(i)];
            // A cycle of 600 frames, 10 s at 60 frames a second, with neighbours 37 frames apart
            // so that the crowd is not in step. At frame 563 humanoid 0 is at 563/600, about 0.94,
            // while humanoid 1 has wrapped round to 0.
            const float phase = static_cast<float>((frame + i * 37) % 600) / 600.0f;
            if (player) {
                // The speed target rises and falls as a triangle: phase 0.25 gives 0.5, phase 0.5
                // gives 1 and phase 0.75 gives 0.5 again.
                c.SetFloat("SPD", phase < 0.5f ? 2.0f * phase : 2.0f - 2.0f * phase, 0.1f, dt);
                c.SetFloat("DIR", phase < 0.25f ? 0.5f : 0.0f, 0.1f, dt);
                c.SetBool("Aim", phase > 0.3f && phase < 0.7f);
                // The firing span lies inside the aiming span, so the player aims before firing
                // and for a while after.
                c.SetBool("Fire", phase > 0.4f && phase < 0.6f);
            } else {
                c.SetFloat("Speed", 3.5f * phase);
                c.SetBool("Aim", phase > 0.3f);
                c.SetBool("Fire", phase > 0.5f && phase < 0.7f);
            }
            c.Update(dt);
            if (withMatrices) {
                HumanoidRig::WorldMatrices(c.GetPose(), root, world);
                // Nothing reads the matrices, so without this the compiler could drop the work
                // being timed.
                benchmark::DoNotOptimize(world);
            }
        }
    }
    state.counters["humanoids"] = count;
    // The inverted rate is seconds per humanoid: 1000 iterations of 100 humanoids in 2 s make
    // 50000 a second, shown as 0.00002 s.
    state.counters["s_per_humanoid"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PlayerCrowdFrame(benchmark::State& state) { Crowd(state, "Player.json", true); }
void BM_EnemyCrowdFrame(benchmark::State& state) { Crowd(state, "Enemy.json", true); }
// Leaves out the matrices; compared with BM_PlayerCrowdFrame it shows what they cost.
void BM_PlayerCrowdControllerOnly(benchmark::State& state) { Crowd(state, "Player.json", false); }

BENCHMARK(BM_PlayerCrowdFrame)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyCrowdFrame)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerCrowdControllerOnly)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// What sound and input cost a frame: mixing N voices through our resampler (reported as a multiple
// of real time: how many seconds of sound one second of one core mixes), the null backend's
// advance that headless runs pay, and a frame of the virtual input with the game's bindings.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/input/VirtualInput.h"

using namespace platform;

namespace {

std::shared_ptr<const AudioClip> Tone(double seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(std::sin(i * 0.05) * 0.3);
    return std::make_shared<AudioClip>("tone", 44100, 1, std::move(s));
}

void BM_MixVoices(benchmark::State& state) {
    AudioMixer m(44100);
    auto clip = Tone(4.0);
    for (int v = 0; v < state.range(0); ++v) {
        AudioSourceId id = m.CreateSource({.volume = 0.5f, .pitch = 0.8f + 0.05f * v, .loop = true});
        m.SetClip(id, clip);
        m.Play(id);
    }
    constexpr int kFrames = 1024;
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        m.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of sound mixed per second of processor time.
    state.counters["xRealtime"] = benchmark::Counter(static_cast<double>(kFrames) / 44100.0,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

void BM_NullBackendFrame(benchmark::State& state) {
    AudioEngine engine(AudioBackendKind::Null);
    auto clip = Tone(4.0);
    for (int v = 0; v < state.range(0); ++v) {
        AudioSourceId id = engine.mixer().CreateSource({.loop = true});
        engine.mixer().SetClip(id, clip);
        engine.mixer().Play(id);
    }
    for (auto _ : state) engine.Update(1.0f / 60);
}
BENCHMARK(BM_NullBackendFrame)->Arg(32);

void BM_InputFrame(benchmark::State& state) {
    InputBindings b;
    DataErrors errors;
    InputBindings::Load(std::string(ORVANE_BENCH_DATA_DIR) + "/input.json", b, errors);
    VirtualInput in(std::move(b));
    const char* names[] = {"Fire1", "Jump", "Zoom", "Melee", "Reload", "Climb", "Interact", "NextWeapon"};
    for (auto _ : state) {
        in.BeginFrame(1.0f / 60);
        float sum = in.GetAxis("Horizontal") + in.GetAxis("Vertical") + in.GetAxis("Mouse X");
        for (const char* n : names) sum += in.GetButtonDown(n) ? 1.0f : 0.0f;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_InputFrame);

}  // namespace

BENCHMARK_MAIN();

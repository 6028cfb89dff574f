// The mixer and resampler: pitch and rate conversion measured on rendered sines, play state and
// positions under the null backend, one-shots, the global pause, gains, buses and positions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioMixer.h"
#include "tests/platform/audio/TestClips.h"

using namespace platform;
using audiotest::Constant;
using audiotest::Sine;

namespace {

// Frequency of the left channel by rising zero crossings.
double MeasureHz(const std::vector<float>& stereo, int rate) {
    // A stretch with n rising crossings spans n - 1 whole waves. At 44100 frames per second, 5
    // crossings over 400 frames give 4 * 44100 / 400 = 441 Hz.
    const size_t frames = stereo.size() / 2;
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = 1; i < frames; ++i) {
        if (stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    // One crossing alone spans no wave, and first would equal last, so the division below would be
    // by zero.
    if (crossings < 2) return 0;
    return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

std::vector<float> RenderSeconds(AudioMixer& m, double seconds) {
    // Two floats per frame, left then right; a fraction of a frame is dropped.
    std::vector<float> out(static_cast<size_t>(seconds * m.outputRate()) * 2);
    // In device-sized pieces, as a backend would ask for them.
    const int chunk = 512;
    for (size_t at = 0; at < out.size() / 2; at += chunk) {
        // The last piece is shorter when the total is no multiple of 512: 44100 frames are 86 full
        // pieces and one of 68. The render position therefore has to carry over from call to call.
        const int n = static_cast<int>(std::min<size_t>(chunk, out.size() / 2 - at));
        m.Render(out.data() + 2 * at, n);
    }
    return out;
}

}  // namespace

// One row of the resampler test. The frequency heard should follow the pitch alone, while a
// difference between the clip's rate and the output rate must cancel out.
struct PitchCase {
    float pitch;
    int clipRate;
    int outputRate;
};

TEST(Resampler, PitchAndRateScaleTheFrequencyOfAResampledSine) {
    const double base = 441.0;
    for (auto c : {PitchCase{1.0f, 44100, 44100},
                   {0.1f, 44100, 44100},
                   {0.5f, 44100, 44100},
                   {1.5f, 44100, 44100},
                   {2.0f, 44100, 44100},
                   {3.0f, 44100, 44100},
                   {1.0f, 22050, 44100},
                   {2.0f, 48000, 44100},
                   {0.75f, 44100, 48000}}) {
        AudioMixer m(c.outputRate);
        // The clip lasts one second and most rows render past its end, so it has to loop. At 441
        // Hz it holds 441 whole waves, so the wave runs on smoothly over the seam.
        AudioSourceId s = m.CreateSource({.pitch = c.pitch, .loop = true});
        m.SetClip(s, Sine(base, 1.0, c.clipRate));
        m.Play(s);
        const double expected = base * c.pitch;
        // Low pitches need longer renders: at 0.1 the tone is 44.1 Hz and 300 waves take about 6.8
        // s. Over so many waves, the rounding of crossings to whole frames hardly shows in the
        // result.
        const double seconds = std::max(1.0, 300.0 / expected);  // at least 300 waves
        const double hz = MeasureHz(RenderSeconds(m, seconds), c.outputRate);
        EXPECT_NEAR(hz, expected, expected * 0.005)
            << "pitch " << c.pitch << ", clip " << c.clipRate << " Hz, device " << c.outputRate << " Hz";
    }
}

TEST(Resampler, CubicInterpolationTracksTheIdealPitchedSine) {
    for (float pitch : {0.37f, 1.0f, 1.5f, 2.9f}) {
        AudioMixer m(44100);
        AudioSourceId s = m.CreateSource({.pitch = pitch});
        // Three seconds are enough without looping, since the highest pitch uses 2.9 * 0.5 = 1.45
        // s of the clip.
        m.SetClip(s, Sine(300.0, 3.0));
        m.Play(s);
        std::vector<float> out = RenderSeconds(m, 0.5);
        double worst = 0;
        // Compares the left channel with the exact sine from the fifth frame on and keeps the
        // largest error, so a single bad sample is enough to fail.
        for (size_t i = 4; i < out.size() / 2; ++i) {
            const double ideal = std::sin(2.0 * M_PI * 300.0 * pitch * static_cast<double>(i) / 44100.0);
            worst = std::max(worst, std::fabs(out[2 * i] - ideal));
        }
        EXPECT_LT(worst, 1e-3) << "pitch " << pitch;
    }
}

// One row of the playback test, for a one-second clip. Time is elapsed times pitch, wrapped when
// looping: 3 * 1.1 = 3.3 leaves 0.3. A clip that has run out reads 0 and is not playing. Pitch is
// held between 0.1 and 3, which is why pitch 10 for 0.3 s gives 0.9 and pitch 0 for 2 s gives 0.2.
struct PlayCase {
    float pitch;
    bool loop;
    double elapsed;  // seconds of real time
    bool playing;
    double time;  // seconds into the clip
};

TEST(AudioMixer, NullBackendAdvancesPlaybackByRealTimeAndPitch) {
    // A one-second clip, advanced at 60 frames per second through the engine.
    for (auto c : {PlayCase{1, false, 0.5, true, 0.5},
                   {1, false, 1.02, false, 0.0},
                   {2, false, 0.45, true, 0.9},
                   {2, false, 0.55, false, 0.0},
                   {0.5, false, 1.9, true, 0.95},
                   {1, true, 2.25, true, 0.25},
                   {3, true, 1.1, true, 0.3},
                   {10, false, 0.3, true, 0.9},
                   {0, false, 2.0, true, 0.2}}) {
        AudioEngine engine(AudioBackendKind::Null);
        AudioMixer& m = engine.mixer();
        AudioSourceId s = m.CreateSource({.pitch = c.pitch, .loop = c.loop});
        m.SetClip(s, Constant(0.1f, 1.0));
        m.Play(s);
        // Rounded to whole frames: 1.02 s is 61.2 frames and becomes 61, or about 1.017 s, which
        // is still past the end of the clip.
        const int frames = static_cast<int>(std::lround(c.elapsed * 60));
        for (int f = 0; f < frames; ++f) engine.Update(1.0f / 60.0f);
        EXPECT_EQ(m.IsPlaying(s), c.playing)
            << "pitch " << c.pitch << " loop " << c.loop << " after " << c.elapsed;
        EXPECT_NEAR(m.Time(s), c.time, 2e-3)
            << "pitch " << c.pitch << " loop " << c.loop << " after " << c.elapsed;
    }
}

TEST(AudioMixer, PlayPauseStopAndReplayMoveThePositionAsAPlayerExpects) {
    AudioEngine engine;
    AudioMixer& m = engine.mixer();
    AudioSourceId s = m.CreateSource();
    m.SetClip(s, Constant(0.1f, 2.0));
    EXPECT_FALSE(m.IsPlaying(s));
    m.Play(s);
    engine.Update(0.5f);
    m.Pause(s);
    engine.Update(1.0f);
    EXPECT_FALSE(m.IsPlaying(s));
    EXPECT_TRUE(m.IsPaused(s));
    // The second that passed under the pause is not counted; UnPause goes on from 0.5.
    EXPECT_NEAR(m.Time(s), 0.5, 1e-3);
    m.UnPause(s);
    engine.Update(0.25f);
    EXPECT_NEAR(m.Time(s), 0.75, 1e-3);
    // Play on a source that is already sounding goes back to the start, unlike UnPause, which
    // keeps the position.
    m.Play(s);  // playing again restarts
    EXPECT_NEAR(m.Time(s), 0.0, 1e-9);
    engine.Update(0.1f);
    m.Stop(s);
    EXPECT_FALSE(m.IsPlaying(s));
    // Stop rewinds at once, with no update needed.
    EXPECT_EQ(m.Time(s), 0.0);
    m.SetTime(s, 1.5);  // a start point chosen while stopped is kept by the next Play
    m.Play(s);
    engine.Update(0.25f);
    EXPECT_NEAR(m.Time(s), 1.75, 1e-3);
    m.SetClip(s, Constant(0.1f, 1.0));  // a new clip stops the old one
    EXPECT_FALSE(m.IsPlaying(s));
}

// Each shot lasts 0.2 s. The first starts at 0 and two more at 0.1, so at 0.25 the first is over
// and the others have 0.05 s left; at 0.35 they are over too, while the looping clip plays on.
TEST(AudioMixer, OneShotsLayerOnTheirSourceAndEndOnTheirOwn) {
    AudioEngine engine;
    AudioMixer& m = engine.mixer();
    AudioSourceId s = m.CreateSource({.loop = true});
    m.SetClip(s, Constant(0.1f, 1.0));
    m.Play(s);
    auto shot = Constant(0.1f, 0.2);
    m.PlayOneShot(s, shot);
    engine.Update(0.1f);
    m.PlayOneShot(s, shot);
    m.PlayOneShot(s, shot, 0.5f);
    EXPECT_EQ(m.OneShotCount(s), 3);
    // Three shots plus the source's own looping clip.
    EXPECT_EQ(m.soundingVoiceCount(), 4);
    engine.Update(0.15f);  // the first has ended, the later two not yet
    EXPECT_EQ(m.OneShotCount(s), 2);
    engine.Update(0.1f);
    EXPECT_EQ(m.OneShotCount(s), 0);
    EXPECT_TRUE(m.IsPlaying(s));

    // A one-shot on a stopped source still makes it "playing" until it ends; Stop silences both.
    m.Stop(s);
    m.PlayOneShot(s, shot);
    EXPECT_TRUE(m.IsPlaying(s));
    m.Stop(s);
    EXPECT_EQ(m.OneShotCount(s), 0);
    EXPECT_FALSE(m.IsPlaying(s));

    // A free one-shot lives only as long as its sound.
    const size_t before = m.sourceCount();
    m.PlayOneShot(shot, 1.0f, AudioBus::Effects);
    EXPECT_EQ(m.sourceCount(), before + 1);
    // Just the free shot is heard here, as the stopped source adds no voice.
    EXPECT_EQ(m.soundingVoiceCount(), 1);
    // Longer than the 0.2 s shot, so both its voice and the source made for it must be gone.
    engine.Update(0.25f);
    EXPECT_EQ(m.sourceCount(), before);
    EXPECT_EQ(m.soundingVoiceCount(), 0);
}

TEST(AudioMixer, GlobalPauseFreezesEverySourceExceptThoseThatIgnoreIt) {
    AudioEngine engine;
    AudioMixer& m = engine.mixer();
    AudioSourceId music = m.CreateSource({.loop = true, .bus = AudioBus::Music});
    AudioSourceId menuClick = m.CreateSource({.ignoreGlobalPause = true});
    m.SetClip(music, Constant(0.1f, 10.0));
    m.SetClip(menuClick, Constant(0.1f, 10.0));
    m.Play(music);
    m.Play(menuClick);
    engine.Update(1.0f);
    m.SetGlobalPause(true);
    m.PlayOneShot(music, Constant(0.1f, 0.5));
    // Four times the length of the shot, so it would have ended if the pause did not hold it.
    engine.Update(2.0f);
    EXPECT_NEAR(m.Time(music), 1.0, 1e-3);
    // One second before the pause and two under it.
    EXPECT_NEAR(m.Time(menuClick), 3.0, 1e-3);
    EXPECT_EQ(m.OneShotCount(music), 1) << "a one-shot started under the pause waits for it to end";
    EXPECT_TRUE(m.IsPlaying(music)) << "paused by the game, not by the source: it resumes";
    std::vector<float> out(2 * 256);
    m.Render(out.data(), 256);
    // The music, its one-shot and the click each have a level of 0.1, so anything leaking through
    // the pause would lift this to 0.2 or more.
    EXPECT_NEAR(out[0], 0.1f, 1e-5) << "only the source that ignores the pause is heard";
    m.SetGlobalPause(false);
    engine.Update(1.0f);
    EXPECT_NEAR(m.Time(music), 2.0, 1e-2);
    // After the pause a full second passes, which is enough for the held 0.5 s shot to play out.
    EXPECT_EQ(m.OneShotCount(music), 0);
}

// One row of the level test. The result is 0.5 * volume * busVolume * master, with the volume held
// between 0 and 1 first: 0.5 on a bus at 0.5 gives 0.125, 1.7 counts as 1 and gives 0.5, and -1
// counts as 0.
struct GainCase {
    float volume;
    AudioBus bus;
    float busVolume;
    float master;
    float expected;  // output level of a constant 0.5 clip
};

TEST(AudioMixer, OutputLevelIsSourceVolumeTimesBusTimesMaster) {
    for (auto c : {GainCase{1, AudioBus::Effects, 1, 1, 0.5f},
                   {0.5f, AudioBus::Effects, 1, 1, 0.25f},
                   {0.5f, AudioBus::Music, 0.5f, 1, 0.125f},
                   {1, AudioBus::Music, 0.5f, 0.5f, 0.125f},
                   {1.7f, AudioBus::Effects, 1, 1, 0.5f},
                   {-1, AudioBus::Effects, 1, 1, 0.0f},
                   {1, AudioBus::Effects, 0, 1, 0.0f}}) {
        AudioMixer m;
        AudioSourceId s = m.CreateSource({.volume = c.volume, .bus = c.bus});
        // A second source plays on the opposite bus, whose volume stays untouched. Its clip is all
        // zeros, so it is mixed in without changing the expected sum.
        AudioSourceId other =
            m.CreateSource({.bus = c.bus == AudioBus::Music ? AudioBus::Effects : AudioBus::Music});
        m.SetBusVolume(c.bus, c.busVolume);
        m.SetMasterVolume(c.master);
        m.SetClip(s, Constant(0.5f, 1.0));
        m.SetClip(other, Constant(0.0f, 1.0));
        m.Play(s);
        m.Play(other);
        std::vector<float> out(2 * 64);
        m.Render(out.data(), 64);
        // Samples 20 and 21 are the left and right of the same frame, and a source without a
        // position must be equally loud in both.
        EXPECT_NEAR(out[20], c.expected, 1e-5)
            << "volume " << c.volume << " bus " << c.busVolume << " master " << c.master;
        EXPECT_NEAR(out[21], c.expected, 1e-5);
        EXPECT_TRUE(m.IsPlaying(s)) << "a silent source still plays and advances";
    }
}

// One row of the position test, with the level expected in each ear for a constant clip of 1.
struct SpatialCase {
    glm::vec3 position;
    float left, right;
};

TEST(AudioMixer, PositionedSourcesFadeWithDistanceAndSoundFromTheirSide) {
    // The level falls in a straight line from 1 at distance 1 to 0 at distance 40. At 5 it is 1 -
    // 4/39, about 0.897; at 20.5 it is exactly 0.5. Nearer than 1 stays full, and beyond 40 is
    // silent.
    const float att = 1.0f - (5.0f - 1.0f) / (40.0f - 1.0f);
    for (auto c : {SpatialCase{{0, 0, 0.5f}, 1, 1},
                   {{0, 0, 20.5f}, 0.5f, 0.5f},
                   {{5, 0, 0}, 0, att},
                   {{-5, 0, 0}, att, 0},
                   {{0, 0, 50}, 0, 0},
                   {{0, 0, -5}, att, att}}) {
        AudioMixer m;
        // The second vector is the listener's right, so a source at +X sounds in the right ear
        // alone. One on the Z axis is equally loud in both, whether at +Z or -Z.
        m.SetListener({0, 0, 0}, {1, 0, 0});
        AudioSourceId s =
            m.CreateSource({.spatial = true, .position = c.position, .minDistance = 1, .maxDistance = 40});
        m.SetClip(s, Constant(1.0f, 1.0));
        m.Play(s);
        std::vector<float> out(2 * 16);
        m.Render(out.data(), 16);
        EXPECT_NEAR(out[8], c.left, 1e-4) << c.position.x << "," << c.position.z;
        EXPECT_NEAR(out[9], c.right, 1e-4) << c.position.x << "," << c.position.z;
    }
}

TEST(AudioMixer, IdsOfDestroyedSourcesNeverReachTheSourceThatReusedTheSlot) {
    AudioEngine engine;
    AudioMixer& m = engine.mixer();
    // This id is kept after its source is destroyed, to act as a stale handle once a new source
    // exists.
    AudioSourceId old = m.CreateSource();
    m.DestroySource(old);
    AudioSourceId fresh = m.CreateSource();
    m.SetClip(fresh, Constant(0.1f, 1.0));
    m.Play(fresh);
    // These three calls with the old id must do nothing. If one reached the new source, it would
    // be stopped, muted or removed, and the checks below would show it.
    m.Stop(old);
    m.SetVolume(old, 0.0f);
    m.DestroySource(old);
    EXPECT_FALSE(m.Exists(old));
    EXPECT_TRUE(m.Exists(fresh));
    EXPECT_TRUE(m.IsPlaying(fresh));
    EXPECT_EQ(m.settings(fresh).volume, 1.0f);
    EXPECT_FALSE(m.IsPlaying(old));
    // Zero names no source here, and asking about it simply gives false.
    EXPECT_FALSE(m.IsPlaying(0));
}

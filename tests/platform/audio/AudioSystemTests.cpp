// The scene bridge: AudioSource components on objects, the AudioSystem advancing sound on real time
// at the end of the frame, the game-wide pause, clips found by name in the sounds folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavFile.h"
#include "platform/core/World.h"
#include "tests/platform/audio/TestClips.h"
#include "tests/support/TempDir.h"

using namespace platform;
using audiotest::Constant;

namespace {

// The world is declared before the reference, since members are initialised in order and the
// system is created inside the world. The sounds folder does not exist, so tests built on this
// hand their clips over directly.
struct AudioWorld {
    World world;
    AudioSystem& audio;
    AudioWorld() : audio(world.AddSystem<AudioSystem>(AudioBackendKind::Null, "/nonexistent/sounds")) {}
    // Rounds to a whole number of frames: 0.5 s at 1/50 gives 25. Cutting off instead could lose a
    // frame when the division lands just below a whole number.
    void Run(double seconds, float frame = 1.0f / 50) {
        const int n = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < n; ++i) world.Frame(frame);
    }
};

}  // namespace

TEST(AudioSource, PlaysWhileItsObjectIsActiveAndIsForgottenWithIt) {
    AudioWorld w;
    GameObject& car = w.world.Create("Car");
    AudioSource& siren = car.AddComponent<AudioSource>();
    siren.SetClip(Constant(0.1f, 2.0));
    siren.SetLoop(true);
    siren.Play();
    w.Run(0.5);
    EXPECT_TRUE(siren.isPlaying());
    EXPECT_NEAR(siren.time(), 0.5, 1e-3);
    car.SetActive(false);
    EXPECT_FALSE(siren.isPlaying()) << "disabling stops the sound";
    siren.Play();
    EXPECT_FALSE(siren.isPlaying()) << "an inactive source does not play";
    car.SetActive(true);
    siren.Play();
    EXPECT_TRUE(siren.isPlaying());
    // Read before the object is destroyed; the single frame below lets the removal reach the mixer
    // before the count is compared.
    const size_t sources = w.audio.mixer().sourceCount();
    w.world.Destroy(car);
    w.Run(0.02);
    EXPECT_EQ(w.audio.mixer().sourceCount(), sources - 1);
    EXPECT_EQ(w.audio.mixer().soundingVoiceCount(), 0);
}

TEST(AudioSource, SettingsAreClampedAndPlayOnAwakeStartsWhenEnabled) {
    AudioWorld w;
    GameObject& o = w.world.Create("Music");
    // Switched off while it is set up, so that playOnAwake fires at SetActive(true) with the clip,
    // pitch and bus already in place.
    o.SetActive(false);
    AudioSource& music = o.AddComponent<AudioSource>();
    music.playOnAwake = true;
    music.SetClip(Constant(0.1f, 5.0));
    music.SetVolume(1.5f);
    // Zero is below the allowed range and is raised to kMinPitch, while the volume of 1.5 above
    // comes down to 1.
    music.SetPitch(0.0f);
    music.SetBus(AudioBus::Music);
    EXPECT_EQ(music.volume(), 1.0f);
    EXPECT_EQ(music.pitch(), AudioMixer::kMinPitch);
    EXPECT_FALSE(music.isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(music.isPlaying());
    music.SetPitch(2.0f);
    w.Run(1.0);
    // One second at pitch 2 moves two seconds into the clip.
    EXPECT_NEAR(music.time(), 2.0, 1e-3);
    EXPECT_EQ(w.audio.mixer().settings(music.id()).bus, AudioBus::Music);
}

TEST(AudioSystem, TimeScaleZeroKeepsSoundGoingButThePauseFlagStopsIt) {
    AudioWorld w;
    GameObject& o = w.world.Create("Player");
    AudioSource& effects = o.AddComponent<AudioSource>();
    AudioSource& ui = o.AddComponent<AudioSource>();
    // Both sources sit on the same object and differ only in this flag, so any difference after
    // the pause comes from it.
    ui.SetIgnoreListenerPause(true);
    for (AudioSource* s : {&effects, &ui}) {
        s->SetClip(Constant(0.1f, 10.0));
        s->Play();
    }
    w.world.time().timeScale = 0;
    w.Run(0.5);
    EXPECT_NEAR(effects.time(), 0.5, 1e-3) << "a frozen game still hears its music";
    w.audio.SetPaused(true);
    w.Run(1.0);
    EXPECT_NEAR(effects.time(), 0.5, 1e-3);
    // The 0.5 s before the pause plus the 1 s under it; the other source stayed at 0.5 and adds
    // its next 0.5 s only after the pause is lifted.
    EXPECT_NEAR(ui.time(), 1.5, 1e-3);
    EXPECT_TRUE(effects.isPlaying());
    w.audio.SetPaused(false);
    w.Run(0.5);
    EXPECT_NEAR(effects.time(), 1.0, 1e-3);
}

TEST(AudioSystem, PositionedSourcesAndTheListenerFollowTheirObjects) {
    AudioWorld w;
    GameObject& camera = w.world.Create("Camera");
    GameObject& crate = w.world.Create("Crate");
    AudioSource& hum = crate.AddComponent<AudioSource>();
    // Full level up to distance 1, fading to nothing at 40.
    hum.SetSpatial(true, 1, 40);
    hum.SetClip(Constant(1.0f, 10.0));
    hum.Play();
    w.audio.SetListener(camera.transformRef());
    crate.transform().SetPosition({-5, 0, 0});
    camera.transform().SetPosition({0, 0, 0});
    // The mixer gets the positions of the source and the listener during a frame, so one has to
    // run between moving an object and rendering.
    w.Run(0.02);
    // Eight stereo frames with left and right interleaved: index 4 is the left sample of the third
    // frame and index 5 its right one.
    std::vector<float> out(2 * 8);
    w.audio.mixer().Render(out.data(), 8);
    // At distance 5 the level is 1 - 4/39, about 0.897, so 0.8 leaves a little room.
    EXPECT_GT(out[4], 0.8f) << "left of the listener";
    EXPECT_NEAR(out[5], 0.0f, 1e-5);
    camera.transform().SetPosition({-10, 0, 0});  // now the crate is on the listener's right
    w.Run(0.02);
    w.audio.mixer().Render(out.data(), 8);
    EXPECT_NEAR(out[4], 0.0f, 1e-5);
    EXPECT_GT(out[5], 0.8f);
}

TEST(AudioSystem, ClipsComeFromTheSoundsFolderByNameOnly) {
    const testsupport::TempDir sounds("orvane-sounds");
    const std::filesystem::path& dir = sounds.path();
    std::filesystem::create_directories(dir / "ui");
    std::string error;
    ASSERT_TRUE(
        WavFile::Write16((dir / "Click.wav").string(), std::vector<float>(441, 0.5f), 44100, 1, error));
    ASSERT_TRUE(
        WavFile::Write16((dir / "ui" / "Tap.wav").string(), std::vector<float>(441, 0.5f), 44100, 1, error));
    World world;
    AudioSystem& audio = world.AddSystem<AudioSystem>(AudioBackendKind::Null, dir.string());
    auto click = audio.GetClip("Click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(audio.GetClip("Click"), click) << "loaded once and shared";
    EXPECT_NE(audio.GetClip("ui/Tap"), nullptr);
    // This path leads back to the existing Click.wav, so a null result shows that the name is
    // refused for its form and not because the file is absent.
    const std::string outside = "../" + dir.filename().string() + "/Click";  // the same file, by a way out
    for (const std::string& bad :
         std::vector<std::string>{"", "Missing", outside, "/tmp/Click", "ui/../Click", "Cl*ck"})
        EXPECT_EQ(audio.GetClip(bad), nullptr) << bad;
    audio.AddClip("Tone", Constant(0.2f, 0.1));
    GameObject& o = world.Create("Ui");
    AudioSource& source = o.AddComponent<AudioSource>();
    source.PlayOneShot("Tone");
    source.PlayOneShot("Missing");
    // The unknown name adds no voice and does no harm, which leaves the one started from "Tone".
    EXPECT_EQ(audio.mixer().OneShotCount(source.id()), 1);
    EXPECT_EQ(AudioSystem::Current(), &audio);
}

TEST(AudioSource, WithoutAnAudioSystemKeepsItsSettingsAndPlaysNothing) {
    World world;
    GameObject& o = world.Create("Silent");
    AudioSource& s = o.AddComponent<AudioSource>();
    // The settings live in the component itself, so they can be read back though no mixer is there
    // to hold them.
    s.SetVolume(0.25f);
    s.SetClip(Constant(0.1f, 1.0));
    s.Play();
    s.PlayOneShot(Constant(0.1f, 1.0));
    world.Frame(0.1f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.volume(), 0.25f);
    EXPECT_EQ(s.time(), 0.0f);
}

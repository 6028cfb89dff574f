#pragma once
// The world's audio service: owns the AudioEngine, finds clips by name in the sounds folder, keeps
// the game-wide pause flag and moves the listener and positioned sources with their objects.
// It advances sound in OnLateFrame by real (unscaled) time, so a time scale of 0 does not freeze
// music; the pause flag does. The app adds it once (`world.AddSystem<AudioSystem>(...)`); game code
// reaches it through AudioSystem::Current() or the AudioSource components.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/core/Transform.h"

namespace platform {

class AudioSource;

class AudioSystem : public System {
public:
    explicit AudioSystem(AudioBackendKind backend = AudioBackendKind::Null,
                         std::string soundsFolder = DefaultSoundsFolder());
    ~AudioSystem() override;
    // The system of the current world; null when there is no world or it has no audio.
    static AudioSystem* Current();
    // $ORVANE_SOUNDS when set, else the folder the build generates the sounds into.
    static std::string DefaultSoundsFolder();

    AudioEngine& engine() { return engine_; }
    AudioMixer& mixer() { return engine_.mixer(); }
    const std::string& soundsFolder() const { return folder_; }

    // "Click" → <sounds folder>/Click.wav, loaded once and shared. Null for a missing file or an
    // unsafe name (logged once per name).
    std::shared_ptr<const AudioClip> GetClip(std::string_view name);
    // Registers a clip made in code under a name (tests, generated tones).
    void AddClip(std::string name, std::shared_ptr<const AudioClip> clip);

    // The game-wide pause: every source stops where it is, except those set to ignore it.
    void SetPaused(bool paused) { engine_.mixer().SetGlobalPause(paused); }
    bool paused() const { return engine_.mixer().globalPause(); }
    void SetBusVolume(AudioBus bus, float volume) { engine_.mixer().SetBusVolume(bus, volume); }
    float busVolume(AudioBus bus) const { return engine_.mixer().busVolume(bus); }

    // A positioned fire-and-forget sound (a restock chime at the crate, a distant explosion).
    void PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, const glm::vec3& position, float volume = 1);
    // The ears of the player: usually the main camera.
    void SetListener(Ref<Transform> listener) { listener_ = std::move(listener); }

    void OnLateFrame(float dt) override;

    // AudioSource components register themselves so their positions follow their objects.
    void Track(AudioSource& source);
    void Untrack(AudioSource& source);

private:
    AudioEngine engine_;
    std::string folder_;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
    std::set<std::string> reported_;  // names whose failure was logged
    Ref<Transform> listener_;
    std::vector<AudioSource*> sources_;
};

}  // namespace platform

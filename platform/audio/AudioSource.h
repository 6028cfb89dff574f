#pragma once
// A sound player on a scene object: one clip with volume, pitch and loop, one-shots layered on it,
// and an optional position that follows the object. The sound controller's music and effect
// sources, weapon sounds and sirens are AudioSources. Playback lives in the world's AudioSystem;
// without one the settings are kept and nothing plays. Disabling the component stops it; enabling
// it plays the clip again when `playOnAwake` is set.
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"
#include "platform/data/EnumTable.h"

namespace platform {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    void SetClip(std::shared_ptr<const AudioClip> clip);  // stops the source
    void SetClip(std::string_view name);                  // by name from the sounds folder
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    const std::string& clipName() const { return clipName_; }  // as data named it; "" when set in code

    void SetVolume(float volume);  // 0..1
    float volume() const { return def_.volume; }
    void SetPitch(float pitch);  // 0.1..3
    float pitch() const { return def_.pitch; }
    void SetLoop(bool loop);
    bool loop() const { return def_.loop; }
    void SetBus(AudioBus bus);
    AudioBus bus() const { return def_.bus; }
    void SetIgnoreListenerPause(bool ignore);
    // Attenuated and panned by distance to the listener between min and max (metres).
    void SetSpatial(bool spatial, float minDistance = 1, float maxDistance = 40);
    bool spatial() const { return def_.spatial; }
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    float time() const;  // seconds into the clip
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    void PlayOneShot(std::string_view clipName, float volumeScale = 1);

    AudioSourceId id() const { return id_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;

private:
    friend class AudioSystem;
    AudioMixer* Mixer() const;
    void Release();

    AudioSourceDef def_;
    std::string clipName_;  // the clip named in data
    std::shared_ptr<const AudioClip> clip_;
    AudioSourceId id_;
    AudioSystem* system_ = nullptr;  // the system the source lives in; cleared if it goes first
};

}  // namespace platform

ORVANE_ENUM_NAMES(platform::AudioBus, "AudioBus", {{"Music", 0}, {"Effects", 1}});

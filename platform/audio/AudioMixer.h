#pragma once
// The software mixer behind every audio backend: sources (a clip with volume, pitch, loop, bus and an
// optional position), one-shot voices layered on a source, the music and effects buses, a master
// volume and the game-wide pause. A device backend calls Render from its audio thread; the null
// backend calls Advance, which moves every voice exactly as Render would without computing samples,
// so headless runs and tests see the same state (what plays, and how far it has got).
// All methods are thread-safe. Sources are reached by id; an id of a destroyed source is ignored.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/SlotMap.h"

namespace platform {

class AudioClip;

enum class AudioBus : uint8_t { Music = 0, Effects = 1 };

// A source of an AudioMixer; a default id (or 0) is "no source".
struct AudioSourceTag;
using AudioSourceId = SlotId<AudioSourceTag>;

struct AudioSourceDef {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed, 0.1..3 (values outside are clamped)
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
    bool ignoreGlobalPause = false;  // keeps sounding while the game-wide pause is on (menu clicks)
    bool spatial = false;            // attenuated and panned by its position relative to the listener
    glm::vec3 position{0.0f};        // metres, world space
    float minDistance = 1;           // metres, >= 0: full volume within this distance
    float maxDistance = 40;          // metres, > minDistance: silent beyond, linear fall in between
};

class AudioMixer {
public:
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.0f;
    // The values every volume and pitch setter stores: 0..1 (0 when not finite), and
    // kMinPitch..kMaxPitch (1 when not finite).
    static float ClampVolume(float volume);
    static float ClampPitch(float pitch);

    explicit AudioMixer(int outputRate = 44100);
    int outputRate() const { return outputRate_; }  // frames per second

    AudioSourceId CreateSource(const AudioSourceDef& def = {});
    void DestroySource(AudioSourceId id);  // silences it at once
    bool Exists(AudioSourceId id) const;
    size_t sourceCount() const;  // including the hidden sources of free one-shots

    // Settings. Changing the clip stops the source.
    void SetClip(AudioSourceId id, std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> clip(AudioSourceId id) const;
    void SetVolume(AudioSourceId id, float volume);
    void SetPitch(AudioSourceId id, float pitch);
    void SetLoop(AudioSourceId id, bool loop);
    void SetBus(AudioSourceId id, AudioBus bus);
    void SetIgnoreGlobalPause(AudioSourceId id, bool ignore);
    void SetSpatial(AudioSourceId id, bool spatial, float minDistance, float maxDistance);
    void SetPosition(AudioSourceId id, const glm::vec3& position);
    AudioSourceDef settings(AudioSourceId id) const;  // defaults for an unknown id

    // Playback. Play restarts the clip from the start (or from the time set while stopped).
    void Play(AudioSourceId id);
    void Stop(AudioSourceId id);  // the clip and every one-shot on the source
    void Pause(AudioSourceId id);
    void UnPause(AudioSourceId id);
    // True while the clip or a one-shot of the source sounds, false when paused by Pause. The
    // game-wide pause does not change it: those sounds resume where they were.
    bool IsPlaying(AudioSourceId id) const;
    bool IsPaused(AudioSourceId id) const;
    double Time(AudioSourceId id) const;  // seconds into the clip, 0 when stopped
    void SetTime(AudioSourceId id, double seconds);
    int OneShotCount(AudioSourceId id) const;
    // Layers the clip over whatever the source plays, with the source's volume × `volumeScale`, pitch
    // and bus; many may overlap. Stops with the source.
    void PlayOneShot(AudioSourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // A sound with no owner (at a point when `position` is given); forgotten once it ends.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, AudioBus bus,
                     const glm::vec3* position = nullptr);

    // Game-wide state
    void SetGlobalPause(bool paused);
    bool globalPause() const;
    void SetBusVolume(AudioBus bus, float volume);  // 0..1
    float busVolume(AudioBus bus) const;
    void SetMasterVolume(float volume);  // 0..1
    float masterVolume() const;
    void SetListener(const glm::vec3& position, const glm::vec3& right);

    // Mixes `frames` stereo frames (interleaved L R, overwritten) and advances every voice.
    void Render(float* stereo, int frames);
    // Advances every voice by `frames` output frames without producing sound.
    void Advance(int64_t frames);
    int soundingVoiceCount() const;   // voices that advance now (clips and one-shots)
    int64_t framesProcessed() const;  // output frames rendered or advanced so far

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double pos = 0;  // frames into the clip
        float volumeScale = 1;
    };
    struct Source {
        bool autoRelease = false;  // hidden source of a free one-shot
        bool playing = false;      // the main clip sounds (unless paused)
        bool paused = false;
        AudioSourceDef def;
        std::shared_ptr<const AudioClip> clip;
        double pos = 0;  // frames into the main clip
        std::vector<Voice> oneShots;
    };

    Source* Find(AudioSourceId id);
    const Source* Find(AudioSourceId id) const;
    AudioSourceId Create(const AudioSourceDef& def, bool autoRelease);
    bool Runs(const Source& s) const;
    void Gains(const Source& s, float& left, float& right) const;
    double Step(const Source& s, const AudioClip& clip) const;
    void Process(float* out, int64_t frames);

    mutable std::mutex mutex_;
    int outputRate_;
    SlotMap<Source, AudioSourceTag> sources_;
    float busVolumes_[2] = {1, 1};
    float masterVolume_ = 1;
    bool globalPause_ = false;
    glm::vec3 listenerPosition_{0.0f};
    glm::vec3 listenerRight_{1, 0, 0};
    int64_t framesProcessed_ = 0;
};

}  // namespace platform

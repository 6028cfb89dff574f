/*
 * Binds a scene component to one source in the world's mixer. The component keeps its own copy of
 * the settings and clip, so setters work before Awake; Awake then creates the mixer source from
 * that copy and registers with the audio system. From then on setters update both sides, and
 * playback calls go straight to the mixer by id. Release undoes the binding.
 */
#include "platform/audio/AudioSource.h"

#include <spdlog/spdlog.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace platform {

AudioSource::~AudioSource() { Release(); }

// Null before Awake has made a source, after Release, or in a world without audio. Callers treat
// that as "store the setting, play nothing".
AudioMixer* AudioSource::Mixer() const { return system_ && id_ ? &system_->mixer() : nullptr; }

// Reached from both OnDestroy and the destructor. Clearing the pointer and id at the end makes the
// second call do nothing.
void AudioSource::Release() {
    if (system_) {
        if (id_) system_->mixer().DestroySource(id_);
        system_->Untrack(*this);
    }
    system_ = nullptr;
    id_ = {};
}

void AudioSource::Awake() {
    system_ = world().GetSystem<AudioSystem>();
    if (!system_) {
        spdlog::debug("audio: '{}' has an AudioSource but the world has no audio", gameObject().name);
        return;
    }
    // A clip already set in code wins over the name; the name is looked up only when no clip is
    // present.
    if (!clip_ && !clipName_.empty()) clip_ = system_->GetClip(clipName_);
    id_ = system_->mixer().CreateSource(def_);
    def_ = system_->mixer().settings(id_);  // the clamped values
    system_->mixer().SetClip(id_, clip_);
    system_->Track(*this);
}

void AudioSource::OnEnable() {
    // Play checks that the component is active and enabled, and does nothing otherwise.
    if (playOnAwake) Play();
}

// Stop also drops one-shots and rewinds the clip, so enabling again does not resume where it left
// off.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    if (AudioMixer* m = Mixer()) m->SetClip(id_, clip_);
}

void AudioSource::SetClip(std::string_view name) {
    clipName_ = std::string(name);
    // Before Awake there is no bound system, so the current one is tried. If there is none either,
    // the clip stays null but the name is kept, and Awake looks it up again.
    AudioSystem* sys = system_ ? system_ : AudioSystem::Current();
    SetClip(sys ? sys->GetClip(name) : nullptr);
}

void AudioSource::SetVolume(float volume) {
    def_.volume = AudioMixer::ClampVolume(volume);
    if (AudioMixer* m = Mixer()) m->SetVolume(id_, def_.volume);
}

void AudioSource::SetPitch(float pitch) {
    def_.pitch = AudioMixer::ClampPitch(pitch);
    if (AudioMixer* m = Mixer()) m->SetPitch(id_, def_.pitch);
}

void AudioSource::SetLoop(bool loop) {
    def_.loop = loop;
    if (AudioMixer* m = Mixer()) m->SetLoop(id_, loop);
}

void AudioSource::SetBus(AudioBus bus) {
    def_.bus = bus;
    if (AudioMixer* m = Mixer()) m->SetBus(id_, bus);
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
    def_.ignoreGlobalPause = ignore;
    if (AudioMixer* m = Mixer()) m->SetIgnoreGlobalPause(id_, ignore);
}

void AudioSource::SetSpatial(bool spatial, float minDistance, float maxDistance) {
    def_.spatial = spatial;
    def_.minDistance = minDistance;
    def_.maxDistance = maxDistance;
    if (AudioMixer* m = Mixer()) {
        m->SetSpatial(id_, spatial, minDistance, maxDistance);
        m->SetPosition(id_, transform().position());
        // Reads back the corrected distances so the component agrees with the mixer. Without a
        // mixer the raw values stay in `def_` until Awake passes them through CreateSource.
        def_ = m->settings(id_);
    }
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    if (AudioMixer* m = Mixer()) {
        // The object may have moved since the mixer last had its position, so it is sent first;
        // otherwise the opening block could be panned from the old place.
        if (def_.spatial) m->SetPosition(id_, transform().position());
        m->Play(id_);
    }
}

void AudioSource::Stop() {
    if (AudioMixer* m = Mixer()) m->Stop(id_);
}

void AudioSource::Pause() {
    if (AudioMixer* m = Mixer()) m->Pause(id_);
}

void AudioSource::UnPause() {
    if (AudioMixer* m = Mixer()) m->UnPause(id_);
}

bool AudioSource::isPlaying() const {
    AudioMixer* m = Mixer();
    return m && m->IsPlaying(id_);
}

float AudioSource::time() const {
    AudioMixer* m = Mixer();
    return m ? static_cast<float>(m->Time(id_)) : 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    if (AudioMixer* m = Mixer()) {
        if (def_.spatial) m->SetPosition(id_, transform().position());
        m->PlayOneShot(id_, std::move(clip), volumeScale);
    }
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    // The name can only be resolved through the bound system, so this does nothing before Awake.
    if (system_) PlayOneShot(system_->GetClip(clipName), volumeScale);
}

// The fields refer to the component's own copies and bypass the setters. Awake hands `def_` to the
// mixer and takes back the clamped values.
void AudioSource::Describe(Fields& f) {
    f.Field("clip", clipName_, {.doc = "clip name in the sounds folder, without .wav"});
    f.Field("volume", def_.volume, {.min = 0, .max = 1, .doc = "0..1"});
    f.Field("pitch", def_.pitch,
            {.min = AudioMixer::kMinPitch, .max = AudioMixer::kMaxPitch, .doc = "playback speed, 0.1..3"});
    f.Field("loop", def_.loop);
    f.Field("playOnAwake", playOnAwake);
    f.Field("bus", def_.bus, {.doc = "Music or Effects"});
    f.Field("ignoreListenerPause", def_.ignoreGlobalPause, {.doc = "keeps playing while audio is paused"});
    f.Field("spatial", def_.spatial, {.doc = "attenuated and panned by distance to the listener"});
    f.Field("minDistance", def_.minDistance, {.min = 0, .doc = "metres of full volume"});
    f.Field("maxDistance", def_.maxDistance, {.min = 0, .doc = "metres, silent beyond"});
}

}  // namespace platform

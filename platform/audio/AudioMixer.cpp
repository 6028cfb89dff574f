/*
 * Keeps a table of sources under one mutex and moves their voices forward in blocks. Calls that
 * touch a source take the lock, look it up by id and edit its state; Render and Advance take the
 * same lock and run Process, which applies that state to the next block. Private helpers such as
 * Find, Create and Process expect the lock to be held already. Given a buffer, Process works out
 * gains and mixes samples; without one it only moves positions, and both ways follow the same rule
 * for when a voice ends.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Resampler.h"

namespace platform {

namespace {

AudioSourceDef Sanitised(AudioSourceDef d) {
    d.volume = AudioMixer::ClampVolume(d.volume);
    d.pitch = AudioMixer::ClampPitch(d.pitch);
    d.minDistance = std::max(0.0f, std::isfinite(d.minDistance) ? d.minDistance : 1.0f);
    // Runs after the minimum is settled, because Gains divides by the difference. The negated test
    // also catches NaN; a minimum of 5 with a maximum of 3 gives a maximum of 6.
    if (!(d.maxDistance > d.minDistance)) d.maxDistance = d.minDistance + 1.0f;
    return d;
}

// Moves a voice without sound. Returns false when a non-looping clip has ended.
bool AdvanceVoice(double& pos, double step, int64_t frames, int64_t clipFrames, bool loop) {
    const double end = static_cast<double>(clipFrames);
    pos += step * static_cast<double>(frames);
    if (pos < end) return true;
    // An empty clip ends here even when looping, which keeps fmod from dividing by zero.
    if (!loop || clipFrames <= 0) return false;
    // One block may span several loops: from frame 90 of a 100-frame clip, 250 more frames reach
    // 340 and wrap to 40.
    pos = std::fmod(pos, end);
    return true;
}

}  // namespace

AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 44100) {}

// The finite test comes first because clamp would let NaN through. Infinity therefore becomes 0,
// not 1.
float AudioMixer::ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

float AudioMixer::ClampPitch(float p) {
    return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0f;
}

// The caller holds `mutex_` and must not keep the pointer after releasing it, since the audio
// thread may remove sources.
AudioMixer::Source* AudioMixer::Find(AudioSourceId id) { return sources_.Get(id); }

const AudioMixer::Source* AudioMixer::Find(AudioSourceId id) const { return sources_.Get(id); }

// Does not lock, so that PlayOneShot can call it while holding `mutex_`. The mutex is not
// recursive, and going through CreateSource there would deadlock.
AudioSourceId AudioMixer::Create(const AudioSourceDef& def, bool autoRelease) {
    Source s;
    s.autoRelease = autoRelease;
    s.def = Sanitised(def);
    return sources_.Insert(std::move(s));
}

AudioSourceId AudioMixer::CreateSource(const AudioSourceDef& def) {
    std::lock_guard lock(mutex_);
    return Create(def, false);
}

void AudioMixer::DestroySource(AudioSourceId id) {
    std::lock_guard lock(mutex_);
    sources_.Remove(id);
}

bool AudioMixer::Exists(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

size_t AudioMixer::sourceCount() const {
    std::lock_guard lock(mutex_);
    return sources_.size();
}

// One-shots already on the source are kept, and because the pause flag is cleared, paused ones
// carry on.
void AudioMixer::SetClip(AudioSourceId id, std::shared_ptr<const AudioClip> clip) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) {
        s->clip = std::move(clip);
        s->playing = false;
        s->paused = false;
        s->pos = 0;
    }
}

std::shared_ptr<const AudioClip> AudioMixer::clip(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s ? s->clip : nullptr;
}

void AudioMixer::SetVolume(AudioSourceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) s->def.volume = ClampVolume(volume);
}

void AudioMixer::SetPitch(AudioSourceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) s->def.pitch = ClampPitch(pitch);
}

void AudioMixer::SetLoop(AudioSourceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) s->def.loop = loop;
}

void AudioMixer::SetBus(AudioSourceId id, AudioBus bus) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) s->def.bus = bus;
}

void AudioMixer::SetIgnoreGlobalPause(AudioSourceId id, bool ignore) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) s->def.ignoreGlobalPause = ignore;
}

void AudioMixer::SetSpatial(AudioSourceId id, bool spatial, float minDistance, float maxDistance) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) {
        AudioSourceDef d = s->def;
        d.spatial = spatial;
        d.minDistance = minDistance;
        d.maxDistance = maxDistance;
        // Both distances go through the check together, so the maximum is compared with the new
        // minimum and not the old one.
        s->def = Sanitised(d);
    }
}

void AudioMixer::SetPosition(AudioSourceId id, const glm::vec3& position) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) s->def.position = position;
}

AudioSourceDef AudioMixer::settings(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s ? s->def : AudioSourceDef{};
}

void AudioMixer::Play(AudioSourceId id) {
    std::lock_guard lock(mutex_);
    Source* s = Find(id);
    if (!s) return;
    // Pause leaves `playing` set, so Play on a paused source restarts it instead of resuming. A
    // stopped source keeps its position, which lets a SetTime made before Play take effect.
    if (s->playing) s->pos = 0;
    s->playing = s->clip && s->clip->frames() > 0;
    s->paused = false;
}

void AudioMixer::Stop(AudioSourceId id) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) {
        s->playing = false;
        s->paused = false;
        s->pos = 0;
        s->oneShots.clear();
    }
}

void AudioMixer::Pause(AudioSourceId id) {
    std::lock_guard lock(mutex_);
    // An idle source refuses the pause. Otherwise the flag would linger and hold back a later
    // one-shot, since PlayOneShot does not clear it.
    if (Source* s = Find(id); s && (s->playing || !s->oneShots.empty())) s->paused = true;
}

void AudioMixer::UnPause(AudioSourceId id) {
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) s->paused = false;
}

bool AudioMixer::IsPlaying(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s && !s->paused && (s->playing || !s->oneShots.empty());
}

bool AudioMixer::IsPaused(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s && s->paused;
}

double AudioMixer::Time(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s && s->clip ? s->pos / s->clip->sampleRate() : 0.0;
}

void AudioMixer::SetTime(AudioSourceId id, double seconds) {
    std::lock_guard lock(mutex_);
    Source* s = Find(id);
    if (!s || !s->clip || !std::isfinite(seconds)) return;
    const double frames = static_cast<double>(s->clip->frames());
    // Stops at the last frame, so a seek never lands on the end: 2 s into a one-second clip of
    // 44100 frames gives 44099. The inner max keeps the clamp bounds in order for an empty clip.
    s->pos = std::clamp(seconds * s->clip->sampleRate(), 0.0, std::max(0.0, frames - 1));
}

int AudioMixer::OneShotCount(AudioSourceId id) const {
    std::lock_guard lock(mutex_);
    const Source* s = Find(id);
    return s ? static_cast<int>(s->oneShots.size()) : 0;
}

void AudioMixer::PlayOneShot(AudioSourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || clip->frames() <= 0) return;
    std::lock_guard lock(mutex_);
    if (Source* s = Find(id)) s->oneShots.push_back(Voice{std::move(clip), 0.0, ClampVolume(volumeScale)});
}

void AudioMixer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, AudioBus bus,
                             const glm::vec3* position) {
    if (!clip || clip->frames() <= 0) return;
    std::lock_guard lock(mutex_);
    AudioSourceDef def;
    def.volume = volume;
    def.bus = bus;
    if (position) {
        def.spatial = true;
        def.position = *position;
    }
    // Creation and the first voice share one hold of the lock. Process removes an auto-release
    // source that has no voices, so a gap between the two steps could lose the source before its
    // sound was added.
    Source* s = Find(Create(def, true));
    // The volume already sits in the source's settings, so the voice scale stays 1 to avoid
    // applying it twice.
    s->oneShots.push_back(Voice{std::move(clip), 0.0, 1.0f});
}

void AudioMixer::SetGlobalPause(bool paused) {
    std::lock_guard lock(mutex_);
    globalPause_ = paused;
}

bool AudioMixer::globalPause() const {
    std::lock_guard lock(mutex_);
    return globalPause_;
}

void AudioMixer::SetBusVolume(AudioBus bus, float volume) {
    std::lock_guard lock(mutex_);
    // The mask keeps the index inside the two-element array whatever value the enum holds.
    busVolumes_[static_cast<int>(bus) & 1] = ClampVolume(volume);
}

float AudioMixer::busVolume(AudioBus bus) const {
    std::lock_guard lock(mutex_);
    return busVolumes_[static_cast<int>(bus) & 1];
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = ClampVolume(volume);
}

float AudioMixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void AudioMixer::SetListener(const glm::vec3& position, const glm::vec3& right) {
    std::lock_guard lock(mutex_);
    listenerPosition_ = position;
    const float len = glm::length(right);
    // Gains needs a unit vector for its pan. A near-zero or NaN length falls back to +X.
    listenerRight_ = len > 1e-6f ? right / len : glm::vec3(1, 0, 0);
}

// A source's own pause always wins; `ignoreGlobalPause` only exempts it from the game-wide one.
bool AudioMixer::Runs(const Source& s) const {
    return !s.paused && (!globalPause_ || s.def.ignoreGlobalPause);
}

void AudioMixer::Gains(const Source& s, float& left, float& right) const {
    const float g = s.def.volume * busVolumes_[static_cast<int>(s.def.bus) & 1] * masterVolume_;
    left = right = g;
    if (!s.def.spatial) return;
    const glm::vec3 d = s.def.position - listenerPosition_;
    const float dist = glm::length(d);
    float att = 1.0f;
    // Testing the far limit first leaves the division only distances strictly between the two
    // limits. With limits 1 and 5, a distance of 3 gives 1 - 2/4 = 0.5.
    if (dist >= s.def.maxDistance)
        att = 0.0f;
    else if (dist > s.def.minDistance)
        att = 1.0f - (dist - s.def.minDistance) / (s.def.maxDistance - s.def.minDistance);
    // Balance rather than constant power: a sound straight ahead keeps the same level as a flat one.
    const float pan = dist > 1e-4f ? std::clamp(glm::dot(d / dist, listenerRight_), -1.0f, 1.0f) : 0.0f;
    // Pan runs from -1 (left) to 1 (right) and only ever lowers the far side: at 0.5 the left gain
    // is halved and the right is untouched.
    left = g * att * std::min(1.0f, 1.0f - pan);
    right = g * att * std::min(1.0f, 1.0f + pan);
}

// Clip frames consumed per output frame. A 22050 Hz clip at pitch 2 on a 44100 Hz output steps by
// exactly 1.
double AudioMixer::Step(const Source& s, const AudioClip& clip) const {
    return static_cast<double>(s.def.pitch) * clip.sampleRate() / outputRate_;
}

// A null `out` means advance only. The caller holds `mutex_`, so settings cannot change partway
// through a block.
void AudioMixer::Process(float* out, int64_t frames) {
    for (auto entry : sources_) {
        Source& s = entry.value;
        if (!Runs(s)) continue;
        float gl = 0, gr = 0;
        if (out) Gains(s, gl, gr);
        // Inaudible sources skip the resampler but still move, so one that comes back into range
        // is heard at the right point.
        const bool silent = !out || (gl == 0.0f && gr == 0.0f);
        if (s.playing && s.clip) {
            const double step = Step(s, *s.clip);
            bool sounding;
            if (silent) {
                sounding = AdvanceVoice(s.pos, step, frames, s.clip->frames(), s.def.loop);
            } else {
                const int n = Resampler::MixStereo(*s.clip, s.pos, step, s.def.loop, gl, gr, out,
                                                   static_cast<int>(frames));
                // The position test covers a clip that ends exactly on the block boundary, where
                // the count alone looks complete. AdvanceVoice ends a voice in the same case, so
                // silent and audible playback agree.
                sounding = n == frames && s.pos < static_cast<double>(s.clip->frames());
            }
            if (!sounding) {
                s.playing = false;
                // Rewinds so that the next Play starts from the beginning.
                s.pos = 0;
            }
        }
        // The index moves on only when a voice survives; after an erase the next voice has slid
        // into the same slot.
        for (size_t v = 0; v < s.oneShots.size();) {
            Voice& voice = s.oneShots[v];
            const double step = Step(s, *voice.clip);
            bool sounding;
            if (silent || voice.volumeScale == 0.0f) {
                // One-shots pass false for looping, so a looping source does not repeat them.
                sounding = AdvanceVoice(voice.pos, step, frames, voice.clip->frames(), false);
            } else {
                const int n =
                    Resampler::MixStereo(*voice.clip, voice.pos, step, false, gl * voice.volumeScale,
                                         gr * voice.volumeScale, out, static_cast<int>(frames));
                sounding = n == frames && voice.pos < static_cast<double>(voice.clip->frames());
            }
            if (sounding) {
                ++v;
            } else {
                s.oneShots.erase(s.oneShots.begin() + static_cast<std::ptrdiff_t>(v));
            }
        }
        // Paused sources were skipped above, so a hidden source held by the game-wide pause is not
        // dropped before its sound has finished. `s` must not be used after the removal.
        if (s.autoRelease && !s.playing && s.oneShots.empty()) sources_.Remove(entry.id);
    }
    // Counts output time, so it grows even when every source is paused.
    framesProcessed_ += frames;
}

void AudioMixer::Render(float* stereo, int frames) {
    if (frames <= 0) return;
    // The buffer belongs to the caller, so it is cleared before taking the lock. If no source
    // runs, the block stays silent.
    std::fill(stereo, stereo + 2 * static_cast<size_t>(frames), 0.0f);
    std::lock_guard lock(mutex_);
    Process(stereo, frames);
}

void AudioMixer::Advance(int64_t frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    Process(nullptr, frames);
}

// Voices at zero volume or out of range are counted too, because they still advance.
int AudioMixer::soundingVoiceCount() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto entry : sources_)
        if (const Source& s = entry.value; Runs(s))
            n += (s.playing ? 1 : 0) + static_cast<int>(s.oneShots.size());
    return n;
}

int64_t AudioMixer::framesProcessed() const {
    std::lock_guard lock(mutex_);
    return framesProcessed_;
}

}  // namespace platform

/*
 * Resolves clip names to shared, cached clips and keeps the mixer's positions in step with scene
 * objects. A lookup tries the cache, then the name rule, then the disk, so a clip registered from
 * code is found without touching the folder. Tracked sources are held as raw pointers, so the
 * destructor clears each one's back pointer to the system. Late in the frame the listener and
 * spatial source positions go to the mixer first, and only then is the engine advanced.
 */
#include "platform/audio/AudioSystem.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#ifndef ORVANE_DEFAULT_SOUNDS_DIR
#define ORVANE_DEFAULT_SOUNDS_DIR "data/sounds"
#endif

namespace platform {

namespace {

// Clip names come from data; they may name sub-folders but never leave the sounds folder.
bool IsSafeClipName(std::string_view name) {
    // A leading '/' would make the path absolute, and joining it to the folder would then discard
    // the folder.
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    size_t partStart = 0;
    // Runs one step past the last character so the final part is checked too: "ui/Click" gives
    // "ui" at i = 2 and "Click" at i = 8.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            std::string_view part = name.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == "..") return false;
            partStart = i + 1;
            continue;
        }
        const char c = name[i];
        // Backslash and colon are not in the set, so Windows separators and drive letters are
        // refused as well.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == ' ' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

AudioSystem::AudioSystem(AudioBackendKind backend, std::string soundsFolder)
    : engine_(backend), folder_(std::move(soundsFolder)) {}

AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) s->system_ = nullptr;
}

AudioSystem* AudioSystem::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<AudioSystem>() : nullptr;
}

std::string AudioSystem::DefaultSoundsFolder() {
    if (const char* env = std::getenv("ORVANE_SOUNDS"); env && *env) return env;
    return ORVANE_DEFAULT_SOUNDS_DIR;
}

std::shared_ptr<const AudioClip> AudioSystem::GetClip(std::string_view name) {
    std::string key(name);
    // Looked up before the name check, so names given to AddClip need not follow the file name
    // rule.
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    if (!IsSafeClipName(name)) {
        if (reported_.insert(key).second) spdlog::error("audio: '{}' is not a valid clip name", key);
        return nullptr;
    }
    std::filesystem::path path = std::filesystem::path(folder_) / (key + ".wav");
    std::string error;
    std::shared_ptr<const AudioClip> clip = AudioClip::LoadWav(path.string(), &error);
    // A failure is not cached, only its log line is held back; the next call tries the disk again
    // and can pick up a file added since.
    if (!clip) {
        if (reported_.insert(key).second) spdlog::error("audio: clip '{}': {}", key, error);
        return nullptr;
    }
    clips_[key] = clip;
    return clip;
}

void AudioSystem::AddClip(std::string name, std::shared_ptr<const AudioClip> clip) {
    clips_[std::move(name)] = std::move(clip);
}

void AudioSystem::PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, const glm::vec3& position,
                                  float volume) {
    engine_.mixer().PlayOneShot(std::move(clip), volume, AudioBus::Effects, &position);
}

void AudioSystem::Track(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Untrack(AudioSource& source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

void AudioSystem::OnLateFrame(float /*dt*/) {
    AudioMixer& m = engine_.mixer();
    if (Transform* ears = listener_.get()) m.SetListener(ears->position(), ears->right());
    for (AudioSource* s : sources_)
        if (s->spatial()) m.SetPosition(s->id(), s->transform().position());
    engine_.Update(world().time().unscaledDeltaTime);
}

}  // namespace platform

/*
 * Resolves sound requests to clips through the scene's table and keeps each volume in step in
 * three places: the member, the playing sources and the shared game data. Awake provides the
 * sources and Start then pulls in the stored volumes, so sources exist before the setters push to
 * them. Playing a sound and playing music share one clip lookup. A sound volume change also runs
 * through the list of registered sources.
 */
#include "game/core/SoundController.h"

#include <spdlog/spdlog.h>

#include "game/core/GameData.h"
#include "game/core/Generic.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Instance.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/store/Prefs.h"

namespace Orvane {

void SoundController::Audios::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("type", type);
    f.Field("clip", clip, {.doc = "sound name in the sounds folder"});
}

namespace {
// Kept as world state and not as a member, so the static accessors work without a controller in
// the scene.
struct LookSensitivity {
    float value = 0.5f;
};
}  // namespace

SoundController::SoundController() = default;

float SoundController::getSensitivity() { return platform::CurrentState<LookSensitivity>().value; }

SoundController* SoundController::Instance() { return platform::Instance<SoundController>::Get(); }

void SoundController::Describe(platform::Fields& f) {
    f.Field("audios", audios);
    f.Field("musicSource", musicSource);
    f.Field("soundSource", soundSource);
}

GameData* SoundController::MenuData() const {
    Generic* g = Generic::Instance();
    return g ? &g->gameData : nullptr;
}

void SoundController::Awake() {
    // Bus and looping are set only on a source made here; one assigned in the scene keeps its own
    // settings and gets just the volume.
    if (!musicSource) {
        auto& s = gameObject().AddComponent<platform::AudioSource>();
        s.SetBus(platform::AudioBus::Music);
        s.SetLoop(true);
        musicSource = &s;
    }
    if (!soundSource) {
        auto& s = gameObject().AddComponent<platform::AudioSource>();
        s.SetBus(platform::AudioBus::Effects);
        soundSource = &s;
    }
    musicSource->SetVolume(musicVolume);
    soundSource->SetVolume(soundVolume);
}

void SoundController::Start() {
    // The setters write the same values straight back to the game data. Without game data the 0.5
    // defaults applied in Awake stay.
    if (GameData* data = MenuData()) {
        SetMusicVolume(data->MusicVolume());
        SetSoundVolume(data->SoundVolume());
    }
}

std::shared_ptr<const platform::AudioClip> SoundController::GetClip(SoundType type) const {
    platform::AudioSystem* audio = platform::AudioSystem::Current();
    for (const Audios& a : audios) {
        // A row without a clip name, or whose name yields no clip, doesn't end the search, so a
        // later row of the same type can serve instead.
        if (a.type != type || a.clip.empty()) continue;
        if (!audio) return nullptr;
        if (auto clip = audio->GetClip(a.clip)) return clip;
    }
    return nullptr;
}

void SoundController::PlaySound(SoundType type) {
    // Counted before the lookup, so the request shows even when nothing can be played.
    ++soundRequests_;
    auto clip = GetClip(type);
    if (!clip || !soundSource) return;
    soundSource->PlayOneShot(clip);
}

void SoundController::PlayMusic(SoundType type) {
    currentMusic_ = type;
    ++musicRequests_;
    spdlog::debug("music: {}", static_cast<int>(type));
    if (!musicSource) return;
    // A type without a clip still replaces the track: the old music stops.
    musicSource->SetClip(GetClip(type));
    musicSource->Play();
}

void SoundController::SetMusicVolume(float vol) {
    musicVolume = vol;
    if (musicSource) musicSource->SetVolume(vol);
    if (GameData* data = MenuData()) data->SetMusicVolume(vol);
}

void SoundController::SetSoundVolume(float vol) {
    soundVolume = vol;
    if (soundSource) soundSource->SetVolume(vol);
    if (GameData* data = MenuData()) data->SetSoundVolume(vol);
    // Reads the member set above, so it must come after that assignment.
    SetSoundListVolume();
}

void SoundController::SetSoundListVolume() {
    // References that have gone empty are dropped first, because the loop below dereferences each
    // entry unchecked.
    std::erase_if(soundsList, [](const platform::Ref<platform::AudioSource>& s) { return !s; });
    for (auto& s : soundsList) {
        s->SetVolume(soundVolume);
        s->SetPitch(soundVolume);
    }
}

void SoundController::AddAudioSource(platform::AudioSource* audio) {
    if (!audio) return;
    // Applied before the duplicate check: registering a source again refreshes its volume and
    // pitch but adds no second entry.
    audio->SetVolume(soundVolume);
    audio->SetPitch(soundVolume);
    for (auto& s : soundsList)
        if (s.get() == audio) return;
    soundsList.emplace_back(audio);
}

void SoundController::ClearSoundList() { soundsList.clear(); }

void SoundController::SetSensitivity(float _sensitivity) {
    platform::Prefs::SetFloat("Sensitivity", _sensitivity);
    platform::CurrentState<LookSensitivity>().value = _sensitivity;
}

}  // namespace Orvane

#pragma once
// Plays the music track and the interface sounds from a table of named clips and keeps the music
// and sound volumes. The volumes start from the shared game data (memory only, so they last for the
// run) and are written back to it. Other audio sources (sirens, engines) register to follow the sound
// volume; they get it as their pitch too, which is how the game has always sounded. One per scene,
// reached through Instance().
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumTable.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

namespace Orvane {

class GameData;

class SoundController : public platform::Component {
public:
    enum class SoundType {
        MainMenu = 0,
        GamePlay = 1,
        PoliceAlert = 2,
        Click = 3,
        RocketFire = 4,
        ItemPick = 5,
        PoliceTalk = 6,
        MissionFailed = 7,
        MissionSuccess = 8,
        Coins = 9,
        PopUp = 10,
    };

    // One row of the clip table (scene data).
    struct Audios {
        std::string name;  // label for people reading the scene
        SoundType type = SoundType::Click;
        std::string clip;  // a sound of the sounds folder ("Click" → Click.wav); empty: no clip
        void Describe(platform::Fields& f);
    };

    SoundController();
    static SoundController* Instance();

    // Plays the type's clip once on the one-shot source; nothing when the type has no clip.
    void PlaySound(SoundType type);
    // Puts the type's clip on the music source and plays it.
    void PlayMusic(SoundType type);
    // The clip of the first table entry of that type that has one; null otherwise.
    std::shared_ptr<const platform::AudioClip> GetClip(SoundType type) const;

    void SetMusicVolume(float vol);  // 0..1
    void SetSoundVolume(float vol);  // 0..1; registered sources follow
    float musicVolumeValue() const { return musicVolume; }
    float soundVolumeValue() const { return soundVolume; }

    // Registered sources get volume = pitch = the sound volume, now and at every change.
    void AddAudioSource(platform::AudioSource* audio);
    void SetSoundListVolume();
    void ClearSoundList();
    size_t soundListSize() const { return soundsList.size(); }

    // Look sensitivity of the run (0.5 in a new world). Setting it also stores "Sensitivity".
    static float getSensitivity();
    static void SetSensitivity(float _sensitivity);
    static void SetSensitivity() {}

    void Awake() override;
    void Start() override;
    void Describe(platform::Fields& f) override;

    std::vector<Audios> audios;
    platform::Ref<platform::AudioSource> musicSource;  // looping; made on this object when unset
    platform::Ref<platform::AudioSource> soundSource;  // one-shots; made on this object when unset

    // What was asked for last (also without audio output).
    SoundType currentMusic() const { return currentMusic_; }
    int musicRequests() const { return musicRequests_; }
    int soundRequests() const { return soundRequests_; }

private:
    GameData* MenuData() const;

    float musicVolume = 0.5f;  // 0..1
    float soundVolume = 0.5f;  // 0..1
    std::vector<platform::Ref<platform::AudioSource>> soundsList;
    SoundType currentMusic_ = SoundType::MainMenu;
    int musicRequests_ = 0;
    int soundRequests_ = 0;
};

}  // namespace Orvane

ORVANE_ENUM_NAMES(Orvane::SoundController::SoundType, "SoundController.SoundType",
                  {{"MainMenu", 0},
                   {"GamePlay", 1},
                   {"PoliceAlert", 2},
                   {"Click", 3},
                   {"RocketFire", 4},
                   {"ItemPick", 5},
                   {"PoliceTalk", 6},
                   {"MissionFailed", 7},
                   {"MissionSuccess", 8},
                   {"Coins", 9},
                   {"PopUp", 10}});

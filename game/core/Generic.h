#pragma once
// The process-wide game state: the shared game data, the item catalogue, and the cash and experience
// totals. The first Generic of the run claims the role and survives every scene load; a later copy
// (a scene that carries one too) destroys itself. Everything that outlives a scene reads and writes
// through `Generic::Instance()`.
#include <memory>
#include <string>

#include "game/core/GameData.h"
#include "platform/core/Component.h"

namespace Orvane::Inventory {
class InventoryDetail;
}

class Generic : public platform::Component {
public:
    Generic();
    ~Generic() override;

    // The live instance, or null when no scene has made one.
    static Generic* Instance();
    // True once a Generic has claimed the role in the current world (a new world starts unclaimed).
    static bool IsCreated();

    // Cash total, cached after the first read. Setting *adds* the value to the stored total
    // (SetCash(-price) pays, SetCash(reward) pays out) and writes it through at once.
    int Cash();
    void SetCash(int value);
    // Experience towards the next level, the same scheme over "GameXP". The store stays the
    // reference because the experience widget also rewrites that key.
    int Xp();
    void SetXp(int value);
    // The unlocked count of a campaign, whichever campaign is being played.
    int GetUnlockMission(bool IsAssualt) const;

    // Loads the game data asset named by `gameDataAsset`; false (logged) when it is missing or bad,
    // in which case the built-in defaults stay.
    bool LoadGameData();

    void Awake() override;
    void Start() override;
    // The catalogue's last save, before the store closes at the end of the run.
    void OnDestroy() override;
    // Ready before the gameplay controller, which reads the campaign and mission in its own Awake.
    int ExecutionOrder() const override { return -200; }
    void Describe(platform::Fields& f) override;

    Orvane::GameData gameData;
    // The item catalogue; null until the catalogue is loaded (callers test it).
    std::shared_ptr<Orvane::Inventory::InventoryDetail> ivDetail;
    std::string gameDataAsset = "gamedata";  // data/<name>.json

private:
    bool claimed_ = false;  // this copy holds the process-wide role
    int tempCash = 0;       // 0 means not loaded yet
    int tempXp = 0;         // 0 means not loaded yet
};

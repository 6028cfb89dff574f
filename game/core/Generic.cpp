/*
 * Claims the process-wide role for one component per world and serves cash, experience and game
 * data from it. Awake settles the claim, loads the game data and opens the catalogue; Start then
 * overlays the stored assault progress. Cash and experience changes go through the preferences
 * first and refresh the cached copy.
 */
#include "game/core/Generic.h"

#include <spdlog/spdlog.h>

#include "game/common/SaturatingAdd.h"
#include "game/inventory/InventoryDetail.h"
#include "platform/core/Instance.h"
#include "platform/core/World.h"
#include "platform/data/DataPaths.h"
#include "platform/data/JsonFields.h"
#include "platform/store/Prefs.h"

namespace {
constexpr const char* kCash = "GameCash";
constexpr const char* kXp = "GameXP";
constexpr int kDefaultCash = 100;
constexpr int kDefaultXp = 5;
}  // namespace

namespace {
// Tests and tools make many worlds in one process; each starts without a claimed Generic.
struct GenericClaim {
    bool isCreated = false;
};
}  // namespace

Generic::Generic() = default;

bool Generic::IsCreated() { return platform::CurrentState<GenericClaim>().isCreated; }

Generic::~Generic() = default;

Generic* Generic::Instance() { return platform::Instance<Generic>::Get(); }

int Generic::Cash() {
    // Zero doubles as the "not loaded" mark, so a balance that really is 0 is simply read again on
    // each call.
    if (tempCash == 0) tempCash = platform::Prefs::GetInt(kCash, kDefaultCash);
    return tempCash;
}

void Generic::SetCash(int value) {
    // Adds to the stored total, not the cached one, so it is right even before Cash() was ever
    // called. With nothing stored, SetCash(500) writes 600, because the default of 100 is the
    // base.
    tempCash = Orvane::SaturatingAdd(platform::Prefs::GetInt(kCash, kDefaultCash), value);
    platform::Prefs::SetInt(kCash, tempCash);
}

int Generic::Xp() {
    if (tempXp == 0) tempXp = platform::Prefs::GetInt(kXp, kDefaultXp);
    return tempXp;
}

void Generic::SetXp(int value) {
    tempXp = Orvane::SaturatingAdd(platform::Prefs::GetInt(kXp, kDefaultXp), value);
    platform::Prefs::SetInt(kXp, tempXp);
}

int Generic::GetUnlockMission(bool IsAssualt) const {
    return IsAssualt ? gameData.detail.unlockedMission : gameData.SniperMission();
}

bool Generic::LoadGameData() {
    if (!platform::DataPaths::IsSafeName(gameDataAsset)) {
        spdlog::error("Generic: \"{}\" is not a valid data asset name; keeping the default game data",
                      gameDataAsset);
        return false;
    }
    auto path = platform::DataPaths::Root() / (gameDataAsset + ".json");
    platform::DataErrors errors;
    // Loading into a separate record means a file that fails halfway cannot leave gameData partly
    // overwritten.
    Orvane::GameData loaded;
    if (!platform::LoadRecord(path.string(), loaded, errors)) {
        spdlog::error("Generic: the game data could not be loaded; keeping the defaults");
        for (const auto& e : errors) spdlog::error("  {}", e.ToString());
        return false;
    }
    gameData = std::move(loaded);
    return true;
}

void Generic::Awake() {
    // Held by reference so that setting it below marks the world's shared state, not a local copy.
    bool& isCreated = world().State<GenericClaim>().isCreated;
    if (isCreated) {
        // A later scene brought its own copy; the first one keeps the role and its state.
        world().Destroy(gameObject());
        // claimed_ stays false on this path, which makes Start and OnDestroy do nothing for the
        // duplicate.
        return;
    }
    isCreated = true;
    claimed_ = true;
    platform::Instance<Generic>::Set(this);
    world().DontDestroyOnLoad(gameObject());
    LoadGameData();
    if (!ivDetail) ivDetail = Orvane::Inventory::InventoryDetail::Open(platform::Prefs::Get());
}

void Generic::Start() {
    // Has to follow LoadGameData, which replaces the whole record including unlockedMission.
    if (claimed_) gameData.SetUnlockedMission();
}

void Generic::OnDestroy() {
    // Only the claiming copy may detach the store; a duplicate being destroyed must not disturb
    // the live catalogue.
    if (claimed_ && ivDetail) ivDetail->DetachStore();
}

void Generic::Describe(platform::Fields& f) {
    f.Field("gameDataAsset", gameDataAsset, {.doc = "game data asset, data/<name>.json"});
}

/*
 * Finds the current world's session and keeps the tutorial flags in the preferences, where a
 * nonzero value means done.
 */
#include "game/core/GameSession.h"

#include "platform/core/World.h"
#include "platform/store/Prefs.h"

namespace Orvane {

namespace {
constexpr int kFirstAssaultMission = 1;
// Missions are told apart by number alone here, so the sniper campaign's first mission needs a
// number distinct from the assault one.
constexpr int kFirstSniperMission = 21;
constexpr const char* kAssaultTutorialKey = "SniperTutorial";
constexpr const char* kSniperTutorialKey = "AssualtTutorial";
}  // namespace

GameSession& GameSession::Current() { return platform::CurrentState<GameSession>(); }

bool GameSession::IsTutorialCompleted() const { return !running || TutorialProgress::IsCompleted(missionNo); }

bool TutorialProgress::IsCompleted(int missionNo) {
    if (missionNo == kFirstAssaultMission) return platform::Prefs::GetInt(kAssaultTutorialKey, 0) != 0;
    if (missionNo == kFirstSniperMission) return platform::Prefs::GetInt(kSniperTutorialKey, 0) != 0;
    // Other missions have no tutorial, so they count as completed and nothing waits on them.
    return true;
}

void TutorialProgress::SetCompleted(int missionNo) {
    if (missionNo == kFirstSniperMission) platform::Prefs::SetInt(kSniperTutorialKey, 1);
    if (missionNo == kFirstAssaultMission) platform::Prefs::SetInt(kAssaultTutorialKey, 1);
}

}  // namespace Orvane

#include "game/ui/GoingToDie.h"

#include "game/core/GameSession.h"

namespace Orvane {

void GoingToDie::OnEnable() {
    ++timesOpened_;
    GameSession::Current().enemyAlert.Raise(false);
}

}  // namespace Orvane

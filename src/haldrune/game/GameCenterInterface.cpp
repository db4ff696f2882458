#include "haldrune/game/GameCenterInterface.h"

namespace haldrune {

// Nothing to start, nothing to connect to: the callbacks are never called.
void GameCenterInterface::init(ConnectedFunction, bool) {}
void GameCenterInterface::connect(ConnectedFunction, bool) {}
void GameCenterInterface::reportFinalScore(const std::string&, int, const std::string&) {}
void GameCenterInterface::achieve(const std::string&, double, bool) {}
void GameCenterInterface::showLeaderboard(const std::string&) {}

}  // namespace haldrune

#include "haldrune/game/GameCenterInterface.h"

namespace haldrune {

// Nothing to start, nothing to connect to: the callbacks are never called.
// The callbacks are taken by value for the services that keep them.
void GameCenterInterface::init(ConnectedFunction, bool) {}     // NOLINT(performance-unnecessary-value-param)
void GameCenterInterface::connect(ConnectedFunction, bool) {}  // NOLINT(performance-unnecessary-value-param)
void GameCenterInterface::reportFinalScore(const std::string&, int, const std::string&) {}
void GameCenterInterface::achieve(const std::string&, double, bool) {}
void GameCenterInterface::showLeaderboard(const std::string&) {}

}  // namespace haldrune

#pragma once

#include <functional>
#include <string>

namespace haldrune {

// The platform's game-services interface: achievements, leaderboards, the
// final score and the player's alias. This build offers no game services, so
// this class is inert: it never connects, does nothing and calls the player
// "Survivor". A connected service would derive from it.
class GameCenterInterface {
public:
    using ConnectedFunction = std::function<void()>;
    virtual ~GameCenterInterface() = default;

    // Whether the platform offers game services at all.
    virtual bool hasGameCenter() const { return false; }
    // Starts the service and connects if it can; may throw.
    virtual void init(ConnectedFunction connected, bool showErrors);
    virtual bool isConnected() const { return false; }
    // Calls `connected` once connected; may throw.
    virtual void connect(ConnectedFunction connected, bool showErrors = false);
    virtual void submitDaily() {}
    virtual void reportFinalScore(const std::string& difficulty, int score, const std::string& ending);
    virtual void achieve(const std::string& id, double percent = 100, bool resend = false);
    virtual void sendAllAchievements() {}
    virtual void showLeaderboard(const std::string& board);
    virtual void showAchievements() {}
    virtual void resetAchievements() {}
    virtual std::string playerAlias() const { return "Survivor"; }
};

}  // namespace haldrune

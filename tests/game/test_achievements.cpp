/*
 * Drives the static GameCenterManager front through a recording service and checks what gets past
 * it: start-up with its guard stat, achievements, scores and views, and the answers given when no
 * service is installed. The fixture puts a factory in gameCenterClass that hands out one shared
 * FakeGameCenter, so a test can change the fake's flags after init and see the effect on the next
 * call. Results are read from three places: the fake's call list, the stats and achievements of
 * the Player profile, and Config::debugTextString, which some tests clear first so as to compare
 * it whole.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "haldrune/Config.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/game/SaveManager.h"
#include "testkit/harness.h"

using namespace haldrune;
using GCM = GameCenterManager;

namespace {

// A game service that can be told to be connected, to throw, or to call
// back from connect; it records what reaches it.
class FakeGameCenter : public GameCenterInterface {
public:
    bool connected = false;
    bool throwOnInit = false;
    bool callBackOnConnect = false;
    int inits = 0, connects = 0;
    // Stays empty until init() has run, so it also tells "never started" apart from a guard value.
    std::optional<std::string> initializingDuringInit;
    std::vector<std::string> calls;

    bool hasGameCenter() const override { return true; }
    void init(ConnectedFunction, bool) override {
        ++inits;
        // The guard has to be read inside the call, and before the throw: by the time the front's
        // init returns to the test, the stat is back at 0.
        initializingDuringInit = Player::getStat(Player::STAT_GAMECENTER_INITIALIZING);
        if (throwOnInit) throw std::runtime_error("no service");
    }
    bool isConnected() const override { return connected; }
    void connect(ConnectedFunction cb, bool showErrors) override {
        ++connects;
        calls.push_back(std::string("connect ") + (showErrors ? "shown" : "quiet"));
        // The callback runs before connect() returns and leaves `connected` as it was, so a
        // request repeated from it can still find the service offline.
        if (callBackOnConnect && cb) cb();
    }
    void submitDaily() override { calls.push_back("daily"); }
    void reportFinalScore(const std::string& d, int score, const std::string& ending) override {
        calls.push_back("score " + d + " " + std::to_string(score) + " " + ending);
    }
    void achieve(const std::string& id, double percent, bool resend) override {
        // The cast drops any fraction, so 50 is recorded as "50" and 99.9 would be as "99".
        calls.push_back("achieve " + id + " " + std::to_string(static_cast<int>(percent)) +
                        (resend ? " resend" : ""));
    }
    void showLeaderboard(const std::string& board) override { calls.push_back("board " + board); }
    std::string playerAlias() const override { return "Ines"; }
};

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests write stats and achievements into the loaded profile, so it has to be there
        // before any test body starts.
        SaveManager::loadPlayer();
        fake = std::make_shared<FakeGameCenter>();
        // Returns the member rather than a new object, so the service the front talks to is the
        // one whose flags the test sets.
        GCM::gameCenterClass = [this] { return fake; };
    }
    bool logHas(const std::string& s) { return Config::debugTextString.find(s) != std::string::npos; }

    // Members are built before SetUp runs, so the harness exists before the profile is loaded;
    // declared first, it is also destroyed last.
    testkit::Harness harness;
    std::shared_ptr<FakeGameCenter> fake;
};

TEST_F(AchievementsTest, TheTableOfAchievements) {
    EXPECT_EQ(GCM::ACHIEVEMENTS.size(), 25u);
    // A set drops duplicates, so 25 here again means that no id is listed twice.
    EXPECT_EQ(std::set<std::string>(GCM::ACHIEVEMENTS.begin(), GCM::ACHIEVEMENTS.end()).size(), 25u);
    EXPECT_EQ(GCM::ACHIEVEMENTS.front(), GCM::WON_GAME);
    EXPECT_EQ(GCM::ACHIEVEMENTS.back(), GCM::LEADER_DIES);
    std::set<std::string> titles;
    for (const auto& id : GCM::ACHIEVEMENTS)
        titles.insert(GCM::getAchievementName(id));
    // Two ids sharing a title would make the set smaller. A single id falling back to
    // "Achievement" would not, which is why the log is checked as well.
    EXPECT_EQ(titles.size(), 25u);
    EXPECT_FALSE(logHas("Unrecognized achievement"));
    EXPECT_EQ(GCM::getAchievementName("leaderDies"), "They're Coming to Get You Barbara");
    EXPECT_EQ(GCM::getAchievementName("foundWeapon"), "This is my Boom Stick");
    EXPECT_EQ(GCM::getAchievementName("noSuchThing"), "Achievement");
    EXPECT_TRUE(logHas("Unrecognized achievement: noSuchThing"));
}

TEST_F(AchievementsTest, ANormalStartMarksTheGuardAroundIt) {
    GCM::init(nullptr, false);
    EXPECT_EQ(fake->inits, 1);
    // The stat is 1 only while the service starts and 0 afterwards. A process that dies in between
    // leaves the 1 behind, which is what the next test sets up.
    EXPECT_EQ(fake->initializingDuringInit, "1");
    EXPECT_TRUE(Player::statEquals(Player::STAT_GAMECENTER_INITIALIZING, 0));
    EXPECT_TRUE(logHas("Starting to connect to game center"));
    EXPECT_TRUE(logHas("Finished initializing game center."));

    GCM::init();
    EXPECT_EQ(fake->inits, 1);
    EXPECT_TRUE(logHas("Can't instanciate GameCenterManager twice."));
}

// A guard found at 1 makes init skip the service, set the disabled stat and put the guard back to
// 0.
TEST_F(AchievementsTest, AStartThatNeverFinishedSwitchesGameServicesOff) {
    Player::setStat(Player::STAT_GAMECENTER_INITIALIZING, 1);  // as a run that died left it
    GCM::init(nullptr, false);
    EXPECT_EQ(fake->inits, 0);
    EXPECT_TRUE(logHas("Game died while GameCenter connecting, disabling."));
    EXPECT_TRUE(Player::statEquals(Player::STAT_GAMECENTER_DISABLED, 1));
    EXPECT_TRUE(Player::statEquals(Player::STAT_GAMECENTER_INITIALIZING, 0));

    // Disabled: nothing reaches the service, and only a forced connect starts it.
    fake->connected = true;
    GCM::connect();
    EXPECT_EQ(fake->connects, 0);
    // Emptied so that the message looked for next can only come from the forced connect.
    Config::debugTextString.clear();
    // The third argument forces the connect: it clears the disabled stat and makes up the start
    // that init skipped, so inits goes from 0 to 1.
    GCM::connect(nullptr, false, true);
    EXPECT_TRUE(logHas("un-disabling game center."));
    EXPECT_EQ(fake->inits, 1);
    EXPECT_TRUE(Player::statEquals(Player::STAT_GAMECENTER_DISABLED, 0));
}

TEST_F(AchievementsTest, AFailingStartIsLoggedAndPlayGoesOn) {
    fake->throwOnInit = true;
    GCM::init(nullptr, false);
    // The exception's text is joined to the message without a space. The guard is cleared on this
    // path too, so a throw is not later taken for a run that died.
    EXPECT_TRUE(logHas("Failed to initialize GameCenter.no service"));
    EXPECT_TRUE(logHas("Finished initializing game center."));
    EXPECT_TRUE(Player::statEquals(Player::STAT_GAMECENTER_INITIALIZING, 0));
    EXPECT_FALSE(GCM::isConnected());
}

TEST_F(AchievementsTest, AchievementsReachTheServiceOnlyWhileConnected) {
    GCM::init(nullptr, false);
    // Calls made offline are dropped, not queued: the list compared after connecting holds nothing
    // from here.
    GCM::achieve(GCM::FOUND_WEAPON);
    GCM::submitDaily();
    EXPECT_TRUE(fake->calls.empty());
    EXPECT_EQ(GCM::playerAlias(), "Survivor");

    fake->connected = true;
    // With percent and resend left out, the service gets 100 and no resend.
    GCM::achieve(GCM::FOUND_WEAPON);
    GCM::achieve(GCM::SHOT_TURRET, 50, true);
    GCM::submitDaily();
    EXPECT_EQ(fake->calls,
              (std::vector<std::string>{"achieve foundWeapon 100", "achieve shotTurret 50 resend", "daily"}));
    EXPECT_EQ(GCM::playerAlias(), "Ines");
    // Passing them on never changes the profile.
    EXPECT_EQ(Player::getAchievement(GCM::FOUND_WEAPON), Player::ACHIEVEMENT_NOT_EARNED);
}

TEST_F(AchievementsTest, TheProfileSendsItsAchievementsAgain) {
    GCM::init(nullptr, false);
    fake->connected = true;
    Player::setAchievement(GCM::LEADER_DIES, 0);  // pending
    Player::setAchievement(GCM::WON_CURE, 1);     // awarded
    // Sends only the pending one, while sendAllAchievements further down sends both and marks them
    // as resent.
    Player::awardPendingAchievements();
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"achieve leaderDies 100"}));
    EXPECT_TRUE(logHas("Awarding pending achievement leaderDies"));
    fake->calls.clear();
    Player::sendAllAchievements();
    EXPECT_EQ(fake->calls,
              (std::vector<std::string>{"achieve wonCure 100 resend", "achieve leaderDies 100 resend"}));
    EXPECT_TRUE(logHas("Player re-awarding all achievements."));
    EXPECT_TRUE(logHas("Re-awarding achievement wonCure"));
    // Being sent does not turn pending into awarded, even after two sends.
    EXPECT_EQ(Player::getAchievement(GCM::LEADER_DIES), Player::ACHIEVEMENT_PENDING);
}

TEST_F(AchievementsTest, ScoresAndViewsConnectFirstAndRetryOnce) {
    GCM::init(nullptr, false);
    Config::debugTextString.clear();
    GCM::reportFinalScore("Impossible", 1234, "cure");
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"connect shown"}));
    EXPECT_EQ(Config::debugTextString, "");  // nothing comes back, nothing is retried

    fake->calls.clear();
    fake->callBackOnConnect = true;
    // Each request connects, and the callback repeats it. Still offline, the repeat logs a line
    // and gives up; connecting again would recurse without end, as this fake calls back every
    // time. Two requests thus leave two connects and two lines.
    GCM::reportFinalScore("Impossible", 1234, "cure");
    GCM::showLeaderboard();
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"connect shown", "connect shown"}));
    EXPECT_EQ(Config::debugTextString,
              "Still not connected after connecting to GameCenter.\n"
              "Still not connected after connecting to GameCenter.\n");

    fake->calls.clear();
    fake->connected = true;
    GCM::reportFinalScore("Impossible", 1234, "cure");
    GCM::showLeaderboard();
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"score Impossible 1234 cure", "board HighScore"}));
}

TEST_F(AchievementsTest, TheInertServiceOfThisBuild) {
    // With no factory the front still starts and answers queries. Achievements, scores and views
    // are then ignored silently, and only the reset logs that it could not run.
    GCM::gameCenterClass = nullptr;
    GCM::init(nullptr, false);
    EXPECT_FALSE(GCM::hasGameCenter());
    EXPECT_FALSE(GCM::isConnected());
    EXPECT_EQ(GCM::playerAlias(), "Survivor");
    Config::debugTextString.clear();
    GCM::achieve(GCM::LEADER_DIES);
    GCM::reportFinalScore("Challenging", 10, "lose");
    GCM::showAchievements();
    EXPECT_EQ(Config::debugTextString, "");
    GCM::resetAchievements();
    EXPECT_EQ(Config::debugTextString, "Can't resetAchievements while not connected to GameCenter\n");
}

}  // namespace

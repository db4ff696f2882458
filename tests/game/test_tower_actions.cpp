/*
 * Plays the instant scout and clear actions of a turret tower in a new game, from the list of
 * target squares to the stamp that limits each action to once a day per tower. A test opens an
 * action with one idle survivor, which marks the targets on the map and shows a notice. Tapping a
 * valid target applies the effect and leaves the stamp, while closing the notice first or ending
 * the day drops the action without one. Fort, map and notice are reached through the global
 * Context, so the game must be started first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/plot/PlotOther.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/main/NoticeMenu.h"
#include "haldrune/map/Map.h"
#include "haldrune/map/MapSquare.h"
#include "haldrune/mission/MissionInstantClear.h"
#include "haldrune/mission/MissionInstantScout.h"
#include "platform/display/text_field.h"
#include "platform/services/random.h"
#include "testkit/driver.h"
#include "testkit/harness.h"

namespace {

using namespace haldrune;

// A new game on the screen, with turret towers on two of the fort's squares.
class TowerActionTest : public ::testing::Test {
protected:
    MapSquarePtr tower, otherTower;
    void SetUp() override {
        std::ostringstream out;
        ASSERT_TRUE(driver.runLine("newgame seed=11 size=small difficulty=\"Kind of Tough\"", out))
            << out.str();
        auto& fortSquares = fort().fortifiedSquares;
        ASSERT_GE(fortSquares.size(), 2u);
        tower = fortSquares[0];
        otherTower = fortSquares[1];
        tower->setType(MapSquareType::towerTurret);
        otherTower->setType(MapSquareType::towerTurret);
    }
    Fort& fort() { return *Context::fort; }
    NoticeMenu& notice() { return *Context::gui->noticeMenu; }
    std::string noticeText() {
        std::string s;
        for (auto& field : Utils::findTextFields(Context::gui->noticeMenu))
            s += field->text() + "|";
        return s;
    }
    // An unreclaimed, scouted square in range of the tower that a tap reaches.
    MapSquarePtr shootable() {
        // Squares with a horde are left out, so a test starts without one and sets the zombies
        // itself. Returns null when nothing fits, so callers assert the result before use.
        for (auto& sq : tower->getNearbySquares(3))
            if (!sq->isFortified() && sq->type() != MapSquareType::outside && sq->isScouted() &&
                !sq->hiddenUnderFog() && !sq->hasZombieMob())
                return sq;
        return nullptr;
    }
    // As the panel's button and mission planning: one idle survivor, then the
    // action opens.
    template <class Kind>
    std::shared_ptr<Kind> open(const MapSquarePtr& on) {
        auto action = std::make_shared<Kind>(on);
        // An ASSERT cannot be used in a function that returns a value, so a denied action is
        // reported here and the steps go on.
        EXPECT_TRUE(action->canExecute()) << action->executeDeniedReason.value_or("");
        // front() needs at least one idle survivor. The crew and the fort's list are set before
        // the menu call, so finishing or cancelling has a survivor to free and an entry to remove.
        auto idle = Context::quenloManager->idleQuenlos();
        action->replaceQuenlos({idle.front()});
        fort().missions.push_back(action);
        action->viewingInMissionMenu();
        return action;
    }
    static int marked(const std::shared_ptr<MissionInstant>& action) {
        int n = 0;
        for (auto& sq : Context::map->allSquares)
            if (sq->missionInstant() == std::static_pointer_cast<MapSquare::InstantTarget>(action)) ++n;
        return n;
    }
    bool listed(const MissionPtr& m) { return Utils::vectorContains(fort().missions, m); }

    // Members are built in the order declared and destroyed in reverse, so the harness must stay
    // above the driver that is built from it.
    testkit::Harness harness;
    testkit::Driver driver{harness};
};

TEST_F(TowerActionTest, TargetsAreTheKindsSquaresWithinThreeStepsEachOnce) {
    // Some zombies on scouted squares around, so that the turret has targets.
    for (auto& sq : tower->getNearbySquares(3))
        if (!sq->isFortified()) sq->setNumZombies(sq->numZombies() + 1);
    MissionInstantScout scout(tower);
    MissionInstantClear clear(tower);
    // Distance is counted in steps along rows and columns: an offset of 2 and 1 is 3 and in range,
    // 2 and 2 is 4 and out. A square has two coordinate pairs, and the nearer one decides.
    auto inRange = [&](const MapSquarePtr& sq) {
        auto [x, y] = sq->coords();
        auto [x2, y2] = sq->secondCoords();
        auto d = [&](int a, int b) { return std::abs(a - tower->xIndex) + std::abs(b - tower->yIndex); };
        return std::min(d(x, y), d(x2, y2)) <= 3;
    };
    // The expected lists are built from the whole map instead of getNearbySquares, so the range
    // itself is tested.
    std::vector<MapSquarePtr> wantScout, wantClear;
    for (auto& sq : Context::map->allSquares) {
        if (sq == tower || !inRange(sq) || sq->isFortified() || sq->type() == MapSquareType::outside)
            continue;
        if (!sq->isScouted()) wantScout.push_back(sq);
        // A square with zombies that is not yet scouted is a target for scouting, not for
        // clearing.
        if (sq->isScouted() && (sq->numZombies() > 0 || sq->hasZombieMob())) wantClear.push_back(sq);
    }
    // Order does not matter, so both sides are sorted by pointer. Duplicates are kept, so a square
    // listed twice makes the lists differ.
    auto sorted = [](std::vector<MapSquarePtr> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(wantScout.empty());
    ASSERT_FALSE(wantClear.empty());
    EXPECT_EQ(sorted(scout.possibleSquares), sorted(wantScout));
    EXPECT_EQ(sorted(clear.possibleSquares), sorted(wantClear));
    EXPECT_EQ(scout.buttonTitle, "Scout Instantly");
    EXPECT_EQ(clear.buttonTitle, "Kill Zombies Instantly");
    EXPECT_EQ(clear.buttonTooltip, "Neutralize the zombie threat in one nearby square.");
    EXPECT_EQ(clear.missionResultTitle, "Instant Action");
    EXPECT_FALSE(clear.isDangerous());
}

TEST_F(TowerActionTest, AShotStampsTheTowerKillsUpTo50AndShowsTheOutcome) {
    auto target = shootable();
    ASSERT_TRUE(target);
    // More than one shot can kill: 80 - 50 leaves the 30 expected below.
    target->setNumZombies(80);
    auto action = open<MissionInstantClear>(tower);
    auto crew = action->quenlosClone();
    ASSERT_EQ(crew.size(), 1u);
    EXPECT_FALSE(crew[0]->isIdle());
    EXPECT_TRUE(notice().showing());
    EXPECT_NE(noticeText().find("Click on a glowing square to kill up to 50 zombies."), std::string::npos);
    EXPECT_NE(noticeText().find("CANCEL"), std::string::npos);
    EXPECT_EQ(marked(action), static_cast<int>(action->possibleSquares.size()));
    EXPECT_TRUE(action->pending());

    EXPECT_TRUE(action->tapTarget(target));
    EXPECT_EQ(target->numZombies(), 30);
    EXPECT_EQ(fort().plotEventDays[action->plotName], fort().day);
    // rfind with start position 0 can match just at the front, so a result of 0 means the name
    // begins with the prefix.
    EXPECT_EQ(action->plotName.rfind(PlotOther::INSTANT_CLEAR, 0), 0u);
    EXPECT_TRUE(action->finished);
    EXPECT_FALSE(listed(action));
    EXPECT_TRUE(crew[0]->isIdle());
    EXPECT_EQ(marked(action), 0);
    EXPECT_EQ(action->missionId, 0);
    EXPECT_EQ(fort().getScore(Fort::SCORE_MISSIONS_COMPLETED), 0);
    EXPECT_NE(noticeText().find("fifty"), std::string::npos) << noticeText();
    EXPECT_NE(noticeText().find("DONE"), std::string::npos);
    // A second tap on the same day does nothing.
    EXPECT_FALSE(action->tapTarget(target));
    EXPECT_EQ(target->numZombies(), 30);

    // Once a day per tower and per action.
    MissionInstantClear again(tower);
    EXPECT_FALSE(again.canExecute());
    EXPECT_EQ(again.executeDeniedReason, "Can only be done once per turn.");
    EXPECT_TRUE(MissionInstantClear(otherTower).canExecute());
    EXPECT_TRUE(MissionInstantScout(tower).canExecute());
    // The stamp holds the day of use, so moving to the next day is enough to free the tower.
    ++fort().day;
    EXPECT_TRUE(MissionInstantClear(tower).canExecute());

    // Closing the outcome changes nothing more.
    notice().hide();
    EXPECT_EQ(target->numZombies(), 30);
}

TEST_F(TowerActionTest, KillTextsNameTheCountAndTheHordeKeepsItsStrength) {
    auto target = shootable();
    ASSERT_TRUE(target);
    target->setNumZombies(12);
    open<MissionInstantClear>(tower)->tapTarget(target);
    EXPECT_EQ(target->numZombies(), 0);
    EXPECT_NE(noticeText().find("twelve"), std::string::npos) << noticeText();

    // The horde alone on a square: a valid target, nothing killed, one text.
    target->setNumZombies(0);
    target->setHasZombieMob(true);
    // The first tower's shot for today is spent, so the horde is shot from the other one, which
    // must have the square in range too.
    auto shot = std::make_shared<MissionInstantClear>(otherTower);
    ASSERT_TRUE(Utils::vectorContains(shot->possibleSquares, target));
    shot = open<MissionInstantClear>(otherTower);
    // With nobody to kill, the shot must draw no random number, or later draws would shift.
    uint64_t before = platform::Random::drawCount();
    EXPECT_TRUE(shot->tapTarget(target));
    EXPECT_EQ(platform::Random::drawCount(), before);
    EXPECT_EQ(target->numZombies(), 0);
    EXPECT_TRUE(target->hasZombieMob());
    EXPECT_NE(noticeText().find("horde"), std::string::npos) << noticeText();
}

TEST_F(TowerActionTest, ScoutingLiftsTheFogOfTheTarget) {
    auto action = open<MissionInstantScout>(tower);
    MapSquarePtr target;
    for (auto& sq : action->possibleSquares)
        if (!sq->hiddenUnderFog()) target = sq;
    ASSERT_TRUE(target);
    EXPECT_NE(noticeText().find("Click on a glowing square to instantly scout it."), std::string::npos);
    // A marked square still under the fog takes no tap.
    for (auto& sq : action->possibleSquares)
        if (sq->hiddenUnderFog()) {
            EXPECT_FALSE(action->tapTarget(sq));
        }
    EXPECT_FALSE(fort().hasPlot(action->plotName));
    EXPECT_TRUE(action->tapTarget(target));
    EXPECT_TRUE(target->isScouted());
    EXPECT_TRUE(fort().hasPlot(action->plotName));
    EXPECT_NE(noticeText().find("DONE"), std::string::npos);
    EXPECT_EQ(marked(action), 0);
}

TEST_F(TowerActionTest, CancelUndoesEverythingAndStampsNothing) {
    auto action = open<MissionInstantScout>(tower);
    auto crew = action->quenlosClone();
    // Hiding the notice while the action is pending cancels it; after a shot the same call changes
    // nothing.
    notice().hide();  // the CANCEL button
    EXPECT_TRUE(action->finished);
    EXPECT_FALSE(listed(action));
    EXPECT_EQ(marked(action), 0);
    EXPECT_TRUE(crew[0]->isIdle());
    EXPECT_FALSE(fort().hasPlot(action->plotName));
    EXPECT_TRUE(MissionInstantScout(tower).canExecute());
}

TEST_F(TowerActionTest, ANoticeClosedAfterTheGameIsGoneDoesNothing) {
    auto action = open<MissionInstantScout>(tower);
    auto gone = Context::fort;
    // A fresh fort plays the part of the next game, while gone keeps the old one alive for the
    // checks.
    Context::fort = std::make_shared<Fort>();
    notice().hide();
    EXPECT_FALSE(action->finished);
    EXPECT_TRUE(Utils::vectorContains(gone->missions, std::static_pointer_cast<Mission>(action)));
    // Context is global, so the old fort goes back before the fixture is torn down.
    Context::fort = gone;
}

TEST_F(TowerActionTest, EndingTheDayTakesDownAWaitingAction) {
    auto action = open<MissionInstantScout>(tower);
    MissionInstant::cancelPendingActions();
    EXPECT_FALSE(listed(action));
    EXPECT_EQ(marked(action), 0);
    EXPECT_FALSE(notice().showing());
    // No stamp is left, which is why the same tower can open the action again below on the same
    // day.
    EXPECT_FALSE(fort().hasPlot(action->plotName));

    // The same through END DAY itself.
    auto waiting = open<MissionInstantScout>(tower);
    std::ostringstream out;
    ASSERT_TRUE(driver.runLine("end-day", out)) << out.str();
    EXPECT_FALSE(listed(waiting));
    EXPECT_EQ(marked(waiting), 0);
    EXPECT_FALSE(notice().showing());
}

TEST_F(TowerActionTest, TheStampNamesTheCellSoTheMapScaleCannotReopenIt) {
    MissionInstantScout before(tower);
    const std::string oldForm = before.legacyPlotName();
    double scale = Config::mapScale;
    // The old name is built from the tower's location, which moves with the map scale. The new one
    // must stay the same, or rescaling would allow a second use on the same day.
    Config::mapScale = scale * 0.75;
    MissionInstantScout after(tower);
    EXPECT_EQ(after.plotName, before.plotName);
    EXPECT_NE(after.legacyPlotName(), oldForm);
    // Restored before the last checks, since the scale is global and the old name must match
    // again.
    Config::mapScale = scale;
    EXPECT_EQ(before.legacyPlotName(),
              PlotOther::INSTANT_SCOUT + logText(tower->location().x) + "x" + logText(tower->location().y));

    // A stamp written in the old form still counts for today.
    fort().addPlot(before.legacyPlotName());
    MissionInstantScout stamped(tower);
    EXPECT_FALSE(stamped.canExecute());
    EXPECT_EQ(stamped.executeDeniedReason, "Can only be done once per turn.");
    EXPECT_TRUE(MissionInstantScout(otherTower).canExecute());
}

TEST_F(TowerActionTest, NothingInRangeGreysTheButton) {
    // Scouting everything within three steps leaves no target, so even an unused tower is refused,
    // with a reason of its own.
    for (auto& sq : tower->getNearbySquares(3))
        sq->setScouted(true);
    MissionInstantScout scout(tower);
    EXPECT_FALSE(scout.canExecute());
    EXPECT_EQ(scout.executeDeniedReason, "No valid squares within range.");
}

}  // namespace

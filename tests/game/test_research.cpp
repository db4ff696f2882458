/*
 * Tests the research missions from choosing a technology to the report that closes the work. They
 * write fort().techProgress by hand and then build a mission, which takes the first step of its
 * chain that is not yet known. Calls to advance() add the crew's daily progress until it reaches
 * 100, when the technology counts as known and a result is queued. A mission does not advance on
 * the day it starts, so the day counter has to move first. Progress, day, missions and results are
 * shared through the fort and ResultsMenu, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/game/GameCenterInterface.h"
#include "haldrune/game/GameCenterManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/mission/MissionTechFood.h"
#include "haldrune/mission/MissionTechQuenlos.h"
#include "haldrune/mission/MissionTechTower.h"
#include "haldrune/mission/MissionTechZombies.h"
#include "test_fort_fixture.h"

namespace {

using namespace haldrune;
using fortfixture::FortTest;
using T = MissionTech;

// A research outside the chains, with no text of its own.
class PlainResearch : public MissionTech {
public:
    explicit PlainResearch(MapSquarePtr square) : MissionTech(std::move(square)) {
        // No chain picks a step here, so level and technology are set by hand. TECH_CURE is what
        // finish() then marks as known in the fort.
        techLevel = 1;
        techType = TECH_CURE;
    }
};

// Stands in for the platform service: it reports itself as connected from the start, never calls
// the connect callback and keeps the achieved ids in call order.
class RecordingGameCenter : public GameCenterInterface {
public:
    std::vector<std::string> achieved;
    bool hasGameCenter() const override { return true; }
    void init(ConnectedFunction, bool) override {}
    bool isConnected() const override { return true; }
    void achieve(const std::string& id, double, bool) override { achieved.push_back(id); }
};

class ResearchTest : public FortTest {
protected:
    MapSquarePtr lab;
    // Places a police square and the laboratory the missions run at. Tests may still add squares
    // after finishMap(), as the two-laboratory and tower tests do.
    void SetUp() override {
        FortTest::SetUp();
        square(5, 5, MapSquareType::police, true);
        lab = square(5, 6, MapSquareType::laboratory, true);
        finishMap();
    }
    QuenloPtr scientist(int science) { return survivor({{Quenlo::SKILL_SCIENCE, science}}); }
    // Marks technologies as known by writing 100, the value at which hasTech() answers true. It
    // only adds to what is there, so a test that goes back to an earlier step must clear
    // techProgress first.
    void know(const std::vector<std::string>& techs) {
        for (auto& t : techs)
            fort().techProgress[t] = 100;
    }
    // Starts a mission and raises the day counter by one, because advance() on the starting day
    // only logs a message. The first advance() on the returned mission therefore counts as a
    // working day.
    template <class Kind>
    std::shared_ptr<Kind> running(const std::vector<QuenloPtr>& crew) {
        auto m = startMission<Kind>(lab, crew);
        ++fort().day;
        return m;
    }
};

TEST_F(ResearchTest, EachChainTakesItsFirstUnknownStep) {
    struct Case {
        std::vector<std::string> known;
        std::string tech;
        int level;
        std::string title, action;
    };
    const Case cases[] = {
        {{}, T::TECH_FOOD_PRESERVATION, 1, "Research Preservation", "researching food preservation"},
        {{T::TECH_FOOD_PRESERVATION},
         T::TECH_FOOD_PESTICIDES,
         2,
         "Research Pesticides",
         "researching pesticides"},
        {{T::TECH_FOOD_PRESERVATION, T::TECH_FOOD_PESTICIDES},
         T::TECH_FOOD_FERTILIZER,
         3,
         "Research Fertilizer",
         "researching fertilizer"},
        {{T::TECH_FOOD_PRESERVATION, T::TECH_FOOD_PESTICIDES, T::TECH_FOOD_FERTILIZER},
         T::TECH_NONE,
         0,
         "Research",
         "researching"},
    };
    // Each round clears the progress and builds a new mission after know(), so the step is chosen
    // from exactly the listed technologies.
    for (auto& c : cases) {
        fort().techProgress.clear();
        know(c.known);
        MissionTechFood m(lab);
        EXPECT_EQ(m.getTechType(), c.tech);
        EXPECT_EQ(m.getTechLevel(), c.level);
        EXPECT_EQ(m.buttonTitle, c.title);
        EXPECT_EQ(m.actionText, c.action);
        // Six days are allowed per level: 6, 12 and 18. With the chain used up the level is 0, so
        // the limit is 0 days and canShow() is false.
        EXPECT_EQ(m.maxDaysRequired, 6 * c.level);
        EXPECT_EQ(m.canShow(), c.level > 0);
    }

    fort().techProgress.clear();
    EXPECT_EQ(MissionTechQuenlos(lab).getTechType(), T::TECH_SIGNALS);
    EXPECT_EQ(MissionTechZombies(lab).getTechType(), T::TECH_ZOMBIE_VITALS);
    EXPECT_EQ(MissionTechTower(lab).buttonTitle, "Research Watchtowers");
    // From here the known technologies pile up without a clear. That does no harm, as each chain
    // looks for its own steps: with preservation and pesticides known, food offers its third step
    // whatever the towers have reached.
    know({T::TECH_TOWER});
    MissionTechTower bunkers(lab);
    EXPECT_EQ(bunkers.buttonTooltip, "Add +15 defensive structures to all of our watchtowers.");
    know({T::TECH_FOOD_PRESERVATION, T::TECH_FOOD_PESTICIDES});
    EXPECT_EQ(MissionTechFood(lab).buttonTooltip, "Farms will produce 1 extra food.");
    know({T::TECH_SIGNALS, T::TECH_RADIO});
    EXPECT_EQ(MissionTechQuenlos(lab).buttonTitle, "Research Electricity");
}

// Pins the rate by crew and level. More scientists help less and less: one with science 50 gives
// 22 at level 1, while two give 39 and not 44. A crew with no science makes no whole point a day
// above level 1.
TEST_F(ResearchTest, ProgressPerDayByCrewAndLevel) {
    struct Case {
        std::vector<int> science;
        int perLevel[3];
    };
    const Case cases[] = {
        {{0}, {2, 0, 0}},
        {{50}, {22, 6, 3}},
        {{100}, {36, 10, 5}},
        {{50, 50}, {39, 11, 5}},
        {{100, 100, 100}, {71, 20, 10}},
    };
    // Entry level - 1 lists what must be known for the food chain to stand at that level, so level
    // 3 needs the first two steps.
    const std::vector<std::vector<std::string>> knownFor = {
        {}, {T::TECH_FOOD_PRESERVATION}, {T::TECH_FOOD_PRESERVATION, T::TECH_FOOD_PESTICIDES}};
    for (auto& c : cases) {
        std::vector<QuenloPtr> crew;
        for (int s : c.science)
            crew.push_back(scientist(s));
        for (int level = 1; level <= 3; ++level) {
            fort().techProgress.clear();
            know(knownFor[level - 1]);
            MissionTechFood m(lab);
            m.replaceQuenlos(crew);
            EXPECT_EQ(m.getProgressPerDay(), c.perLevel[level - 1])
                << c.science.size() << " of " << c.science.front() << " at level " << level;
        }
    }
}

// The estimate counts in the science the crew will gain on the way. At today's 2 points a day,
// level 1 would take 50 days, but 19 are expected. At level 2 today's rate is 0, yet the answer is
// 42. A mission without a crew answers 99.
TEST_F(ResearchTest, DaysToGoSimulatesTheDailyScienceGain) {
    MissionTechFood none(lab);
    EXPECT_EQ(none.daysToGo(), 99);
    auto lone = scientist(0);
    const int expected[3] = {19, 42, 63};
    const std::vector<std::vector<std::string>> knownFor = {
        {}, {T::TECH_FOOD_PRESERVATION}, {T::TECH_FOOD_PRESERVATION, T::TECH_FOOD_PESTICIDES}};
    for (int level = 1; level <= 3; ++level) {
        fort().techProgress.clear();
        know(knownFor[level - 1]);
        MissionTechFood m(lab);
        m.addQuenlo(lone);
        EXPECT_EQ(m.daysToGo(), expected[level - 1]) << level;
        EXPECT_EQ(m.daysToGoDisplay(), std::to_string(expected[level - 1]));
    }
    // Nearly done: one day, but never fewer than the research's minimum.
    fort().techProgress.clear();
    // One point is missing, so even a crew that adds 2 a day needs a single day.
    fort().techProgress[T::TECH_FOOD_PRESERVATION] = 99;
    MissionTechFood almost(lab);
    almost.addQuenlo(lone);
    EXPECT_EQ(almost.daysToGo(), 1);
    // The minimum leaves 5 - 2 = 3 days, which outweighs the one day the work itself needs.
    almost.minDaysRequired = 5;
    almost.daysElapsed = 2;
    EXPECT_EQ(almost.daysToGo(), 3);
}

TEST_F(ResearchTest, EachDayAddsTheCrewsProgressThenTrainsAndFinishesAt100) {
    auto a = scientist(50);
    // Uses startMission() and not running(), so that the first advance() falls on the starting day
    // and must leave the progress at 0.
    auto m = startMission<MissionTechFood>(lab, {a});
    m->advance();  // started today
    EXPECT_EQ(fort().techProgress[T::TECH_FOOD_PRESERVATION], 0);
    EXPECT_TRUE(logHas("MissionTechFood started today, not advancing."));
    EXPECT_TRUE(m->isEditable());

    ++fort().day;
    m->advance();
    EXPECT_EQ(fort().techProgress[T::TECH_FOOD_PRESERVATION], 22);
    // The gain of 22 comes from science 50; the point of training is added after it and counts
    // from the next day.
    EXPECT_EQ(a->getSkillRaw(Quenlo::SKILL_SCIENCE), 51);
    EXPECT_EQ(m->daysElapsed, 1);

    // Starting from 95, another day at about 22 points passes 100 and completes the research
    // without playing the days between.
    fort().techProgress[T::TECH_FOOD_PRESERVATION] = 95;
    ++fort().day;
    m->advance();
    EXPECT_TRUE(m->finished);
    EXPECT_TRUE(fort().hasTech(T::TECH_FOOD_PRESERVATION));
    ASSERT_TRUE(m->result);
    EXPECT_EQ(m->result->type, Result::TYPE_TECH);
    EXPECT_EQ(m->result->title(), "Research Complete");
    EXPECT_EQ(m->result->possibleText.size(), 1u);
    EXPECT_TRUE(Utils::vectorContains(ResultsMenu::results(), m->result));
    EXPECT_FALSE(Utils::vectorContains(fort().missions, std::static_pointer_cast<Mission>(m)));
}

TEST_F(ResearchTest, ATechKnownMeanwhileCancelsSilentlyAndCrazyEasyFinishesAtOnce) {
    auto m = running<MissionTechZombies>({scientist(0)});
    // The technology becomes known between start and advance(), as if it had been researched
    // elsewhere. The mission ends as finished, but has no result and queues no page.
    know({T::TECH_ZOMBIE_VITALS});
    m->advance();
    EXPECT_TRUE(m->finished);
    EXPECT_FALSE(m->result);
    EXPECT_TRUE(logHas("Already researched tech, cancelling mission"));
    EXPECT_TRUE(ResultsMenu::results().empty());

    fort().techProgress.clear();
    auto easy = running<MissionTechZombies>({scientist(0)});
    // The flag is static, so it is switched on for this one call and put back at once. A crew with
    // science 0 could not finish in a day without it.
    Config::CRAZY_EASY = true;
    easy->advance();
    Config::CRAZY_EASY = false;
    EXPECT_TRUE(easy->finished);
    EXPECT_TRUE(fort().hasTech(T::TECH_ZOMBIE_VITALS));

    // Not started: dropped from the list.
    MissionPtr planned = std::make_shared<MissionTechZombies>(lab);
    // Put on the list by hand and never started, so it has no crew and no days behind it.
    fort().missions.push_back(planned);
    planned->advance();
    EXPECT_FALSE(Utils::vectorContains(fort().missions, planned));
}

TEST_F(ResearchTest, TwoLaboratoriesCannotResearchOneTechnology) {
    auto other = square(4, 5, MapSquareType::laboratory, true);
    // The scientists are not assigned to a crew; they only have to be in the fort.
    scientist(10);
    scientist(10);
    auto first = std::make_shared<MissionTechFood>(lab);
    EXPECT_TRUE(first->canExecute());
    // Only missions on the fort's list block others, which is why the first is added before the
    // second is asked.
    fort().missions.push_back(first);  // being planned
    MissionTechFood second(other);
    EXPECT_FALSE(second.canExecute());
    EXPECT_EQ(second.executeDeniedReason, "Already researching this technology elsewhere.");
    // The refusal goes by technology, not by laboratory: the same square may still research
    // towers.
    EXPECT_TRUE(MissionTechTower(other).canExecute());
    EXPECT_TRUE(first->canExecute());  // not refused by itself
}

TEST_F(ResearchTest, RadioBringsTwoScientistsAndElectricityCheersUpTo100) {
    know({T::TECH_SIGNALS});
    auto radio = running<MissionTechQuenlos>({scientist(100)});
    // Counted after the radio scientist was created, so the difference of 2 is the newcomers
    // alone.
    int before = roster().numLivingQuenlos();
    fort().techProgress[T::TECH_RADIO] = 99;
    radio->advance();
    // Stops the test here if the research did not finish, since the lines below read the result.
    ASSERT_TRUE(radio->finished);
    EXPECT_EQ(roster().numLivingQuenlos(), before + 2);
    EXPECT_EQ(radio->result->getStatChange(Result::STAT_FOUND_QUENLOS), 2);
    ASSERT_EQ(radio->result->foundQuenlos.size(), 2u);
    for (auto& q : radio->result->foundQuenlos)
        EXPECT_GT(q->getSkillValue(Quenlo::SKILL_SCIENCE), 0);

    // Electricity adds 10, which takes the morale from 90 to 100, and the result records the same
    // 10.
    fort().setMorale(90);
    auto power = running<MissionTechQuenlos>({scientist(100)});
    ASSERT_EQ(power->getTechType(), T::TECH_ELECTRICITY);
    fort().techProgress[T::TECH_ELECTRICITY] = 99;
    power->advance();
    EXPECT_EQ(power->result->getStatChange(Result::STAT_MORALE), 10);
    EXPECT_EQ(fort().morale(), 100);
}

// Both towers change type, although only one was placed as held by the fort. The second research
// continues from the bunkers left by the first, and after the turrets the chain has nothing to
// show.
TEST_F(ResearchTest, TowerResearchUpgradesEveryTowerOfTheMap) {
    auto held = square(4, 5, MapSquareType::tower, true);
    auto wild = square(2, 2, MapSquareType::tower, false);
    know({T::TECH_TOWER});
    auto bunkers = running<MissionTechTower>({scientist(100)});
    fort().techProgress[T::TECH_TOWER_BUNKER] = 99;
    bunkers->advance();
    EXPECT_EQ(held->type(), MapSquareType::towerBunker);
    EXPECT_EQ(wild->type(), MapSquareType::towerBunker);
    // The upgrade shows in the type of the squares; the report carries no defence change.
    EXPECT_EQ(bunkers->result->getStatChange(Result::STAT_DEFENSE), 0);

    auto turrets = running<MissionTechTower>({scientist(100)});
    fort().techProgress[T::TECH_TOWER_TURRET] = 99;
    turrets->advance();
    EXPECT_EQ(held->type(), MapSquareType::towerTurret);
    EXPECT_EQ(wild->type(), MapSquareType::towerTurret);
    EXPECT_FALSE(MissionTechTower(lab).canShow());
}

TEST_F(ResearchTest, WithoutAChainTextTheReportTellsOfScienceAtTheLab) {
    auto m = startMission<PlainResearch>(lab, {scientist(0)});
    // finish() is called directly, so neither a day nor any progress is needed for the technology
    // to be granted.
    m->finish();
    EXPECT_EQ(m->result->title(), "Research");
    EXPECT_EQ(m->result->text(),
              "I did some science over at the lab. Develop new technology to help the entire fort.");
    EXPECT_EQ(m->result->type, Result::TYPE_TECH);
    EXPECT_TRUE(fort().hasTech(T::TECH_CURE));
}

TEST_F(ResearchTest, TheLastTechnologyEarnsAllTechs) {
    auto service = std::make_shared<RecordingGameCenter>();
    // The factory must be set before init() for the manager to use the recorder. The lambda shares
    // ownership with the test, which reads the recorded ids at the end.
    GameCenterManager::gameCenterClass = [service] { return service; };
    GameCenterManager::init();
    // The turret is left as the last step. TECH_CURE stays unknown too, and the achievement is
    // still expected, so the cure does not count towards it.
    for (auto& t : T::TECH_TYPES)
        if (t != T::TECH_CURE && t != T::TECH_TOWER_TURRET) fort().techProgress[t] = 100;
    auto m = running<MissionTechTower>({scientist(100)});
    ASSERT_EQ(m->getTechType(), T::TECH_TOWER_TURRET);
    fort().techProgress[T::TECH_TOWER_TURRET] = 99;
    m->advance();
    EXPECT_EQ(service->achieved, std::vector<std::string>{GameCenterManager::ALL_TECHS});
    // The factory is static and holds the recorder, so it is dropped before the next test.
    GameCenterManager::gameCenterClass = nullptr;
}

}  // namespace

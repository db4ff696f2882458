// The story offers whose "Yes" makes a story mission: the answer, clicked on
// the real results page, opens mission planning on that mission, the crew is
// picked and started by clicks, and the mission runs on the next END DAY. A
// story mission left unstarted is planned again from its square.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "haldrune/events/DayManager.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotAirport.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/events/plot/PlotSelfish.h"
#include "haldrune/fort/FortUtils.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/map/MapSquareType.h"
#include "haldrune/mission/MissionPlotCurePost.h"
#include "haldrune/mission/MissionTech.h"
#include "test_panel_fixture.h"
#include "testkit/story_commands.h"

namespace {

using namespace haldrune;

const std::string YES_BUTTON = "haldruneBase.menuContainer.resultsMenu.gfx.results.option1Button";

// The city of seed 7 has its heliport at 3,6, laboratories at 5,7, 2,6 and
// 3,2 and a bank at 8,2.
class StoryOffers : public PanelScreens {
protected:
    void setDay(int day) {
        fort().day = day;
        FortUtils::calculateIsWinter(false);
        DayManager::setRandomPointer();
    }
    void stamp(const std::vector<std::string>& keys, int day) {
        for (auto& key : keys) {
            std::string why;
            ASSERT_TRUE(testkit::stampPlot(key, day, &why)) << key << ": " << why;
        }
    }
    MapSquarePtr reclaim(int x, int y, const MapSquareTypePtr& type = nullptr) {
        auto sq = at(x, y);
        if (type) sq->setType(type);
        sq->setFortified(true);
        return sq;
    }

    // The story's daily step asks its question; its "Yes" is clicked on the
    // results page. Planning must then show the story mission of the kind
    // on the square.
    MissionPtr answerYes(const std::string& story, const std::string& title, const std::string& kind,
                         const MapSquarePtr& square) {
        EXPECT_TRUE(run("story-run " + story)) << lastAnswer;
        EXPECT_EQ(lastAnswer, "report \"" + title + "\"\n");
        EXPECT_TRUE(run("show-results")) << lastAnswer;
        harnessStep();
        closeTutorial();
        EXPECT_TRUE(run("click " + YES_BUTTON)) << lastAnswer;
        harnessStep();
        EXPECT_TRUE(planning().showing()) << "no planning after Yes to " << title;
        auto m = planning().mission();
        if (!m) return nullptr;
        EXPECT_EQ(m->classname(), kind);
        EXPECT_EQ(m->square, square);
        EXPECT_FALSE(m->started());
        EXPECT_TRUE(Utils::vectorContains(fort().missions, m)) << "planning holds it in the fort's list";
        return m;
    }

    // START by clicks, past the tutorial window and the mission-danger
    // message; the day then ends.
    void startAndEndDay(const MissionPtr& m) {
        for (int tries = 0; tries < 3 && !m->started(); ++tries) {
            closeTutorial();
            ASSERT_TRUE(run("plan-press start")) << lastAnswer;
        }
        ASSERT_TRUE(m->started()) << lastAnswer;
        EXPECT_FALSE(planning().showing());
        ASSERT_TRUE(run("end-day")) << lastAnswer;
    }
    // Taps survivors' rows in planning, once the tutorial window is put away.
    bool pick(const std::string& ids) {
        closeTutorial();
        return run("plan-pick " + ids);
    }
    // Taps the row of an idle survivor not in the crew: he joins it.
    void pickAnother(const MissionPtr& m) {
        const int before = m->numQuenlos();
        for (auto& q : Context::quenloManager->livingQuenlos) {
            if (!q->isIdle()) continue;
            ASSERT_TRUE(pick(std::to_string(q->quenloId))) << lastAnswer;
            EXPECT_EQ(m->numQuenlos(), before + 1);
            EXPECT_TRUE(Utils::vectorContains(m->crew(), q));
            return;
        }
        FAIL() << "nobody idle to pick";
    }
    void harnessStep() { ASSERT_TRUE(run("step 2")); }
};

TEST_F(StoryOffers, YesToTheRepairPlansItAtOnceAndTheRepairRuns) {
    auto heliport = reclaim(3, 6, MapSquareType::airportBroken);
    setDay(20);
    stamp({PlotAirport::FORTIFIED_AIRPORT}, 2);
    stamp({PlotAirport::FOUND_BUILDER, PlotAirport::ELECTRICITY, PlotAirport::FOUND_PART,
           PlotAirport::HAS_TOOLS, "merchantBuyCureNo"},
          3);
    auto m = answerYes("Airport", "Ready to be Fixed", "MissionPlotWinAirport", heliport);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->numQuenlos(), 1) << "planning picks the first crew member";
    pickAnother(m);
    startAndEndDay(m);
    EXPECT_EQ(m->daysElapsed, 1);
    EXPECT_FALSE(m->finished);
}

TEST_F(StoryOffers, YesToTheEscapePlansItWithTheLeader) {
    auto bank = reclaim(8, 2);
    setDay(20);
    stamp({PlotSelfish::FIND_CABIN_DONE}, 2);
    stamp({PlotSelfish::SCAVENGED_GUN_YES, PlotSelfish::SCAVENGED_LIQUOR_YES, PlotSelfish::STEAL_MEDICINE_YES,
           PlotSelfish::STEAL_RADIO_YES},
          3);
    stamp({PlotSelfish::DISCOVERED}, 4);
    stamp({PlotSelfish::DISCOVERER_DIED}, 5);
    stamp({PlotSelfish::BLACKMAIL}, 10);
    auto leader = survivor(1);
    ASSERT_EQ(leader->npcValue, Quenlo::NPC_MAIN_LEADER);
    auto m = answerYes("Selfish", "Making My Exit", "MissionPlotWinSelfish", bank);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->numQuenlos(), 1);
    EXPECT_EQ(m->crew().front(), leader);
    startAndEndDay(m);
    EXPECT_EQ(m->daysElapsed, 1);
    bool sabotage = false;
    for (auto& r : ResultsMenu::results())
        sabotage = sabotage || r->title() == "Bloody Sabotage";
    EXPECT_TRUE(sabotage) << "the escape's first day reports the blood over the walls";
}

TEST_F(StoryOffers, YesToTheInvestigationPlansItAndTheLabIsExplored) {
    // The scientist comes by his own question and locks himself into 5,7.
    auto lab = reclaim(5, 7);
    fort().techProgress[MissionTech::TECH_ZOMBIE_VITALS] = 100;
    setDay(8);
    ASSERT_TRUE(run("story-run Cure"));
    ASSERT_EQ(lastAnswer, "report \"Mysterious Scientist\"\n");
    ASSERT_TRUE(run("answer yes")) << lastAnswer;
    ASSERT_TRUE(lab->isPermasafe());
    ResultsMenu::clearResults();
    setDay(20);
    stamp({PlotCure::BUILT_LAB, PlotCure::LOTSA_SCIENTISTS, PlotCure::ZOMBIE_TECHS, PlotCure::LAPTOP_YES,
           PlotCure::CASINO_NO},
          9);
    stamp({PlotCure::STRANGE_NOISES}, 10);
    auto m = answerYes("Cure", "Explosion at the Lab", "MissionPlotCureInvestigate", lab);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->numQuenlos(), 1);
    pickAnother(m);
    startAndEndDay(m);
    EXPECT_TRUE(m->finished);
    EXPECT_TRUE(fort().hasPlot(PlotCure::EXPLORED_LAB));
}

TEST_F(StoryOffers, YesToTheCurePlansTheResearchAndItRuns) {
    auto lab = reclaim(3, 2);
    setDay(30);
    stamp({PlotCure::SCIENTIST_JOINS_YES}, 2);
    stamp({PlotCure::BUILT_LAB, PlotCure::LOTSA_SCIENTISTS, PlotCure::ZOMBIE_TECHS, PlotCure::LAPTOP_YES,
           PlotCure::CASINO_NO},
          3);
    stamp({PlotCure::STRANGE_NOISES}, 4);
    stamp({PlotCure::EXPLORE_AVAILABLE}, 10);
    stamp({PlotCure::EXPLORED_LAB}, 11);
    survivor(3)->adjustSkill(Quenlo::SKILL_SCIENCE, 30);
    auto m = answerYes("Cure", "Research Translated", "MissionPlotWinCure", lab);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->numQuenlos(), 1);
    // The scientist goes alone.
    if (m->crew().front() != survivor(3)) {
        ASSERT_TRUE(pick(std::to_string(m->crew().front()->quenloId) + " 3")) << lastAnswer;
    }
    ASSERT_EQ(m->crew(), std::vector<QuenloPtr>{survivor(3)});
    startAndEndDay(m);
    EXPECT_EQ(m->daysElapsed, 1);
    EXPECT_GT(fort().techProgress[MissionTech::TECH_CURE], 0);
}

// Planning left without START or its close button (the day's pages opening
// again put it away) leaves the story mission
// waiting, its crew busy. Its square offers it again: the panel's button
// and the driver's mission-plan reopen that very mission, never a copy.
class WaitingStoryMission : public StoryOffers {
protected:
    MapSquarePtr heliport;
    MissionPtr repair;

    void SetUp() override {
        StoryOffers::SetUp();
        heliport = reclaim(3, 6, MapSquareType::airportBroken);
        setDay(20);
        stamp({PlotAirport::FORTIFIED_AIRPORT}, 2);
        stamp({PlotAirport::FOUND_BUILDER, PlotAirport::ELECTRICITY, PlotAirport::FOUND_PART,
               PlotAirport::HAS_TOOLS, "merchantBuyCureNo"},
              3);
        repair = answerYes("Airport", "Ready to be Fixed", "MissionPlotWinAirport", heliport);
        ASSERT_TRUE(repair);
        // As the day's pages do when they open again over planning.
        planning().hide();
        closeTutorial();
        ASSERT_FALSE(planning().showing());
        ASSERT_EQ(heliport->mission(), repair);
        ASSERT_FALSE(repair->started());
    }
    size_t repairsListed() const {
        size_t n = 0;
        for (auto& m : Context::fort->missions)
            if (m->classname() == "MissionPlotWinAirport") ++n;
        return n;
    }
};

TEST_F(WaitingStoryMission, ItsSquarePanelOffersItAndPlanningReopensIt) {
    ASSERT_TRUE(run("tap 3,6")) << lastAnswer;
    ASSERT_TRUE(panel().showing());
    ASSERT_FALSE(panel().missions().empty()) << lastAnswer;
    EXPECT_EQ(panel().missions().front(), repair) << lastAnswer;
    EXPECT_NE(lastAnswer.find("\"kind\": \"MissionPlotWinAirport\", \"greyed\": false"), std::string::npos)
        << lastAnswer;
    EXPECT_EQ(repair->numQuenlos(), 0) << "planning's first pick is let go";
    ASSERT_TRUE(run("panel-press 1")) << lastAnswer;
    ASSERT_TRUE(planning().showing());
    EXPECT_EQ(planning().mission(), repair);
    EXPECT_EQ(repair->numQuenlos(), 1) << "planning picks its crew afresh";
    startAndEndDay(repair);
    EXPECT_EQ(repairsListed(), 1u);
    EXPECT_EQ(repair->daysElapsed, 1);
}

TEST_F(WaitingStoryMission, MissionPlanTakesItWithTheNamedCrew) {
    ASSERT_TRUE(run("mission-plan 3,6 MissionPlotWinAirport 2 3")) << lastAnswer;
    EXPECT_EQ(heliport->mission(), repair);
    EXPECT_EQ(repairsListed(), 1u);
    EXPECT_EQ(repair->crew(), (std::vector<QuenloPtr>{survivor(2), survivor(3)}));
    ASSERT_TRUE(run("mission-start 3,6")) << lastAnswer;
    EXPECT_TRUE(repair->started());
}

}  // namespace

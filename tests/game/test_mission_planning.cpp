// Mission planning: what opening and closing it does to the fort's missions,
// the info slots, START and DONE, CANCEL, and the ways out that keep a
// running mission's crew as it was.

#include "test_panel_fixture.h"

#include "haldrune/events/DayManager.h"
#include "haldrune/mission/MissionAwayClear.h"
#include "haldrune/mission/MissionPostLead.h"

using namespace haldrune;

namespace {

// A mission whose danger a test sets.
class RiskyMission : public Mission {
public:
    RiskyMission(MapSquarePtr square, int danger) : Mission(std::move(square)), raw(danger) {
        minQuenlosRequired = 1;
    }
    bool isDangerous() const override { return true; }
    int dangerRawCalculated() const override { return raw; }
    void subclassFinish() override {}
    int raw;
};

class MissionPlanning : public PanelScreens {
protected:
    // Opens the panel on the square and presses the kind's button.
    MissionPtr openFromPanel(const MapSquarePtr& sq, const std::string& kind) {
        panel().setSquare(sq);
        panel().show();
        for (size_t i = 0; i < panel().missions().size(); ++i)
            if (panel().missions()[i]->classname() == kind) {
                auto m = panel().missions()[i];
                panel().missionButtonClicked(panel().currentButtons()[i].get());
                closeTutorial();
                return m;
            }
        ADD_FAILURE() << kind << " is not offered";
        return nullptr;
    }
    void pick(std::initializer_list<int> ids) {
        for (int id : ids)
            planning().quenlosList().rowClicked(survivor(id));
    }
    // Every slot shown: symbol and value.
    std::vector<std::pair<std::string, std::string>> slots() {
        std::vector<std::pair<std::string, std::string>> out;
        for (int s = 1; s <= MissionMenu::NUM_SLOTS; ++s)
            if (planning().part("infoSymbols" + std::to_string(s))->visible())
                out.emplace_back(shown(planning(), "infoSymbols" + std::to_string(s)),
                                 text(planning(), "infoValue" + std::to_string(s)));
        return out;
    }
    static std::vector<int> ids(const std::vector<QuenloPtr>& list) {
        std::vector<int> out;
        for (auto& q : list)
            out.push_back(q->quenloId);
        return out;
    }
};

TEST_F(MissionPlanning, ClosingTakesAnUnstartedMissionOutAgain) {
    auto before = fort().missions;
    auto m = openFromPanel(ring(), "MissionAwayScavenge");
    ASSERT_TRUE(planning().showing());
    EXPECT_EQ(fort().missions.size(), before.size() + 1);
    auto crew = m->quenlosClone();
    ASSERT_EQ(static_cast<int>(crew.size()), m->minQuenlosRequired);
    EXPECT_FALSE(crew.front()->isIdle());
    EXPECT_EQ(text(planning(), "missionTitle"), Utils::capitalize(m->buttonTitle));

    planning().cancelClicked();
    EXPECT_FALSE(planning().showing());
    EXPECT_EQ(fort().missions, before);
    EXPECT_TRUE(crew.front()->isIdle());
}

TEST_F(MissionPlanning, SlotsAndStartFollowTheCrew) {
    auto m = openFromPanel(ring(), "MissionAwayScavenge");
    auto& list = planning().quenlosList();
    auto preselected = list.selectedQuenlos();
    for (auto& q : preselected)
        list.rowClicked(q);
    EXPECT_EQ(slots().front(), (std::pair<std::string, std::string>{
                                   "quenlo", "pick " + std::to_string(m->minQuenlosRequired) + " more"}));
    EXPECT_FALSE(planning().startButton()->SimpleButton::enabled());
    planning().startClicked();
    EXPECT_FALSE(m->started());
    EXPECT_TRUE(logged("Start button is disabled"));

    m->maxQuenlos = 2;
    pick({2, 3, 4});
    EXPECT_EQ(slots().front(), (std::pair<std::string, std::string>{"quenlo", "1 too many"}));
    pick({4});
    EXPECT_EQ(ids(m->quenlosClone()), (std::vector<int>{2, 3}));
    auto shownSlots = slots();
    ASSERT_GE(shownSlots.size(), 3u);
    EXPECT_EQ(shownSlots.front(), (std::pair<std::string, std::string>{"clock", m->daysToGoDisplay()}));
    EXPECT_EQ(shownSlots[shownSlots.size() - 2].first, "food");
    EXPECT_EQ(shownSlots.back().first, "equipment");
    EXPECT_TRUE(planning().startButton()->SimpleButton::enabled());
    EXPECT_EQ(planning().startButton()->text(), "START");
}

TEST_F(MissionPlanning, KindsShowTheirOwnFigures) {
    auto unscouted = unscoutedInSight();
    ASSERT_FALSE(unscouted->isScouted());
    auto clear = std::make_shared<MissionAwayClear>(unscouted);
    planning().showMission(clear);
    closeTutorial();
    auto s = slots();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[s.size() - 2], (std::pair<std::string, std::string>{"zombie", "?"}));
    EXPECT_EQ(s.back(),
              (std::pair<std::string, std::string>{"bullseye", std::to_string(clear->killPower())}));
    planning().cancelClicked();

    auto lead = std::make_shared<MissionPostLead>(Context::map->firstPoliceStation());
    planning().showMission(lead);
    closeTutorial();
    EXPECT_EQ(slots().back(), (std::pair<std::string, std::string>{
                                  "morale", "+1 every " + std::to_string(lead->daysPerMorale()) + " days"}));
    planning().cancelClicked();
}

TEST_F(MissionPlanning, ADangerousMissionWarnsOnceFromTenPercent) {
    for (int danger : {9, 10}) {
        SCOPED_TRACE(danger);
        fort().seenTutorialMessages.clear();
        auto m = std::make_shared<RiskyMission>(ring(), danger);
        planning().showMission(m);
        closeTutorial();  // the missions message
        planning().startClicked();
        if (danger >= 10) {
            EXPECT_FALSE(m->started());
            EXPECT_EQ(tutorial().currentMessage(), &TutorialMenu::TUTORIAL_MISSION_DANGER);
            closeTutorial();
            planning().startClicked();
        }
        EXPECT_TRUE(m->started());
        EXPECT_FALSE(planning().showing());
        closeTutorial();
        m->cancel();
    }
}

TEST_F(MissionPlanning, ARunningMissionIsEditedOnItsFirstDayOnly) {
    auto m = openFromPanel(ring(), "MissionAwayScavenge");
    auto& list = planning().quenlosList();
    auto preselected = list.selectedQuenlos();
    for (auto& q : preselected)
        list.rowClicked(q);
    pick({3, 4});
    planning().startClicked();
    closeTutorial();
    ASSERT_TRUE(m->started());

    // Edited and closed: the old crew comes back.
    planning().showMission(m);
    closeTutorial();
    EXPECT_EQ(planning().startButton()->text(), "DONE");
    EXPECT_TRUE(planning().part("cancelMissionButton")->onStage());
    pick({4, 5});
    EXPECT_EQ(ids(m->quenlosClone()), (std::vector<int>{3, 5}));
    planning().cancelClicked();
    EXPECT_EQ(ids(m->quenlosClone()), (std::vector<int>{3, 4}));
    EXPECT_TRUE(survivor(5)->isIdle());

    // Edited and DONE: the new crew stays, with its days frozen again.
    planning().showMission(m);
    closeTutorial();
    pick({4, 5});
    planning().startClicked();
    closeTutorial();
    EXPECT_EQ(ids(m->quenlosClone()), (std::vector<int>{3, 5}));
    EXPECT_EQ(m->daysRequiredSaved, m->daysRequiredCalculated());

    // From the next day on nothing can be changed, and DONE only closes.
    m->startDay = fort().day - 1;
    planning().showMission(m);
    closeTutorial();
    EXPECT_FALSE(list.enabled(survivor(3)));
    pick({4});
    EXPECT_EQ(ids(m->quenlosClone()), (std::vector<int>{3, 5}));
    EXPECT_TRUE(planning().startButton()->SimpleButton::enabled());
    planning().startClicked();
    EXPECT_FALSE(planning().showing());
}

TEST_F(MissionPlanning, EndingTheDayPutsBackUnconfirmedEditsAndDropsUnstartedMissions) {
    auto police = Context::map->firstPoliceStation();
    ASSERT_TRUE(run("mission " + std::to_string(police->xIndex) + "," + std::to_string(police->yIndex) +
                    " MissionPostGuard 1"))
        << lastAnswer;
    auto guard = police->mission();
    planning().showMission(guard);
    closeTutorial();
    pick({2});
    EXPECT_EQ(ids(guard->quenlosClone()), (std::vector<int>{1, 2}));
    ASSERT_TRUE(run("end-day")) << lastAnswer;
    EXPECT_FALSE(planning().showing());
    EXPECT_EQ(ids(guard->quenlosClone()), (std::vector<int>{1}));
    EXPECT_TRUE(survivor(2)->isIdle() || survivor(2)->dead());

    closeTutorial();
    auto planned = openFromPanel(ring(), "MissionAwayScavenge");
    ASSERT_TRUE(planned);
    ASSERT_TRUE(run("end-day")) << lastAnswer;
    EXPECT_FALSE(Utils::vectorContains(fort().missions, planned));
}

TEST_F(MissionPlanning, CopesWithAMissionWithoutASquare) {
    auto m = std::make_shared<RiskyMission>(nullptr, 20);
    planning().showMission(m);
    closeTutorial();
    EXPECT_TRUE(planning().showing());
    planning().cancelClicked();
    EXPECT_FALSE(Utils::vectorContains(fort().missions, MissionPtr(m)));
    planning().showMission(nullptr);
    EXPECT_TRUE(logged("mission is null in showMission."));
}

TEST_F(MissionPlanning, StartingTheThirdMissionPointsToTheEndOfTheDay) {
    fort().seenTutorialMessages.clear();
    fort().missions.clear();
    auto [cx, cy] = Context::map->centerPoint();
    for (auto& [sq, expected] : {std::pair{at(cx - 1, cy + 1), &TutorialMenu::TUTORIAL_IDLE},
                                 std::pair{at(cx + 1, cy - 1), &TutorialMenu::TUTORIAL_IDLE},
                                 std::pair{at(cx - 1, cy - 2), &TutorialMenu::TUTORIAL_ENDTURN}}) {
        auto m = std::make_shared<RiskyMission>(sq, 0);
        planning().showMission(m);
        closeTutorial();
        planning().startClicked();
        EXPECT_EQ(tutorial().currentMessage(), expected);
        closeTutorial();
        fort().seenTutorialMessages.clear();
    }
}

}  // namespace

// The constitution story: its climb toward the squares the difficulty asks
// for, the City Hall question, the constitution that wins, and leaving the
// city for a new game.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/events/DayManager.h"
#include "haldrune/events/plot/PlotAirport.h"
#include "haldrune/events/plot/PlotConstitution.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/game/SaveManager.h"
#include "haldrune/game/SavedGame.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/gui/FadeoutMenu.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/gui/main/GuiMain.h"
#include "haldrune/gui/main/StartMenu.h"
#include "haldrune/mission/MissionPlotLeave.h"
#include "haldrune/mission/MissionPlotWinAirport.h"
#include "haldrune/mission/MissionPlotWinConstitution.h"
#include "test_story_fixture.h"
#include "testkit/driver.h"

namespace {

using namespace haldrune;
using storyfixture::StoryTest;

// Puts an unexplored story on top of the shared small city: a City Hall off in the corner, a
// target of 30 squares and a calendar at day 20. With 30 as the target, half falls on the whole
// number 15, which keeps the thresholds in the tests easy to follow.
class ConstitutionTest : public StoryTest {
protected:
    MapSquarePtr hall;

    // Every placeholder of every text the story wrote was filled.
    void TearDown() override {
        // Checked before the base teardown, so the result cannot depend on what that does to the
        // log. The log text is printed on failure to show which placeholder stayed.
        EXPECT_FALSE(logHas("square brace still found")) << Config::debugTextString;
        StoryTest::TearDown();
    }
    // The base SetUp has to come first: it starts the game with its difficulty and ends on day 1.
    // The target, the hall and day 20 are then laid over that game.
    void SetUp() override {
        StoryTest::SetUp();
        DifficultyManager::neededSquares = 30;  // a "typical" city
        hall = square(0, 7, MapSquareType::cityHall);
        setDay(20);
    }
    PlotConstitution& story() { return *PlotManager::plotConstitution; }
    // Reclaims offices until the fort holds this many chunks.
    void hold(int chunks) {
        // Walks the map row by row and fills empty cells only, so the core offices, the hall and
        // whatever a test placed are kept. It can only add: from the four core offices hold(14)
        // reclaims ten more, while asking for fewer than the fort has adds nothing and fails the
        // check below.
        for (int y = 0; y < 8 && fort().numSquareChunks() < chunks; ++y)
            for (int x = 0; x < 8 && fort().numSquareChunks() < chunks; ++x)
                if (!Context::map->getMapsquare(x, y)) square(x, y, MapSquareType::office, true);
        // A failed ASSERT leaves this helper only; the calling test carries on with the wrong
        // count.
        ASSERT_EQ(fort().numSquareChunks(), chunks);
    }
    // Turns silence into "none" and a report without a title into "(untitled)", so that the two
    // cannot pass for each other in a comparison.
    std::string titleOf(const ResultPtr& r) { return r ? r->title().value_or("(untitled)") : "none"; }
};

// One doPlot call stands for one day, and the rows build on each other, since flags and squares
// carry over and hold cannot shrink the fort. 15 of 30 is the half. 25 of 30 is 0.83 and still
// silent, while 26 of 30 is 0.87 and brings the second cheer, after which the full 30 brings the
// question once.
TEST_F(ConstitutionTest, TheCityClimbsOneStepADayTowardItsSquares) {
    struct Step {
        int chunks;
        const char* expected;
        int moraleRise;
    } steps[] = {
        {14, "none", 0},         {15, "Growing City", 5},  // half of 30
        {15, "none", 0},         {25, "none", 0},          // 0.83
        {26, "Growing City", 5}, {29, "none", 0},         {30, "Need a City Hall", 0}, {30, "none", 0},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.chunks);
        hold(s.chunks);
        // Read after hold, so that only what doPlot itself does to morale is compared. The city
        // starts at 60 and the two cheers take it to 65 and 70, well clear of 100.
        int morale = fort().morale();
        auto r = story().doPlot();
        EXPECT_EQ(titleOf(r), s.expected);
        EXPECT_EQ(fort().morale(), morale + s.moraleRise);
    }
    // The question was left unanswered in the table, so asking it is enough to set
    // CONSTITUTION_READY and keep the last row silent.
    EXPECT_TRUE(has(PlotConstitution::HALFWAY));
    EXPECT_TRUE(has(PlotConstitution::ALMOST_DONE));
    EXPECT_TRUE(has(PlotConstitution::CONSTITUTION_READY));
}

// All three thresholds are passed before the first call, yet each call gives one report at most.
// The second call sets ALMOST_DONE without its own cheer and goes on to the question, and the
// third finds nothing left to say.
TEST_F(ConstitutionTest, AJumpToTheFullCityGetsTheHalfThenTheQuestionInPlaceOfTheSecondCheer) {
    // A two-cell square counts twice.
    auto heliport = square(2, 6, MapSquareType::airportBroken, true);
    // The count depends on this: four core offices and two for the heliport make 6, so hold(30)
    // adds 24 offices.
    ASSERT_TRUE(heliport->doubleSize());
    hold(30);
    EXPECT_EQ(titleOf(story().doPlot()), "Growing City");
    EXPECT_EQ(titleOf(story().doPlot()), "Need a City Hall");
    EXPECT_TRUE(has(PlotConstitution::ALMOST_DONE));
    EXPECT_EQ(titleOf(story().doPlot()), "none");
    EXPECT_EQ(PlotConstitution::squaresToGo(), 0);
}

// Goes through the four pairs of scouted and answer. The hall ends up shown in three of them; only
// "no" about an unscouted hall keeps it hidden.
TEST_F(ConstitutionTest, TheCityHallQuestionOnlyScoutsTheHallOnYes) {
    struct Case {
        bool scouted, yes;
        bool hallShown;
    } cases[] = {{false, true, true}, {false, false, false}, {true, true, true}, {true, false, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.scouted ? "scouted " : "unscouted ") + (c.yes ? "yes" : "no"));
        hall->setScouted(c.scouted);
        // Without this the CONSTITUTION_READY flag of the row before would silence the story.
        // Stamping both milestones then takes doPlot past the cheers and straight to the question.
        Context::fort->plotEventDays.clear();
        stampAll({PlotConstitution::HALFWAY, PlotConstitution::ALMOST_DONE}, 3);
        hold(30);
        auto q = story().doPlot();
        ASSERT_EQ(titleOf(q), "Need a City Hall");
        // The question must not give the hall's place away, so it carries no square. The answer
        // does, and only when the hall was known already or has just been scouted.
        EXPECT_EQ(q->square(), nullptr);
        auto r = answer(q, c.yes);
        ASSERT_TRUE(r && r->text());
        EXPECT_EQ(r->title(), "Need a City Hall");
        EXPECT_EQ(r->square(), c.hallShown ? hall : nullptr);
        EXPECT_EQ(hall->isScouted(), c.scouted || c.yes);
    }
}

// The only City Hall becomes an office, so the search fails at the point where the question is
// due. CONSTITUTION_READY stays unset, which is why the second call searches again and logs a
// second line.
TEST_F(ConstitutionTest, ACityWithoutAHallNeverAsks) {
    hall->setType(MapSquareType::office);
    stampAll({PlotConstitution::HALFWAY, PlotConstitution::ALMOST_DONE}, 3);
    hold(30);
    clearLog();
    EXPECT_FALSE(story().doPlot());
    EXPECT_FALSE(story().doPlot());
    EXPECT_EQ(logCount("Couldn't find cityHall."), 2);
    EXPECT_FALSE(has(PlotConstitution::CONSTITUTION_READY));
}

// One mission object is used throughout. canShow follows the squares and the win flag, while
// canExecute looks at the hall and at happiness, with 49 refused and 50 accepted.
TEST_F(ConstitutionTest, TheConstitutionNeedsTheSquaresAReclaimedHallAndHalfTheHappiness) {
    MissionPlotWinConstitution m(hall);
    EXPECT_FALSE(m.canShow()) << "shown before the squares are held";
    hold(30);
    EXPECT_TRUE(m.canShow()) << "it does not wait for the question";
    struct Case {
        const char* name;
        // The unreclaimed row has morale 80, so happiness cannot be the cause of that refusal.
        bool reclaimed;
        int morale;
        const char* refusal;  // none when it may start
    } cases[] = {
        {"not reclaimed", false, 80, "We need to fortify this city hall first."},
        {"49%", true, 49, "We need at least 50% happiness."},
        {"50%", true, 50, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        hall->setFortified(c.reclaimed);
        fort().setMorale(c.morale);
        EXPECT_EQ(m.canExecute(), c.refusal == nullptr);
        // Read after canExecute, which sets it. The last row expects "none" after two refusals on
        // the same object, so a successful check must also clear the old reason.
        EXPECT_EQ(m.executeDeniedReason.value_or("none"), c.refusal ? c.refusal : "none");
    }
    fort().addPlot(PlotConstitution::WIN_CONSTITUTION);
    EXPECT_FALSE(m.canShow()) << "shown after the win";
}

// Follows a crew of five from the first day to the win. Day 5 of 10 queues the midway report and
// day 10 finishes the mission, sets the ending and fixes happiness at 100.
TEST_F(ConstitutionTest, TenDaysOfDraftingWinAndHoldHappinessAtTheTop) {
    hold(30);
    hall->setFortified(true);
    auto all = living();
    std::vector<QuenloPtr> five(all.begin(), all.begin() + 5);
    auto m = startMission<MissionPlotWinConstitution>(hall, five);
    for (int d = 1; d <= 10; ++d) {
        // Moves the day by hand and advances just this mission, so no other daily event can touch
        // morale or the queue.
        ++fort().day;
        m->advance();
        // Nothing empties the queue here, so a report that arrives on day 5 is still found on each
        // later day. That is why the test is d >= 5 and not d == 5.
        EXPECT_EQ(queuedTitled("Writing the Constitution") != nullptr, d >= 5) << "day " << d;
    }
    auto midway = queuedTitled("Writing the Constitution");
    ASSERT_TRUE(midway);
    EXPECT_EQ(midway->type, Result::TYPE_MISSION);
    EXPECT_EQ(midway->square(), hall);
    EXPECT_TRUE(Utils::vectorContains(five, midway->mentionedQuenlo()));

    EXPECT_TRUE(m->finished);
    auto win = queuedTitled("Constitution Written");
    ASSERT_TRUE(win);
    EXPECT_EQ(win->type, Result::TYPE_WIN);
    EXPECT_EQ(win->getStatChange(Result::STAT_MORALE), 40);  // from 60, the rise that happened
    EXPECT_EQ(EndMenu::lastEnding, PlotConstitution::WIN_CONSTITUTION);
    EXPECT_EQ(story().phase(), "finished");
    // Once the win is set, morale() reads 100 whatever is stored, so the 20 has no effect.
    fort().setMorale(20);
    EXPECT_EQ(fort().morale(), 100);
}

// Each win opens the way out at its own square: the helicopter at the heliport, the constitution
// at City Hall. The tooltip follows the win alone, so the heliport row after the constitution
// expects the constitution text though the mission is not shown there.
TEST_F(ConstitutionTest, LeavingIsOfferedAfterEitherWinWhereItBelongs) {
    auto heliport = square(2, 6, MapSquareType::airport, true);
    struct Case {
        const char* name;
        MapSquarePtr where;
        std::string key;
        bool shown;
    } cases[] = {
        {"heliport after the helicopter", heliport, PlotAirport::WIN_FIXED_HELICOPTER, true},
        {"heliport after the constitution", heliport, PlotConstitution::WIN_CONSTITUTION, false},
        {"City Hall after the constitution", hall, PlotConstitution::WIN_CONSTITUTION, true},
        {"City Hall after the helicopter", hall, PlotAirport::WIN_FIXED_HELICOPTER, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Context::fort->plotEventDays.clear();
        // With no win stamped a new mission already has the escape text. A second one is built
        // after the stamp, so that its tooltip is chosen with the flag in place.
        EXPECT_EQ(MissionPlotLeave(c.where).buttonTooltip, MissionPlotLeave::TOOLTIP_ESCAPE);
        stamp(c.key, 3);
        MissionPlotLeave leave(c.where);
        EXPECT_EQ(leave.canShow(), c.shown);
        EXPECT_EQ(leave.buttonTooltip, c.key == PlotConstitution::WIN_CONSTITUTION
                                           ? MissionPlotLeave::TOOLTIP_CONSTITUTION
                                           : MissionPlotLeave::TOOLTIP_ESCAPE);
    }
}

// Whole games: saving and loading mid-story, and leaving for real through
// the fade and the new-game screen.
class WholeGame : public ::testing::Test {
protected:
    // Must stay above the driver: members are built in the order of their declaration, and the
    // driver keeps hold of the harness.
    testkit::Harness harness;
    testkit::Driver driver{harness};

    void SetUp() override {
        std::ostringstream out;
        ASSERT_TRUE(driver.runLine("newgame seed=8 size=small season=winter", out)) << out.str();
    }
    StartMenu& screen() { return *Context::gui->guiMain->getMenu<StartMenu>(); }
    // The order of the tests matters, as screen() reaches through the gui without checking it.
    // stepUntil polls this while the screens change over.
    bool newCityPageShowing() {
        return Context::gui && !GuiMain::menus.empty() && screen().showing() && screen().page() == 3;
    }
    template <class Pred>
    bool stepUntil(Pred done) {
        // Tests the condition before each step, so one that already holds costs no step. After 600
        // steps it gives up and returns false, which fails the test where an endless wait would
        // hang it.
        for (int i = 0; i < 600 && !done(); ++i)
            harness.step();
        return done();
    }
};

// The crew leaves on day 100 of a game that began at offset 275, so the new city must start at 275
// + 100 = 375. Of the four people followed here, two arrive: one dies before the fade is half done
// and one was not on the mission.
TEST_F(WholeGame, TheLivingCrewTakesWhatItHoldsToANewCityThatStartsAfterTheDeparture) {
    auto& fort = *Context::fort;
    ASSERT_EQ(fort.startDay, 275);
    fort.day = 99;  // END DAY moves it to 100, the day they leave
    fort.addPlot(PlotConstitution::WIN_CONSTITUTION);
    MapSquarePtr hall;
    for (auto& sq : Context::map->allSquares)
        if (sq->type() == MapSquareType::cityHall) hall = sq;
    ASSERT_TRUE(hall);
    hall->setFortified(true);

    // A reference to the live list, so the four are copied out of it now, before a death can
    // change who stands where.
    auto& roster = Context::quenloManager->livingQuenlos;
    ASSERT_GE(roster.size(), 5u);
    QuenloPtr leader = roster[0], defector = roster[1], doomed = roster[2], stays = roster[3];
    ASSERT_EQ(leader->npcValue, Quenlo::NPC_MAIN_LEADER);
    // Given a special role to show that the new city drops it, while the leader keeps theirs.
    defector->npcValue = Quenlo::NPC_GANGS_DEFECTOR;
    std::vector<EquipmentPtr> carried;
    for (auto& q : {leader, defector, doomed, stays}) {
        // Whatever they held is taken away first, so that the wrench is the one thing each of them
        // carries and the final count of two is exact.
        if (q->equipment()) q->equipment()->setQuenlo(nullptr);
        auto item = Equipment::make(EquipType::WRENCH, true, q);
        fort.equipment.push_back(item);
        // Filled in the order leader, defector. The comparison with the new-game screen and the
        // index test near the end both rely on it.
        if (q == leader || q == defector) carried.push_back(item);
    }
    fort.equipment.push_back(Equipment::make(EquipType::SAW, false));  // in the stock

    auto leave = std::make_shared<MissionPlotLeave>(hall);
    for (auto& q : {leader, defector, doomed})
        leave->addQuenlo(q);
    ASSERT_TRUE(leave->canShow());
    ASSERT_TRUE(leave->canExecute()) << leave->executeDeniedReason.value_or("");
    fort.missions.push_back(leave);
    leave->start();

    DayManager::advanceDay();
    ASSERT_TRUE(leave->finished);
    for (auto& r : ResultsMenu::results())
        EXPECT_NE(r->title(), "Left the City");
    EXPECT_TRUE(EndMenu::showingEnd);
    // The change of screen waits for the middle of the fade. That leaves a gap in which the crew
    // can still lose someone, and the list must be made from those alive when the change comes.
    EXPECT_TRUE(Context::gui->fadeoutMenu->hasPendingMidpoint());
    // The evening took one of the crew after the mission had finished.
    Context::quenloManager->killQuenlo(doomed, "Starved to death");

    ASSERT_TRUE(stepUntil([&] { return newCityPageShowing(); })) << Config::debugTextString;
    EXPECT_FALSE(EndMenu::showingEnd);
    EXPECT_EQ(screen().quenlos, (std::vector<QuenloPtr>{leader, defector}));
    EXPECT_EQ(screen().equipment, carried);
    EXPECT_EQ(screen().startDay, 375);

    screen().continueClicked();
    // From here on the new city has to be read through Context::fort; the reference taken at the
    // start belongs to the city they left. Fort and map are tested for null before the loading
    // flag is read.
    ASSERT_TRUE(stepUntil([&] {
        return Context::fort && Context::map && Context::map->doneLoading &&
               !Context::gui->fadeoutMenu->showing();
    })) << Config::debugTextString;
    auto& city = *Context::fort;
    EXPECT_EQ(city.startDay, 375);
    EXPECT_EQ(city.day, 1);
    auto& all = Context::quenloManager->allQuenlos;
    EXPECT_TRUE(Utils::vectorContains(all, leader));
    EXPECT_TRUE(Utils::vectorContains(all, defector));
    EXPECT_FALSE(Utils::vectorContains(all, doomed));
    EXPECT_FALSE(Utils::vectorContains(all, stays));
    EXPECT_EQ(leader->npcValue, Quenlo::NPC_MAIN_LEADER);
    EXPECT_FALSE(defector->npcValue);
    for (size_t i = 0; i < carried.size(); ++i) {
        auto holder = i == 0 ? leader : defector;
        ASSERT_TRUE(holder->equipment());
        // Compared by name and not by pointer, so the item may be a new object as long as it is
        // the same thing in the same hands.
        EXPECT_EQ(holder->equipment()->properName, carried[i]->properName);
        EXPECT_TRUE(Utils::vectorContains(city.equipment, holder->equipment()));
    }
    EXPECT_EQ(static_cast<int>(city.equipment.size()), 2) << "only what the crew held came along";
}

// A repair of 26 days begins on day 20 and is saved after 10 of them, on day 30. The loaded game
// must need the other 16 and finish on day 46, with the heliport whole again.
TEST_F(WholeGame, ARepairSavedAndLoadedMidwayFinishesOnTheSameDay) {
    MapSquarePtr heliport;
    for (auto& sq : Context::map->allSquares)
        if (sq->type() == MapSquareType::airport) heliport = sq;
    ASSERT_TRUE(heliport);
    auto& fort = *Context::fort;
    fort.day = 20;
    heliport->setType(MapSquareType::airportBroken);
    heliport->setFortified(true);
    // Five of these seven flags count as points, as the check after loading shows. Five are what
    // the "end" phase needs.
    for (auto& key : {PlotAirport::FORTIFIED_AIRPORT, PlotAirport::FOUND_BUILDER, PlotAirport::ELECTRICITY,
                      PlotAirport::FOUND_PART, PlotAirport::HAS_TOOLS, PlotAirport::MANHUNT_YES,
                      PlotAirport::FIXING_READY})
        fort.addPlot(key);
    auto builder = Context::quenloManager->livingQuenlos.back();
    // adjustSkill adds to the skill, so the difference to 100 is passed.
    builder->adjustSkill(Quenlo::SKILL_BUILDING, 100 - builder->getSkillValue(Quenlo::SKILL_BUILDING));
    auto repair = std::make_shared<MissionPlotWinAirport>(heliport);
    repair->addQuenlo(builder);
    fort.missions.push_back(repair);
    repair->start();
    ASSERT_EQ(repair->daysRequired(), 26);
    for (int d = 0; d < 10; ++d) {
        ++fort.day;
        repair->advance();
    }
    auto doc = SavedGame::write(1);
    ASSERT_TRUE(doc);

    // Everything taken from the first game, such as fort, heliport and repair, is stale from here.
    // The checks below start again from Context::fort and look the mission up in its list.
    Context::resetGame();
    harness.step(3);
    ASSERT_TRUE(SaveManager::loadFort(-1, doc)) << Config::debugTextString;
    EXPECT_EQ(PlotManager::plotAirport->phase(), "end");
    EXPECT_EQ(PlotManager::plotAirport->pointsNow(), 5);
    std::shared_ptr<MissionPlotWinAirport> loaded;
    for (auto& m : Context::fort->missions)
        if (auto r = std::dynamic_pointer_cast<MissionPlotWinAirport>(m)) loaded = r;
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->numQuenlos(), 1);
    EXPECT_EQ(loaded->square->type(), MapSquareType::airportBroken);
    // A weaker builder now would not change the frozen days.
    auto crew = loaded->quenlosClone().front();
    crew->adjustSkill(Quenlo::SKILL_BUILDING, -70);
    int finishedOn = 0;
    // The limit of 20 leaves four days beyond the 16 needed, so a late finish shows as a wrong
    // day, and a repair that does not end leaves finishedOn at 0.
    for (int d = 0; d < 20 && !loaded->finished; ++d) {
        ++Context::fort->day;
        loaded->advance();
        if (loaded->finished) finishedOn = Context::fort->day;
    }
    EXPECT_EQ(finishedOn, 20 + 26);
    EXPECT_TRUE(Context::fort->hasPlot(PlotAirport::WIN_FIXED_HELICOPTER));
    EXPECT_EQ(loaded->square->type(), MapSquareType::airport);
}

}  // namespace

// The heliport story: the spacing of its events, what each needs, the
// answers, the builder, the mall part, the repair offer and the repair that
// ends the game.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/events/plot/PlotAirport.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/mission/MissionAwayRecruit.h"
#include "haldrune/mission/MissionPlotWinAirport.h"
#include "test_story_fixture.h"

namespace {

using namespace haldrune;
using storyfixture::StoryTest;

// The story's own steps, opened for the tests.
struct OpenAirport : PlotAirport {
    using PlotAirport::airport;
    using PlotAirport::doPlotEnd;
    using PlotAirport::electricity;
    using PlotAirport::flamethrower;
    using PlotAirport::hasTools;
    using PlotAirport::lazyquenlo;
    using PlotAirport::lotsaBuilders;
    using PlotAirport::manhunt;
};

// Checks the heliport story from the sabotage to the repaired helicopter. Each test starts on day
// 20 with a broken but fortified heliport, the sabotage being stamped on day 2. Single events are
// called directly through OpenAirport, while story() goes through the phase and the spacing of
// events. Points are flags: five of them turn the phase from points to end, where the repair is
// offered, and finishing that repair wins the game.
class HeliportTest : public StoryTest {
protected:
    MapSquarePtr heliport;

    // Every placeholder of every text the story wrote was filled.
    void TearDown() override {
        EXPECT_FALSE(logHas("square brace still found")) << Config::debugTextString;
        // The log is searched before the fixture is torn down, so the check still sees what this
        // test wrote.
        StoryTest::TearDown();
    }
    void SetUp() override {
        StoryTest::SetUp();
        heliport = square(2, 2, MapSquareType::airportBroken, true);
        setDay(20);
        // Day 2 is eighteen days before day 20, well past the four days that must follow the
        // sabotage.
        stamp(PlotAirport::FORTIFIED_AIRPORT, 2);
    }
    PlotAirport& story() { return *PlotManager::plotAirport; }
    // One of the five points is the trader's part, which is stamped under a plain key rather than
    // a PlotAirport constant. Stamping all five moves the phase to end.
    void fivePoints() {
        stampAll({PlotAirport::FOUND_BUILDER, PlotAirport::ELECTRICITY, PlotAirport::FOUND_PART,
                  PlotAirport::HAS_TOOLS, "merchantBuyCureNo"},
                 3);
    }
};

TEST_F(HeliportTest, EventsComeFourDaysAfterTheSabotageAndAfterEachOther) {
    struct Case {
        const char* name;
        std::string key;  // stamped on day 10
        int day;
        bool speaks;
    } cases[] = {
        {"three days after the sabotage", PlotAirport::FORTIFIED_AIRPORT, 13, false},
        {"four days after the sabotage", PlotAirport::FORTIFIED_AIRPORT, 14, true},
        {"three days after burning the fuel", PlotAirport::FLAMETHROWER_YES, 13, false},
        {"three days after the reader", PlotAirport::LAZYGUY_EMBRACE, 13, false},
        {"the builder keeps no distance", PlotAirport::FOUND_BUILDER, 11, true},
        {"nor does the trader's part", "merchantBuyCureNo", 11, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        startCity();
        heliport = square(2, 2, MapSquareType::airportBroken, true);
        setDay(c.day);
        // Rows about another flag get a sabotage on day 1, at least ten days old by then, so only
        // the flag under test can hold the story back. The sabotage rows skip this and are stamped
        // on day 10 alone: day 13 is three days later and silent, day 14 is four and speaks.
        if (c.key != PlotAirport::FORTIFIED_AIRPORT) stamp(PlotAirport::FORTIFIED_AIRPORT, 1);
        stamp(c.key, 10);
        EXPECT_EQ(story().phase(), "points");
        // Only whether something comes is checked, not which event, since several may be possible.
        EXPECT_EQ(story().doPlot() != nullptr, c.speaks);
    }
}

TEST_F(HeliportTest, EachEventNeedsItsOwnCondition) {
    using Event = std::function<ResultPtr()>;
    // Each row starts just short of its condition, and meet adds what is missing. The event is
    // called directly, so neither the day nor the draw between events plays a part.
    struct Case {
        const char* name;
        Event event;
        std::function<void()> meet;
        std::string title;
        std::string key;  // set when it comes; empty for a question
    } cases[] = {
        {"power", [] { return OpenAirport::electricity(); },
         [&] { fort().techProgress["Electricity"] = 100; }, "Helicopter Progress", PlotAirport::ELECTRICITY},
        {"know-how", [] { return OpenAirport::lotsaBuilders(); },
         [&] {
             survivor({{Quenlo::SKILL_BUILDING, 100}});
             survivor({{Quenlo::SKILL_BUILDING, 100}});
         },
         "Helicopter Progress", PlotAirport::LOTSA_BUILDERS},
        {"tools, held or not", [] { return OpenAirport::hasTools(); },
         [&] {
             // The wrench has a holder and the other two tools have none. With the toolbox and
             // crowbar from the loop that makes five, so held tools count as well.
             fort().equipment.push_back(Equipment::make(EquipType::WRENCH, false, living()[0]));
             fort().equipment.push_back(Equipment::make(EquipType::SAW, false));
             fort().equipment.push_back(Equipment::make(EquipType::CHAINSAW, false));
         },
         "Helicopter Progress", PlotAirport::HAS_TOOLS},
        {"two builders and a reclaimed heliport", [] { return OpenAirport::flamethrower(); },
         [&] {
             // One builder at 10 is already there from the loop, and these bring the number above
             // the two that are needed.
             survivor({{Quenlo::SKILL_BUILDING, 10}});
             survivor({{Quenlo::SKILL_BUILDING, 10}});
         },
         "Jet Fuel Flamethrower", ""},
        {"a church and someone idle", [] { return OpenAirport::lazyquenlo(); },
         [&] { square(1, 5, MapSquareType::church, true); }, "Time Enough At Last", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two tools, two building levels, one builder: each just short.
        fort().equipment.push_back(Equipment::make(EquipType::TOOLBOX, false));
        fort().equipment.push_back(Equipment::make(EquipType::CROWBAR, false));
        survivor({{Quenlo::SKILL_BUILDING, 10}});
        EXPECT_FALSE(c.event()) << "came before its condition";
        c.meet();
        auto r = c.event();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->title(), c.title);
        // The reader's question names no square, while the other events point to the heliport.
        EXPECT_EQ(r->square(), c.title == "Time Enough At Last" ? nullptr : heliport);
        // Statements set their flag as they come and can be asked for again at once. Questions set
        // theirs only with the answer, so their rows leave the key empty and skip this check.
        if (!c.key.empty()) {
            EXPECT_TRUE(has(c.key));
            EXPECT_FALSE(c.event()) << "came twice";
        }
        // The state from SetUp is rebuilt after each row, so the next one starts without these
        // tools, builders and flags. The heliport pointer must be fetched anew because the old one
        // belongs to the previous city.
        startCity();
        heliport = square(2, 2, MapSquareType::airportBroken, true);
        setDay(20);
        stamp(PlotAirport::FORTIFIED_AIRPORT, 2);
    }
}

TEST_F(HeliportTest, TheFlamethrowerWaitsForAReclaimedHeliportAndAMissingOneIsNeverReclaimed) {
    survivor({{Quenlo::SKILL_BUILDING, 10}});
    survivor({{Quenlo::SKILL_BUILDING, 10}});
    // The square is still a broken heliport here, only no longer held, which alone is enough to
    // stop the event.
    heliport->setFortified(false);
    EXPECT_FALSE(OpenAirport::flamethrower());
    // A loaded game whose heliport became rubble.
    heliport->setType(MapSquareType::rubble);
    // The heliport is looked up by its type, so once it is rubble the lookup gives null and each
    // caller has to cope with that.
    EXPECT_FALSE(OpenAirport::airport());
    EXPECT_FALSE(OpenAirport::flamethrower());
    fivePoints();
    // The phase depends on the points alone and still reaches end, but without a heliport no offer
    // is made and its flag stays unset.
    EXPECT_EQ(story().phase(), "end");
    EXPECT_FALSE(story().doPlot());
    EXPECT_FALSE(has(PlotAirport::FIXING_READY));
}

TEST_F(HeliportTest, TheManhuntKillsTheSuspectForAPointOrWatchesThem) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Each answer gets a new city, because the first one kills the suspect and stamps a flag
        // that stops the question.
        startCity();
        heliport = square(2, 2, MapSquareType::airportBroken, true);
        setDay(20);
        stamp(PlotAirport::FORTIFIED_AIRPORT, 2);
        auto q = OpenAirport::manhunt();
        ASSERT_TRUE(q);
        auto suspect = q->mentionedQuenlo();
        ASSERT_TRUE(suspect);
        EXPECT_EQ(q->foundQuenlos, std::vector<QuenloPtr>{suspect});  // the suspect's photo card
        // Morale is read after the question and before the answer, so the difference of 5 belongs
        // to the killing alone.
        int morale = fort().morale();
        auto r = answer(q, yes);
        ASSERT_TRUE(r && r->text());
        EXPECT_EQ(r->type, Result::TYPE_OPTIONS_OUTCOME);
        EXPECT_EQ(r->title(), "Manhunt for the Saboteur");
        EXPECT_EQ(r->square(), heliport);
        EXPECT_EQ(suspect->dead(), yes);
        if (yes) {
            EXPECT_EQ(suspect->howDied, PlotAirport::INTERROGATION_DEATH);
            EXPECT_EQ(r->killedQuenlos, std::vector<QuenloPtr>{suspect});
            EXPECT_EQ(fort().morale(), morale - 5);
        }
        // Only the killing earns a point; watching the suspect is recorded but adds nothing.
        EXPECT_EQ(story().pointsNow(), yes ? 1 : 0);
        EXPECT_TRUE(has(yes ? PlotAirport::MANHUNT_YES : PlotAirport::MANHUNT_NO));
        // Either answer stops the question from coming back.
        EXPECT_FALSE(OpenAirport::manhunt()) << "asked twice";
    }
}

TEST_F(HeliportTest, BurningTheFuelKillsZombiesAroundTheFortAndCostsTheFlight) {
    auto a = survivor({{Quenlo::SKILL_BUILDING, 10}});
    auto b = survivor({{Quenlo::SKILL_BUILDING, 10}});
    auto outside = square(3, 4, MapSquareType::office, false, 50);
    // The office must be the only attacking square, so that every zombie killed can be counted
    // there.
    ASSERT_EQ(Context::map->attackingSquares(), std::vector<MapSquarePtr>{outside});
    auto q = OpenAirport::flamethrower();
    ASSERT_TRUE(q);
    auto r = answer(q, true);
    ASSERT_TRUE(r && r->text());
    // Either builder may be the one named, as the choice between them is not fixed.
    EXPECT_TRUE(r->mentionedQuenlo() == a || r->mentionedQuenlo() == b);
    EXPECT_GT(r->getStatChange(Result::STAT_KILLED_ZOMBIES), 0);
    // The number in the report must match the map: a report of 12 kills would leave 38 of the 50.
    EXPECT_EQ(outside->numZombies(), 50 - r->getStatChange(Result::STAT_KILLED_ZOMBIES));
    EXPECT_TRUE(has(PlotAirport::FLAMETHROWER_YES));
    EXPECT_EQ(story().pointsNow(), 0);  // burning the fuel is no point
}

TEST_F(HeliportTest, TheReadersNoIsAPointOfTheChurchNotOfTheHeliport) {
    auto church = square(1, 5, MapSquareType::church, true);
    auto q = OpenAirport::lazyquenlo();
    ASSERT_TRUE(q);
    // The question leaves the square empty, and only the answer points to the church.
    EXPECT_EQ(q->square(), nullptr);
    auto r = answer(q, false);
    ASSERT_TRUE(r && r->text());
    EXPECT_EQ(r->square(), church);
    EXPECT_NE(r->text()->find("zombie enthusiasts"), std::string::npos);
    EXPECT_TRUE(has(PlotAirport::LAZYGUY_EMBRACE));
    EXPECT_EQ(story().pointsNow(), 0);
}

TEST_F(HeliportTest, FivePointsBringOneRepairOfferOnceTheHeliportIsHeldAndSomeoneIsIdle) {
    fivePoints();
    EXPECT_EQ(story().phase(), "end");
    // The refusal must not use up the offer, since the same story has to make it once the heliport
    // is held again.
    heliport->setFortified(false);
    EXPECT_FALSE(story().doPlot()) << "offered on a lost heliport";
    heliport->setFortified(true);
    auto q = story().doPlot();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->title(), "Ready to be Fixed");
    EXPECT_EQ(q->square(), heliport);
    // The flag is set when the offer is made, not when it is answered, so even an unanswered offer
    // is not repeated.
    EXPECT_TRUE(has(PlotAirport::FIXING_READY));
    EXPECT_FALSE(story().doPlot()) << "offered twice";

    auto r = answer(q, true);
    ASSERT_TRUE(r && r->text());
    ASSERT_EQ(fort().missions.size(), 1u);
    auto repair = std::dynamic_pointer_cast<MissionPlotWinAirport>(fort().missions.front());
    ASSERT_TRUE(repair);
    EXPECT_EQ(repair->square, heliport);
    // The yes only places the repair among the fort's missions; it does not start it, so a crew
    // still has to be chosen.
    EXPECT_FALSE(repair->started());
    EXPECT_TRUE(repair->canShow());
}

TEST_F(HeliportTest, FourPointsKeepDrawingEvents) {
    stampAll({PlotAirport::FOUND_BUILDER, PlotAirport::ELECTRICITY, PlotAirport::FOUND_PART,
              PlotAirport::HAS_TOOLS},
             3);
    // Four points are one short of the five that end this phase.
    EXPECT_EQ(story().phase(), "points");
    auto r = story().doPlot();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title(), "Manhunt for the Saboteur");  // the one event still possible
}

TEST_F(HeliportTest, TheBuilderIsWantedOnceWhileThePointsAreGathered) {
    EXPECT_TRUE(PlotAirport::builderRequested());
    // Finding the builder creates him, adds him to the living and sets his flag. That flag is
    // worth one point and ends the request for him.
    auto builder = PlotAirport::findBuilder();
    ASSERT_TRUE(builder);
    EXPECT_EQ(builder->quenloName(), PlotAirport::BUILDER_NAME);
    EXPECT_EQ(builder->npcValue, Quenlo::NPC_AIRPORT_BUILDER);
    EXPECT_TRUE(builder->isMale);
    EXPECT_EQ(builder->outfit, "builder");
    // His building skill is drawn at random between these bounds, while his name, sex and outfit
    // are fixed.
    EXPECT_GE(builder->getSkillValue(Quenlo::SKILL_BUILDING), 40);
    EXPECT_LE(builder->getSkillValue(Quenlo::SKILL_BUILDING), 100);
    EXPECT_TRUE(Utils::vectorContains(living(), builder));
    EXPECT_FALSE(PlotAirport::builderRequested());
    EXPECT_EQ(story().pointsNow(), 1);

    startCity();  // not started: no builder wanted
    EXPECT_FALSE(PlotAirport::builderRequested());
}

TEST_F(HeliportTest, AFarmRecruitBringsTheBuilderAndOneOrdinaryRecruit) {
    auto farm = MapSquare::make(3, 3, MapSquareType::farm, true, 0, 0, 2, 0, false, true);
    Context::map->addSquare(farm);
    // Housing for five more than now live here leaves room for both newcomers.
    DifficultyManager::baseHouses = roster().numLivingQuenlos() + 5;
    setDay(1);  // the first days always recruit
    auto m = startMission<MissionAwayRecruit>(farm, {living()[0]});
    fort().day = 2;
    m->dangerSaved = 0;
    m->advance();
    ASSERT_TRUE(m->finished);
    auto& found = m->result->foundQuenlos;
    // The builder comes in addition to the usual recruit and stands first in the list. The second
    // one has no npcValue, which marks an ordinary person.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->npcValue, Quenlo::NPC_AIRPORT_BUILDER);
    EXPECT_FALSE(found[1]->npcValue);
    EXPECT_NE(m->result->text()->find(PlotAirport::BUILDER_NAME), std::string::npos);
    EXPECT_FALSE(PlotAirport::builderRequested());
}

TEST_F(HeliportTest, TheMallGivesThePartOnlyWithNobodyKilled) {
    auto mall = square(3, 3, MapSquareType::mall);
    // The successful row has to come last: it stamps FOUND_PART, after which every report gives
    // null whatever its square or losses.
    struct Case {
        const char* name;
        MapSquarePtr where;
        bool killed;
        bool found;
    } cases[] = {
        {"a farm", field, false, false},
        {"the mall, with a death", mall, true, false},
        {"the mall", mall, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The crew is taken afresh from the living, so the one killed in the second row is not
        // part of the third.
        auto crew = std::vector<QuenloPtr>{living()[0], living()[1]};
        auto report = std::make_shared<Result>(Result::TYPE_MISSION, "Mision Complete", c.where, std::nullopt,
                                               crew[0], crew);
        // The 7 food is there to show that the new result keeps what the mission brought home.
        report->addFood(7);
        if (c.killed) {
            roster().killQuenlo(crew[1], "Killed while scavenging");
            report->addKilledQuenlo(crew[1]);
        }
        auto part = story().foundPart(report);
        EXPECT_EQ(part != nullptr, c.found);
        EXPECT_EQ(has(PlotAirport::FOUND_PART), c.found);
        if (!part) continue;
        EXPECT_EQ(part->title(), "Found Helicopter Part");
        // The part comes as a mission result of its own with the square, crew and gains of the
        // report it was made from.
        EXPECT_EQ(part->type, Result::TYPE_MISSION);
        EXPECT_EQ(part->square(), mall);
        EXPECT_EQ(part->quenlosClone(), crew);
        EXPECT_EQ(part->getStatChange(Result::STAT_FOOD), 7);
        EXPECT_FALSE(story().foundPart(report)) << "found twice";
    }
}

TEST_F(HeliportTest, GoodBuildersShortenTheRepairToFiveDaysAtLeast) {
    // The rows fit thirty days less 4 for a builder at 100, 3 from 60, 2 from 30 and 1 from 10. So
    // 60, 30, 10 and 9 give 30 - 3 - 2 - 1 - 0 = 24, and 99, 59 and 29 give the same. Seven at 100
    // would leave 2 days, which is raised to 5. An empty crew gives -1 instead of a number of
    // days.
    struct Case {
        const char* name;
        std::vector<int> building;
        int days;
    } cases[] = {
        {"nobody", {}, -1},
        {"one at 100", {100}, 26},
        {"seven at 100", {100, 100, 100, 100, 100, 100, 100}, 5},
        {"one of each step", {60, 30, 10, 9}, 24},
        {"just below each step", {99, 59, 29}, 24},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        MissionPlotWinAirport repair(heliport);
        // Survivors pile up in the city from row to row, but only those added to this mission
        // count.
        for (int b : c.building)
            repair.addQuenlo(survivor({{Quenlo::SKILL_BUILDING, b}}));
        EXPECT_EQ(repair.daysRequiredCalculated(), c.days);
    }
}

TEST_F(HeliportTest, TheRepairFliesTheHelicopterOverTheCityAndWins) {
    stamp(PlotAirport::FIXING_READY, 5);
    // Two unscouted squares tell the flight's reach apart: the office in the city must be seen
    // afterwards, the outside square must not.
    auto hidden = square(1, 1, MapSquareType::office);
    auto forest = square(0, 0, MapSquareType::outside);
    hidden->setScouted(false);
    forest->setScouted(false);
    std::vector<QuenloPtr> crew;
    // Seven builders at 100 bring the repair to its shortest length, which keeps the loop below at
    // five days.
    for (int i = 0; i < 7; ++i)
        crew.push_back(survivor({{Quenlo::SKILL_BUILDING, 100}}));
    auto repair = startMission<MissionPlotWinAirport>(heliport, crew);
    EXPECT_EQ(repair->daysRequired(), 5);
    // Whole days are ended here rather than advancing the mission by hand, so the win passes
    // through the normal end of day.
    for (int d = 0; d < 5; ++d)
        endDay();
    EXPECT_TRUE(repair->finished);
    // The square changes from the broken type to the working one, so a search for a broken
    // heliport no longer finds it.
    EXPECT_EQ(heliport->type(), MapSquareType::airport);
    EXPECT_TRUE(hidden->isScouted());
    EXPECT_FALSE(forest->isScouted());
    EXPECT_TRUE(has(PlotAirport::AIRPORT_END));
    EXPECT_TRUE(has(PlotAirport::WIN_FIXED_HELICOPTER));
    EXPECT_EQ(EndMenu::lastEnding, PlotAirport::WIN_FIXED_HELICOPTER);
    // The win closes the story for good, and the repair can no longer be shown.
    EXPECT_EQ(story().phase(), "finished");
    EXPECT_FALSE(repair->canShow());
    auto r = queuedTitled("Helicopter Fixed");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->type, Result::TYPE_WIN);
}

}  // namespace

/*
 * Tests single reports and the queue that holds them. Building a Result settles whom it mentions,
 * and who signs is checked again when asked. Calls that add food, deaths or items change the fort
 * at once and record what really changed. ResultsMenu::addResult() then sorts reports by type,
 * drops those without text, and answer() swaps a question for the page its option returns. Random
 * draws are counted, because the number of draws is part of the behaviour being fixed.
 */
#include <gtest/gtest.h>

#include "haldrune/events/Result.h"
#include "haldrune/events/ResultWithOptions.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "test_fort_fixture.h"

namespace {

using namespace haldrune;
using fortfixture::FortTest;

class ResultTest : public FortTest {};

// Counts random draws while a report is built. A draw is made only when there is a real choice:
// with Ann and Bo there is one, with Ann and the cure scientist only Ann is left, and a given
// person needs none.
TEST_F(ResultTest, ConstructionDrawsTheMentionedOnlyAmongSeveralWhoCanBeHurt) {
    auto a = survivor({{Quenlo::SKILL_SOLDIERING, 10}}, true, "Ann Able");
    auto b = survivor({{Quenlo::SKILL_SCIENCE, 10}}, true, "Bo Best");
    auto cat = survivor({}, true, "Cy Cure");
    cat->npcValue = Quenlo::NPC_CURE_SCIENTIST;  // cannot be hurt

    struct Case {
        const char* name;
        std::vector<QuenloPtr> involved;
        QuenloPtr given;
        uint64_t draws;
    } cases[] = {
        {"two who can be hurt", {a, b}, nullptr, 1},
        {"one of two can be hurt", {a, cat}, nullptr, 0},
        {"given mentioned", {a, b}, a, 0},
        {"nobody", {}, nullptr, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultPtr r;
        EXPECT_EQ(drawsOf([&] {
                      r = std::make_shared<Result>(Result::TYPE_MISSION, "T", nullptr, std::nullopt, c.given,
                                                   c.involved);
                  }),
                  c.draws);
        // Only a given person can be checked by name; a drawn one depends on the random state.
        if (c.given) {
            EXPECT_EQ(r->mentionedQuenlo(), c.given);
        }
    }

    // The text: one draw for two candidates or more on the first read, none after.
    auto r = std::make_shared<Result>(Result::TYPE_MISSION, "T", nullptr, "one", a);
    // With a single text there is nothing to choose, so reading it draws nothing.
    EXPECT_EQ(drawsOf([&] { EXPECT_EQ(r->text(), "one"); }), 0u);
    r->addText("two");
    // A new report is needed, because the first one has already been read and keeps its text.
    auto fresh = std::make_shared<Result>(Result::TYPE_MISSION, "T", nullptr, "one", a);
    fresh->addText("two");
    // The first read picks one of two texts with one draw; the second returns the kept choice.
    EXPECT_EQ(drawsOf([&] { fresh->text(); }), 1u);
    EXPECT_EQ(drawsOf([&] { fresh->text(); }), 0u);
    // A report without text answers nullopt, which is not the same as an empty string.
    EXPECT_FALSE(std::make_shared<Result>(Result::TYPE_MISSION)->text().has_value());
}

TEST_F(ResultTest, TheSignerFollowsTheInvolvedAndIsReplacedWhenHurt) {
    auto leader = survivor({{Quenlo::SKILL_LEADING, 30}}, true, "Lee Lead");
    leader->npcValue = Quenlo::NPC_MAIN_LEADER;
    auto scout = survivor({{Quenlo::SKILL_SCAVENGING, 20}}, true, "Sam Scout");
    auto lone = survivor({}, true, "Lo Lone");

    // Drawn for a lone survivor: he signs about himself.
    auto own = std::make_shared<Result>(Result::TYPE_MISSION, "T", nullptr, std::nullopt, nullptr,
                                        std::vector<QuenloPtr>{lone});
    EXPECT_EQ(own->mentionedQuenlo(), lone);
    EXPECT_EQ(own->reportingQuenlo(), lone);

    // Given, with nobody else involved: the senior idle survivor signs.
    auto given = std::make_shared<Result>(Result::TYPE_EVENT, "T", nullptr, std::nullopt, lone);
    // The mentioned survivor does not sign here; the main leader does.
    EXPECT_EQ(given->reportingQuenlo(), leader);

    // A signer who dies is replaced by the senior living survivor.
    roster().killQuenlo(leader, "test", true);
    EXPECT_EQ(given->reportingQuenlo(), scout);
}

TEST_F(ResultTest, EffectsApplyAtOnceAndRecordTheRealChange) {
    fort().setMorale(7);
    // Close to the limit on purpose: of the 10 added only 4 fit, so the record must say "+4" and
    // not "+10".
    fort().setNumFood(9995);
    auto q = survivor();
    auto r = std::make_shared<Result>(Result::TYPE_MISSION, "T", nullptr, std::nullopt, q);
    r->addFood(10);
    EXPECT_EQ(fort().numFood(), Fort::MAX_FOOD);
    EXPECT_EQ(r->getStatChangeText(Result::STAT_FOOD), "+4");
    r->killMentionedQuenlo("Killed while testing");
    EXPECT_TRUE(q->dead());
    EXPECT_EQ(r->killedQuenlos, std::vector<QuenloPtr>{q});
    // Deaths are shown as a bare count, while food and morale carry a sign.
    EXPECT_EQ(r->getStatChangeText(Result::STAT_KILLED_QUENLOS), "1");
    EXPECT_EQ(r->getStatChangeText(Result::STAT_MORALE), "-5");
    // Empties the log so that the next check can only match a message from the call that follows.
    clearLog();
    r->killMentionedQuenlo("again");
    EXPECT_TRUE(logHas("Mentioned quenlo is already dead"));
    // A repeated death, by either route, is logged and skipped, so the count stays at 1.
    r->addKilledQuenlo(q);
    EXPECT_TRUE(logHas("Result already contains killed quenlo"));
    EXPECT_EQ(r->getStatChange(Result::STAT_KILLED_QUENLOS), 1);

    // Killed zombies go into the report and into the fort's score as well.
    r->addStatChange(Result::STAT_KILLED_ZOMBIES, 3);
    EXPECT_EQ(r->getStatChangeText(Result::STAT_KILLED_ZOMBIES), "3");
    EXPECT_EQ(fort().getScore(Fort::SCORE_ZOMBIES_KILLED), 3);

    // An item the fort holds already is logged and not added a second time.
    auto item = Equipment::make(EquipType::PISTOL, false);
    // The first call puts the pistol into the fort; the second finds it there, which leaves one
    // entry in the list.
    r->addEquipment(item);
    clearLog();
    r->addEquipment(item);
    EXPECT_TRUE(logHas("fort already contains equipment."));
    EXPECT_EQ(std::count(fort().equipment.begin(), fort().equipment.end(), item), 1);
}

// Known captions are all two lines high: those with one word begin with a line break. An unknown
// key gives an empty caption and a log entry.
TEST_F(ResultTest, CaptionsAndTheBlankPage) {
    const std::pair<std::string, std::string> captions[] = {{"killedQuenlos", "Killed\nSurvivors"},
                                                            {"injured", "Injured\nSurvivors"},
                                                            {"food", "\nFood"},
                                                            {"foundQuenlos", "Found\nSurvivors"},
                                                            {"morale", "\nHappiness"},
                                                            {"houses", "\nHouses"},
                                                            {"squares", "\nBuildings"},
                                                            {"killedZombies", "Killed\nZombies"},
                                                            {"equipment", "\nEquipment"},
                                                            {"defense", "\nDefense"},
                                                            {"bogus", ""}};
    for (auto& [key, caption] : captions)
        EXPECT_EQ(Result::getStatTooltip(key), caption) << key;
    EXPECT_TRUE(logHas("Unexpected stat bogus"));

    auto blank = Result::nullResult();
    EXPECT_EQ(blank->type, Result::TYPE_NOTHING);
    EXPECT_EQ(blank->title(), "");
    // The blank page holds one empty text, not an empty list.
    EXPECT_EQ(blank->possibleText, std::vector<std::string>{""});

    clearLog();
    std::make_shared<Result>(Result::TYPE_EVENT)->showMentionedQuenlo();
    EXPECT_TRUE(logHas("Can't show mentioned quenlo when there isn't one."));
}

TEST_F(ResultTest, TheQueueSortsByTypeDropsTheSilentAndAnswersQuestions) {
    auto q = survivor();
    // Builds a report whose title is its type. A null text becomes nullopt, which is how the
    // report without text is made.
    auto make = [&](const std::string& type, const char* text) {
        return std::make_shared<Result>(type, type, nullptr,
                                        text ? std::optional<std::string>(text) : std::nullopt, q);
    };
    int asked = 0;
    // The first option counts its calls and returns a page; the second returns none.
    auto question = std::make_shared<ResultWithOptions>(
        "Q", "A question?", q, nullptr, "Yes",
        [&] {
            ++asked;
            return make(Result::TYPE_OPTIONS_OUTCOME, "Said yes.");
        },
        "No", [&]() -> ResultPtr { return nullptr; });
    EXPECT_EQ(question->type, Result::TYPE_OPTIONS);

    ResultsMenu::addResult(make(Result::TYPE_MISSION, "m"));
    ResultsMenu::addResult(make(Result::TYPE_EVENT, nullptr));  // no text: dropped
    ResultsMenu::addResult(question);
    ResultsMenu::addResult(make(Result::TYPE_WIN, "w"));
    ResultsMenu::addResult(make(Result::TYPE_OPTIONS_OUTCOME, "o"));
    ResultsMenu::addResult(make(Result::TYPE_ATTACK, "a"));
    std::vector<std::string> order;
    for (auto& r : ResultsMenu::results())
        order.push_back(r->type);
    // Six reports went in, mixed up, and five remain: the event had no text.
    EXPECT_EQ(order, (std::vector<std::string>{"outcome", "win", "attack", "options", "mission"}));

    // "Yes" takes its page (a question left without a page is the results
    // pages' own test).
    auto outcome = ResultsMenu::answer(3, 1);
    // The question stood at index 3, counted from 0, and option 1 was chosen, so its callback ran
    // once.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(outcome->text(), "Said yes.");
    // The answer takes the question's place and the queue is not sorted again; by type an outcome
    // would move to the front.
    EXPECT_EQ(ResultsMenu::results()[3], outcome);
    // Anything but 1 runs the second option.
    EXPECT_EQ(question->optionChosen(7), nullptr);
    // Option 7 ran the second callback, so the counter of the first has not moved.
    EXPECT_EQ(asked, 1);
}

}  // namespace

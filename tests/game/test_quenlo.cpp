/*
 * Checks a survivor's own record: how a name is split and joined, how skills turn into values, and
 * how status follows from missions. Most of it depends on the fort in Context::fort. Its mission
 * list decides who is idle, away or injured, its plots add to skills, and it hands out ids. A test
 * therefore sets up squares and missions first and then asks the survivor. Where a log line or a
 * random draw is part of the result, the log is cleared just before the call, or the draws are
 * counted around it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotOther.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/mission/MissionPostGuard.h"
#include "haldrune/mission/MissionRecovery.h"
#include "test_fort_fixture.h"

using namespace haldrune;
using fortfixture::FortTest;
using std::nullopt;
using Opt = std::optional<std::string>;

namespace {

class QuenloTest : public FortTest {};

// A lone word is a first name and leaves the last name empty rather than unset, while the word
// null in either case leaves its part unset. After the quoted nickname, or after the first word,
// the rest is the last name, so Mira Vell stays together. A quote that is not closed ends at the
// next blank, so the nickname there is just Rust or Hex.
TEST_F(QuenloTest, FullNamesParseIntoTheirThreeParts) {
    struct Case {
        const char* text;
        Opt first, nick, last;
        const char* full;
    } cases[] = {
        {"Tamsin", "Tamsin", nullopt, "", "Tamsin"},
        {"\"Ferro\" Whitlock", nullopt, "Ferro", "Whitlock", "\"Ferro\" Whitlock"},
        {"Ada Mira Vell", "Ada", nullopt, "Mira Vell", "Ada Mira Vell"},
        {"Bo \"Hex\" Vale", "Bo", "Hex", "Vale", "Bo \"Hex\" Vale"},
        {"NULL \"Hex\" null", nullopt, "Hex", nullopt, "\"Hex\""},
        {"\"Rust Vale", nullopt, "Rust", "Vale", "\"Rust\" Vale"},
        {"Bo \"Hex Vale", "Bo", "Hex", "Vale", "Bo \"Hex\" Vale"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto q = survivor({}, true, c.text);
        EXPECT_EQ(q->firstName, c.first);
        EXPECT_EQ(q->nickName, c.nick);
        EXPECT_EQ(q->lastName, c.last);
        EXPECT_EQ(q->quenloName(), c.full);
    }
    // The log is cleared so that the message can only come from the blank name that follows.
    clearLog();
    EXPECT_EQ(survivor({}, true, "  ")->quenloName(), "Survivor");
    EXPECT_TRUE(logHas("Failed to parse any quenlo name from "));
}

// A part made only of blanks counts as missing, just like an unset or empty one, so no stray
// blanks or empty quotes reach the full name.
TEST_F(QuenloTest, FullNamesJoinTheirPartsWithOneBlank) {
    struct Case {
        Opt first, nick, last;
        const char* full;
    } cases[] = {
        {"Ada", "Hex", "Vale", "Ada \"Hex\" Vale"}, {"Ada", "Hex", nullopt, "Ada \"Hex\""},
        {nullopt, "Hex", "Vale", "\"Hex\" Vale"},   {"  ", "Hex", "", "\"Hex\""},
        {"Ada", nullopt, "Vale", "Ada Vale"},       {"Ada", "  ", nullopt, "Ada"},
        {nullopt, nullopt, "Vale", "Vale"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Quenlo::makeQuenloName(c.first, c.nick, c.last), c.full);
    clearLog();
    EXPECT_EQ(Quenlo::makeQuenloName(nullopt, " ", ""), "Survivor");
    // The message shows the parts as they were passed: null for the unset first name, one blank
    // for the nickname and nothing for the empty last name.
    EXPECT_TRUE(logHas("Couldn't generate full name for quenlo (null/ /)"));
}

// A nickname is preferred, then the first name, then the last name. A title such as Sarge as first
// name takes the last name with it, if there is one. An empty pair of quotes does not count as a
// nickname, so that case falls through to Vale.
TEST_F(QuenloTest, CasualNamesKeepATitleWithItsLastName) {
    EXPECT_EQ(survivor({}, true, "Sarge Vale")->casualName(), "Sarge Vale");
    EXPECT_EQ(survivor({}, true, "Sarge")->casualName(), "Sarge");
    EXPECT_EQ(survivor({}, true, "Ada Vale")->casualName(), "Ada");
    EXPECT_EQ(survivor({}, true, "Ada \"Hex\" Vale")->casualName(), "Hex");
    EXPECT_EQ(survivor({}, true, "\"\" Vale")->casualName(), "Vale");
    // The formal name puts the job of the strongest skill in front, here Science at 30.
    EXPECT_EQ(survivor({{"Science", 30}}, true, "Ada Vale")->formalName(), "Scientist Ada Vale");
}

TEST_F(QuenloTest, LosingAnEyeGivesAnEyelessNicknameAndAPatch) {
    auto man = survivor({}, true, "Tamsin");
    EXPECT_EQ(drawsOf([&] { man->loseEye(); }), 1u);
    // Asserted because the nickname is dereferenced in the lines below.
    ASSERT_TRUE(man->nickName);
    EXPECT_TRUE(Utils::vectorContains(QuenloManager::EYELESS_NICK_NAMES, *man->nickName));
    // A lone name moves behind the new nickname. Kept as a first name it would come out in front,
    // as in Ada "Hex". The woman below has two names, and hers keep their places.
    EXPECT_EQ(man->quenloName(), "\"" + *man->nickName + "\" Tamsin");
    EXPECT_EQ(man->accessory, Quenlo::EYEPATCH_MALE);

    auto woman = survivor({}, false, "Ada Vale");
    woman->loseEye();
    EXPECT_EQ(woman->firstName, "Ada");
    EXPECT_EQ(woman->lastName, "Vale");
    EXPECT_EQ(woman->accessory, Quenlo::EYEPATCH_FEMALE);
}

TEST_F(QuenloTest, ComputedSkillsAddItemAndStoryBonusesAndClamp) {
    auto q = survivor();
    // With no points at all there is no strongest skill, and the job name falls back to Survivor.
    EXPECT_EQ(q->highestSkill(), Quenlo::SKILL_NONE);
    EXPECT_EQ(Quenlo::getJobName(q->highestSkill()), "Survivor");
    EXPECT_EQ(q->highestLevel(), 0);

    q->adjustSkill("Scavenging", 40);
    q->adjustSkill("Building", 40);
    EXPECT_EQ(q->highestSkill(), "Scavenging");  // the first of equals in skill order

    // The raw number keeps the full 120, while the value stops at 100 and the level at 10. Code
    // that needs the unclamped total has to read the raw one.
    q->adjustSkill("Soldiering", 120);
    EXPECT_EQ(q->getSkillValue("Soldiering"), 100);
    EXPECT_EQ(q->getSkillRaw("Soldiering"), 120);
    EXPECT_EQ(q->getSkillLevel("Soldiering"), 10);
    q->adjustSkill("Leading", -30);
    EXPECT_EQ(q->getSkillValue("Leading"), 0);

    auto scientist = survivor({{"Science", 95}});
    // Making the kit with an owner puts its bonus into his skills at once, and 95 plus that bonus
    // stops at 100.
    auto kit = Equipment::make(EquipType::MEDICAL_KIT, false, scientist);
    EXPECT_EQ(scientist->getSkillValue("Science"), 100);
    fort().addPlot(PlotOther::LEVEL_TEN_SCIENTIST);
    // The plot belongs to the fort and not to the survivor, so his skills are recalculated after
    // it is added.
    scientist->recalculateSkills();
    EXPECT_EQ(scientist->getSkillValue("Science"), 100);
    // Taking the kit away leaves 95 plus the story's 5, which is exactly 100 without any clamping.
    // The value looks unchanged, but it is reached differently.
    kit->setQuenlo(nullptr);
    EXPECT_EQ(scientist->getSkillValue("Science"), 100);  // 95 and the story's 5

    auto builder = survivor({{"Building", 50}});
    fort().addPlot(PlotOther::LEVEL_TEN_BUILDER);
    builder->recalculateSkills();
    EXPECT_EQ(builder->getSkillValue("Building"), 55);
    EXPECT_EQ(builder->getSkillValue("Leading"), 0);
    EXPECT_EQ(builder->getSkillValue("Science"), 5);  // the scientists' flag is the fort's
    // The total adds the computed values, 55 for building and 5 for science, and not the raw 50.
    EXPECT_EQ(builder->totalSkill(), 60);
    EXPECT_EQ(builder->orderedSkills().front(), "Building");
}

// Each further ten points gives no more than the ten before: 6, then 5, 4, 3, 3, 2 and so on, up
// to 30 at 100. Values above 100 stay at 30 and negative ones give 0.
TEST_F(QuenloTest, DiminishingPowerFollowsItsTable) {
    std::pair<int, int> table[] = {{0, 0},   {1, 1},   {2, 1},   {3, 2},    {5, 3},    {10, 6},
                                   {15, 8},  {20, 11}, {30, 15}, {40, 18},  {50, 21},  {60, 23},
                                   {70, 25}, {80, 27}, {90, 29}, {100, 30}, {150, 30}, {-4, 0}};
    for (auto [value, power] : table)
        EXPECT_EQ(Quenlo::getDiminishingPower(value), power) << value;
}

// No status is set on the survivors here. Each one follows from the kind of mission that lists
// them, so a guard is neither idle nor injured.
TEST_F(QuenloTest, StatusFollowsTheMissionsThatListHim) {
    auto police = square(2, 2, MapSquareType::police, true);
    auto park = square(3, 2, MapSquareType::park);
    auto home = square(2, 3, MapSquareType::burbs, true);
    auto idle = survivor(), away = survivor(), guard = survivor(), hurt = survivor();
    startMission<Mission>(park, {away});
    startMission<MissionPostGuard>(police, {guard});
    startMission<MissionRecovery>(home, {hurt});

    EXPECT_TRUE(idle->isIdle());
    EXPECT_FALSE(away->isIdle());
    EXPECT_TRUE(away->onStartedMission());
    EXPECT_FALSE(away->isInjured());
    EXPECT_TRUE(hurt->isInjured());
    EXPECT_EQ(roster().idleQuenlos(), std::vector<QuenloPtr>{idle});
    EXPECT_EQ(roster().activeGuardDutyQuenlos(), std::vector<QuenloPtr>{guard});

    // A survivor listed by two unfinished missions keeps the first.
    auto second = std::make_shared<Mission>(home);
    second->addQuenlo(away);
    // Pushed behind the first mission, so the order of the fort's list decides which one mission()
    // returns. The clash is only logged.
    fort().missions.push_back(second);
    clearLog();
    EXPECT_NE(away->mission(), second);
    EXPECT_TRUE(logHas("Quenlo is on two unfinished missions"));
}

// The weight falls from 10 with no skill to 1 for the veteran. The last two have the same 50
// points and differ only in their mission: 5.5 for the one away, 10 for the one on guard.
TEST_F(QuenloTest, WeightOfDyingFavoursIdleAndGuards) {
    auto park = square(3, 2, MapSquareType::park);
    auto police = square(2, 2, MapSquareType::police, true);
    auto veteran = survivor({{"Soldiering", 100}, {"Leading", 50}});
    auto novice = survivor();
    auto away = survivor({{"Scavenging", 50}});
    auto guard = survivor({{"Scavenging", 50}});
    startMission<Mission>(park, {away});
    startMission<MissionPostGuard>(police, {guard});
    EXPECT_DOUBLE_EQ(veteran->weightOfDying(), 1);
    EXPECT_DOUBLE_EQ(novice->weightOfDying(), 10);
    EXPECT_DOUBLE_EQ(away->weightOfDying(), 5.5);
    EXPECT_DOUBLE_EQ(guard->weightOfDying(), 10);
    EXPECT_EQ(veteran->chanceOfInjury(), 100);
    EXPECT_EQ(away->chanceOfInjury(), 50);
}

TEST_F(QuenloTest, TheLastToLeaveCancelsTheMission) {
    auto park = square(3, 2, MapSquareType::park);
    auto home = square(2, 3, MapSquareType::burbs, true);
    auto a = survivor(), b = survivor();

    auto shared = startMission<Mission>(park, {a, b});
    // Another survivor is still aboard, so the mission goes on with him and only the one leaving
    // is removed.
    a->leaveMission();
    EXPECT_FALSE(shared->finished);
    EXPECT_EQ(shared->quenlosClone(), std::vector<QuenloPtr>{b});

    // Alone on a mission that reports: one report, whose text is drawn when queued.
    clearLog();
    EXPECT_EQ(drawsOf([&] { b->leaveMission(); }), 1u);
    EXPECT_TRUE(logHas("Last quenlo left mission, cancelling mission"));
    EXPECT_TRUE(shared->finished);
    // Cancelling also takes the mission off the fort's list, and that is what makes the last
    // survivor idle again.
    EXPECT_TRUE(fort().missions.empty());
    EXPECT_TRUE(b->isIdle());

    // Alone on a recovery: cancelled without a report.
    auto rest = startMission<MissionRecovery>(home, {a});
    clearLog();
    // No draw is made because there is no report whose text would need one.
    EXPECT_EQ(drawsOf([&] { a->leaveMission(); }), 0u);
    EXPECT_FALSE(logHas("Last quenlo left mission"));
    EXPECT_TRUE(rest->finished);
}

// The missions are only built, not started or listed, because the report takes its mission as an
// argument. Actions and places in the texts come from that mission, and the name is the casual
// one, here Hex.
TEST_F(QuenloTest, MissionCancelledTextsFollowWhyHeLeft) {
    auto park = square(3, 2, MapSquareType::park);
    auto hospital = square(2, 3, MapSquareType::hospital, true);
    auto q = survivor({}, false, "Ada \"Hex\" Vale");
    auto onPark = std::make_shared<Mission>(park);
    onPark->actionText = "scavenging for food";
    auto onHospital = std::make_shared<Mission>(hospital);

    auto busy = q->missionCancelledReport(onPark, false);
    EXPECT_EQ(busy->possibleText.size(), 2u);
    EXPECT_EQ(busy->title(), "Mission Cancelled");
    EXPECT_EQ(busy->type, Result::TYPE_MISSION);
    EXPECT_EQ(busy->mentionedQuenlo(), q);
    EXPECT_EQ(busy->square(), park);
    EXPECT_EQ(busy->possibleText[0],
              "Hex was the only one scavenging for food, so that's cancelled for now.");
    EXPECT_NE(busy->possibleText[1].find("at the park, and she's busy"), std::string::npos);

    EXPECT_EQ(q->missionCancelledReport(onPark, true)->possibleText.size(), 2u);
    // The hospital adds one text to the two that the park gives with the same flag.
    EXPECT_EQ(q->missionCancelledReport(onHospital, true)->possibleText.size(), 3u);
    // The arguments match the first call, so the third text comes from her being dead.
    q->setDead(true);
    auto dead = q->missionCancelledReport(onPark, false);
    EXPECT_EQ(dead->possibleText.size(), 3u);
    for (auto& text : dead->possibleText)
        EXPECT_NE(text.find("Hex"), std::string::npos) << text;
}

// An id of 0 asks for a new one. The fort's count goes on from 1, so the first two survivors get 2
// and 3 and its highest id follows them.
TEST_F(QuenloTest, IdsComeFromTheFortExceptForTheFirstLeader) {
    EXPECT_EQ(survivor()->quenloId, 2);
    EXPECT_EQ(survivor()->quenloId, 3);
    EXPECT_EQ(fort().maxQuenloId, 3);
    // The main leader is made while there is no fort to ask, and gets 1. The next survivor brings
    // his own id, and 17 is kept as given.
    Context::fort.reset();
    auto leader = std::make_shared<Quenlo>("Ada Vale", false, 0, 0, nullopt, false, "f", "h", "none",
                                           "leader", Quenlo::NPC_MAIN_LEADER);
    EXPECT_EQ(leader->quenloId, 1);
    auto loaded = std::make_shared<Quenlo>("Bo Vale", true, 4, 17, Opt("Bitten"), true, "f", "h", "none",
                                           "survivor", nullopt);
    EXPECT_EQ(loaded->quenloId, 17);
    EXPECT_TRUE(loaded->dead());
}

}  // namespace

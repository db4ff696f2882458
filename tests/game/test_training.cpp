/*
 * Runs the training missions from creation to report. Missions come from the registry by kind
 * string, get their crew from the fixture's survivors, and are then either advanced day by day or
 * finished outright. The tests share the fort, its roster, the results menu and the random source,
 * so each one starts from the map built in SetUp(). A mission is put in the fort's list before it
 * is started, and the day counter is raised before each advance().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "haldrune/Utils.h"
#include "haldrune/events/Result.h"
#include "haldrune/game/Player.h"
#include "haldrune/gui/ResultsMenu.h"
#include "haldrune/mission/MissionRegistry.h"
#include "haldrune/mission/MissionTrain.h"
#include "test_fort_fixture.h"

namespace {

using namespace haldrune;
using fortfixture::FortTest;

class TrainingTest : public FortTest {
protected:
    MapSquarePtr school;
    // The base fixture comes first, since the squares are laid on what it sets up, and both are in
    // place before finishMap(). The school is kept because make() hands it to the registry as the
    // mission's square.
    void SetUp() override {
        FortTest::SetUp();
        square(5, 5, MapSquareType::police, true);
        school = square(5, 6, MapSquareType::school, true);
        finishMap();
    }
    // The cast gives null when the kind is unknown or makes some other mission class, which is why
    // the first test asserts on the pointer before using it.
    std::shared_ptr<MissionTrain> make(const std::string& kind) {
        return std::dynamic_pointer_cast<MissionTrain>(MissionRegistry::create(kind, school));
    }
};

TEST_F(TrainingTest, EachKindTrainsItsSkill) {
    struct Case {
        std::string kind, skill, title, tooltip;
    };
    const Case cases[] = {
        {"MissionTrainLeader", Quenlo::SKILL_LEADING, "Leader training",
         "Increases the survivor's leading skill."},
        {"MissionTrainBuilder", Quenlo::SKILL_BUILDING, "Builder training",
         "Increases the survivor's building skill."},
        {"MissionTrainSoldier", Quenlo::SKILL_SOLDIERING, "Soldier training",
         "Increases the survivor's soldiering skill."},
        {"MissionTrainScientist", Quenlo::SKILL_SCIENCE, "Scientist training",
         "Increases the survivor's science skill."},
        {"MissionTrainScavenger", Quenlo::SKILL_SCAVENGING, "Scavenger training",
         "Increases the survivor's scavenging skill."},
    };
    for (auto& c : cases) {
        auto m = make(c.kind);
        ASSERT_TRUE(m) << c.kind;
        EXPECT_EQ(m->getSkill(), c.skill);
        EXPECT_EQ(m->buttonTitle, c.title);
        EXPECT_EQ(m->actionText, c.title);
        EXPECT_EQ(m->buttonTooltip, c.tooltip);
        EXPECT_EQ(m->missionResultTitle, "Training Complete");
        EXPECT_EQ(m->icon, Mission::ICON_RECRUIT);
        // Training asks for no prior skill: the list holds just SKILL_NONE, and onlyAllowBestSkill
        // is off.
        EXPECT_EQ(m->bestQuenloSkills, std::vector<std::string>{Quenlo::SKILL_NONE});
        EXPECT_FALSE(m->onlyAllowBestSkill);
        EXPECT_FALSE(m->reportWhenLastQuenloIsHurt);
        EXPECT_EQ(m->maxQuenlos, 3);
        EXPECT_EQ(m->skillIncrease(), 15);
    }
}

TEST_F(TrainingTest, OneToThreeTraineesForTwoDays) {
    auto m = make("MissionTrainSoldier");
    // The second number tells how the crew compares with the range 1 to 3: an empty crew is one
    // short (-1), four people are one too many (1), anything between gives 0.
    const std::pair<int, int> cases[] = {{0, -1}, {1, 0}, {2, 0}, {3, 0}, {4, 1}};
    for (auto [crew, overUnder] : cases) {
        // One mission serves all the rows, so the crew of the row before has to leave first, or
        // the counts would add up.
        m->clearQuenlos();
        for (int i = 0; i < crew; ++i)
            m->addQuenlo(survivor());
        EXPECT_EQ(m->numQuenlosOverUnder(), overUnder) << crew;
        // The length doesn't depend on the headcount: one trainee or four, it is 2 days. Only an
        // empty crew gives -1, for no answer.
        EXPECT_EQ(m->daysRequiredCalculated(), crew == 0 ? -1 : 2) << crew;
    }
}

TEST_F(TrainingTest, NobodyIdleIsTheOnlyRefusal) {
    // The mission is made while nobody is there, and the same object is asked again after
    // survivor(). The answer must therefore follow the people present now, not those at creation.
    auto m = make("MissionTrainLeader");
    EXPECT_FALSE(m->canExecute());
    EXPECT_EQ(m->executeDeniedReason, "We need at least one idle person to start this mission.");
    survivor();
    EXPECT_TRUE(m->canExecute());
}

TEST_F(TrainingTest, TheHintIsDrawnWhenTheMissionIsMade) {
    const std::vector<std::string> hints = {
        "Survivors can learn more than one skill and never forget once they've learned.",
        "Training gives +15 skill points of the chosen type, to a maximum of 100.",
        "Survivors can also learn skills by doing missions, but training here is faster.",
        "You can train up to three people at a time.",
    };
    std::vector<bool> seen(hints.size());
    for (uint32_t seed = 1; seed < 60; ++seed) {
        // Reads ahead the three draws this seed will give, so that the hint can be worked out
        // before the mission takes them.
        auto r = drawsAt(seed, 3);
        // The chances 1/4, 1/3 and 1/2 in a row make the hints equally likely: the second gets 3/4
        // * 1/3 = 1/4, the last two 3/4 * 2/3 * 1/2 = 1/4 each.
        size_t expected = r[0] < 0.25 ? 0 : r[1] < 1.0 / 3 ? 1 : r[2] < 0.5 ? 2 : 3;
        std::shared_ptr<MissionTrain> m;
        uint64_t draws = drawsOf([&] { m = make("MissionTrainBuilder"); });
        EXPECT_EQ(m->tipText, hints[expected]) << seed;
        // The chain stops at the first hit: hint 0 costs one draw and hint 1 two. Hints 2 and 3
        // both cost three, as the last is what remains, hence the cap.
        EXPECT_EQ(draws, std::min<uint64_t>(expected + 1, 3)) << seed;
        seen[expected] = true;
    }
    // Proves that the seeds reached all four hints, so no branch of the chain went unchecked.
    EXPECT_EQ(seen, std::vector<bool>(hints.size(), true));
}

TEST_F(TrainingTest, EveryTraineeGains15AndTheReportComesOnTheSecondNight) {
    // Starts above the cap of 100 to tell the two readings apart: the raw points go from 120 to
    // 135, while the value stays at 100.
    auto master = survivor({{Quenlo::SKILL_SOLDIERING, 120}});
    auto novice = survivor();
    auto m = make("MissionTrainSoldier");
    m->replaceQuenlos({master, novice});
    fort().missions.push_back(m);
    m->start();
    // The day moves before the mission is advanced. After one day the two-day training must still
    // run; after the second it ends.
    ++fort().day;
    m->advance();
    EXPECT_FALSE(m->finished);
    ++fort().day;
    m->advance();
    ASSERT_TRUE(m->finished);
    EXPECT_EQ(master->getSkillRaw(Quenlo::SKILL_SOLDIERING), 135);
    EXPECT_EQ(master->getSkillValue(Quenlo::SKILL_SOLDIERING), 100);
    EXPECT_EQ(novice->getSkillRaw(Quenlo::SKILL_SOLDIERING), 15);
    EXPECT_EQ(m->result->title(), "Training Complete");
    EXPECT_TRUE(Utils::vectorContains(ResultsMenu::results(), m->result));
    EXPECT_TRUE(master->isIdle() && novice->isIdle());
}

TEST_F(TrainingTest, TextPoolsBySkillSpeakForOneOrMany) {
    // The number is how many texts the report may choose from for that kind, whatever the crew
    // size or language setting.
    const std::pair<std::string, size_t> cases[] = {{"MissionTrainSoldier", 4},
                                                    {"MissionTrainScavenger", 2},
                                                    {"MissionTrainLeader", 2},
                                                    {"MissionTrainBuilder", 4},
                                                    {"MissionTrainScientist", 3}};
    for (bool harsh : {true, false}) {
        Player::setHarshLanguage(harsh);
        for (auto& [kind, size] : cases) {
            for (int crew : {1, 3}) {
                auto m = make(kind);
                for (int i = 0; i < crew; ++i)
                    m->addQuenlo(survivor());
                fort().missions.push_back(m);
                m->start();
                // Finishing directly skips the two days, as only the report's wording matters
                // here.
                m->finish();
                ASSERT_EQ(m->result->possibleText.size(), size) << kind;
                bool first = false, plural = false;
                for (auto& t : m->result->possibleText) {
                    // A bracket left in the text would mean that a placeholder was not filled in.
                    EXPECT_EQ(t.find('['), std::string::npos) << t;
                    if (!harsh) {
                        EXPECT_EQ(t.find("damn"), std::string::npos) << t;
                    }
                    // The flags gather over the whole pool, so one text in the right voice is
                    // enough to set them.
                    if (t.find("I ") != std::string::npos || t.find(" my ") != std::string::npos)
                        first = true;
                    if (t.find("We ") != std::string::npos || t.find(" our ") != std::string::npos)
                        plural = true;
                }
                // A lone scientist is held to neither voice; with three, the scientist texts must
                // speak in the plural like the others.
                if (kind != "MissionTrainScientist" || crew == 3) {
                    EXPECT_EQ(plural, crew > 1) << kind << crew;
                }
                if (crew == 1 && kind != "MissionTrainScientist") {
                    EXPECT_TRUE(first) << kind;
                }
            }
        }
    }
}

TEST_F(TrainingTest, LosingTheLastTraineeEndsItWithoutAReport) {
    auto trainee = survivor();
    auto m = make("MissionTrainScavenger");
    m->addQuenlo(trainee);
    fort().missions.push_back(m);
    m->start();
    // The death empties the crew in mid-mission. The mission ends at once, but without the report
    // and the 15 points that finishing would bring.
    roster().killQuenlo(trainee, "Killed by zombies");
    EXPECT_TRUE(m->finished);
    EXPECT_TRUE(ResultsMenu::results().empty());
    EXPECT_EQ(trainee->getSkillRaw(Quenlo::SKILL_SCAVENGING), 0);
}

}  // namespace

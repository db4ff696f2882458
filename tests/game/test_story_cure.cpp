/*
 * Plays the cure story from the scientist's arrival through the explosion and the lost laboratory
 * to the cure that stops the zombies, then checks the skill and random events of the other story.
 * The story decides by flags and by the days since they were set, so the tests stamp flags, move
 * the calendar and then call doPlot. Tests of the scientist begin with scientistJoined, which says
 * yes to his question and so gives him his post. Only the cure ending runs whole days through
 * endDay; elsewhere a story or mission is called directly, which keeps other events out.
 */
#include <gtest/gtest.h>

#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/events/plot/PlotManager.h"
#include "haldrune/events/plot/PlotOther.h"
#include "haldrune/gui/EndMenu.h"
#include "haldrune/mission/MissionPlotCureInvestigate.h"
#include "haldrune/mission/MissionPlotCurePost.h"
#include "haldrune/mission/MissionPlotWinCure.h"
#include "test_story_fixture.h"

namespace {

using namespace haldrune;

class CureStoryTest : public storyfixture::StoryTest {
protected:
    MapSquarePtr lab;

    void SetUp() override {
        StoryTest::SetUp();
        // The office at (4,4), already reclaimed by the base city, so the laboratory is in the
        // fort's hands from the start.
        lab = core[3];
        lab->setType(MapSquareType::laboratory);
    }

    // The scientist in, on his post at the laboratory.
    QuenloPtr scientistJoined(int day) {
        // The day and the finished TECH_SIGNALS have to be in place before the story is asked.
        // Since this returns a value it cannot use ASSERT, so a missing question is recorded,
        // skipped over, and left for the caller's own ASSERT on the result.
        setDay(day);
        fort().techProgress[MissionTech::TECH_SIGNALS] = 100;
        auto question = PlotManager::plotCure->doPlot();
        EXPECT_TRUE(question && question->title() == "Mysterious Scientist");
        if (question) answer(question, true);
        return PlotCure::scientist();
    }
};

TEST_F(CureStoryTest, TheCureEndingStopsZombiesAndHordes) {
    stamp(PlotCure::CURE_AVAILABLE, 1);
    setDay(40);
    // Five points short of done, and with three scientists raised in skill the rest fits into the
    // two days allowed below.
    fort().techProgress[MissionTech::TECH_CURE] = 95;
    auto cure = std::make_shared<MissionPlotWinCure>(lab);
    EXPECT_TRUE(cure->canShow());
    for (auto& q : {living()[0], living()[1], living()[2]}) {
        q->adjustSkill(Quenlo::SKILL_SCIENCE, 100);
        cure->addQuenlo(q);
    }
    fort().missions.push_back(cure);
    cure->start();
    for (int i = 0; i < 2 && !has(PlotCure::WIN_CURE_RESEARCHED); ++i)
        endDay();
    ASSERT_TRUE(has(PlotCure::WIN_CURE_RESEARCHED));
    // The win sets this flag as well; the test stamped only CURE_AVAILABLE.
    EXPECT_TRUE(has(PlotCure::SCIENTIST_END));
    EXPECT_EQ(EndMenu::lastEnding, PlotCure::WIN_CURE_RESEARCHED);
    auto report = queuedTitled("Zombieism Cured");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->type, Result::TYPE_WIN);
    EXPECT_FALSE(cure->canShow());

    // Counted after the win on a square outside the fort. Three whole days must leave it
    // unchanged, whatever the number was.
    const int before = field->numZombies();
    for (int i = 0; i < 3; ++i)
        endDay();
    EXPECT_EQ(field->numZombies(), before) << "no zombie spawns after the cure";
    EXPECT_EQ(PlotManager::plotCure->phase(), "finished");
}

// Five points put the story in its "end" phase while STRANGE_NOISES is still unset. The end must
// then bring the noises first and the explosion later, or the story would stick.
TEST_F(CureStoryTest, FivePointsBeforeTheNoisesStillLeadToTheExplosion) {
    auto doctor = scientistJoined(6);
    ASSERT_TRUE(doctor);
    EXPECT_TRUE(lab->isPermasafe());
    setDay(7);
    stampAll({PlotCure::BUILT_LAB, PlotCure::LOTSA_SCIENTISTS, PlotCure::ZOMBIE_TECHS, PlotCure::LAPTOP_YES,
              PlotCure::CASINO_NO},
             7);
    setDay(8);
    ASSERT_EQ(PlotManager::plotCure->phase(), "end");
    auto noises = PlotManager::plotCure->doPlot();
    ASSERT_TRUE(noises);
    EXPECT_EQ(noises->title(), "Strange Noises");
    EXPECT_EQ(stampOf(PlotCure::STRANGE_NOISES), 8);

    // The noises were stamped on day 8, so day 12 is four days on and silent, and day 13 is the
    // fifth and brings the blast.
    setDay(12);
    EXPECT_FALSE(PlotManager::plotCure->doPlot()) << "four days are too few";
    setDay(13);
    auto blast = PlotManager::plotCure->doPlot();
    ASSERT_TRUE(blast);
    EXPECT_EQ(blast->title(), "Explosion at the Lab");
    EXPECT_TRUE(doctor->dead());
    // The doctor must head the list of the dead; others may follow him.
    EXPECT_EQ(blast->killedQuenlos.front(), doctor);
    EXPECT_EQ(blast->getStatChange(Result::STAT_MORALE), 0);
    EXPECT_EQ(PlotCure::lab(), lab) << "the laboratory stays ours until investigated";
    auto yes = answer(blast, true);
    ASSERT_TRUE(yes && yes->text());
}

TEST_F(CureStoryTest, ThePostTrainsItsScientistAndCannotBeChanged) {
    auto doctor = scientistJoined(6);
    ASSERT_TRUE(doctor);
    auto post = std::dynamic_pointer_cast<MissionPlotCurePost>(doctor->mission());
    ASSERT_TRUE(post);
    EXPECT_FALSE(post->isEditable());
    EXPECT_FALSE(post->isCancellable);
    EXPECT_EQ(post->daysToGoDisplay(), "99");
    // The raw skill is compared, because the value read by getSkillValue can include a bonus for
    // the whole fort.
    const int raw = doctor->getSkillRaw(Quenlo::SKILL_SCIENCE);
    post->advance();
    EXPECT_EQ(doctor->getSkillRaw(Quenlo::SKILL_SCIENCE), raw + 1);
}

// Stamps the flags up to the explosion instead of playing it. The same mission object is asked
// before the explosion, after it and once finished, so canShow has to read the flags anew on each
// call.
TEST_F(CureStoryTest, TheInvestigationIsOfferedOnceAndLosesTheLaboratory) {
    ASSERT_TRUE(scientistJoined(6));
    auto probe = std::make_shared<MissionPlotCureInvestigate>(lab);
    EXPECT_FALSE(probe->canShow()) << "before the explosion";
    setDay(10);
    stampAll({PlotCure::BUILT_LAB, PlotCure::LOTSA_SCIENTISTS, PlotCure::ZOMBIE_TECHS, PlotCure::LAPTOP_YES,
              PlotCure::CASINO_NO, PlotCure::STRANGE_NOISES, PlotCure::EXPLORE_AVAILABLE},
             10);
    EXPECT_TRUE(probe->canShow());
    EXPECT_FALSE(std::make_shared<MissionPlotCureInvestigate>(core[0])->canShow()) << "not another square";

    auto crew = living()[0];
    probe->addQuenlo(crew);
    fort().missions.push_back(probe);
    probe->start();
    // Finishes at once, without the days between, so the outcome falls on day 10 and the five days
    // count from there.
    probe->finish();
    EXPECT_TRUE(has(PlotCure::EXPLORED_LAB));
    EXPECT_FALSE(probe->canShow()) << "only once";
    EXPECT_FALSE(lab->isFortified());
    EXPECT_FALSE(lab->isPermasafe());
    EXPECT_EQ(lab->numZombies(), 5);
    EXPECT_EQ(PlotCure::lab(), nullptr);
    ASSERT_TRUE(probe->result);
    EXPECT_EQ(probe->result->getStatChange(Result::STAT_SQUARES), -1);
    // A death is possible but not certain, so the title is checked only when someone died.
    if (!probe->result->killedQuenlos.empty()) {
        EXPECT_EQ(probe->result->title(), "Lab Investigated");
    }

    // Five days on, the notes are read at another laboratory; with none left
    // the offer waits and nothing fails.
    setDay(15);
    // Day 15 is the fifth day, but no laboratory is left to name. CURE_AVAILABLE stays unset, so
    // the same day can still bring the offer once core[2] becomes a laboratory.
    EXPECT_FALSE(PlotManager::plotCure->doPlot());
    EXPECT_FALSE(has(PlotCure::CURE_AVAILABLE));
    core[2]->setType(MapSquareType::laboratory);
    auto offer = PlotManager::plotCure->doPlot();
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->title(), "Research Translated");
    EXPECT_EQ(offer->square(), core[2]);
}

class LevelTenTest : public storyfixture::StoryTest {};

// The second survivor reaches the top in leading and soldiering, the third in building. Each call
// gives one event, so the leader comes first, then the builder, then nothing.
TEST_F(LevelTenTest, OneEventATurnForTheEarliestSkillInRosterOrder) {
    auto people = living();
    people[1]->adjustSkill(Quenlo::SKILL_LEADING, 100);
    people[1]->adjustSkill(Quenlo::SKILL_SOLDIERING, 100);
    people[2]->adjustSkill(Quenlo::SKILL_BUILDING, 100);
    auto& other = *PlotManager::plotOther;
    struct Step {
        const char* title;
        const std::string* key;
    } steps[] = {{"Level 10 Leader", &PlotOther::LEVEL_TEN_LEADER},
                 {"Level 10 Builder", &PlotOther::LEVEL_TEN_BUILDER}};
    for (auto& s : steps) {
        auto r = other.levelTen();
        ASSERT_TRUE(r) << s.title;
        EXPECT_EQ(r->title(), s.title);
        EXPECT_EQ(r->type, Result::TYPE_TECH);
        EXPECT_TRUE(has(*s.key));
    }
    EXPECT_FALSE(other.levelTen()) << "soldiering was never his highest skill";
    EXPECT_FALSE(has(PlotOther::LEVEL_TEN_SOLDIER));
    // The bonus reaches everyone at once.
    EXPECT_EQ(people[0]->getSkillValue(Quenlo::SKILL_LEADING),
              std::min(100, people[0]->getSkillRaw(Quenlo::SKILL_LEADING) + 5));
}

TEST_F(LevelTenTest, RandomEventsKeepFourDaysApartAndSetTheirKeyOnlyWhenOneHappens) {
    setDay(20);
    stamp(PlotOther::RANDOM_EVENT_GOOD, 20);
    auto& other = *PlotManager::plotOther;
    for (int day : {21, 22, 23}) {
        setDay(day);
        EXPECT_FALSE(other.doRandomEvents()) << day;
    }
    // With the empty slots only, day 24 draws and still sets no key.
    DifficultyManager::eventOptions = {"", "", ""};
    setDay(24);
    EXPECT_FALSE(other.doRandomEvents());
    EXPECT_EQ(stampOf(PlotOther::RANDOM_EVENT_GOOD), 20);
    // One option left makes the draw certain. The empty draw did not move the stamp from day 20,
    // so day 24 can be tried again.
    DifficultyManager::eventOptions = {"good"};
    // Six survivors put the limit at 12, and 5 lies below it.
    fort().setNumFood(5);  // handouts: below twice the living survivors
    auto r = other.doRandomEvents();
    ASSERT_TRUE(r);
    EXPECT_EQ(stampOf(PlotOther::RANDOM_EVENT_GOOD), 24);
}

}  // namespace

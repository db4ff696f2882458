/*
 * Exercises building missions, which turn a reclaimed square into another type: what each kind is
 * called and requires, when it is offered or refused, how long it takes, and what a finished build
 * does to the fort. The fixture lays down a police station and can create a mission by its kind
 * name and run it straight to its end. Tests about titles, limits or durations question a mission
 * that never starts, while tests about effects finish one and read the square, the Result and the
 * shared fort. Missions consult that fort as they go, so the order of setting research, morale or
 * square type matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "haldrune/Config.h"
#include "haldrune/events/Result.h"
#include "haldrune/events/plot/PlotCure.h"
#include "haldrune/events/plot/PlotEmbrace.h"
#include "haldrune/game/Player.h"
#include "haldrune/mission/MissionBuildApartment.h"
#include "haldrune/mission/MissionBuildBar.h"
#include "haldrune/mission/MissionBuildBurbs.h"
#include "haldrune/mission/MissionBuildChurch.h"
#include "haldrune/mission/MissionBuildDefenses.h"
#include "haldrune/mission/MissionBuildFarm.h"
#include "haldrune/mission/MissionBuildHospital.h"
#include "haldrune/mission/MissionBuildSchool.h"
#include "haldrune/mission/MissionBuildTower.h"
#include "haldrune/mission/MissionBuildWorkshop.h"
#include "haldrune/mission/MissionRegistry.h"
#include "haldrune/mission/MissionTech.h"
#include "test_fort_fixture.h"

namespace {

using namespace haldrune;
using fortfixture::FortTest;

class MissionBuildTest : public FortTest {
protected:
    MapSquarePtr police;
    void SetUp() override {
        FortTest::SetUp();
        police = square(5, 5, MapSquareType::police, true);
        finishMap();
    }
    // Skill is given in points, and the tests pair a required level with ten times as many: 30
    // points satisfy a level 3 building, while 40 and 50 are used for levels 4 and 5.
    QuenloPtr builder(int building) { return survivor({{Quenlo::SKILL_BUILDING, building}}); }
    // The cast gives null when the created mission is not a MissionBuild, so a caller that cannot
    // be sure of the kind has to test the pointer first.
    std::shared_ptr<MissionBuild> make(const std::string& kind, const MapSquarePtr& sq) {
        return std::dynamic_pointer_cast<MissionBuild>(MissionRegistry::create(kind, sq));
    }
    // Started yesterday and finished now, with `days` worked.
    std::shared_ptr<MissionBuild> built(const std::string& kind, const MapSquarePtr& sq,
                                        const std::vector<QuenloPtr>& crew, int days = 6) {
        // The pointer is used unchecked from here on, so the kind must be a name that the registry
        // knows as a building mission.
        auto m = make(kind, sq);
        m->replaceQuenlos(crew);
        fort().missions.push_back(m);
        m->start();
        // The days worked are written straight into the mission and the fort's calendar is not
        // advanced here, so a test that compares story days can set fort().day beforehand and
        // expect that same number afterwards.
        m->daysElapsed = days;
        m->finish();
        return m;
    }
};

TEST_F(MissionBuildTest, EachKindHasItsTextsTargetAndBuilderLevel) {
    struct Case {
        std::string kind;
        MapSquareTypePtr on;
        std::string title, resultTitle, action;
        MapSquareTypePtr target;
        int level;
    };
    // Defenses appear twice because their target depends on the square beneath: a mall becomes
    // mallDefenses and an allmart becomes allmartDefenses, under the same titles and level.
    const Case cases[] = {
        {"MissionBuildFarm", MapSquareType::park, "Build a Farm", "Built a Farm", "building a farm",
         MapSquareType::farm, 0},
        {"MissionBuildBurbs", MapSquareType::park, "Build Suburbs", "Built Suburbs", "building suburbs",
         MapSquareType::burbs, 0},
        {"MissionBuildApartment", MapSquareType::office, "Build an Apartment", "Built Apartment",
         "building an apartment", MapSquareType::apartment, 2},
        {"MissionBuildBar", MapSquareType::gas, "Build a Bar", "Built a Bar", "building a bar",
         MapSquareType::bar, 3},
        {"MissionBuildChurch", MapSquareType::office, "Build a Church", "Built a Church", "building a church",
         MapSquareType::church, 3},
        {"MissionBuildDefenses", MapSquareType::mall, "Build Defenses", "Built Defenses", "building defenses",
         MapSquareType::mallDefenses, 3},
        {"MissionBuildDefenses", MapSquareType::allmart, "Build Defenses", "Built Defenses",
         "building defenses", MapSquareType::allmartDefenses, 3},
        {"MissionBuildTower", MapSquareType::office, "Build a Watchtower", "Built a Watchtower",
         "building a watchtower", MapSquareType::tower, 3},
        {"MissionBuildHospital", MapSquareType::office, "Build a Hospital", "Built a Hospital",
         "building a a hospital", MapSquareType::hospital, 4},
        {"MissionBuildSchool", MapSquareType::office, "Build a School", "Built a School", "building a school",
         MapSquareType::school, 4},
        {"MissionBuildWorkshop", MapSquareType::office, "Build a Laboratory", "Built a Laboratory",
         "building a lab", MapSquareType::laboratory, 5},
    };
    auto sq = square(5, 6, MapSquareType::office, true);
    for (auto& c : cases) {
        // One square is reused for the whole table, so its type has to be set before the mission
        // is made; otherwise the defenses rows would be judged against the type left by the row
        // before.
        sq->setType(c.on);
        auto m = make(c.kind, sq);
        ASSERT_TRUE(m) << c.kind;
        EXPECT_EQ(m->buttonTitle, c.title);
        EXPECT_EQ(m->missionResultTitle, c.resultTitle);
        EXPECT_EQ(m->actionText, c.action);
        EXPECT_EQ(m->targetType(), c.target) << c.kind;
        EXPECT_EQ(m->minLevel(), c.level) << c.kind;
        // Only the kinds without a builder level, farm and suburbs, are open to survivors who lack
        // the building skill.
        EXPECT_EQ(m->onlyAllowBestSkill, c.level > 0) << c.kind;
        EXPECT_EQ(m->icon, Mission::ICON_BUILD);
        EXPECT_EQ(m->bestQuenloSkills, std::vector<std::string>{Quenlo::SKILL_BUILDING});
        // The same mission object now answers 0, which shows that the level is worked out on each
        // call and not stored at construction. The switch is global, so it has to be turned off
        // again or the next row's level check would read 0 as well.
        Config::CRAZY_EASY = true;
        EXPECT_EQ(m->minLevel(), 0);
        Config::CRAZY_EASY = false;
    }
}

// Progress of 100 counts as known research. The tower kind moves from watchtower to bunker to
// turret as each is learnt, and the most advanced known one wins: with all three at 100 the target
// is towerTurret. A new mission is built after each step because the button texts are examined on
// a fresh object.
TEST_F(MissionBuildTest, TheTowerFollowsTheResearchKnownAndRequiresBlueprints) {
    auto sq = square(5, 6, MapSquareType::office, true);
    EXPECT_FALSE(MissionBuildTower(sq).canShow());
    fort().techProgress[MissionTech::TECH_TOWER] = 100;
    EXPECT_TRUE(MissionBuildTower(sq).canShow());
    fort().techProgress[MissionTech::TECH_TOWER_BUNKER] = 100;
    MissionBuildTower bunker(sq);
    EXPECT_EQ(bunker.buttonTitle, "Build a Bunker tower");
    EXPECT_EQ(bunker.buttonTooltip, "Bunker towers can scout and add to the fort's defense.");
    EXPECT_EQ(bunker.targetType(), MapSquareType::towerBunker);
    fort().techProgress[MissionTech::TECH_TOWER_TURRET] = 100;
    MissionBuildTower turret(sq);
    EXPECT_EQ(turret.buttonTitle, "Build a Turret Tower");
    EXPECT_EQ(turret.targetType(), MapSquareType::towerTurret);
}

// The target is decided again at the end of the build, not fixed at the start. Research that
// arrives while the crew is working therefore changes the square, the report's title and the
// defense gained.
TEST_F(MissionBuildTest, AWatchtowerBegunBeforeBunkersIsFinishedAsABunkerTower) {
    fort().techProgress[MissionTech::TECH_TOWER] = 100;
    auto sq = square(5, 6, MapSquareType::office, true);
    auto m = make("MissionBuildTower", sq);
    ASSERT_EQ(m->targetType(), MapSquareType::tower);
    m->replaceQuenlos({builder(30)});
    fort().missions.push_back(m);
    m->start();
    fort().techProgress[MissionTech::TECH_TOWER_BUNKER] = 100;
    // Four days is what a lone builder with 30 points needs, as the duration table in
    // BuildersShortenTheSixDays has it.
    m->daysElapsed = 4;
    m->finish();
    EXPECT_EQ(sq->type(), MapSquareType::towerBunker);
    EXPECT_EQ(m->result->title(), "Built a Bunker tower");
    EXPECT_EQ(m->result->getStatChange(Result::STAT_DEFENSE), Fort::BUILDING_DEFENSE_BONUS);
}

// Each refusal is isolated: the wild park fails only on not being reclaimed, the farm only on
// already being the target type, and the same park that was accepted is refused once it is
// permanently safe.
TEST_F(MissionBuildTest, ShownOnlyOnAReclaimedSquareNotYetOfTheTargetAndNotPermanentlySafe) {
    auto wild = square(5, 6, MapSquareType::park, false);
    auto park = square(6, 5, MapSquareType::park, true);
    auto farm = square(4, 5, MapSquareType::farm, true);
    EXPECT_FALSE(MissionBuildFarm(wild).canShow());
    EXPECT_TRUE(MissionBuildFarm(park).canShow());
    EXPECT_FALSE(MissionBuildFarm(farm).canShow());
    park->setPermasafe(true);
    EXPECT_FALSE(MissionBuildFarm(park).canShow());
    // A built mall has nothing left to defend.
    auto mall = square(3, 3, MapSquareType::mallDefenses, true);
    EXPECT_FALSE(MissionBuildDefenses(mall).canShow());
}

TEST_F(MissionBuildTest, AMissingBuilderIsTheRefusalAndFarmsAreOpenToAnyone) {
    auto sq = square(5, 6, MapSquareType::office, true);
    // This survivor is in the fort throughout, so the church is refused for lack of skill and not
    // for lack of people, and the farm has somebody to send.
    auto unskilled = survivor();
    MissionBuildChurch church(sq);
    EXPECT_FALSE(church.canExecute());
    EXPECT_EQ(church.executeDeniedReason, "Requires a level 3 Builder");
    sq->setType(MapSquareType::park);
    MissionBuildFarm farm(sq);
    EXPECT_TRUE(farm.canExecute());
    // The return value is not needed: being in the fort is enough. No crew is assigned to either
    // church mission, so canExecute judges who is available at home.
    builder(30);
    sq->setType(MapSquareType::office);
    MissionBuildChurch again(sq);
    EXPECT_TRUE(again.canExecute());
}

TEST_F(MissionBuildTest, BuildersShortenTheSixDays) {
    // The cases fit a total of the crew's points with steps at 10, 30, 70 and 110. A crew of 60
    // and 49 totals 109 and needs 3 days, while 60 and 50 reach 110 and need 2. Three builders
    // with 300 points still need 2, and an empty crew gives -1 instead of a duration.
    const std::pair<std::vector<int>, int> cases[] = {
        {{}, -1},  {{0}, 6},  {{9}, 6},      {{10}, 5},     {{29}, 5},  {{30}, 4},
        {{69}, 4}, {{70}, 3}, {{60, 49}, 3}, {{60, 50}, 2}, {{100}, 3}, {{100, 100, 100}, 2},
    };
    auto sq = square(5, 6, MapSquareType::park, true);
    for (auto& [values, days] : cases) {
        MissionBuildFarm m(sq);
        for (int v : values)
            m.addQuenlo(builder(v));
        EXPECT_EQ(m.daysRequiredCalculated(), days) << values.size() << " builders";
    }
}

// The rising chances give all five tips an equal share: the second comes up in 4/5 of 1/4, which
// is 1/5 again, and so on down to the last, which gets the remaining 1/5.
TEST_F(MissionBuildTest, TheTipIsTheFirstChanceThatComesUp) {
    auto sq = square(5, 6, MapSquareType::park, true);
    const std::vector<std::string> tips = {
        "Some buildings can only be made by higher-level builders.",
        "You can build farms on parks, parking lots, and over suburbs.",
        "Some buildings do nothing useful and should be replaced.",
        "Building missions increase Building skill.",
        "Send extra Builders to speed up building time.",
    };
    std::vector<bool> seen(tips.size());
    // The mission must see the same numbers that drawsAt returned for this seed, so nothing that
    // draws may be put between that call and the construction.
    for (uint32_t seed = 1; seed < 80; ++seed) {
        auto r = drawsAt(seed, 4);
        // Chances of 1/5, 1/4, 1/3, 1/2 in turn; the fifth tip takes none of them.
        size_t expected = r[0] < 0.2 ? 0 : r[1] < 0.25 ? 1 : r[2] < 1.0 / 3 ? 2 : r[3] < 0.5 ? 3 : 4;
        std::shared_ptr<MissionBuildFarm> m;
        // Counting the draws proves that the chain stops at the first hit. With draws of 0.5 and
        // 0.1 the second tip is chosen after two draws; the last two tips both cost four, hence
        // the cap.
        uint64_t draws = drawsOf([&] { m = std::make_shared<MissionBuildFarm>(sq); });
        EXPECT_EQ(m->tipText, tips[expected]) << seed;
        EXPECT_EQ(draws, std::min<uint64_t>(expected + 1, 4)) << seed;
        seen[expected] = true;
    }
    // Guards the test itself: if the seeds never reached some tip, its branch would pass without
    // having been checked.
    EXPECT_EQ(seen, std::vector<bool>(tips.size(), true));
}

TEST_F(MissionBuildTest, HappinessComesBeforeTheChangeAndGoesAfterIt) {
    auto sq = square(5, 6, MapSquareType::bar, true);
    // A middle value keeps both changes clear of the upper limit and of the floor that buildings
    // put under morale, so +5 and -5 really cancel out.
    fort().setMorale(50);
    // A bar replaced by a church: +5, then -5.
    auto church = built("MissionBuildChurch", sq, {builder(30)});
    EXPECT_EQ(sq->type(), MapSquareType::church);
    EXPECT_EQ(church->result->getStatChange(Result::STAT_MORALE), 0);
    EXPECT_EQ(fort().morale(), 50);

    // At 100 a new bar records no gain.
    auto office = square(4, 5, MapSquareType::gas, true);
    fort().setMorale(100);
    auto bar = built("MissionBuildBar", office, {builder(30)});
    EXPECT_EQ(bar->result->getStatChange(Result::STAT_MORALE), 0);
    // The church and the new bar count 5 each.
    EXPECT_EQ(fort().moraleBuildingBonus(), 10);

    // Replacing the church at the floor of the church and the bar: the floor
    // drops to the bar's 5 first, so the loss of 5 goes through.
    fort().setMorale(0);
    // Zero was set, but the two buildings hold morale up at 10. If the loss were applied while the
    // church still counted, that floor would swallow it and both the 10 and a recorded change of 0
    // would remain.
    EXPECT_EQ(fort().morale(), 10);
    auto school = built("MissionBuildSchool", sq, {builder(40)});
    EXPECT_EQ(fort().morale(), 5);
    EXPECT_EQ(school->result->getStatChange(Result::STAT_MORALE), -5);
}

TEST_F(MissionBuildTest, TheReportShowsHousesAndDefenseAndTheCrewLearns) {
    auto burbs = square(5, 6, MapSquareType::burbs, true);
    auto a = builder(0), b = builder(0);
    auto farm = built("MissionBuildFarm", burbs, {a, b}, 5);
    // Replacing suburbs takes their houses away, so the change is negative.
    EXPECT_EQ(farm->result->getStatChange(Result::STAT_HOUSES), -DifficultyManager::housesPerSquare);
    // Each member learns two points per day worked, however many share the job: 5 days give 10
    // here, and 3 days give 6 in the next test.
    EXPECT_EQ(a->getSkillRaw(Quenlo::SKILL_BUILDING), 10);
    EXPECT_EQ(b->getSkillRaw(Quenlo::SKILL_BUILDING), 10);
    EXPECT_EQ(farm->result->title(), "Built a Farm");
    EXPECT_EQ(farm->result->type, Result::TYPE_MISSION);

    fort().techProgress[MissionTech::TECH_TOWER] = 100;
    fort().techProgress[MissionTech::TECH_TOWER_BUNKER] = 100;
    auto office = square(4, 5, MapSquareType::office, true);
    auto tower = built("MissionBuildTower", office, {builder(40)});
    EXPECT_EQ(tower->result->getStatChange(Result::STAT_DEFENSE), Fort::BUILDING_DEFENSE_BONUS);
    EXPECT_EQ(tower->result->getStatChange(Result::STAT_HOUSES), 0);
}

TEST_F(MissionBuildTest, ACrewMemberWhoDiedGainsNothing) {
    auto sq = square(5, 6, MapSquareType::park, true);
    auto alive = builder(0), gone = builder(0);
    auto m = make("MissionBuildFarm", sq);
    m->replaceQuenlos({alive, gone});
    fort().missions.push_back(m);
    m->start();
    // The dead builder is put back on the crew after the killing, so that finish() meets a dead
    // member. The gain of 0 then comes from being dead and not from having left the list.
    roster().killQuenlo(gone, "Killed by zombies");
    m->addQuenlo(gone);  // still listed when the build ends
    m->daysElapsed = 3;
    m->finish();
    EXPECT_EQ(alive->getSkillRaw(Quenlo::SKILL_BUILDING), 6);
    EXPECT_EQ(gone->getSkillRaw(Quenlo::SKILL_BUILDING), 0);
}

TEST_F(MissionBuildTest, ChurchAndLaboratorySetTheirStoryFlagsToToday) {
    fort().day = 12;
    built("MissionBuildChurch", square(5, 6, MapSquareType::office, true), {builder(30)});
    EXPECT_EQ(fort().plotEventDays[PlotEmbrace::BUILD_CHURCH], 12);
    // Checked before the laboratory exists, so that a church setting the wrong flag would be
    // noticed.
    EXPECT_FALSE(fort().hasPlot(PlotCure::BUILT_LAB));
    fort().day = 14;
    built("MissionBuildWorkshop", square(4, 5, MapSquareType::office, true), {builder(50)});
    EXPECT_EQ(fort().plotEventDays[PlotCure::BUILT_LAB], 14);
}

TEST_F(MissionBuildTest, TextPoolsFollowTheNewType) {
    struct Case {
        std::string kind;
        MapSquareTypePtr from;
        size_t texts;
    };
    // The 5 is the pool of general texts, and the number before it counts those added for the
    // kind. Defenses use only their own. For the church the replaced type decides: a mcnoodles
    // earns one extra text, an office none.
    const Case cases[] = {
        {"MissionBuildDefenses", MapSquareType::mall, 4},
        {"MissionBuildDefenses", MapSquareType::allmart, 3},
        {"MissionBuildFarm", MapSquareType::park, 2 + 5},
        {"MissionBuildBurbs", MapSquareType::park, 1 + 5},
        {"MissionBuildApartment", MapSquareType::office, 1 + 5},
        {"MissionBuildSchool", MapSquareType::office, 2 + 5},
        {"MissionBuildBar", MapSquareType::gas, 1 + 5},
        {"MissionBuildHospital", MapSquareType::office, 1 + 5},
        {"MissionBuildChurch", MapSquareType::mcnoodles, 1 + 5},
        {"MissionBuildChurch", MapSquareType::office, 5},
        {"MissionBuildWorkshop", MapSquareType::office, 5},
    };
    // The general texts mention the city, as in "sunrises over Testburg".
    fort().cityName = "Testburg";
    auto sq = square(6, 6, MapSquareType::office, true);
    for (bool harsh : {true, false}) {
        Player::setHarshLanguage(harsh);
        for (auto& c : cases) {
            // Each build leaves its target type behind, so the starting type has to be restored.
            // All rows share one game, and 50 points cover the highest level in the table.
            sq->setType(c.from);
            auto m = built(c.kind, sq, {builder(50)});
            // The expected size is the same under both settings, so the harsh setting swaps
            // wordings and never adds any here.
            EXPECT_EQ(m->result->possibleText.size(), c.texts) << c.kind << " on " << c.from->typeName;
            for (auto& t : m->result->possibleText) {
                EXPECT_EQ(t.find('['), std::string::npos) << t;
                if (!harsh) {
                    EXPECT_EQ(t.find("damn"), std::string::npos) << t;
                }
            }
        }
    }
}

// The crew's size picks "I" or "We". The sentence names both the old and the new type, so the
// mission has to remember the office after the square has become a school.
TEST_F(MissionBuildTest, TheGeneralTextsSpeakForOneOrForTheTeam) {
    fort().cityName = "Testburg";
    auto solo = built("MissionBuildSchool", square(5, 6, MapSquareType::office, true), {builder(50)});
    auto team =
        built("MissionBuildSchool", square(4, 5, MapSquareType::office, true), {builder(50), builder(50)});
    // The whole pool of candidates is searched, so the outcome does not depend on which text a
    // draw would pick.
    auto has = [](const ResultPtr& r, const std::string& s) {
        for (auto& t : r->possibleText)
            if (t.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has(solo->result, "I replaced the office with a new school"));
    EXPECT_TRUE(has(team->result, "We worked together and replaced the office with a new school"));
    EXPECT_TRUE(has(team->result, "sunrises over Testburg"));
}

}  // namespace

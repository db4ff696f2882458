/*
 * Holds the mission registry to a complete table of kinds. Each row's name is turned into a
 * qualified name and given to create(), and the object that comes back must report the same names,
 * keep the square, belong to the expected base class and answer the win and stop questions as
 * listed. The table is compared with the registry's own list by size first, so the two have to be
 * changed together. A second test covers names that must produce nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "haldrune/mission/MissionAway.h"
#include "haldrune/mission/MissionBuild.h"
#include "haldrune/mission/MissionInstant.h"
#include "haldrune/mission/MissionPost.h"
#include "haldrune/mission/MissionRecovery.h"
#include "haldrune/mission/MissionRegistry.h"
#include "haldrune/mission/MissionTech.h"
#include "haldrune/mission/MissionTrain.h"
#include "test_fort_fixture.h"

namespace {

using namespace haldrune;
using fortfixture::FortTest;

class MissionRegistryTest : public FortTest {};

// dynamic_cast also succeeds for classes derived from Base, so this tests membership of a family,
// not the exact class. For Mission itself any created mission passes; those rows rely on the
// classname check to tell kinds apart.
template <class Base>
bool is(const MissionPtr& m) {
    return dynamic_cast<Base*>(m.get()) != nullptr;
}

// A row sets story for plot missions, which must stay hidden in the fixture's fresh fort, and win
// for those that end the game in victory. The base predicate is a std::function so that rows can
// hold any instance of the template above.
struct KindCase {
    const char* name;
    std::function<bool(const MissionPtr&)> base;
    bool story;
    bool win;
};

TEST_F(MissionRegistryTest, EveryKindResolvesToItsClassAndBase) {
    // Each instance decays to a pointer of the same function type, which is what allows them to
    // share one auto declaration.
    auto away = is<MissionAway>, build = is<MissionBuild>, tech = is<MissionTech>, train = is<MissionTrain>,
         post = is<MissionPost>, instant = is<MissionInstant>, plain = is<Mission>;
    const KindCase cases[] = {
        {"MissionAwayScout", away, false, false},
        {"MissionAwayRecruit", away, false, false},
        {"MissionAwayScavenge", away, false, false},
        {"MissionAwayClear", away, false, false},
        {"MissionAwayFortify", away, false, false},
        {"MissionAwayHunt", away, false, false},
        {"MissionBuildFarm", build, false, false},
        {"MissionBuildApartment", build, false, false},
        {"MissionBuildBar", build, false, false},
        {"MissionBuildTower", build, false, false},
        {"MissionBuildHospital", build, false, false},
        {"MissionBuildChurch", build, false, false},
        {"MissionBuildBurbs", build, false, false},
        {"MissionBuildSchool", build, false, false},
        {"MissionBuildWorkshop", build, false, false},
        {"MissionBuildDefenses", build, false, false},
        {"MissionTechTower", tech, false, false},
        {"MissionTechFood", tech, false, false},
        {"MissionTechQuenlos", tech, false, false},
        {"MissionTechZombies", tech, false, false},
        {"MissionTrainSoldier", train, false, false},
        {"MissionTrainScientist", train, false, false},
        {"MissionTrainLeader", train, false, false},
        {"MissionTrainScavenger", train, false, false},
        {"MissionTrainBuilder", train, false, false},
        {"MissionPostGuard", post, false, false},
        {"MissionPostFarm", post, false, false},
        {"MissionPostLead", post, false, false},
        {"MissionRecovery", is<MissionRecovery>, false, false},
        {"MissionInstantScout", instant, false, false},
        {"MissionInstantClear", instant, false, false},
        {"MissionPlotWinCure", tech, true, true},
        {"MissionPlotWinGangs", plain, true, true},
        {"MissionPlotWinAirport", plain, true, true},
        {"MissionPlotWinConstitution", plain, true, true},
        {"MissionPlotWinSelfish", plain, true, true},
        {"MissionPlotLeave", plain, true, false},
        {"MissionPlotSelfishSteal", plain, true, false},
        {"MissionPlotGangsRescue", away, true, false},
        {"MissionPlotCureInvestigate", away, true, false},
        {"MissionGustav", plain, true, false},
        {"MissionPlotSelfishCabin", plain, true, false},
        {"MissionPlotCurePost", post, true, false},
        {"MissionPlotEmbracePreach", post, true, false},
    };
    // Registering a kind without adding a row here fails at once, before any row is tried.
    ASSERT_EQ(MissionRegistry::kinds().size(), std::size(cases));
    auto sq = square(3, 3, MapSquareType::office);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string qualified = std::string("haldrune2.mission::") + c.name;
        auto m = MissionRegistry::create(qualified, sq);
        // Stops the test on an empty pointer, since the lines below dereference it.
        ASSERT_TRUE(m);
        EXPECT_EQ(m->classname(), c.name);
        EXPECT_EQ(m->qualifiedClassname(), qualified);
        EXPECT_EQ(m->square, sq);
        EXPECT_TRUE(c.base(m));
        EXPECT_EQ(m->isWinMission(), c.win);
        // Only story kinds are checked for visibility. For the others it depends on the square and
        // the fort, which this table does not describe.
        if (c.story) {
            EXPECT_FALSE(m->canShow());
        }
        // MissionPlotLeave is the one kind expected to answer true. The conversion to std::string
        // makes this compare characters; two const char pointers would compare addresses.
        EXPECT_EQ(m->stopsAfterSubclassFinish(), std::string(c.name) == "MissionPlotLeave");
    }
}

// The family bases exist as classes but cannot be asked for by name. Most names carry the usual
// prefix, so it is the class part that gets them rejected, and the empty name is tried as well.
TEST_F(MissionRegistryTest, UnknownAndBaseNamesMakeNothing) {
    auto sq = square(3, 3, MapSquareType::office);
    for (const char* name : {"haldrune2.mission::MissionNope", "haldrune2.mission::Mission",
                             "haldrune2.mission::MissionAway", "haldrune2.mission::MissionBuild",
                             "haldrune2.mission::MissionTrain", "haldrune2.mission::MissionInstant",
                             "haldrune2.mission::MissionPost", "haldrune2.mission::MissionTech", ""}) {
        SCOPED_TRACE(name);
        // Both questions are put for each name, so contains() cannot promise a kind that create()
        // then fails to deliver.
        EXPECT_FALSE(MissionRegistry::create(name, sq));
        EXPECT_FALSE(MissionRegistry::contains(name));
    }
}

}  // namespace

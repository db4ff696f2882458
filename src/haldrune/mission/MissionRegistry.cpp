/*
 * Turns a mission's class name into a new mission object. A table pairs each qualified name with a
 * factory; create and contains bring the name they are given to the same qualified form, then
 * search the table from the top. The match is on the table's own strings, not on anything a
 * mission says of itself. A new mission class needs its header here and a row in the table before
 * it can be made by name.
 */
#include "haldrune/mission/MissionRegistry.h"

#include <algorithm>

#include "haldrune/mission/Mission.h"
#include "haldrune/mission/MissionAwayClear.h"
#include "haldrune/mission/MissionAwayFortify.h"
#include "haldrune/mission/MissionAwayHunt.h"
#include "haldrune/mission/MissionAwayRecruit.h"
#include "haldrune/mission/MissionAwayScavenge.h"
#include "haldrune/mission/MissionAwayScout.h"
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
#include "haldrune/mission/MissionGustav.h"
#include "haldrune/mission/MissionInstantClear.h"
#include "haldrune/mission/MissionInstantScout.h"
#include "haldrune/mission/MissionPlotCureInvestigate.h"
#include "haldrune/mission/MissionPlotCurePost.h"
#include "haldrune/mission/MissionPlotEmbracePreach.h"
#include "haldrune/mission/MissionPlotGangsRescue.h"
#include "haldrune/mission/MissionPlotLeave.h"
#include "haldrune/mission/MissionPlotSelfishCabin.h"
#include "haldrune/mission/MissionPlotSelfishSteal.h"
#include "haldrune/mission/MissionPlotWinAirport.h"
#include "haldrune/mission/MissionPlotWinConstitution.h"
#include "haldrune/mission/MissionPlotWinCure.h"
#include "haldrune/mission/MissionPlotWinGangs.h"
#include "haldrune/mission/MissionPlotWinSelfish.h"
#include "haldrune/mission/MissionPostFarm.h"
#include "haldrune/mission/MissionPostGuard.h"
#include "haldrune/mission/MissionPostLead.h"
#include "haldrune/mission/MissionRecovery.h"
#include "haldrune/mission/MissionTechFood.h"
#include "haldrune/mission/MissionTechQuenlos.h"
#include "haldrune/mission/MissionTechTower.h"
#include "haldrune/mission/MissionTechZombies.h"
#include "haldrune/mission/MissionTrainBuilder.h"
#include "haldrune/mission/MissionTrainLeader.h"
#include "haldrune/mission/MissionTrainScavenger.h"
#include "haldrune/mission/MissionTrainScientist.h"
#include "haldrune/mission/MissionTrainSoldier.h"

namespace haldrune {

namespace {

// Makes one row of the table. The name is passed as text beside the class, and nothing checks that
// the two agree: a slip in the text still compiles, and the class then can't be found by its real
// name. K must derive from Mission and take a square in its constructor.
template <class K>
MissionRegistry::Kind kind(const char* classname) {
    // make_shared gives the object an owner from the start, which a mission that calls
    // shared_from_this, as MissionRecovery does in advance, relies on.
    return {MissionRegistry::qualifiedName(classname),
            [](const MapSquarePtr& square) -> MissionPtr { return std::make_shared<K>(square); }};
}

}  // namespace

const std::vector<MissionRegistry::Kind>& MissionRegistry::kinds() {
    // Filled on the first call and kept until the program ends, so the reference returned stays
    // valid. Rows are searched in order: if two had the same name, the second would never be
    // reached.
    static const std::vector<Kind> table = {
        kind<MissionAwayScout>("MissionAwayScout"),
        kind<MissionAwayRecruit>("MissionAwayRecruit"),
        kind<MissionAwayScavenge>("MissionAwayScavenge"),
        kind<MissionAwayClear>("MissionAwayClear"),
        kind<MissionAwayFortify>("MissionAwayFortify"),
        kind<MissionAwayHunt>("MissionAwayHunt"),
        kind<MissionBuildFarm>("MissionBuildFarm"),
        kind<MissionBuildApartment>("MissionBuildApartment"),
        kind<MissionBuildBar>("MissionBuildBar"),
        kind<MissionBuildTower>("MissionBuildTower"),
        kind<MissionBuildHospital>("MissionBuildHospital"),
        kind<MissionBuildChurch>("MissionBuildChurch"),
        kind<MissionBuildBurbs>("MissionBuildBurbs"),
        kind<MissionBuildSchool>("MissionBuildSchool"),
        kind<MissionBuildWorkshop>("MissionBuildWorkshop"),
        kind<MissionBuildDefenses>("MissionBuildDefenses"),
        kind<MissionTechTower>("MissionTechTower"),
        kind<MissionTechFood>("MissionTechFood"),
        kind<MissionTechQuenlos>("MissionTechQuenlos"),
        kind<MissionTechZombies>("MissionTechZombies"),
        kind<MissionTrainSoldier>("MissionTrainSoldier"),
        kind<MissionTrainScientist>("MissionTrainScientist"),
        kind<MissionTrainLeader>("MissionTrainLeader"),
        kind<MissionTrainScavenger>("MissionTrainScavenger"),
        kind<MissionTrainBuilder>("MissionTrainBuilder"),
        kind<MissionPostGuard>("MissionPostGuard"),
        kind<MissionPostFarm>("MissionPostFarm"),
        kind<MissionPostLead>("MissionPostLead"),
        kind<MissionRecovery>("MissionRecovery"),
        kind<MissionInstantScout>("MissionInstantScout"),
        kind<MissionInstantClear>("MissionInstantClear"),
        kind<MissionPlotWinCure>("MissionPlotWinCure"),
        kind<MissionPlotWinGangs>("MissionPlotWinGangs"),
        kind<MissionPlotWinAirport>("MissionPlotWinAirport"),
        kind<MissionPlotWinConstitution>("MissionPlotWinConstitution"),
        kind<MissionPlotWinSelfish>("MissionPlotWinSelfish"),
        kind<MissionPlotLeave>("MissionPlotLeave"),
        kind<MissionPlotSelfishSteal>("MissionPlotSelfishSteal"),
        kind<MissionPlotGangsRescue>("MissionPlotGangsRescue"),
        kind<MissionPlotCureInvestigate>("MissionPlotCureInvestigate"),
        kind<MissionGustav>("MissionGustav"),
        kind<MissionPlotSelfishCabin>("MissionPlotSelfishCabin"),
        kind<MissionPlotCurePost>("MissionPlotCurePost"),
        kind<MissionPlotEmbracePreach>("MissionPlotEmbracePreach"),
    };
    return table;
}

std::string MissionRegistry::qualifiedName(const std::string& classname) {
    return Mission::PACKAGE + "::" + classname;
}

// A bare "MissionRecovery" and its qualified form reach the same row. A name that holds "::" is
// taken as it stands, so one from another package matches nothing. The square goes to the
// constructor unchecked, even when null.
MissionPtr MissionRegistry::create(const std::string& name, const MapSquarePtr& square) {
    std::string qualified = name.find("::") == std::string::npos ? qualifiedName(name) : name;
    for (auto& k : kinds())
        if (k.name == qualified) return k.factory(square);
    // An empty name ends here too, since no row is just the package and "::". Callers must test
    // for null.
    return nullptr;
}

// Must treat names just as create does, or a name could be reported here and then make no mission.
// It runs no factory, so asking has none of a constructor's effects.
bool MissionRegistry::contains(const std::string& name) {
    std::string qualified = name.find("::") == std::string::npos ? qualifiedName(name) : name;
    return std::any_of(kinds().begin(), kinds().end(), [&](const Kind& k) { return k.name == qualified; });
}

}  // namespace haldrune

/*
 * Holds the table of square kinds and the rules that depend on the kind: how often it is drawn,
 * what a new square contains, which missions it offers and what its panel says. Each kind is one
 * shared object, and the rest of the program refers to kinds by these pointers. getRandom(),
 * getByGfxClass() and fromSavedClass() pick a kind out of `types`, and initSquare() then fills a
 * square of that kind. The long chains of tests name kinds one by one, so a new kind must be added
 * to `types` and to each chain that concerns it.
 */
#include "haldrune/map/MapSquareType.h"

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/game/Context.h"
#include "haldrune/game/DifficultyManager.h"
#include "haldrune/game/Player.h"
#include "haldrune/map/MapSquare.h"

namespace haldrune {

namespace {
// Lets the table below leave out the plural when adding an "s" will do.
MapSquareTypePtr kind(std::string name, std::string gfx, double urban, double rural, int wide, int high,
                      std::optional<std::string> plural = std::nullopt) {
    return std::make_shared<MapSquareType>(std::move(name), std::move(gfx), urban, rural, wide, high,
                                           std::move(plural));
}
}  // namespace

// The parameters share the members' names, and typeName has been moved from by the time the plural
// is built, hence this->typeName. Members are initialised in the order the class declares them, so
// typeName must be declared before pluralName. "mall" becomes "malls", while "church" has to pass
// "churches" itself.
MapSquareType::MapSquareType(std::string typeName, std::string gfxClass, double rarityUrban,
                             double rarityRural, int squaresWide, int squaresHigh,
                             std::optional<std::string> pluralName)
    : typeName(std::move(typeName)),
      pluralName(pluralName ? *pluralName : this->typeName + "s"),
      gfxClass(std::move(gfxClass)),
      rarityUrban(rarityUrban),
      rarityRural(rarityRural),
      squaresWide(squaresWide),
      squaresHigh(squaresHigh) {}

// The numbers are the urban weight, the rural weight, and the width and height in cells: a mall
// has weight 3 in the city and 2 in the country, and covers one cell by two.
const MapSquareTypePtr MapSquareType::mall = kind("mall", "GfxSquareMall", 3, 2, 1, 2);
const MapSquareTypePtr MapSquareType::allmart = kind("Allmart", "GfxSquareAllmart", 3, 2, 2, 1);
const MapSquareTypePtr MapSquareType::hospital = kind("hospital", "GfxSquareHospital", 5, 3, 1, 1);
const MapSquareTypePtr MapSquareType::laboratory =
    kind("laboratory", "GfxSquareLaboratory", 2, 5, 1, 1, "laboratories");
const MapSquareTypePtr MapSquareType::police = kind("police station", "GfxSquarePolice", 3, 2, 1, 1);
const MapSquareTypePtr MapSquareType::church = kind("church", "GfxSquareChurch", 4, 8, 1, 1, "churches");
// A zero in one column keeps a kind out of that draw: apartments are not drawn in the country, nor
// suburbs in the city.
const MapSquareTypePtr MapSquareType::apartment = kind("apartment", "GfxSquareApartment", 11, 0, 1, 1);
const MapSquareTypePtr MapSquareType::burbs = kind("suburb", "GfxSquareBurbs", 0, 16, 1, 1, "suburbs");
const MapSquareTypePtr MapSquareType::convenience = kind("8-12 mart", "GfxSquareConvenience", 6, 2, 1, 1);
const MapSquareTypePtr MapSquareType::gas = kind("Xxor gas", "GfxSquareGas", 7, 2, 1, 1, "Xxor gasses");
const MapSquareTypePtr MapSquareType::mcnoodles =
    kind("McNoodles", "GfxSquareMcnoodles", 7, 2, 1, 1, "McNoodles");
const MapSquareTypePtr MapSquareType::motel = kind("motel", "GfxSquareMotel", 6, 2, 1, 1);
const MapSquareTypePtr MapSquareType::office = kind("office", "GfxSquareOffice", 6, 2, 1, 1);
const MapSquareTypePtr MapSquareType::trailerpark = kind("trailer park", "GfxSquareTrailerpark", 1, 7, 1, 1);
const MapSquareTypePtr MapSquareType::warehouse = kind("warehouse", "GfxSquareWarehouse", 3, 5, 1, 1);
const MapSquareTypePtr MapSquareType::graveyard = kind("graveyard", "GfxSquareGraveyard", 1, 5, 1, 1);
const MapSquareTypePtr MapSquareType::park = kind("park", "GfxSquarePark", 4, 6, 1, 1);
const MapSquareTypePtr MapSquareType::field = kind("field", "GfxSquareField", 0, 5, 1, 1);
const MapSquareTypePtr MapSquareType::farm = kind("farm", "GfxSquareFarm", 0, 10, 1, 1);
const MapSquareTypePtr MapSquareType::farmTall = kind("big farm", "GfxSquareFarmTall", 0, 5, 1, 2);
const MapSquareTypePtr MapSquareType::rubble = kind("rubble", "GfxSquareRubble", 0, 0, 1, 1, "rubble");
const MapSquareTypePtr MapSquareType::parking = kind("parking lot", "GfxSquareParking", 3, 0, 1, 1);
const MapSquareTypePtr MapSquareType::school = kind("school", "GfxSquareSchool", 5, 2, 1, 1);
const MapSquareTypePtr MapSquareType::bar = kind("bar", "GfxSquareBar", 5, 2, 1, 1);
const MapSquareTypePtr MapSquareType::pawnshop = kind("pawn store", "GfxSquarePawnshop", 5, 0, 1, 1);
const MapSquareTypePtr MapSquareType::grocery = kind("grocery", "GfxSquareGrocery", 5, 3, 1, 1, "groceries");
const MapSquareTypePtr MapSquareType::drivein = kind("drive-in", "GfxSquareDrivein", 1, 2, 1, 1);
// Has the same name and footprint as the plain mall, so typeName cannot tell the two apart;
// compare pointers or gfxClass. Both weights are zero, so the random draw does not hand it out.
const MapSquareTypePtr MapSquareType::mallDefenses = kind("mall", "GfxSquareMallDefenses", 0, 0, 1, 2);
const MapSquareTypePtr MapSquareType::allmartDefenses =
    kind("Allmart", "GfxSquareAllmartDefenses", 0, 0, 2, 1);
const MapSquareTypePtr MapSquareType::subway = kind("subway", "GfxSquareSubway", 0, 0, 1, 1);
const MapSquareTypePtr MapSquareType::bank = kind("bank", "GfxSquareBank", 4, 0, 1, 1);
const MapSquareTypePtr MapSquareType::tower = kind("watchtower", "GfxSquareTower", 0, 0, 1, 1);
const MapSquareTypePtr MapSquareType::towerBunker = kind("bunker tower", "GfxSquareTowerBunker", 0, 0, 1, 1);
const MapSquareTypePtr MapSquareType::towerTurret = kind("turret tower", "GfxSquareTowerTurret", 0, 0, 1, 1);
const MapSquareTypePtr MapSquareType::cityHall = kind("city hall", "GfxSquareCityhall", 0, 0, 2, 1);
const MapSquareTypePtr MapSquareType::bigGraveyard = kind("big graveyard", "GfxSquarePortal", 0, 0, 2, 1);
const MapSquareTypePtr MapSquareType::airport = kind("heliport", "GfxSquareAirportFixed", 0, 0, 1, 2);
// Mind the art names: the plain "GfxSquareAirport" belongs to the broken heliport, and the one
// ending in "Fixed" to the working one.
const MapSquareTypePtr MapSquareType::airportBroken = kind("heliport", "GfxSquareAirport", 0, 0, 1, 2);
// The painter treats this kind apart: it gets no ground, no overlay tint, no glow and no resource
// or mission icons.
const MapSquareTypePtr MapSquareType::outside = kind("forest", "GfxSquareOutside", 0, 0, 1, 1);

// Statics in one source file are initialised from top to bottom, so this list and the two after it
// must stay below the kinds; placed above them, they would copy null pointers. Code in other
// source files cannot count on any of these during its own static initialisation.
const std::vector<MapSquareTypePtr> MapSquareType::types = {
    mall,        allmart,     hospital,  laboratory,   police,          church,        apartment, burbs,
    convenience, gas,         mcnoodles, motel,        office,          trailerpark,   warehouse, graveyard,
    park,        field,       farm,      farmTall,     rubble,          parking,       school,    bar,
    pawnshop,    grocery,     drivein,   mallDefenses, allmartDefenses, subway,        bank,      tower,
    towerBunker, towerTurret, cityHall,  bigGraveyard, airport,         airportBroken, outside,
};

// Each kind here has build missions and no others in getMissionClasses(). Some kinds that fit this
// as well, such as hospital and apartment, are left out; their descriptions give them a use as
// they stand.
const std::vector<MapSquareTypePtr> MapSquareType::USELESS_UPGRADEABLE_TYPES = {
    gas, mcnoodles, convenience, office, warehouse, park, field, rubble, parking, pawnshop, grocery, drivein,
};

// The plain mall, allmart and tower are not in this list; only their upgraded forms are.
const std::vector<MapSquareTypePtr> MapSquareType::DEFENSE_TYPES = {
    police, mallDefenses, allmartDefenses, towerBunker, towerTurret, bank,
};

// Stops at the first match. A call with a list in braces builds a vector and copies its shared
// pointers each time, which matters in code that runs for every square; passing one of the static
// lists avoids that.
bool MapSquareType::isAnyOf(const std::vector<MapSquareTypePtr>& kinds) const {
    for (auto& k : kinds)
        if (is(k)) return true;
    return false;
}

bool MapSquareType::isDefensive() const {
    return isAnyOf(DEFENSE_TYPES);
}

bool MapSquareType::isPlotSquare() const {
    // Asked of every square several times a day: no list is built for it.
    return is(bigGraveyard) || is(cityHall) || is(airport) || is(airportBroken);
}

bool MapSquareType::isStartingZone() const {
    return isAnyOf(
        {hospital, laboratory, church, apartment, burbs, farm, school, bar, police, farmTall, mall, allmart});
}

bool MapSquareType::canHasQuenlos() const {
    return isAnyOf({mall, mallDefenses, allmart, allmartDefenses, apartment, burbs, trailerpark, farm,
                    farmTall, church, motel, grocery, bank});
}

bool MapSquareType::isOutdoors() const {
    return isAnyOf(
        {park, rubble, outside, graveyard, bigGraveyard, airport, airportBroken, farm, drivein, field});
}

// Only the police station has a shorter form; the others return their full name.
std::string MapSquareType::shortName() const {
    return is(police) ? "police" : typeName;
}

// ---- drawing a kind ---------------------------------------------------------------------------

MapSquareTypePtr MapSquareType::getRandom(bool urban) {
    // Each weight column adds up to 100 over `types`, so a weight reads as a percentage: 11 in 100
    // city squares are apartments and 16 in 100 country squares are suburbs. Raising one weight
    // lowers the share of all the others. Rubble has no weight in either column and comes up only
    // if the draw yields nothing.
    auto drawn = Utils::weightedRandom<MapSquareTypePtr>(types, [urban](const MapSquareTypePtr& t) {
                     return urban ? t->rarityUrban : t->rarityRural;
                 }).value_or(rubble);
    if (Config::LIGHT_BITMAPS) {
        // The swap comes after the draw, so the draw itself is the same in both modes. The
        // replacements inherit the weight: in the city, groceries go from 5 to 5 + 6 = 11, and
        // fields from 0 to 4. Both sides of each swap are single cells, so the layout is not
        // disturbed.
        if (drawn == park) return field;
        if (drawn == warehouse) return pawnshop;
        if (drawn == office) return grocery;
        if (drawn == parking) return drivein;
    }
    return drawn;
}

MapSquareTypePtr MapSquareType::getByGfxClass(const std::optional<std::string>& gfxClass) {
    if (!gfxClass) {
        Utils::logError("null gfx class, returning random.");
        // This pick ignores the rarities, so it can return kinds that getRandom() does not, such
        // as a city hall or a two-cell square.
        return Utils::pickRandom(types).value_or(rubble);
    }
    for (auto& t : types)
        if (t->gfxClass == *gfxClass) return t;
    Utils::logError("unknown gfx class: " + *gfxClass + ", returning random.");
    return Utils::pickRandom(types).value_or(rubble);
}

// Does the same search as getByGfxClass() but falls back to rubble instead of a random kind, so
// loading the same unknown name gives the same square each time. Since the art class name is the
// key, renaming one turns squares saved under the old name into rubble.
MapSquareTypePtr MapSquareType::fromSavedClass(const std::string& gfxClass) {
    for (auto& t : types)
        if (t->gfxClass == gfxClass) return t;
    Utils::logError("Unknown square type: " + gfxClass);
    return rubble;
}

// ---- start contents ---------------------------------------------------------------------------

void MapSquareType::initSquare(MapSquare& square) const {
    // Everything is set to zero first, because most branches below set only some of the contents
    // and rely on the rest being empty.
    square.numFood = 0;
    square.numQuenlos = 0;
    square.setNumZombies(0);
    square.numEquipment = 0;
    // Repeating a value in a list is how it gets its weight, since one entry is picked at random.
    // The fallback of 0 applies only to an empty list.
    auto pick = [](const std::vector<int>& choices) { return Utils::pickRandom(choices).value_or(0); };
    auto quenlos = [&](const std::vector<int>& c) { square.numQuenlos = pick(c); };
    auto food = [&](const std::vector<int>& c) { square.numFood = pick(c); };
    auto items = [&](const std::vector<int>& c) { square.numEquipment = pick(c); };
    auto zombies = [&](int n) { square.setNumZombies(n); };

    // The picks are made in the order written, so swapping two of them changes what the same run
    // of random numbers gives.
    if (isAnyOf({mall, mallDefenses})) {
        zombies(6);
        // Ten entries: none in 5 cases of 10, one in 2 and two in 3, or 0.8 on average.
        quenlos({0, 0, 0, 0, 0, 1, 1, 2, 2, 2});
        food({5, 10, 15, 15});
        items({1, 2, 3});
    } else if (isAnyOf({allmart, allmartDefenses})) {
        zombies(6);
        quenlos({0, 0, 0, 0, 0, 0, 1, 1, 2, 2});
        food({5, 10, 10, 15, 15});
        items({1, 2, 3});
    } else if (isAnyOf({apartment, burbs, trailerpark})) {
        zombies(2);
        quenlos({0, 0, 1, 1, 2});
        // Half of these squares have no food, a third have 5 and a sixth have 10.
        food({0, 0, 0, 5, 5, 10});
        items({0, 1, 1, 2});
    } else if (isAnyOf({farm, farmTall})) {
        zombies(1);
        quenlos({0, 1, 1, 2});
        // There is no zero in this list, so a farm starts with at least 5 food, and half of them
        // with 15.
        food({5, 10, 15, 15});
        items({0, 0, 1});
    } else if (is(church)) {
        // With no zombies at the start, a church stays empty at any difficulty, because the
        // scaling at the end skips zero.
        zombies(0);
        quenlos({0, 0, 0, 1, 2, 2});
        items({0, 0, 1});
    } else if (isAnyOf({bank, police, hospital, laboratory})) {
        zombies(4);
        // At least one item is certain here, while food and quenlos stay at the zero set above.
        items({1, 2, 3});
    } else if (is(motel)) {
        zombies(3);
        quenlos({0, 0, 0, 1, 1, 2});
        items({0, 0, 1});
    } else if (isAnyOf({bar, school, office, drivein})) {
        zombies(3);
        food({0, 0, 0, 5, 10});
        items({0, 0, 1});
    } else if (isAnyOf({convenience, gas, mcnoodles, warehouse})) {
        zombies(3);
        items({0, 0, 1});
        food({0, 5, 5, 10, 10});
    } else if (is(pawnshop)) {
        zombies(3);
        items({1, 2, 3});
        quenlos({0, 0, 0, 1, 1, 2});
    } else if (is(grocery)) {
        zombies(2);
        quenlos({0, 0, 0, 1, 1, 2});
        food({5, 10, 10, 15, 15});
        items({0, 0, 1});
    } else if (isAnyOf({rubble, parking, park, field})) {
        // Open or cleared ground holds a zombie but nothing to find.
        zombies(1);
    } else if (isAnyOf({subway, graveyard})) {
        zombies(6);
        items({0, 0, 1});
    } else if (is(bigGraveyard)) {
        // This number and the 100 below are over the limit of 39 at the end of the function, so
        // the difficulty does not scale them.
        zombies(50);
    } else if (isAnyOf({cityHall, airport, airportBroken})) {
        zombies(100);
    } else if (isAnyOf({tower, towerBunker, towerTurret, outside})) {
        // The zero is already set, but the branch is needed to keep these kinds out of the log
        // message below.
        zombies(0);
    } else {
        // Reached by a kind that no branch names; its square stays empty.
        Utils::log("Uninitialized mapsquaretype: " + typeName);
    }

    // Only ordinary numbers from 1 to 39 follow the difficulty. With a multiplier of 1.5, 6
    // zombies become 9, and 3 become 4.5, rounded up to 5. A multiplier below 0.5 would turn a
    // single zombie into none.
    int n = square.numZombies();
    if (n >= 1 && n <= 39)
        square.setNumZombies(
            static_cast<int>(Utils::roundHalfUp(n * DifficultyManager::startingZombieMultiplier)));
}

// ---- missions ----------------------------------------------------------------------------------

std::vector<std::string> MapSquareType::getBuildMissionClasses() const {
    // This list and the next differ in one entry: the first offers a bar, the second a church. No
    // list offers both, which buildToMoraleType() depends on for a clear answer.
    if (isAnyOf({gas, bar, convenience, grocery, hospital, warehouse}))
        return {"MissionBuildApartment", "MissionBuildBar",      "MissionBuildHospital",
                "MissionBuildSchool",    "MissionBuildWorkshop", "MissionBuildTower"};
    if (isAnyOf({mcnoodles, church, pawnshop, office, apartment}))
        return {"MissionBuildApartment", "MissionBuildChurch",   "MissionBuildHospital",
                "MissionBuildSchool",    "MissionBuildWorkshop", "MissionBuildTower"};
    // Like the list above but without the apartment, as a motel already houses people.
    if (is(motel))
        return {"MissionBuildChurch", "MissionBuildHospital", "MissionBuildSchool", "MissionBuildWorkshop",
                "MissionBuildTower"};
    // Homes can give way only to a farm or a tower, while the open ground below can also become
    // homes.
    if (isAnyOf({trailerpark, burbs})) return {"MissionBuildFarm", "MissionBuildTower"};
    if (isAnyOf({drivein, field, rubble, parking, farm, park}))
        return {"MissionBuildBurbs", "MissionBuildFarm", "MissionBuildTower"};
    // The only way forward for these two is to be secured.
    if (isAnyOf({mall, allmart})) return {"MissionBuildDefenses"};
    // Kinds not named above, such as school, laboratory, farmTall and the upgraded defences,
    // cannot be built over.
    return {};
}

std::vector<std::string> MapSquareType::getMissionClasses() const {
    std::vector<std::string> special;
    // Shared by the guard posts; the towers below put their own instant missions in front of it.
    const std::vector<std::string> guardPost = {"MissionPostGuard", "MissionPlotGangsRescue",
                                                "MissionPlotWinGangs", "MissionPlotLeave"};
    if (is(school))
        special = {"MissionTrainLeader", "MissionTrainBuilder", "MissionTrainSoldier",
                   "MissionTrainScientist", "MissionTrainScavenger"};
    else if (is(laboratory))
        special = {"MissionTechQuenlos", "MissionTechZombies",         "MissionTechFood",
                   "MissionTechTower",   "MissionPlotCureInvestigate", "MissionPlotWinCure"};
    else if (isAnyOf({church, bar}))
        special = {"MissionPostLead"};
    else if (isAnyOf({mallDefenses, allmartDefenses, police}))
        special = guardPost;
    else if (is(bank))
        special = {"MissionGustav", "MissionPlotSelfishSteal", "MissionPlotWinSelfish",
                   "MissionPlotWinGangs"};
    else if (isAnyOf({tower, towerBunker})) {
        special = {"MissionInstantScout"};
        special.insert(special.end(), guardPost.begin(), guardPost.end());
    } else if (is(towerTurret)) {
        // The turret keeps the watchtower's scouting and adds clearing, so an upgrade to it loses
        // no mission.
        special = {"MissionInstantScout", "MissionInstantClear"};
        special.insert(special.end(), guardPost.begin(), guardPost.end());
    } else if (is(cityHall))
        special = {"MissionPlotWinConstitution", "MissionPlotLeave"};
    else if (is(airportBroken))
        special = {"MissionPlotWinAirport"};
    else if (is(airport))
        special = {"MissionPlotLeave"};
    else if (isAnyOf({farm, farmTall}))
        special = {"MissionPostFarm"};
    else if (is(subway))
        special = {"MissionPlotWinGangs"};
    // Build missions come after the kind's own, so callers that keep the order see the special
    // ones first. A kind with no branch above returns only these.
    auto builds = getBuildMissionClasses();
    special.insert(special.end(), builds.begin(), builds.end());
    return special;
}

MapSquareTypePtr MapSquareType::buildToMoraleType() const {
    // Both kinds appear in lists that offer their own building, so without this test a bar would
    // be told to become a bar.
    if (isAnyOf({church, bar})) return nullptr;
    // Reading the build lists keeps this answer in step with them: a warehouse gives bar, an
    // office or a motel gives church, and a farm finds neither and gives null.
    for (auto& mission : getBuildMissionClasses()) {
        if (mission == "MissionBuildBar") return bar;
        if (mission == "MissionBuildChurch") return church;
    }
    return nullptr;
}

// ---- the square panel's text ---------------------------------------------------------------------

std::string MapSquareType::description() const {
    // Read at each call rather than once, so the text follows the current difficulty. The number
    // of houses is the same for all four kinds of home, and the defence bonus for all five texts
    // that quote one.
    const std::string H = std::to_string(DifficultyManager::housesPerSquare);
    const std::string F = std::to_string(DifficultyManager::foodPerFarm());
    const std::string B = std::to_string(Fort::BUILDING_DEFENSE_BONUS);
    const bool winter = Fort::isWinter;

    if (is(mall)) return "The shopping days are over, but this mall might make a good defensive post.";
    if (is(allmart)) return "With its exits boarded up, this Allmart would make a defensive fortress.";
    if (is(gas)) return "The fuel ran out long ago, but the station could be turned into a decent lab.";
    if (is(laboratory)) return "Scientists need labs like this one to research and build useful things.";
    if (is(warehouse)) return "Just useless empty storage space.";
    if (is(hospital)) return "Its beds and supplies can save our people from disease and death.";
    if (is(convenience)) return "It does nothing these days but smell of stale snacks.";
    if (is(mcnoodles)) return "A sad reminder that fast food is gone for good.";
    if (isAnyOf({church, bar}))
        return "Some people turn to religion and some turn to drink. Either way, it makes them happier.";
    if (is(school)) return "People train here to raise their skills, and the fort needs all kinds of people.";
    if (is(office)) return "Offices like this one are relics of a bygone era.";
    if (is(apartment)) return "This apartment provides " + H + " houses for our survivors to live in.";
    if (is(motel))
        return "The beds are filthy but it's better than nothing. Up to " + H + " people can live here.";
    if (is(trailerpark)) return "It's not pretty, but it's home. Up to " + H + " people can live here.";
    if (is(burbs))
        return "Where your biggest worry used to be the quality of your lawn. Nice homes for " + H +
               " survivors to live in.";
    if (is(rubble))
        return "A building torn down in the great panic. It's mostly cleared now, so we might farm it.";
    if (is(parking)) return "Flat, empty urban ground. With some work it could become a farm.";
    if (is(farm)) {
        // Winter changes the text of the two farm kinds only, and in both it has to be tested
        // before the yield is quoted.
        if (winter) return "Farms produce nothing in winter.";
        return "Farms produce " + F +
               " food every day. If someone works here full time, it will produce an extra +1 food.";
    }
    if (is(graveyard)) return "Nobody goes near it. It's good for nothing, not even burials.";
    if (is(park)) return "Overgrown and wild, so the soil may be fertile enough for a farm.";
    if (is(farmTall)) {
        if (winter) return "Farms produce nothing in winter.";
        // A big farm covers two cells and yields twice as much: if a farm gives 5 food, this says
        // 10.
        return "Big farms produce " + std::to_string(2 * DifficultyManager::foodPerFarm()) +
               " food every day of efficient crops like turnips and potatoes.";
    }
    if (is(mallDefenses)) return "Secured malls add a defensive bonus of " + B + ", just like in the movies.";
    if (is(allmartDefenses))
        return "This Allmart is well secured against zombie attacks. It adds a bonus of " + B +
               " to our defense.";
    if (is(police))
        return "Police stations add " + B + " defense to the fort, and are where soldiers do guard duty.";
    if (is(cityHall)) {
        // The panel can be asked for its text while there is no fort, so the name has a stand-by.
        std::string city = Context::fort ? Context::fort->cityName : "the city";
        return "Once the center of government for " + city +
               ", and may yet be again if we can get our act together.";
    }
    if (is(bigGraveyard))
        return std::string(Player::harshLanguage() ? "A damn creepy" : "A creepy") +
               " big graveyard, which we've decided to make part of our fort. Sure that was a good idea?";
    if (is(subway))
        return "If we clear the undead out of these tunnels, we could get around the city safely.";
    // An empty text on purpose: without this line a pawn shop would reach the end and be logged as
    // having no description.
    if (is(pawnshop)) return "";
    if (is(drivein))
        return "The last picture on the screen here was a zombie film. Nobody laughed at the ending.";
    if (is(grocery)) return "Every last bit of food has been scraped out of this place.";
    if (is(field)) return "A boring hill with boring trees. It would be a fine place for a subdivision.";
    if (is(airport)) return "Time to fly away!";
    if (is(airportBroken))
        return "Someone blew up the helicopter. Fixing it will take tools, builders and the right parts.";
    if (is(bank))
        return "Adds " + B + " defense. Looks like they were still using old teletype machines, who knew.";
    if (is(tower)) return "This watchtower lets us scout instantly once a day.";
    if (is(towerBunker))
        return "We've upgraded this watchtower to also add +" + B + " to the base's defense.";
    if (is(towerTurret))
        return "The powerful machine gun we installed lets us instantly mow down zombies once a day.";
    if (is(outside)) return "forest";
    // Reached only by a kind that none of the tests names; the panel then gets an empty text
    // instead of a failure.
    Utils::log("No description for mapsquaretype: " + typeName);
    return "";
}

}  // namespace haldrune

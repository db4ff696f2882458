// The building-type table: weights and random kinds, start contents, the
// missions a reclaimed square offers, the panel texts and the groups.

#include <cmath>
#include <map>

#include "haldrune/game/Player.h"
#include "haldrune/map/MapSquareGraphics.h"
#include "test_fort_fixture.h"

namespace {

using namespace haldrune;
using T = MapSquareType;

// Checks the table of building types against fixed expectations: how often a type is drawn, what
// it puts into a square, which missions it offers and what it says. Random results are made
// repeatable by setting the seed first, and the number of draws taken is checked as well as the
// values, because an extra draw would shift everything drawn after it. Difficulty, season,
// language and the light-bitmap switch are global state that the type methods read when called, so
// a test sets them before it asks.
class SquareTypeTest : public fortfixture::FortTest {
protected:
    // Counts of each kind over many seeded draws.
    static std::map<MapSquareTypePtr, int> drawMany(bool urban, int n = 4000) {
        std::map<MapSquareTypePtr, int> seen;
        // The same seed on each call gives two runs the same sequence of draws, which lets their
        // counts be compared type by type.
        platform::Random::setCurrentSeed(99);
        for (int i = 0; i < n; ++i)
            ++seen[T::getRandom(urban)];
        return seen;
    }
    // The last argument marks the square as loaded, so it is not filled on creation and a test can
    // call initSquare itself and count the draws.
    MapSquarePtr bare(const MapSquareTypePtr& type) { return MapSquare::make(2, 2, type, true); }
};

// Both columns add up to 100, so a weight can be read as a percentage. With 4000 draws a type of
// weight 1 is expected about 40 times, enough to tell rare from impossible.
TEST_F(SquareTypeTest, WeightsArePercentagesAndZeroWeightsNeverComeUp) {
    double urban = 0, rural = 0;
    for (auto& t : T::types) {
        urban += t->rarityUrban;
        rural += t->rarityRural;
    }
    EXPECT_DOUBLE_EQ(urban, 100);
    EXPECT_DOUBLE_EQ(rural, 100);
    ASSERT_EQ(T::types.size(), 39u);

    // Pairs of a detailed type and its plainer replacement when light bitmaps are on.
    const std::vector<std::pair<MapSquareTypePtr, MapSquareTypePtr>> swaps = {
        {T::park, T::field}, {T::warehouse, T::pawnshop}, {T::office, T::grocery}, {T::parking, T::drivein}};
    for (bool light : {false, true}) {
        Config::LIGHT_BITMAPS = light;
        for (bool isUrban : {true, false}) {
            auto weight = [&](const MapSquareTypePtr& t) {
                return isUrban ? t->rarityUrban : t->rarityRural;
            };
            auto seen = drawMany(isUrban);
            for (auto& t : T::types) {
                bool possible = weight(t) > 0;
                // Light mode takes the left type of a pair out and lets the right one in if the
                // left had weight. Parking weighs something in the city and nothing in the
                // country, so in light mode it brings in drivein for urban draws but adds nothing
                // to rural ones.
                for (auto& [from, to] : swaps) {
                    if (light && t == from) possible = false;
                    if (light && t == to && weight(from) > 0) possible = true;
                }
                // Indexing the map with a type that never came up adds it with a count of 0, so
                // absent types are compared as well.
                EXPECT_EQ(seen[t] > 0, possible)
                    << t->typeName << (isUrban ? " urban" : " rural") << " light " << light;
            }
        }
    }
    // Urban only and rural only, by their weights.
    for (auto& t : {T::apartment, T::parking, T::pawnshop, T::bank})
        EXPECT_TRUE(t->rarityUrban > 0 && t->rarityRural == 0) << t->typeName;
    for (auto& t : {T::burbs, T::field, T::farm, T::farmTall})
        EXPECT_TRUE(t->rarityRural > 0 && t->rarityUrban == 0) << t->typeName;
}

// The swap happens after the draw, not by changing the weights. If park came up 30 times and field
// 10 times in the full run, field must come up 40 times in the light one.
TEST_F(SquareTypeTest, TheLightSwapMovesTheDrawnWeightOntoThePlainerKinds) {
    Config::LIGHT_BITMAPS = true;
    auto light = drawMany(true);
    Config::LIGHT_BITMAPS = false;
    auto full = drawMany(true);
    // The same draws: each swapped kind's count lands on its replacement.
    for (auto [from, to] : {std::pair{T::park, T::field},
                            {T::warehouse, T::pawnshop},
                            {T::office, T::grocery},
                            {T::parking, T::drivein}})
        EXPECT_EQ(light[to], full[to] + full[from]) << from->typeName;
    // One draw per type. The counts above can only match because both modes use up the sequence at
    // the same rate.
    EXPECT_EQ(drawsOf([] { T::getRandom(false); }), 1u);
}

// Two lookups by art class with different fallbacks: getByGfxClass picks a random type for an
// unknown name, fromSavedClass settles on rubble. Both agree on the classes in the table.
TEST_F(SquareTypeTest, ArtClassesFindTheirKindAndStrangersAreLoggedOrRubble) {
    for (auto& t : T::types) {
        EXPECT_EQ(T::getByGfxClass(t->gfxClass), t) << t->gfxClass;
        EXPECT_EQ(T::fromSavedClass(t->gfxClass), t);
    }
    // The first in table order: the two heliports have classes of their own.
    EXPECT_EQ(T::getByGfxClass("GfxSquareAirport"), T::airportBroken);

    // The single draw shows that a random type really was picked, which the log line alone would
    // not prove.
    EXPECT_EQ(drawsOf([] { T::getByGfxClass(std::nullopt); }), 1u);
    EXPECT_TRUE(logHas("null gfx class, returning random."));
    EXPECT_EQ(drawsOf([] { T::getByGfxClass("GfxIcons"); }), 1u);
    EXPECT_TRUE(logHas("unknown gfx class: GfxIcons, returning random."));

    // A saved square of no known kind becomes rubble, never a random kind.
    for (const char* foreign : {"GfxIcons", "", "gfxsquaremall", "GfxSquareCastle"}) {
        // Cleared for each name, so the message found below belongs to this lookup. The lower-case
        // gfxsquaremall counts as unknown, which makes the match case-sensitive.
        clearLog();
        // No draw may be taken, so an unknown square in a save leaves the random sequence where it
        // was.
        uint64_t draws = drawsOf([&] { EXPECT_EQ(T::fromSavedClass(foreign), T::rubble) << foreign; });
        EXPECT_EQ(draws, 0u);
        EXPECT_TRUE(logHas("Unknown square type: " + std::string(foreign)));
    }
}

// A count that varies by type costs one draw, while a fixed one costs none. The mall draws
// recruits, food and items, hence 3; the pawnshop has no food to draw, hence 2; rubble draws
// nothing.
TEST_F(SquareTypeTest, StartContentsTakeTheirZombiesAndOneDrawPerCount) {
    DifficultyManager::init("Challenging", "small");  // multiplier 1
    struct Row {
        MapSquareTypePtr type;
        int zombies;
        uint64_t draws;
    };
    const std::vector<Row> rows = {
        {T::mall, 6, 3},          {T::mallDefenses, 6, 3}, {T::allmart, 6, 3},
        {T::apartment, 2, 3},     {T::trailerpark, 2, 3},  {T::farmTall, 1, 3},
        {T::church, 0, 2},        {T::bank, 4, 1},         {T::laboratory, 4, 1},
        {T::motel, 3, 2},         {T::drivein, 3, 2},      {T::convenience, 3, 2},
        {T::pawnshop, 3, 2},      {T::grocery, 2, 3},      {T::rubble, 1, 0},
        {T::field, 1, 0},         {T::subway, 6, 1},       {T::graveyard, 6, 1},
        {T::bigGraveyard, 50, 0}, {T::cityHall, 100, 0},   {T::airportBroken, 100, 0},
        {T::towerTurret, 0, 0},   {T::outside, 0, 0},
    };
    for (auto& row : rows) {
        auto sq = bare(row.type);
        // Starts the counts at 7, so a type without draws passes only if initSquare writes the
        // zeros itself.
        sq->numFood = sq->numQuenlos = sq->numEquipment = 7;
        EXPECT_EQ(drawsOf([&] { row.type->initSquare(*sq); }), row.draws) << row.type->typeName;
        EXPECT_EQ(sq->numZombies(), row.zombies) << row.type->typeName;
        if (row.draws == 0) {
            EXPECT_EQ(sq->numFood + sq->numQuenlos + sq->numEquipment, 0) << row.type->typeName;
        }
    }
}

// The order of the draws is part of the behaviour: the same seed gives different contents if two
// counts trade places. The expected values are worked out from the raw draws r[0] to r[2], taken
// in each type's own order.
TEST_F(SquareTypeTest, EachKindDrawsItsCountsInItsOwnOrder) {
    DifficultyManager::init("Challenging", "small");
    // Scales a draw in the range 0 up to but not including 1 to an index. A draw of 0.7 over ten
    // choices gives index 7, over three choices floor(2.1) = 2. Repeated values in a list are how
    // a result is made more likely.
    auto pickOf = [](const std::vector<int>& choices, double r) {
        return choices[static_cast<size_t>(std::floor(r * static_cast<double>(choices.size())))];
    };
    // A first draw of 0.7 to 0.8 lands on a non-zero entry in the three lists it is used for: 2
    // recruits in the mall, 1 item in the convenience store, 3 in the pawnshop. A count that was
    // never written would show up.
    uint32_t seed = seedWithFirstDraw(0.7, 0.8);
    auto r = drawsAt(seed, 3);

    auto mall = bare(T::mall);
    T::mall->initSquare(*mall);
    EXPECT_EQ(mall->numQuenlos, pickOf({0, 0, 0, 0, 0, 1, 1, 2, 2, 2}, r[0]));
    EXPECT_EQ(mall->numFood, pickOf({5, 10, 15, 15}, r[1]));
    EXPECT_EQ(mall->numEquipment, pickOf({1, 2, 3}, r[2]));

    // Rewinds the sequence so the store begins at r[0] too; otherwise it would carry on behind the
    // mall's three draws.
    platform::Random::setCurrentSeed(seed);
    auto mart = bare(T::convenience);  // items before food
    T::convenience->initSquare(*mart);
    EXPECT_EQ(mart->numEquipment, pickOf({0, 0, 1}, r[0]));
    EXPECT_EQ(mart->numFood, pickOf({0, 5, 5, 10, 10}, r[1]));

    platform::Random::setCurrentSeed(seed);
    auto pawn = bare(T::pawnshop);  // items, then survivors, no food
    T::pawnshop->initSquare(*pawn);
    EXPECT_EQ(pawn->numEquipment, pickOf({1, 2, 3}, r[0]));
    EXPECT_EQ(pawn->numQuenlos, pickOf({0, 0, 0, 1, 1, 2}, r[1]));
    EXPECT_EQ(pawn->numFood, 0);
}

// Fractions do not survive the scaling: rubble's one zombie becomes 1.25 and stays 1. The counts
// of 50 and 100 lie above the scaled range and come out unchanged, and a church with 0 stays
// empty.
TEST_F(SquareTypeTest, TheStartingMultiplierScalesOnlyOneToThirtyNineZombies) {
    DifficultyManager::init("Seriously Hard", "small");  // 1.25
    for (auto [type, zombies] : {std::pair{T::police, 5},
                                 {T::burbs, 3},
                                 {T::rubble, 1},
                                 {T::church, 0},
                                 {T::bigGraveyard, 50},
                                 {T::cityHall, 100}}) {
        auto sq = bare(type);
        type->initSquare(*sq);
        EXPECT_EQ(sq->numZombies(), zombies) << type->typeName;
    }
    // Made for a new city (not loading), a square fills its contents itself.
    auto made = MapSquare::make(3, 3, T::police);
    // The same 5 as from the explicit initSquare call above, so creation applies the multiplier
    // too and applies it once.
    EXPECT_EQ(made->numZombies(), 5);
}

// Compares whole vectors, so order counts as well as content. The type's own missions come first
// and the build list follows. The lists are not narrowed to what makes sense at the moment: a
// church still names MissionBuildChurch.
TEST_F(SquareTypeTest, ReclaimedKindsOfferTheirMissionsThenTheirBuilds) {
    // Differs from list2 only in its second entry, a bar instead of a church; that entry also
    // decides the morale building checked in the next test.
    const std::vector<std::string> list1 = {"MissionBuildApartment", "MissionBuildBar",
                                            "MissionBuildHospital",  "MissionBuildSchool",
                                            "MissionBuildWorkshop",  "MissionBuildTower"};
    const std::vector<std::string> list2 = {"MissionBuildApartment", "MissionBuildChurch",
                                            "MissionBuildHospital",  "MissionBuildSchool",
                                            "MissionBuildWorkshop",  "MissionBuildTower"};
    // Shared by farm and parking; burbs has the same builds without MissionBuildBurbs.
    const std::vector<std::string> list5 = {"MissionBuildBurbs", "MissionBuildFarm", "MissionBuildTower"};
    const std::vector<std::string> guard = {"MissionPostGuard", "MissionPlotGangsRescue",
                                            "MissionPlotWinGangs", "MissionPlotLeave"};
    // Takes the head by value and appends to that copy, so the shared lists stay as they are. For
    // the farm, one mission and the three of list5 give four entries.
    auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::vector<std::pair<MapSquareTypePtr, std::vector<std::string>>> rows = {
        {T::school,
         {"MissionTrainLeader", "MissionTrainBuilder", "MissionTrainSoldier", "MissionTrainScientist",
          "MissionTrainScavenger"}},
        {T::laboratory,
         {"MissionTechQuenlos", "MissionTechZombies", "MissionTechFood", "MissionTechTower",
          "MissionPlotCureInvestigate", "MissionPlotWinCure"}},
        {T::church, with({"MissionPostLead"}, list2)},
        {T::bar, with({"MissionPostLead"}, list1)},
        {T::police, guard},
        {T::mallDefenses, guard},
        {T::bank,
         {"MissionGustav", "MissionPlotSelfishSteal", "MissionPlotWinSelfish", "MissionPlotWinGangs"}},
        {T::towerBunker, with({"MissionInstantScout"}, guard)},
        {T::towerTurret, with({"MissionInstantScout", "MissionInstantClear"}, guard)},
        {T::cityHall, {"MissionPlotWinConstitution", "MissionPlotLeave"}},
        {T::airportBroken, {"MissionPlotWinAirport"}},
        {T::airport, {"MissionPlotLeave"}},
        {T::farm, with({"MissionPostFarm"}, list5)},
        {T::farmTall, {"MissionPostFarm"}},
        {T::subway, {"MissionPlotWinGangs"}},
        {T::mall, {"MissionBuildDefenses"}},
        {T::allmart, {"MissionBuildDefenses"}},
        {T::motel,
         {"MissionBuildChurch", "MissionBuildHospital", "MissionBuildSchool", "MissionBuildWorkshop",
          "MissionBuildTower"}},
        {T::burbs, {"MissionBuildFarm", "MissionBuildTower"}},
        {T::parking, list5},
        {T::gas, list1},
        {T::pawnshop, list2},
        {T::graveyard, {}},
        {T::outside, {}},
    };
    for (auto& [type, missions] : rows)
        EXPECT_EQ(type->getMissionClasses(), missions) << type->typeName;
}

// The answer follows from whether a type's builds include a bar or a church: gas uses the list
// with the bar, pawnshop the one with the church, and motel has a church in a list of its own.
TEST_F(SquareTypeTest, MoraleBuildsComeFromTheBuildList) {
    for (auto& t : {T::gas, T::convenience, T::grocery, T::hospital, T::warehouse})
        EXPECT_EQ(t->buildToMoraleType(), T::bar) << t->typeName;
    for (auto& t : {T::mcnoodles, T::pawnshop, T::office, T::apartment, T::motel})
        EXPECT_EQ(t->buildToMoraleType(), T::church) << t->typeName;
    // A church and a bar have build lists but are morale buildings already.
    for (auto& t : {T::church, T::bar, T::burbs, T::mall, T::field, T::police})
        EXPECT_EQ(t->buildToMoraleType(), nullptr) << t->typeName;
}

// The texts are put together on each call, not once at start-up. That is why changes of city name,
// language and season made between two calls show in the next one.
TEST_F(SquareTypeTest, PanelTextsFillTheirValuesWhenAsked) {
    DifficultyManager::init("Kind of Tough", "small");  // 2 houses, 3 food per farm
    fort().cityName = "Tofino";
    EXPECT_EQ(T::apartment->description(), "This apartment provides 2 houses for our survivors to live in.");
    EXPECT_EQ(
        T::farm->description(),
        "Farms produce 3 food every day. If someone works here full time, it will produce an extra +1 food.");
    // The 6 is twice the 3 food of a normal farm at this difficulty, so both texts move together
    // when the difficulty changes.
    EXPECT_EQ(T::farmTall->description(),
              "Big farms produce 6 food every day of efficient crops like turnips and potatoes.");
    EXPECT_EQ(
        T::cityHall->description(),
        "Once the center of government for Tofino, and may yet be again if we can get our act together.");
    EXPECT_EQ(T::bank->description(),
              "Adds 15 defense. Looks like they were still using old teletype machines, who knew.");
    EXPECT_EQ(T::pawnshop->description(), "");
    Player::setHarshLanguage(true);
    // rfind with position 0 can match only at the start, so this checks the opening words and
    // leaves the rest of the text open.
    EXPECT_EQ(T::bigGraveyard->description().rfind("A damn creepy big graveyard", 0), 0u);
    Player::setHarshLanguage(false);
    EXPECT_EQ(T::bigGraveyard->description().rfind("A creepy big graveyard", 0), 0u);
    // Winter replaces the whole farm text, so the food figures no longer appear for either farm
    // type.
    MapSquareGraphics::isWinter = true;
    EXPECT_EQ(T::farm->description(), "Farms produce nothing in winter.");
    EXPECT_EQ(T::farmTall->description(), "Farms produce nothing in winter.");
    for (auto& t : T::types)
        EXPECT_EQ(t->description().empty(), t == T::pawnshop) << t->typeName;
    // The pawnshop's empty text is a known case of its own; it must not end up in the branch that
    // logs a type without a description.
    EXPECT_FALSE(logHas("No description for mapsquaretype"));
}

// The group sizes catch a type that slips into or out of a group by accident. Whoever adds a type
// has to decide on its groups and adjust these numbers.
TEST_F(SquareTypeTest, GroupsAndNames) {
    // Takes a pointer to a member function and calls it on the types in the table; a true adds 1,
    // a false 0.
    auto count = [](bool (MapSquareType::*test)() const) {
        int n = 0;
        for (auto& t : T::types)
            n += ((*t).*test)();
        return n;
    };
    EXPECT_EQ(T::USELESS_UPGRADEABLE_TYPES.size(), 12u);
    EXPECT_EQ(count(&MapSquareType::isDefensive), 6);
    EXPECT_EQ(count(&MapSquareType::isStartingZone), 12);
    EXPECT_EQ(count(&MapSquareType::canHasQuenlos), 13);
    EXPECT_EQ(count(&MapSquareType::isPlotSquare), 4);
    EXPECT_EQ(count(&MapSquareType::isOutdoors), 10);
    // Two types whose names suggest the opposite: the tall farm is not outdoors, and the plain
    // tower is not defensive.
    EXPECT_FALSE(T::farmTall->isOutdoors());
    EXPECT_FALSE(T::tower->isDefensive());
    EXPECT_EQ(T::police->shortName(), "police");
    EXPECT_EQ(T::mallDefenses->shortName(), "mall");
    // Kinds that share a shown name are still different kinds.
    EXPECT_EQ(T::mall->typeName, T::mallDefenses->typeName);
    // Types are compared by pointer, so equal names do not make them equal. Code that has to tell
    // the two malls apart cannot go by typeName.
    EXPECT_NE(T::mall, T::mallDefenses);
    // Laboratory needs a plural of its own, where school simply takes an s.
    EXPECT_EQ(T::laboratory->pluralName, "laboratories");
    EXPECT_EQ(T::school->pluralName, "schools");
    // The two double-sized buildings stretch in different directions: the mall is two squares
    // high, the allmart two wide.
    EXPECT_EQ(T::mall->squaresHigh, 2);
    EXPECT_EQ(T::allmart->squaresWide, 2);
}

}  // namespace

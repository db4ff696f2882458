#include "haldrune/map/MapSquareType.h"

#include "haldrune/Utils.h"

namespace haldrune {

namespace {
MapSquareTypePtr kind(std::string name, std::string gfx, double urban, double rural, int wide, int high,
                      std::optional<std::string> plural = std::nullopt) {
    return std::make_shared<MapSquareType>(std::move(name), std::move(gfx), urban, rural, wide, high,
                                           std::move(plural));
}
}  // namespace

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

const MapSquareTypePtr MapSquareType::mall = kind("mall", "GfxSquareMall", 3, 2, 1, 2);
const MapSquareTypePtr MapSquareType::allmart = kind("Allmart", "GfxSquareAllmart", 3, 2, 2, 1);
const MapSquareTypePtr MapSquareType::hospital = kind("hospital", "GfxSquareHospital", 5, 3, 1, 1);
const MapSquareTypePtr MapSquareType::laboratory =
    kind("laboratory", "GfxSquareLaboratory", 2, 5, 1, 1, "laboratories");
const MapSquareTypePtr MapSquareType::police = kind("police station", "GfxSquarePolice", 3, 2, 1, 1);
const MapSquareTypePtr MapSquareType::church = kind("church", "GfxSquareChurch", 4, 8, 1, 1, "churches");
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
const MapSquareTypePtr MapSquareType::airportBroken = kind("heliport", "GfxSquareAirport", 0, 0, 1, 2);
const MapSquareTypePtr MapSquareType::outside = kind("forest", "GfxSquareOutside", 0, 0, 1, 1);

const std::vector<MapSquareTypePtr> MapSquareType::types = {
    mall,        allmart,     hospital,  laboratory,   police,          church,        apartment, burbs,
    convenience, gas,         mcnoodles, motel,        office,          trailerpark,   warehouse, graveyard,
    park,        field,       farm,      farmTall,     rubble,          parking,       school,    bar,
    pawnshop,    grocery,     drivein,   mallDefenses, allmartDefenses, subway,        bank,      tower,
    towerBunker, towerTurret, cityHall,  bigGraveyard, airport,         airportBroken, outside,
};

const std::vector<MapSquareTypePtr> MapSquareType::USELESS_UPGRADEABLE_TYPES = {
    gas, mcnoodles, convenience, office, warehouse, park, field, rubble, parking, pawnshop, grocery, drivein,
};

const std::vector<MapSquareTypePtr> MapSquareType::DEFENSE_TYPES = {
    police, mallDefenses, allmartDefenses, towerBunker, towerTurret, bank,
};

bool MapSquareType::isDefensive() const {
    for (auto& t : DEFENSE_TYPES)
        if (t.get() == this) return true;
    return false;
}

bool MapSquareType::isPlotSquare() const {
    return this == bigGraveyard.get() || this == cityHall.get() || this == airport.get() ||
           this == airportBroken.get();
}

}  // namespace haldrune

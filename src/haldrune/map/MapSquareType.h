#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace haldrune {

class MapSquareType;
using MapSquareTypePtr = std::shared_ptr<MapSquareType>;

// One of the fixed kinds of city block. Kinds are compared by identity:
// some share a shown name (the two malls, the two Allmarts, the two heliports).
class MapSquareType {
public:
    MapSquareType(std::string typeName, std::string gfxClass, double rarityUrban = 1, double rarityRural = 1,
                  int squaresWide = 1, int squaresHigh = 1,
                  std::optional<std::string> pluralName = std::nullopt);

    const std::string typeName;
    const std::string pluralName;
    const std::string gfxClass;
    const double rarityUrban;
    const double rarityRural;
    const int squaresWide;
    const int squaresHigh;

    static const MapSquareTypePtr mall;
    static const MapSquareTypePtr allmart;
    static const MapSquareTypePtr hospital;
    static const MapSquareTypePtr laboratory;
    static const MapSquareTypePtr police;
    static const MapSquareTypePtr church;
    static const MapSquareTypePtr apartment;
    static const MapSquareTypePtr burbs;
    static const MapSquareTypePtr convenience;
    static const MapSquareTypePtr gas;
    static const MapSquareTypePtr mcnoodles;
    static const MapSquareTypePtr motel;
    static const MapSquareTypePtr office;
    static const MapSquareTypePtr trailerpark;
    static const MapSquareTypePtr warehouse;
    static const MapSquareTypePtr graveyard;
    static const MapSquareTypePtr park;
    static const MapSquareTypePtr field;
    static const MapSquareTypePtr farm;
    static const MapSquareTypePtr farmTall;
    static const MapSquareTypePtr rubble;
    static const MapSquareTypePtr parking;
    static const MapSquareTypePtr school;
    static const MapSquareTypePtr bar;
    static const MapSquareTypePtr pawnshop;
    static const MapSquareTypePtr grocery;
    static const MapSquareTypePtr drivein;
    static const MapSquareTypePtr mallDefenses;
    static const MapSquareTypePtr allmartDefenses;
    static const MapSquareTypePtr subway;
    static const MapSquareTypePtr bank;
    static const MapSquareTypePtr tower;
    static const MapSquareTypePtr towerBunker;
    static const MapSquareTypePtr towerTurret;
    static const MapSquareTypePtr cityHall;
    static const MapSquareTypePtr bigGraveyard;
    static const MapSquareTypePtr airport;
    static const MapSquareTypePtr airportBroken;
    static const MapSquareTypePtr outside;

    // Every kind, in table order (the order of every weighted draw).
    static const std::vector<MapSquareTypePtr> types;
    static const std::vector<MapSquareTypePtr> USELESS_UPGRADEABLE_TYPES;
    static const std::vector<MapSquareTypePtr> DEFENSE_TYPES;

    bool isDefensive() const;
    // The story squares, which take no part in the zombie rules.
    bool isPlotSquare() const;

    std::string toString() const { return typeName; }
};

}  // namespace haldrune

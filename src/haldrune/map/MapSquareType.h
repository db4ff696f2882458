#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace haldrune {

class MapSquare;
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
    // The art that draws the kind; also its key in saved games.
    const std::string gfxClass;
    // Weights in percent of a random draw on the urban and the rural half.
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

    // One weighted draw over the urban or the rural weights; light-graphics
    // devices then swap the kinds with the heaviest art for plainer ones.
    static MapSquareTypePtr getRandom(bool urban);
    // The first kind drawn by that art class; a kind picked at random (one
    // draw, logged) for none or any other class.
    static MapSquareTypePtr getByGfxClass(const std::optional<std::string>& gfxClass);
    // For saved games: the kind drawn by that art class, rubble (logged) for
    // a name that is none of the kinds' art classes. A foreign or damaged
    // save must not turn into a random, possibly two-cell, kind.
    static MapSquareTypePtr fromSavedClass(const std::string& gfxClass);

    // Fills a newly made square's zombies, food, survivors and items.
    void initSquare(MapSquare& square) const;
    // The class names of the missions a reclaimed square of this kind
    // offers, in the order the square panel tries them.
    std::vector<std::string> getMissionClasses() const;
    std::vector<std::string> getBuildMissionClasses() const;
    // The square panel's text for a reclaimed square of this kind.
    std::string description() const;
    // The bar or church that a build can turn this kind into, or none.
    MapSquareTypePtr buildToMoraleType() const;

    bool isDefensive() const;
    // The story squares, which take no part in the zombie rules.
    bool isPlotSquare() const;
    bool isStartingZone() const;
    bool canHasQuenlos() const;
    bool isOutdoors() const;
    bool doubleSize() const { return squaresWide > 1 || squaresHigh > 1; }
    std::string shortName() const;

    std::string toString() const { return typeName; }

private:
    bool is(const MapSquareTypePtr& kind) const { return kind.get() == this; }
    bool isAnyOf(const std::vector<MapSquareTypePtr>& kinds) const;
};

}  // namespace haldrune

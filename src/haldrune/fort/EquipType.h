#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace haldrune {

class MapSquareType;
class EquipType;
using EquipTypePtr = std::shared_ptr<EquipType>;
using MapSquareTypePtr = std::shared_ptr<MapSquareType>;

// An item type: its name, find weight, picture, trade value, bonuses to the
// holder's skills and the kinds it belongs to. The 26 types never change.
class EquipType {
public:
    struct Kinds {
        bool gun = false, weapon = false, dog = false, tool = false, immortal = false;
    };

    EquipType(std::string typeName, double baseRarity, std::string identifier, int foodValue,
              bool useHoldingHand, std::map<std::string, int> bonuses, Kinds kinds);

    const std::string typeName;
    const std::string identifier;
    const int foodValue;
    const bool useHoldingHand;

    static const EquipTypePtr BASEBALL_BAT;
    static const EquipTypePtr PISTOL;
    static const EquipTypePtr SHOTGUN;
    static const EquipTypePtr HUNTING_RIFLE;
    static const EquipTypePtr SUBMACHINE_GUN;
    static const EquipTypePtr ASSAULT_RIFLE;
    static const EquipTypePtr MACHINE_GUN;
    static const EquipTypePtr ROCKET_LAUNCHER;
    static const EquipTypePtr DOG_ANGRY;
    static const EquipTypePtr MEDICAL_KIT;
    static const EquipTypePtr SCIENCE_BOOKS;
    static const EquipTypePtr CHEMISTRY_KIT;
    static const EquipTypePtr BINOCULARS;
    static const EquipTypePtr CROWBAR;
    static const EquipTypePtr BACKPACK;
    static const EquipTypePtr DOG_SMALL;
    static const EquipTypePtr COWBOY_HAT;
    static const EquipTypePtr MEGAPHONE;
    static const EquipTypePtr TOP_HAT;
    static const EquipTypePtr DOG_HAPPY;
    static const EquipTypePtr WRENCH;
    static const EquipTypePtr SAW;
    static const EquipTypePtr TOOLBOX;
    static const EquipTypePtr SLEDGEHAMMER;
    static const EquipTypePtr CHAINSAW;
    static const EquipTypePtr KITTEN;

    // In the order of the weighted find draw.
    static const std::vector<EquipTypePtr> TYPES;
    static const std::vector<EquipTypePtr> BUYABLE_TYPES;
    static const std::vector<std::string> DOG_NAMES;
    static const std::vector<std::string> CAT_NAMES;

    // The type whose typeName or shortName is the name, ignoring case; the
    // Pistol (logged) for any other name.
    static EquipTypePtr getTypeByName(const std::string& name);

    // The find weight on a square of this building type.
    double getRarity(const MapSquareTypePtr& squareType) const;
    int getBonus(const std::string& skill) const;

    bool isGun() const { return kinds_.gun; }
    bool isWeapon() const { return kinds_.weapon; }
    bool isDog() const { return kinds_.dog; }
    bool isTool() const { return kinds_.tool; }
    bool isImmortal() const { return kinds_.immortal; }
    std::string shortName() const;

    std::string toString() const;

private:
    double baseRarity_;
    std::map<std::string, int> bonuses_;
    Kinds kinds_;
};

}  // namespace haldrune

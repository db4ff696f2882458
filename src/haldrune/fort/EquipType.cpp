/*
 * Builds the fixed catalogue of item types while the program starts and answers questions about
 * one type: its find weight on a kind of square, its skill bonuses and its shown names. Each
 * catalogue entry is a single shared object, and the code tells entries apart by address, so the
 * lists, the square table in getRarity and shortName work on the same pointers. The constants have
 * to be built first, since the lists after them copy those pointers.
 */
#include "haldrune/fort/EquipType.h"

#include <algorithm>
#include <cctype>

#include "haldrune/Utils.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/map/MapSquareType.h"
#include "platform/services/text_util.h"

namespace haldrune {

namespace {

const std::string& LEAD = Quenlo::SKILL_LEADING;
const std::string& SOLD = Quenlo::SKILL_SOLDIERING;
const std::string& SCAV = Quenlo::SKILL_SCAVENGING;
const std::string& BUILD = Quenlo::SKILL_BUILDING;
const std::string& SCI = Quenlo::SKILL_SCIENCE;

EquipTypePtr make(std::string name, double rarity, std::string id, int food, bool hand,
                  std::map<std::string, int> bonuses, EquipType::Kinds kinds) {
    return std::make_shared<EquipType>(std::move(name), rarity, std::move(id), food, hand, std::move(bonuses),
                                       kinds);
}

const EquipType::Kinds NONE{};
const EquipType::Kinds WEAPON{.weapon = true};
// A gun carries the weapon flag as well, because isWeapon reads that flag alone. The initialisers
// must keep the field order of Kinds: gun, weapon, dog, tool, immortal.
const EquipType::Kinds GUN{.gun = true, .weapon = true};
const EquipType::Kinds DOG{.dog = true};
const EquipType::Kinds TOOL{.tool = true};
const EquipType::Kinds WEAPON_TOOL{.weapon = true, .tool = true};
const EquipType::Kinds IMMORTAL{.immortal = true};

}  // namespace

// The skill keys are inline constants of Quenlo, so they are ready before
// this table is built.
const EquipTypePtr EquipType::BASEBALL_BAT =
    make("Baseball Bat", 10, "baseballbat", 5, true, {{SOLD, 10}}, WEAPON);
const EquipTypePtr EquipType::PISTOL = make("Pistol", 9, "pistol", 5, true, {{SOLD, 10}}, GUN);
const EquipTypePtr EquipType::SHOTGUN = make("Shotgun", 8, "shotgun", 10, true, {{SOLD, 15}}, GUN);
const EquipTypePtr EquipType::HUNTING_RIFLE =
    make("Hunting Rifle", 7, "huntingrifle", 15, false, {{SOLD, 15}}, GUN);
const EquipTypePtr EquipType::SUBMACHINE_GUN =
    make("Submachine Gun", 5, "submachinegun", 20, true, {{SOLD, 20}}, GUN);
const EquipTypePtr EquipType::ASSAULT_RIFLE =
    make("Light Assault Rifle", 4, "assaultrifle", 25, false, {{SOLD, 20}}, GUN);
const EquipTypePtr EquipType::MACHINE_GUN = make("Machine Gun", 3, "machinegun", 25, true, {{SOLD, 25}}, GUN);
const EquipTypePtr EquipType::ROCKET_LAUNCHER =
    make("Rocket Launcher", 1, "rocketlauncher", 100, false, {{SOLD, 40}}, GUN);
const EquipTypePtr EquipType::DOG_ANGRY = make("Rottweiler", 7, "dogangry", 25, false, {{SOLD, 20}}, DOG);
const EquipTypePtr EquipType::MEDICAL_KIT = make("Medical Kit", 8, "medkit", 10, false, {{SCI, 10}}, NONE);
const EquipTypePtr EquipType::SCIENCE_BOOKS =
    make("Science Book", 6, "sciencebooks", 15, false, {{SCI, 15}}, NONE);
const EquipTypePtr EquipType::CHEMISTRY_KIT =
    make("Chemistry Kit", 5, "sciencekit", 20, false, {{SCI, 20}}, NONE);
const EquipTypePtr EquipType::BINOCULARS =
    make("Pair of Binoculars", 8, "binoculars", 10, false, {{SCAV, 10}}, NONE);
const EquipTypePtr EquipType::CROWBAR =
    make("Crowbar", 7, "crowbar", 10, true, {{SOLD, 5}, {SCAV, 15}}, WEAPON);
const EquipTypePtr EquipType::BACKPACK = make("Backpack", 3, "backpack", 10, false, {{SCAV, 20}}, NONE);
const EquipTypePtr EquipType::DOG_SMALL = make("Dog", 7, "dogsmall", 20, false, {{SOLD, 5}, {SCAV, 5}}, DOG);
const EquipTypePtr EquipType::COWBOY_HAT = make("Cowboy Hat", 7, "hatcowboy", 5, false, {{LEAD, 10}}, NONE);
const EquipTypePtr EquipType::MEGAPHONE = make("Megaphone", 5, "megaphone", 10, true, {{LEAD, 20}}, NONE);
const EquipTypePtr EquipType::TOP_HAT = make("Top Hat", 1, "hattophat", 10, false, {{LEAD, 25}}, NONE);
const EquipTypePtr EquipType::DOG_HAPPY =
    make("Retriever", 9, "doghappy", 25, false, {{LEAD, 10}, {SOLD, 10}}, DOG);
const EquipTypePtr EquipType::WRENCH = make("Wrench", 6, "wrench", 5, false, {{BUILD, 10}}, TOOL);
const EquipTypePtr EquipType::SAW = make("Saw", 5, "saw", 10, false, {{BUILD, 15}}, TOOL);
const EquipTypePtr EquipType::TOOLBOX = make("Toolbox", 5, "toolbox", 10, false, {{BUILD, 20}}, TOOL);
const EquipTypePtr EquipType::SLEDGEHAMMER =
    make("Sledgehammer", 4, "sledgehammer", 20, true, {{SOLD, 10}, {BUILD, 10}}, WEAPON_TOOL);
const EquipTypePtr EquipType::CHAINSAW =
    make("Chainsaw", 3, "chainsaw", 25, true, {{SOLD, 10}, {BUILD, 15}}, WEAPON_TOOL);
// The base rarity of 0 makes the find weight 0 on every square, since getRarity can only multiply
// it.
const EquipTypePtr EquipType::KITTEN =
    make("Kitten", 0, "kitten", 10, false, {{LEAD, 5}, {SCAV, 5}, {BUILD, 5}, {SCI, 5}}, IMMORTAL);

// Must stand below the constants: definitions in one file are initialised from top to bottom, and
// an entry copied before its constant was built would be null. A type left out here cannot be
// found by getTypeByName.
const std::vector<EquipTypePtr> EquipType::TYPES = {
    BASEBALL_BAT, PISTOL,          SHOTGUN,   HUNTING_RIFLE, SUBMACHINE_GUN, ASSAULT_RIFLE,
    MACHINE_GUN,  ROCKET_LAUNCHER, DOG_ANGRY, MEDICAL_KIT,   SCIENCE_BOOKS,  CHEMISTRY_KIT,
    BINOCULARS,   CROWBAR,         BACKPACK,  DOG_SMALL,     COWBOY_HAT,     MEGAPHONE,
    TOP_HAT,      DOG_HAPPY,       WRENCH,    SAW,           TOOLBOX,        SLEDGEHAMMER,
    CHAINSAW,     KITTEN,
};

const std::vector<EquipTypePtr> EquipType::BUYABLE_TYPES = {
    SHOTGUN, HUNTING_RIFLE, SUBMACHINE_GUN, ASSAULT_RIFLE, MACHINE_GUN, SCIENCE_BOOKS, CHEMISTRY_KIT,
    CROWBAR, BACKPACK,      MEGAPHONE,      SAW,           TOOLBOX,     SLEDGEHAMMER,  CHAINSAW,
};

// Equipment::make draws from this list when a dog is made without a name.
const std::vector<std::string> EquipType::DOG_NAMES = {
    "Biscuit", "Rusty",  "Pepper",   "Moxie",   "Tumble", "Gravy",   "Scout",   "Nugget",  "Ziggy",
    "Muddles", "Barley", "Sprocket", "Waffles", "Dodger", "Pickles", "Truffle", "Bramble", "Patch",
};

const std::vector<std::string> EquipType::CAT_NAMES = {"Whiskers", "Sir Purrsalot", "Mittens",
                                                       "Little Grumble"};

// In the initialiser list the name inside the brackets is the parameter and the one outside is the
// field, which is why equal names work.
EquipType::EquipType(std::string typeName, double baseRarity, std::string identifier, int foodValue,
                     bool useHoldingHand, std::map<std::string, int> bonuses, Kinds kinds)
    : typeName(std::move(typeName)),
      identifier(std::move(identifier)),
      foodValue(foodValue),
      useHoldingHand(useHoldingHand),
      baseRarity_(baseRarity),
      bonuses_(std::move(bonuses)),
      kinds_(kinds) {}

// Walks TYPES from the front and returns the first match on either shown name. "binoculars" finds
// the Pair of Binoculars through shortName. The identifier is not compared, so "medkit" ends in
// the Pistol fallback while "medical kit" finds its type.
EquipTypePtr EquipType::getTypeByName(const std::string& name) {
    std::string wanted = platform::toLower(name);
    for (auto& t : TYPES)
        if (platform::equalsNoCase(t->typeName, wanted) || platform::equalsNoCase(t->shortName(), wanted))
            return t;
    // The result alone cannot tell a caller whether the pistol was asked for or stands in for a
    // bad name; only this log entry shows it.
    Utils::logError("unknown type name: " + wanted + ", returning pistol.");
    return PISTOL;
}

// Finds the row that names the square and multiplies the base rarity by its factor if this type is
// among its items; otherwise the base rarity stands. A Shotgun has base 8, so it weighs 8 * 4 = 32
// in a bank and 8 in a park. The first call must come after the constants above are built, because
// the static rows copy their pointers once and keep them.
double EquipType::getRarity(const MapSquareTypePtr& squareType) const {
    struct Row {
        std::vector<std::string> squares;
        double factor;
        std::vector<EquipTypePtr> items;
    };
    // By shown name, so kinds that share a name (both malls, both Allmarts,
    // both heliports) share a row.
    static const std::vector<Row> rows = {
        {{"hospital", "laboratory", "school"},
         3,
         {BASEBALL_BAT, BACKPACK, SCIENCE_BOOKS, CHEMISTRY_KIT, MEDICAL_KIT}},
        {{"Xxor gas", "warehouse"}, 3, {WRENCH, SAW, TOOLBOX, CROWBAR, CHAINSAW, SLEDGEHAMMER}},
        {{"bank", "police station", "pawn store"},
         4,
         {PISTOL, SHOTGUN, SUBMACHINE_GUN, ASSAULT_RIFLE, HUNTING_RIFLE, MACHINE_GUN, ROCKET_LAUNCHER}},
        {{"trailer park", "bar", "8-12 mart", "grocery"}, 4, {BASEBALL_BAT, PISTOL, SHOTGUN}},
        {{"mall", "Allmart"},
         3,
         {BASEBALL_BAT, COWBOY_HAT, TOP_HAT, MEGAPHONE, BINOCULARS, BACKPACK, SCIENCE_BOOKS, SAW, WRENCH,
          CROWBAR, CHAINSAW, SLEDGEHAMMER}},
        {{"apartment", "suburb", "motel"},
         4,
         {PISTOL, SHOTGUN, SUBMACHINE_GUN, ASSAULT_RIFLE, HUNTING_RIFLE, COWBOY_HAT, TOP_HAT}},
        {{"church", "McNoodles", "office"},
         2,
         {BACKPACK, SCIENCE_BOOKS, COWBOY_HAT, TOP_HAT, MEGAPHONE, BINOCULARS, MEDICAL_KIT, TOOLBOX}},
        {{"farm", "big farm"}, 4, {DOG_SMALL, DOG_HAPPY, DOG_ANGRY, SHOTGUN, HUNTING_RIFLE}},
        {{"park", "subway", "drive-in", "city hall", "big graveyard", "graveyard", "heliport", "rubble",
          "parking lot", "field"},
         2,
         {DOG_SMALL, DOG_HAPPY, DOG_ANGRY}},
    };
    // A null square type is accepted: its empty name is in none of the rows, so it ends at the
    // logged fallback below. The reference keeps the temporary string alive until the method
    // returns.
    const std::string& name = squareType ? squareType->typeName : std::string();
    for (auto& row : rows) {
        if (!Utils::vectorContains(row.squares, name)) continue;
        for (auto& item : row.items)
            if (item.get() == this) return baseRarity_ * row.factor;
        // The first row with the name decides, so listing a square again in a later row would have
        // no effect.
        return baseRarity_;
    }
    Utils::logError("mapsquaretype not handled equipment type", squareType);
    return baseRarity_;
}

// Uses find because operator[] would insert a missing skill and cannot be called in a const
// method. The Crowbar gives 5 for soldiering, 15 for scavenging and 0 for any other skill.
int EquipType::getBonus(const std::string& skill) const {
    auto it = bonuses_.find(skill);
    return it == bonuses_.end() ? 0 : it->second;
}

std::string EquipType::shortName() const {
    if (this == BINOCULARS.get()) return "Binoculars";
    if (this == DOG_SMALL.get()) return "Dog";
    return typeName;
}

std::string EquipType::toString() const {
    std::string bonuses;
    // Follows the order of Quenlo::SKILLS, not of the map, and skips a skill whose bonus is 0.
    for (auto& skill : Quenlo::SKILLS)
        if (int b = getBonus(skill)) bonuses += skill + "+" + std::to_string(b);
    return typeName + "[" + bonuses + "]";
}

}  // namespace haldrune

/*
 * Checks the equipment catalogue and the items made from it: find weights per kind of map square,
 * lookup by name, category flags, names for animals, and the link between an item and its holder.
 * The weight and lookup tests read shared static tables and need no survivors. The later tests
 * build items with Equipment::make and read the effect back through the item, its holder and his
 * skill values. Where a return value alone would not show which path ran, the fixture's log and
 * its count of random draws serve as evidence, so the log is cleared just before the call under
 * test.
 */
#include <gtest/gtest.h>

#include "haldrune/Utils.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "test_fort_fixture.h"

using namespace haldrune;
using fortfixture::FortTest;

namespace {

class EquipmentTest : public FortTest {};

// Adds the rarity of every catalogue type for one kind of square, so a single figure covers the
// whole row of weights. A new type with a nonzero rarity shifts the sums it takes part in.
double totalWeight(const MapSquareTypePtr& where) {
    double sum = 0;
    for (auto& t : EquipType::TYPES)
        sum += t->getRarity(where);
    return sum;
}

TEST_F(EquipmentTest, FindWeightsFollowTheSquaresKind) {
    struct Case {
        MapSquareTypePtr where;
        double sum;
    } cases[] = {
        {MapSquareType::hospital, 207},
        {MapSquareType::warehouse, 203},
        {MapSquareType::police, 254},
        {MapSquareType::bar, 224},
        {MapSquareType::mall, 273},
        {MapSquareType::mallDefenses, 273},
        {MapSquareType::allmartDefenses, 273},
        {MapSquareType::motel, 266},
        {MapSquareType::mcnoodles, 186},
        {MapSquareType::farmTall, 257},
        {MapSquareType::airportBroken, 166},
        {MapSquareType::field, 166},
    };
    // The two defended stores must total the same as the plain mall, 273, and the broken airport
    // the same as a field, 166. The type name is printed because the sums alone would not tell
    // which row failed.
    for (auto& c : cases)
        EXPECT_DOUBLE_EQ(totalWeight(c.where), c.sum) << c.where->typeName;

    EXPECT_DOUBLE_EQ(EquipType::DOG_SMALL->getRarity(MapSquareType::farm), 28);
    EXPECT_DOUBLE_EQ(EquipType::DOG_ANGRY->getRarity(MapSquareType::farm), 28);
    EXPECT_DOUBLE_EQ(EquipType::DOG_HAPPY->getRarity(MapSquareType::farm), 36);
    // The kitten's weight is zero for every kind in the list, so it adds nothing to the sums
    // above.
    for (auto& kind : MapSquareType::types)
        EXPECT_EQ(EquipType::KITTEN->getRarity(kind), 0) << kind->typeName;

    // A kind without weights of its own does not come out as zero: it still totals 143 and leaves
    // a message in the log.
    clearLog();
    EXPECT_DOUBLE_EQ(totalWeight(MapSquareType::towerTurret), 143);
    EXPECT_TRUE(logHas("mapsquaretype not handled equipment type"));
}

TEST_F(EquipmentTest, TypesAreFoundByNameOrShortNameIgnoringCase) {
    EXPECT_EQ(EquipType::getTypeByName("Pair of Binoculars"), EquipType::BINOCULARS);
    EXPECT_EQ(EquipType::getTypeByName("binoculars"), EquipType::BINOCULARS);
    // Of the three dog types, the bare word resolves to the small one.
    EXPECT_EQ(EquipType::getTypeByName("DOG"), EquipType::DOG_SMALL);
    EXPECT_EQ(EquipType::getTypeByName("cowboy hat"), EquipType::COWBOY_HAT);
    // An unknown name yields the pistol and not null, so a caller cannot tell the fallback from a
    // real match by the result. Only the log shows it, with the name in lower case.
    clearLog();
    EXPECT_EQ(EquipType::getTypeByName("Laser Sword"), EquipType::PISTOL);
    EXPECT_TRUE(logHas("unknown type name: laser sword, returning pistol."));
    EXPECT_EQ(EquipType::TYPES.size(), 26u);
    EXPECT_EQ(EquipType::BUYABLE_TYPES.size(), 14u);
    EXPECT_EQ(EquipType::DOG_NAMES.size(), 18u);
    EXPECT_EQ(EquipType::CAT_NAMES.size(), 4u);
}

TEST_F(EquipmentTest, KindsAndTextForms) {
    // Each flag adds 0 or 1. The expected counts come to 27 over 26 types, so the categories
    // overlap and must not be treated as a partition.
    int guns = 0, weapons = 0, dogs = 0, tools = 0, immortal = 0;
    for (auto& t : EquipType::TYPES) {
        guns += t->isGun();
        weapons += t->isWeapon();
        dogs += t->isDog();
        tools += t->isTool();
        immortal += t->isImmortal();
    }
    EXPECT_EQ(guns, 7);
    EXPECT_EQ(weapons, 11);
    EXPECT_EQ(dogs, 3);
    EXPECT_EQ(tools, 5);
    EXPECT_EQ(immortal, 1);
    EXPECT_TRUE(EquipType::KITTEN->isImmortal());
    EXPECT_EQ(EquipType::CROWBAR->toString(), "Crowbar[Soldiering+5Scavenging+15]");

    // The false switches off automatic naming, yet a name passed explicitly is still kept.
    auto rex = Equipment::make(EquipType::DOG_ANGRY, false, nullptr, "Rex");
    EXPECT_EQ(rex->equipmentName(), "Rex");
    EXPECT_EQ(rex->equipmentNameWithSpecies(), "Rex the dog");
    auto saw = Equipment::make(EquipType::SAW);
    EXPECT_EQ(saw->equipmentName(), "Saw");
    EXPECT_EQ(saw->equipmentNameWithSpecies(), "Saw");
    EXPECT_EQ(Equipment::make(EquipType::KITTEN, true, nullptr, "Mittens")->equipmentNameWithSpecies(),
              "Mittens the kitten");
}

TEST_F(EquipmentTest, DogsGetANameWhenNamingIsOn) {
    EquipmentPtr named;
    // Picking a name costs exactly one random draw. The count matters because an extra draw would
    // shift later results taken from the same generator.
    EXPECT_EQ(drawsOf([&] { named = Equipment::make(EquipType::DOG_HAPPY); }), 1u);
    ASSERT_TRUE(named->properName);
    EXPECT_TRUE(Utils::vectorContains(EquipType::DOG_NAMES, *named->properName));
    EXPECT_EQ(drawsOf([] { Equipment::make(EquipType::DOG_HAPPY, false); }), 0u);
    EXPECT_FALSE(Equipment::make(EquipType::DOG_HAPPY, false)->properName);
    EXPECT_EQ(Equipment::make(EquipType::DOG_HAPPY, true, nullptr, "Rex")->properName, "Rex");
    EXPECT_EQ(drawsOf([] { Equipment::make(EquipType::SHOTGUN); }), 0u);
}

TEST_F(EquipmentTest, ItemsMoveBetweenHoldersAndBothSidesAgree) {
    // The backpack is worth 20 Scavenging: it lifts the first holder from 10 to 30, and the second
    // from 0 to 20 once it moves.
    auto a = survivor({{"Scavenging", 10}}), b = survivor();
    auto pack = Equipment::make(EquipType::BACKPACK, true, a);
    EXPECT_EQ(a->equipment(), pack);
    EXPECT_EQ(a->getSkillValue("Scavenging"), 30);

    pack->setQuenlo(b);
    EXPECT_EQ(pack->quenlo(), b);
    EXPECT_EQ(a->equipment(), nullptr);
    EXPECT_EQ(a->getSkillValue("Scavenging"), 10);
    EXPECT_EQ(b->getSkillValue("Scavenging"), 20);

    // Given to someone who holds another item, that item is his no longer.
    auto hat = Equipment::make(EquipType::TOP_HAT, true, a);
    // The hat pushes the pack out of the holder's hands, so his Scavenging falls from 20 to 0
    // while the hat brings 25 Leading. The first survivor is left empty-handed and can take the
    // pack back below.
    hat->setQuenlo(b);
    EXPECT_EQ(b->equipment(), hat);
    EXPECT_FALSE(pack->equipped());
    EXPECT_EQ(b->getSkillValue("Scavenging"), 0);
    EXPECT_EQ(b->getSkillValue("Leading"), 25);
    // So moving the old item later leaves his new one alone.
    pack->setQuenlo(a);
    EXPECT_EQ(b->equipment(), hat);
    EXPECT_EQ(a->equipment(), pack);

    auto cat = Equipment::make(EquipType::KITTEN, false, survivor());
    auto holder = cat->quenlo();
    for (auto& skill : {"Leading", "Scavenging", "Building", "Science"})
        EXPECT_EQ(holder->getSkillValue(skill), 5) << skill;
    EXPECT_EQ(holder->getSkillValue("Soldiering"), 0);
}

}  // namespace

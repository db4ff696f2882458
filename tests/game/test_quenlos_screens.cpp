// The survivors screen, its rows and card, the equipment screen and the
// scroll bar, played through the driver on a real game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "haldrune/Config.h"
#include "haldrune/Utils.h"
#include "haldrune/fort/EquipType.h"
#include "haldrune/fort/Equipment.h"
#include "haldrune/fort/Fort.h"
#include "haldrune/fort/Quenlo.h"
#include "haldrune/fort/QuenloManager.h"
#include "haldrune/game/Context.h"
#include "haldrune/gui/Gui.h"
#include "haldrune/gui/quenlos/EquipmentListItem.h"
#include "haldrune/gui/quenlos/EquipmentMenu.h"
#include "haldrune/gui/quenlos/QuenloBody.h"
#include "haldrune/gui/quenlos/QuenloEditorMenu.h"
#include "haldrune/gui/quenlos/QuenlosList.h"
#include "haldrune/gui/quenlos/QuenlosListItem.h"
#include "haldrune/gui/quenlos/QuenlosMenu.h"
#include "haldrune/gui/quenlos/Scrollbar.h"
#include "haldrune/map/Map.h"
#include "haldrune/mission/MissionAwayScout.h"
#include "haldrune/mission/MissionRecovery.h"
#include "platform/art/art_library.h"
#include "platform/display/bitmap.h"
#include "platform/display/text_field.h"
#include "testkit/driver.h"

namespace {

using namespace haldrune;
using platform::Container;

// Dotted paths of display objects, as the driver's click and drag commands take them. Each ends in
// a dot, so a test appends a child's name directly, as in CARD + "equipButton".
const std::string LIST = "haldruneBase.menuContainer.quenlosMenu.gfx.quenlosList.";
const std::string CARD = "haldruneBase.menuContainer.quenloEditorMenu.gfx.";
const std::string ITEMS = "haldruneBase.menuContainer.equipmentMenu.gfx.equipmentList.scrollingBox.content.";

class QuenlosScreens : public ::testing::Test {
protected:
    testkit::Harness harness;
    // Declared after harness because it is built from it: members are initialised in the order
    // they are declared and destroyed in reverse.
    testkit::Driver driver{harness};

    // The tests count on this game's roster and stock: survivors with ids 1 to 5, and a pistol
    // already held by someone as the first piece of equipment. If the command fails, the fatal
    // assertion keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(run("newgame seed=7 size=small")); }

    // Passes one command line to the driver and returns whether it succeeded. What it printed
    // stays in last until the next call.
    bool run(const std::string& line) {
        std::ostringstream out;
        bool ok = driver.runLine(line, out);
        last = out.str();
        return ok;
    }
    std::string last;

    // Searches the full roster, so a survivor marked dead is still found. An unknown id gives
    // null, and callers dereference the result directly.
    static QuenloPtr survivor(int id) {
        for (auto& q : Context::quenloManager->allQuenlos)
            if (q->quenloId == id) return q;
        return nullptr;
    }
    // Adds the survivor to the manager, so the survivors screen gives it a row. The returned
    // pointer is not the only owner: the manager's rosters hold the survivor too.
    static QuenloPtr addSurvivor(const std::string& name) {
        auto q = std::make_shared<Quenlo>(name, true, 0, 0, std::nullopt, false, "faceround", "hairbuzz", "",
                                          "", std::nullopt);
        Context::quenloManager->addQuenlo(q);
        return q;
    }
    // Survivors 3 and 4 away on a started mission.
    static MissionPtr sendAway() {
        auto m = std::make_shared<MissionAwayScout>(Context::fort->fortifiedSquares.front());
        for (int id : {3, 4})
            m->addQuenlo(survivor(id));
        m->start();
        Context::fort->missions.push_back(m);
        return m;
    }
    // These three look the screens up through Context::gui on each call, so nothing has to be
    // refreshed here when a game is reset or started.
    static std::shared_ptr<QuenlosList> list() { return Context::gui->quenlosMenu->quenlosList; }
    static QuenloEditorMenu& card() { return *Context::gui->quenloEditorMenu; }
    static EquipmentMenu& items() { return *Context::gui->equipmentMenu; }
    void open() { ASSERT_TRUE(run("survivors-screen open")); }
    // Rows are named by survivor id and not by position, so a path stays right however the list is
    // sorted.
    std::string rowPath(int id) const { return LIST + "scrollingBox.content.quenlo" + std::to_string(id); }
};

// Each case sets two new survivors apart on one sort key, and the first of them must come out on
// top. The cases run from the strongest key to the weakest.
TEST_F(QuenlosScreens, TheListSortsKeyByKey) {
    auto square = Context::map->getMapsquare(5, 6);
    auto mission = std::make_shared<MissionAwayScout>(square);
    struct Case {
        const char* what;
        std::function<void(Quenlo& a, Quenlo& b, QuenlosList& l)> setUp;
    } cases[] = {
        {"the living before the dead", [](Quenlo&, Quenlo& b, QuenlosList&) { b.setDead(true); }},
        {"the available before the busy",
         [&](Quenlo&, Quenlo& b, QuenlosList&) { mission->addQuenlo(b.shared_from_this()); }},
        {"the selected first",
         [](Quenlo& a, Quenlo&, QuenlosList& l) { l.selectedQuenlos.push_back(a.shared_from_this()); }},
        {"the better best-skill score first",
         [&](Quenlo& a, Quenlo& b, QuenlosList& l) {
             // The list compares mission scores only once it has a mission. Here the score is
             // science, 30 against 10, so the first survivor leads although the other's 50 in
             // leading is the highest single skill.
             l.mission = mission;
             mission->bestQuenloSkills = {Quenlo::SKILL_SCIENCE};
             a.adjustSkill(Quenlo::SKILL_SCIENCE, 30);
             b.adjustSkill(Quenlo::SKILL_SCIENCE, 10);
             b.adjustSkill(Quenlo::SKILL_LEADING, 50);
         }},
        {"equal scores go on to the highest skill",
         [&](Quenlo& a, Quenlo& b, QuenlosList& l) {
             // Neither gains any science, so the mission scores tie and the sort moves on. Each
             // then has 40 as the highest value but in a different skill, and leading is expected
             // ahead of soldiering.
             l.mission = mission;
             mission->bestQuenloSkills = {Quenlo::SKILL_SCIENCE};
             a.adjustSkill(Quenlo::SKILL_LEADING, 40);
             b.adjustSkill(Quenlo::SKILL_SOLDIERING, 40);
         }},
        {"then the lower level",
         [](Quenlo& a, Quenlo& b, QuenlosList&) {
             // Both have building as their highest skill, so that key ties and the value decides:
             // 20 comes before 40.
             a.adjustSkill(Quenlo::SKILL_BUILDING, 20);
             b.adjustSkill(Quenlo::SKILL_BUILDING, 40);
         }},
        {"then the name", [](Quenlo&, Quenlo&, QuenlosList&) {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = addSurvivor("Adam Zell");
        auto b = addSurvivor("Bert Yates");
        QuenlosList l;
        // One mission serves all the cases, so each starts it with no crew and no best skills left
        // over from the case before.
        mission->clearQuenlos();
        mission->bestQuenloSkills.clear();
        c.setUp(*a, *b, l);
        // Both input orders must give the same result, so a tie that merely kept the incoming
        // order would fail one of them. The loop variable is a copy, which sortQuenlos can reorder
        // in place.
        for (auto order : {std::vector<QuenloPtr>{a, b}, std::vector<QuenloPtr>{b, a}}) {
            l.sortQuenlos(order);
            EXPECT_EQ(order.front(), a);
        }
    }
}

// The comparison has two stages: letters without regard to case, then byte order to settle names
// that differ only in case, where capitals come first. With its quotes left out, the third name
// compares as Doc Hale, which falls after Doc Adams.
TEST_F(QuenlosScreens, NamesSortTheSameOnEveryMachine) {
    struct Case {
        const char* a;
        const char* b;
        bool before;
    } cases[] = {
        {"alice", "Bob", true},                // letters before their case
        {"Bob", "bob", true},                  // then byte order
        {"\"Doc\" Hale", "Doc Adams", false},  // quotes left out
        {"Zoe", "zoe", true},
        {"anna", "Anna", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(QuenlosList::nameBefore(c.a, c.b), c.before);
        // An ordering used for sorting must never hold in both directions for one pair, so each
        // true case is also asked the other way round.
        if (c.before) {
            EXPECT_FALSE(QuenlosList::nameBefore(c.b, c.a));
        }
    }
}

TEST_F(QuenlosScreens, AnUnstartedMissionPreselectsItsCrewAndTheCardShowsTheLastPicked) {
    open();
    auto mission = std::make_shared<MissionAwayScout>(Context::map->getMapsquare(5, 6));
    mission->minQuenlosRequired = 2;
    list()->update(mission);
    // The rows are indexed below, so too short a list has to stop the test here. With three or
    // more, picking two is also a real choice.
    ASSERT_GE(list()->quenlos.size(), 3u);
    auto& sorted = list()->quenlos;
    ASSERT_EQ(list()->selectedQuenlos.size(), 2u);
    // The selection runs opposite to the list: its first entry is the second row and its second
    // entry the top row. The card shows the selection's first entry.
    EXPECT_EQ(list()->selectedQuenlos[0], sorted[1]);
    EXPECT_EQ(list()->selectedQuenlos[1], sorted[0]);
    EXPECT_EQ(card().quenlo, sorted[1]);

    // Emptied first, so that the message found below can only come from the update that follows.
    Config::debugTextString.clear();
    // More than the roster can supply. The list then selects nobody at all instead of a partial
    // crew, and reports it in the debug text.
    mission->minQuenlosRequired = 99;
    list()->update(mission);
    EXPECT_TRUE(list()->selectedQuenlos.empty());
    EXPECT_NE(Config::debugTextString.find("Not enough quenlos to autoselect for mission: "),
              std::string::npos);
}

TEST_F(QuenlosScreens, RowsShowBadgesMarksAndGrey) {
    auto q = addSurvivor("Cora Vance");
    q->adjustSkill(Quenlo::SKILL_SCIENCE, 50);
    q->adjustSkill(Quenlo::SKILL_BUILDING, 30);
    q->adjustSkill(Quenlo::SKILL_SCAVENGING, 5);
    sendAway();
    survivor(2)->setDead(true);
    open();

    const auto& d = q->listItem->drawn();
    // A badge shows the skill in whole tens: 50 gives 5 and 30 gives 3, while 5 is under ten and
    // gives none. The builder comes first although science is higher and was raised first, so
    // badges follow a fixed order of skills.
    ASSERT_EQ(d.badges.size(), 2u);
    EXPECT_EQ(d.badges[0], std::make_pair(std::string("builder"), 3));
    EXPECT_EQ(d.badges[1], std::make_pair(std::string("scientist"), 5));
    EXPECT_FALSE(d.grey);

    struct Case {
        int id;
        bool dead, busy;
    } cases[] = {{2, true, false}, {3, false, true}, {4, false, true}};
    // Dead and busy are separate marks, but either one turns the row grey.
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto& r = survivor(c.id)->listItem->drawn();
        EXPECT_EQ(r.dead, c.dead);
        EXPECT_EQ(r.busy, c.busy);
        EXPECT_TRUE(r.grey);
    }
    EXPECT_EQ(list()->quenlos.back(), survivor(2));  // the dead come last

    // A change while the screen shows redraws the row at once.
    q->adjustSkill(Quenlo::SKILL_SCAVENGING, 10);
    // Scavenging is now 5 + 10 = 15, enough for a third badge. The reference taken earlier is not
    // used again; the row is asked afresh.
    EXPECT_EQ(q->listItem->drawn().badges.size(), 3u);
}

TEST_F(QuenlosScreens, APressThatMovesMoreThan35IsADragNotAClick) {
    open();
    struct Case {
        int dx;
        bool selects;
    } cases[] = {{35, true}, {36, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // Puts another survivor on the card first, so that seeing survivor 4 there afterwards
        // proves the press counted as a click.
        list()->selectOnlyQuenlo(survivor(1));
        // Lets more than the half second for repeated clicks go by, so that the only thing that
        // can reject the press is the distance moved.
        harness.advance(600);
        ASSERT_TRUE(run("drag " + rowPath(4) + " " + std::to_string(c.dx) + " 0"));
        EXPECT_EQ(card().quenlo == survivor(4), c.selects);
        // The flag still holds its answer after the pointer is released, and it is the exact
        // opposite of whether the row was selected.
        EXPECT_EQ(list()->scrollbar->draggingNotClicking(), !c.selects);
    }
}

// The time limit belongs to each row and not to the list: the click on row 3 counts straight after
// the one on row 4, but the second click on row 4 is dropped and the card stays on survivor 3.
TEST_F(QuenlosScreens, TwoClicksOnARowWithinHalfASecondCountOnce) {
    open();
    ASSERT_TRUE(run("click " + rowPath(4)));
    ASSERT_TRUE(run("click " + rowPath(3)));
    ASSERT_TRUE(run("click " + rowPath(4)));
    EXPECT_EQ(card().quenlo, survivor(3));
    // Exactly half a second is already enough for the same row to take a click again.
    harness.advance(500);
    ASSERT_TRUE(run("click " + rowPath(4)));
    EXPECT_EQ(card().quenlo, survivor(4));
    EXPECT_TRUE(survivor(4)->listItem->selectedShown());
    EXPECT_FALSE(survivor(3)->listItem->selectedShown());
}

// Skills are whole numbers counted in tenths, so 35 reads 3.5. The decimal is kept for round
// values too, as in 4.0 and 10.0.
TEST_F(QuenlosScreens, TheCardShowsSkillsInTenths) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {{0, "0.0"}, {35, "3.5"}, {40, "4.0"}, {100, "10.0"}};
    for (auto& c : cases)
        EXPECT_EQ(QuenloEditorMenu::skillText(c.value), c.text) << c.value;
}

// Being on a mission does not rule out equipping by itself. A recovery mission allows it, and a
// scouting mission allows it on the day it starts; being dead rules it out.
TEST_F(QuenlosScreens, EquipIsOfferedToTheLivingWhoseMissionAllowsIt) {
    auto away = sendAway();
    auto onMission = survivor(3);
    auto recovering = addSurvivor("Dale Rook");
    auto recovery = std::make_shared<MissionRecovery>(Context::fort->fortifiedSquares.front());
    recovery->addQuenlo(recovering);
    recovery->start();
    Context::fort->missions.push_back(recovery);
    auto dead = addSurvivor("Evan Moss");
    dead->setDead(true);

    EXPECT_TRUE(QuenloEditorMenu::canEquip(survivor(5)));
    EXPECT_FALSE(QuenloEditorMenu::canEquip(dead));
    EXPECT_TRUE(QuenloEditorMenu::canEquip(recovering));
    EXPECT_TRUE(QuenloEditorMenu::canEquip(onMission));  // still its first day
    // Moving the start back makes the mission a day old without playing a turn, so nothing else in
    // the game changes between the two checks.
    away->startDay -= 1;
    EXPECT_FALSE(QuenloEditorMenu::canEquip(onMission));
}

// The cases share one survivor and run in order: the blank entry expects the name left by the case
// before it, so reordering them breaks the test.
TEST_F(QuenlosScreens, TheNameFieldRenamesWithinItsLimits) {
    open();
    list()->selectOnlyQuenlo(survivor(5));
    struct Case {
        const char* typed;
        const char* name;
    } cases[] = {
        {"Ann-Marie O'Neil", "Ann-Marie O'Neil"},
        {"Jo \"Ace\" K.", "Jo \"Ace\" K."},
        {"R2d2 #Bot", "Rd Bot"},                                        // only the allowed characters
        {"Abcdefghij Klmnopqrst Uvwxyz", "Abcdefghij Klmnopqrst Uvw"},  // 25 at most
        {"   ", "Abcdefghij Klmnopqrst Uvw"},                           // blank is ignored
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto field = card().gfx()->child<platform::TextField>("quenloName");
        // Typing adds to what the field holds, so the previous name is removed first.
        field->setText("");
        ASSERT_TRUE(run("click " + CARD + "quenloName"));
        ASSERT_TRUE(run(std::string("type ") + c.typed));
        // ENTER applies the name. The survivor, the row in the list and the field itself must then
        // all show the filtered text, not what was typed.
        ASSERT_TRUE(run("key ENTER"));
        EXPECT_EQ(survivor(5)->quenloName(), c.name);
        EXPECT_EQ(survivor(5)->listItem->drawn().name, c.name);
        EXPECT_EQ(field->text(), c.name);
    }
    // With clearing on, the first tap empties the field and later taps
    // keep what is typed; an empty field let go keeps the name.
    Config::CLEAR_INPUT_TEXT = true;
    auto field = card().gfx()->child<platform::TextField>("quenloName");
    ASSERT_TRUE(run("click " + CARD + "quenloName"));
    EXPECT_EQ(field->text(), "");
    ASSERT_TRUE(run("type Ida"));
    // The field is still being edited at this second tap, so it must not be emptied again.
    ASSERT_TRUE(run("click " + CARD + "quenloName"));
    EXPECT_EQ(field->text(), "Ida");
    field->setText("");
    // Clicking elsewhere on the card takes the focus from the name field, which ends the edit just
    // as ENTER does. A blank entry is not applied, and the old name is put back into the field.
    ASSERT_TRUE(run("click " + CARD + "skillLeading"));
    EXPECT_EQ(survivor(5)->quenloName(), "Abcdefghij Klmnopqrst Uvw");
    EXPECT_EQ(field->text(), "Abcdefghij Klmnopqrst Uvw");
    // Config is shared by the whole process, so the switch is turned off again for the tests that
    // follow.
    Config::CLEAR_INPUT_TEXT = false;
}

TEST_F(QuenlosScreens, LooksCycleThroughTheArtsPartsOfTheGender) {
    open();
    for (bool male : {true, false}) {
        SCOPED_TRACE(male);
        auto q = survivor(5);
        // The gender is set before the survivor is selected, so the card is filled with the right
        // one and its buttons step through the matching lists.
        q->isMale = male;
        struct Case {
            const char* button;
            std::string* value;
            const std::vector<std::string>& options;
        } cases[] = {
            {"faceButton", &q->face, male ? Quenlo::FACES_MALE : Quenlo::FACES_FEMALE},
            {"hairButton", &q->hair, male ? Quenlo::HAIR_MALE : Quenlo::HAIR_FEMALE},
            {"accessoryButton", &q->accessory,
             male ? Quenlo::ACCESSORIES_MALE_UNIQUE : Quenlo::ACCESSORIES_FEMALE_UNIQUE},
        };
        list()->selectOnlyQuenlo(q);
        for (auto& c : cases) {
            SCOPED_TRACE(c.button);
            *c.value = c.options.back();
            // The look was just set to the last option, so the first press must wrap round to the
            // front and the next one step to the second. The wait before each press keeps it from
            // being taken as a repeat.
            harness.advance(600);
            ASSERT_TRUE(run(std::string("click ") + CARD + c.button));
            EXPECT_EQ(*c.value, c.options.front());
            harness.advance(600);
            ASSERT_TRUE(run(std::string("click ") + CARD + c.button));
            EXPECT_EQ(*c.value, c.options[1]);
            // The portrait is drawn again with the new part.
            ASSERT_NE(card().quenloBody, nullptr);
            EXPECT_EQ(card().quenloBody->quenlo, q);
            auto parts = card().quenloBody->partNames();
            // An empty option names no part, so there is nothing to look for in the portrait.
            if (!c.options[1].empty()) {
                EXPECT_NE(std::find(parts.begin(), parts.end(), c.options[1]), parts.end()) << c.options[1];
            }
            EXPECT_NE(card().portrait(), nullptr);
        }
    }
}

TEST_F(QuenlosScreens, TheItemListPutsFreeItemsFirstAndDrawsTheirBonuses) {
    auto& fort = *Context::fort;
    fort.equipment.push_back(Equipment::make(EquipType::ROCKET_LAUNCHER, false));
    fort.equipment.push_back(Equipment::make(EquipType::KITTEN, false, nullptr, std::string("Mittens")));
    fort.equipment.push_back(
        Equipment::make(EquipType::DOG_HAPPY, false, nullptr, std::string("\"Scruffy\"")));
    open();
    list()->selectOnlyQuenlo(survivor(5));
    ASSERT_TRUE(run("click " + CARD + "equipButton"));
    ASSERT_TRUE(items().showing());

    auto& rows = items().rows();
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> names;
    for (auto& r : rows)
        names.push_back(r->drawn().name);
    // Free items come first, ordered by name with quotes ignored, so Scruffy sorts under S. The
    // pistol would come before the rocket launcher by name but is held, so it goes last.
    EXPECT_EQ(names, (std::vector<std::string>{"Mittens the kitten", "Rocket Launcher", "\"Scruffy\" the dog",
                                               "Pistol"}));
    EXPECT_TRUE(rows.back()->drawn().equipped);
    EXPECT_FALSE(rows.back()->enabled());
    // The kitten helps four skills by half a point each. Bonuses are shown in tenths like skills,
    // with a plus sign.
    EXPECT_EQ(rows[0]->drawn().badges.size(), 4u);
    for (auto& b : rows[0]->drawn().badges)
        EXPECT_EQ(b.second, "+0.5");
    ASSERT_EQ(rows[1]->drawn().badges.size(), 1u);
    EXPECT_EQ(rows[1]->drawn().badges[0].second, "+4.0");

    // A tap on a held item does nothing.
    ASSERT_TRUE(run("click " + ITEMS + "item4"));
    EXPECT_TRUE(items().showing());
    EXPECT_EQ(survivor(5)->equipment(), nullptr);
}

TEST_F(QuenlosScreens, ATapGivesTheItemAndRefreshesCardRowAndSkills) {
    auto rocket = Equipment::make(EquipType::ROCKET_LAUNCHER, false);
    Context::fort->equipment.push_back(rocket);
    open();
    list()->selectOnlyQuenlo(survivor(5));
    // Read before the item is given, so the bonus is measured as a difference: 40, which the item
    // list shows as +4.0.
    int before = survivor(5)->getSkillValue(Quenlo::SKILL_SOLDIERING);
    ASSERT_TRUE(run("click " + CARD + "equipButton"));
    ASSERT_TRUE(run("click " + ITEMS + "item1"));
    EXPECT_EQ(rocket->quenlo(), survivor(5));
    EXPECT_FALSE(items().showing());
    EXPECT_EQ(survivor(5)->getSkillValue(Quenlo::SKILL_SOLDIERING), before + 40);
    EXPECT_EQ(*card().equipButton()->text(), "UNEQUIP");
    auto skill = card().gfx()->child<platform::TextField>("skillSoldiering");
    EXPECT_EQ(skill->text(), QuenloEditorMenu::skillText(before + 40));
    // The row's badges count the item's bonus, not just the survivor's own skill.
    EXPECT_EQ(survivor(5)->listItem->drawn().badges.back().first, "soldier");

    // Giving it to one who holds another takes that one back.
    auto pistolHolder = Context::fort->equipment.front()->quenlo();
    ASSERT_NE(pistolHolder, nullptr);
    // An item has one holder and a survivor one item, and setQuenlo keeps both sides true: the new
    // holder's pistol becomes free and survivor 5 is left with nothing.
    rocket->setQuenlo(pistolHolder);
    EXPECT_EQ(pistolHolder->equipment(), rocket);
    EXPECT_EQ(Context::fort->equipment.front()->quenlo(), nullptr);
    EXPECT_EQ(survivor(5)->equipment(), nullptr);

    // UNEQUIP takes it back.
    list()->selectOnlyQuenlo(pistolHolder);
    harness.advance(600);
    ASSERT_TRUE(run("click " + CARD + "equipButton"));
    EXPECT_EQ(pistolHolder->equipment(), nullptr);
    EXPECT_EQ(*card().equipButton()->text(), "EQUIP");
}

TEST_F(QuenlosScreens, RowsLiveExactlyAsLongAsTheirSurvivor) {
    auto temp = addSurvivor("Finn Gale");
    open();
    auto content = list()->quenlosContainer;
    // Weak pointers watch the row and the survivor without keeping either alive.
    std::weak_ptr<QuenlosListItem> row = temp->listItem;
    ASSERT_TRUE(content->contains(row.lock().get()));
    std::weak_ptr<Quenlo> gone = temp;
    // The survivor is freed only when its last owner lets go: both of the manager's rosters, the
    // local pointer and the list's own vector. An owning pointer back from the row would keep it
    // alive and fail the check below.
    Utils::removeFromVector(temp, Context::quenloManager->allQuenlos);
    Utils::removeFromVector(temp, Context::quenloManager->livingQuenlos);
    temp.reset();
    list()->quenlos.clear();
    ASSERT_TRUE(gone.expired());
    for (auto& c : content->children())
        EXPECT_NE(c.get(), row.lock().get());

    // Back at the main menu the list lets go of every row; the next game
    // frees the old roster and its rows with it.
    std::weak_ptr<QuenlosListItem> oldRow = survivor(2)->listItem;
    Context::resetGame();
    EXPECT_EQ(content->numChildren(), 0);
    EXPECT_TRUE(list()->quenlos.empty());
    EXPECT_TRUE(list()->selectedQuenlos.empty());
    ASSERT_TRUE(run("newgame seed=8 size=small"));
    EXPECT_TRUE(oldRow.expired());
    open();
    // The container held since the first opening is filled again, with one row for each survivor
    // of the new game.
    EXPECT_EQ(content->numChildren(), static_cast<int>(Context::quenloManager->allQuenlos.size()));
}

// The scroll bar on the survivors screen's art with content of a chosen
// height: a window of 480 and a track of 480 (a travel of 390, ticks of 39).
class ScrollMath : public ::testing::Test {
protected:
    testkit::Harness harness;
    std::shared_ptr<Container> art;
    std::shared_ptr<Container> content;
    std::shared_ptr<Scrollbar> bar;

    // Places a fresh copy of the screen's art on the stage and builds a bar on it. The content
    // gets its height from a bitmap of that size, and the track is scaled before the bar is made.
    void make(double contentHeight, double trackScale = 1) {
        auto& lib = platform::ArtLibrary::instance();
        // The art library is shared by the process, so its files are loaded only for the first
        // test that needs them.
        if (!lib.has(QuenlosMenu::ART_CLASS)) lib.loadDirectory(std::string(HALDRUNE_ASSET_DIR) + "/art");
        art = std::dynamic_pointer_cast<Container>(lib.create(QuenlosMenu::ART_CLASS));
        ASSERT_NE(art, nullptr);
        harness.stage().addChild(art);
        content = art->child<Container>("quenlosList.scrollingBox.content");
        if (contentHeight > 0)
            content->addChild(std::make_shared<platform::Bitmap>(
                std::make_shared<platform::BitmapData>(10, static_cast<int>(contentHeight))));
        auto sb = art->child<Container>("quenlosList.scrollbar");
        sb->child<Container>("track")->setScaleY(trackScale);
        bar = Scrollbar::make(sb, content);
    }
    // Turns a height in the scroll bar's own coordinates into the stage point that the bar's
    // pointer methods take.
    platform::Point barPoint(double y) const {
        return art->child<Container>("quenlosList.scrollbar")->localToGlobal({12, y});
    }
};

TEST_F(ScrollMath, ShortContentAndADegenerateTrackStayAtTheTop) {
    // The first two contents fit the window of 480. The last two tracks leave the slider no room:
    // 480 * 0.18 is 86.4 and the other is exactly 90, the slider's own height, where dividing by
    // the travel would be dividing by zero.
    struct Case {
        double height, trackScale;
    } cases[] = {{300, 1}, {480, 1}, {1000, 0.18}, {1000, 90.0 / 480}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.trackScale));
        make(c.height, c.trackScale);
        for (double y : {45.0, 200.0, 900.0}) {
            bar->scrollTo(y);
            bar->wheel(-3);
            bar->contentPressed(barPoint(100));
            // Moves 60 up, well past the 35 that separates a drag from a click, so the drag path
            // is tried as well.
            bar->stageMoved({barPoint(100).x, barPoint(100).y - 60});
            bar->stageReleased();
            EXPECT_EQ(content->y(), 0);
            EXPECT_TRUE(std::isfinite(bar->slider()->y()));
        }
    }
}

TEST_F(ScrollMath, WheelTrackAndDragStepAsTheBarSays) {
    make(1000);  // a travel of 520
    EXPECT_DOUBLE_EQ(bar->tick(), 39);
    bar->wheel(-3);
    // One wheel step of 3 is one tick: the slider goes from its top at 45 to 84. That is a tenth
    // of its travel, so the content moves a tenth of 520, which is 52. Negative wheel values
    // scroll down.
    EXPECT_DOUBLE_EQ(bar->slider()->y(), 84);
    EXPECT_DOUBLE_EQ(content->y(), -52);
    bar->wheel(3);
    EXPECT_DOUBLE_EQ(bar->slider()->y(), 45);

    bar->scrollTo(200);
    // A click on the track moves the slider one tick towards the pointer and does not jump to it:
    // 200 - 39 = 161, then back to 200.
    bar->trackClicked(barPoint(100));  // above the slider
    EXPECT_DOUBLE_EQ(bar->slider()->y(), 161);
    bar->trackClicked(barPoint(400));  // below it
    EXPECT_DOUBLE_EQ(bar->slider()->y(), 200);
    bar->scrollTo(5000);
    // Positions past the end are held at 45 + 390 = 435, where the content shows its last 480.
    EXPECT_DOUBLE_EQ(bar->slider()->y(), 435);
    EXPECT_DOUBLE_EQ(content->y(), -520);

    bar->resetToTop();
    struct Case {
        double dx, dy;
    } cases[] = {{35, 0}, {0, 35}, {20, 15}, {36, 0}, {20, 16}};
    for (auto& c : cases) {
        auto start = barPoint(200);
        bar->contentPressed(start);
        bar->stageMoved({start.x + c.dx, start.y + c.dy});
        bar->stageReleased();
        EXPECT_EQ(bar->draggingNotClicking(), c.dx + c.dy > 35) << c.dx << "," << c.dy;
    }
    // A drag moves the content with the pointer and the slider follows.
    bar->resetToTop();
    auto start = barPoint(200);
    bar->contentPressed(start);
    bar->stageMoved({start.x, start.y - 260});
    bar->stageReleased();
    EXPECT_DOUBLE_EQ(content->y(), -260);
    // The content has moved 260 of its 520, which is half, so the slider stands half of 390 below
    // its top.
    EXPECT_DOUBLE_EQ(bar->slider()->y(), 45 + 195);
}

TEST_F(ScrollMath, ADestroyedBarLeavesNoListenerOnTheStage) {
    make(1000);
    // Only the bar goes away; its art and content stay on the stage, so the input below still
    // reaches the objects the bar was listening to.
    bar.reset();
    harness.stage().wheel({200, 300}, 3);
    auto p = art->child<Container>("quenlosList.scrollingBox.content")->localToGlobal({5, 5});
    harness.stage().pointerDown(p);
    harness.stage().pointerMove({p.x, p.y + 50});
    harness.stage().pointerUp({p.x, p.y + 50});
    EXPECT_EQ(content->y(), 0);
}

}  // namespace
